#pragma once
// The two clue panes: the across clues (pane 1, pic_tekst 0) and the down
// clues (pane 2, pic_tekst 1), each showing the clues that fit into 14 lines
// of 15 pixels from a start word on, moved by whole clues with its scroll bar.
//
// Owner of the pane state below: pane_entries and pane_entry_count (what each
// pane shows, read by the clue click and the clue mark), pane_last_line,
// pane_scroll_value, and the shared panes_to_build and pane_scroll_armed.
// Panes are numbered by direction: 1 across, 2 down.

#include <string>

#include "core/clues/clue_state.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

inline constexpr int pane_visible_lines = 14;
inline constexpr int pane_line_height = 15;
// Where an entry's text and its media icon start.
inline constexpr int pane_text_left = 15;
inline constexpr int pane_icon_left = 2;
// Trough clicks move a pane by this many entries, arrows by one.
inline constexpr int pane_page_step = 5;

// pane 1 or 2; 1 <= k <= pane_entry_capacity.
ClueEntry& pane_entries(int pane, int k);
// Entries now shown; 0 when the pane is empty.
Integer& pane_entry_count(int pane);
// 0-based index of the last line drawn, -1 before the first.
Integer& pane_last_line(int pane);
// The scroll bar value the pane last acted on.
Integer& pane_scroll_value(int pane);
// Which panes the next build clears and fills: 0 both, 1 across, 2 down.
extern Integer panes_to_build;
// 1 while scroll bar changes move the panes.
extern Integer pane_scroll_armed;

// Clears the panes named by panes_to_build and fills them with the clues of
// the words that start at the start field or after it in numbering order.
void build_clue_panes(Integer start_col, Integer start_row);

// Moves pane d by as many entries as its scroll bar moved since the value
// last acted on (an unchanged value rebuilds it in place), then marks the
// selected clue again if it belongs to this pane.
void scroll_clue_pane(int d);

// After a load, with the panes built from the word numbered start_number (0
// when the window held none): ranges 1..word count, values at the first
// entry each pane shows, remembered as pane_scroll_value, then armed.
void setup_clue_scroll_bars(Long start_number, Long across_words, Long down_words);

// Gives the clue scroll bars their change handlers and steps. Start-up runs
// it once; running it again changes nothing.
void connect_clue_panes();
// The change event of scr_tekst index 0 (across) or 1 (down).
void scr_tekst_Change(int index);

}  // namespace kaltis
