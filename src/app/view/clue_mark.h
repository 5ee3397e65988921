#pragma once
// The mark of the selected clue: an exclusive-or box across the whole width
// of a clue pane, over the lines of one entry. Drawing it again removes it.
//
// Owner of clue_mark_first/clue_mark_last: per pane (1 across, 2 down) the
// first and last text line (1-based) of the entry marked there, 0 when none.
// At most one pane carries a mark.

#include "core/model/puzzle_model.h"

namespace kaltis {

// pane is 1 or 2.
Integer& clue_mark_first(int pane);
Integer& clue_mark_last(int pane);

// Marks the entry of the pane that contains text line `line` (the last entry
// when none does) and removes the mark of the other pane.
void mark_clue(int pane, int line);
// Removes the pane's mark, if one is recorded.
void unmark_clue(int pane);
// The pane's drawing was wiped: its mark is gone without being drawn again.
void forget_clue_mark(int pane);

}  // namespace kaltis
