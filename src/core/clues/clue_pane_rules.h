#pragma once
// The clue panes without a window: which clues a pane shows from a start word
// on, how each clue breaks into the pane's lines, and which entry a click on a
// pane line hits. Widths come from the caller, so no font is needed here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clues/clue_state.h"
#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"

namespace kaltis {

inline constexpr int pane_visible_lines = 14;
inline constexpr int pane_line_height = 15;
// Lines a pane counts at most. Only the first 14 are ever in sight; the rest
// of a clue so long is dropped rather than measured line by line.
inline constexpr Integer max_pane_lines = 256;

// The width in pixels of a line of bytes in the clue font.
using TextWidth = std::function<int(std::string_view)>;

// Whether a build of `which` clears and fills the pane of direction d.
bool builds_pane(PanesToBuild which, Direction d);
// The build that touches only the pane of direction d.
PanesToBuild pane_only(Direction d);

// One entry as laid out: the entry itself (lines set) and the text of each
// of its lines, first to last.
struct LaidOutEntry {
    ClueEntry entry;
    std::vector<std::string> lines;
};

struct PaneLayout {
    std::vector<LaidOutEntry> entries;
    Integer last_line = -1;  // 0-based index of the last line, -1 for none
};

// The pane of direction d built from the field
// (start_col, start_row): the clues of the words of that direction that start
// there or after it in scan order (down the columns when the continuations
// stand side by side, else along the rows), as long as the pane has used at
// most 14 lines when an entry begins; so at most 15 entries, the last one out
// of sight. Texts are "N: clue" after the display conversion with `choices`;
// a clue "/name/text" gives the media name and the clue "text". Lines are
// broken to be at most line_width pixels wide (see break_clue_line). Empty
// when the start field is not a field.
PaneLayout lay_out_clue_pane(const PuzzleModel& model, Integer start_col, Integer start_row, Direction d,
                             const LetterChoices& choices, const TextWidth& width, int line_width);

// Every entry of direction d in the panes' scan order from the first field,
// each as a pane would show it (text, number, field, media; lines 0): the
// whole list, as a printed page gives it.
std::vector<ClueEntry> all_clue_entries(const PuzzleModel& model, Direction d, const LetterChoices& choices);

// The end of the first line of `text`: words are given up from the end, each
// with the blank before it, until the line is at most line_width wide; a line
// without such a blank keeps only its first character.
std::size_t break_clue_line(std::string_view text, const TextWidth& width, int line_width);

// The lines of one entry's text, at most max_lines of them: after each break
// the rest, without its surrounding blanks, continues on the next line.
std::vector<std::string> clue_lines(std::string_view text, const TextWidth& width, int line_width, Integer max_lines);

// A click at pixel row y of a pane: the 1-based pane line, kept within the
// visible lines, and the 1-based entry whose lines include it (0 below the
// last entry).
struct PaneHit {
    int line = 1;
    int entry = 0;
};
PaneHit pane_hit(const PaneState& pane, int y);

// The last line (1-based) of the shown entry of word `number`; nothing when
// no shown entry has that number.
std::optional<int> entry_last_line(const PaneState& pane, Long number);
// The clue of direction d of the word starting at (c, r) as a pane shows it,
// without its number and media name; empty outside the grid.
std::string shown_clue(const PuzzleModel& model, Integer c, Integer r, Direction d, const LetterChoices& choices);

// The first line (1-based) of that entry.
std::optional<int> entry_first_line(const PaneState& pane, Long number);

// The word a pane of direction d (1 across, 2 down) is built from after its
// scroll bar moved from `old_value` to `value`, while it shows word
// `first_shown` first (the word count + 1 for an empty pane, which stands
// after the last word): as many words of d on as the bar moved, back or
// forth; an unmoved bar finds the first word shown again. Nothing when the
// list ends first.
std::optional<Long> word_after_scroll(const Numbering& numbering, int d, Long first_shown, int old_value, int value);

}  // namespace kaltis
