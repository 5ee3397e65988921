#pragma once
// The mark of the selected clue: an exclusive-or box across the whole width
// of a clue pane, over the lines of one entry. Drawing it again removes it.
//
// The marked lines of each pane are the session's clue_marks. At most one
// pane carries a mark.

#include "core/model/puzzle_model.h"

namespace kaltis {

class Program;

// Marks the entry of the pane that contains text line `line` (the last entry
// when none does) and removes the mark of the other pane.
void mark_clue(Program& p, Direction pane, int line);
// Removes the pane's mark, if one is recorded.
void unmark_clue(Program& p, Direction pane);
// The pane's drawing was wiped: its mark is gone without being drawn again.
void forget_clue_mark(Program& p, Direction pane);

}  // namespace kaltis
