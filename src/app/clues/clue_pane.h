#pragma once
// The two clue panes: the across clues (clue_panes 0) and the down clues
// (clue_panes 1), each showing the clues that fit into 14 lines
// of 15 pixels from a start word on, moved by whole clues with its scroll bar.
//
// The pane state (what each pane shows, read by the clue press and the clue
// mark, and the scroll values) is the program's session.panes; the layout rules are in
// core/clues/clue_pane_rules.h. A pane is named by its direction; the
// arrays of two hold it at pane_index.

#include "core/clues/clue_pane_rules.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

class Program;

// Where an entry's text and its media icon start.
inline constexpr int pane_text_left = 15;
inline constexpr int pane_icon_left = 2;
// Trough clicks move a pane by this many entries, arrows by one.
inline constexpr int pane_page_step = 5;

// Clears the panes named by session.panes.to_build and fills them with the clues of
// the words that start at the start field or after it in numbering order.
void build_clue_panes(Program& p, Integer start_col, Integer start_row);

// Moves the pane of direction d by as many entries as its scroll bar moved since the value
// last acted on (an unchanged value rebuilds it in place), then marks the
// selected clue again if it belongs to this pane.
void scroll_clue_pane(Program& p, Direction d);

// After a load, with the panes built from the word numbered start_number (0
// when the window held none): ranges 1..word count, values at the first
// entry each pane shows, remembered as each pane's scroll value, then armed.
void setup_clue_scroll_bars(Program& p, Long start_number, Long across_words, Long down_words);

// Scrolls the pane of the selection's direction so that the word's clue comes
// first, and marks it: the clue panes' step of a grid press.
void bring_clue_to_top(Program& p);
// Scrolls the pane of direction d, when the clue of word `number` is not in
// sight, until it is (Page Down and Page Up).
void bring_clue_into_sight(Program& p, Direction d, Long number);
// Tells a screen reader again what both panes show: the clues in sight,
// which is chosen, their words' letters.
void describe_clue_panes(Program& p);
// Marks the clue of word `number` in the pane of direction d, where the pane shows it.
void mark_clue_of(Program& p, Direction d, Long number);

// Gives the clue scroll bars their change handlers and steps and the panes
// their press and wheel handlers. Start-up runs it once.
void connect_clue_panes(Program& p);
// A clue scroll bar moved: index 0 (across) or 1 (down).
void on_clue_bar_moved(Program& p, int index);
// The mouse wheel over pane index 0 or 1, in notches (positive up): the pane
// moves by clues through its scroll bar's value, as the bar itself moves it.
void on_clue_pane_wheel(Program& p, int index, int notches);

}  // namespace kaltis
