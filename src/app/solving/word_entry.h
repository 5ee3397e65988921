#pragma once
// Word entry: the 15 boxes above the grid, one per field of the selected word.
// The boxes never edit their own text; every key comes here, the core's
// entry rules change session().entry, and the row is shown from its buffer.
//
// The buffer and cursor are rebuilt by every load_entry_boxes, so letters not
// committed with Enter are dropped when a word is selected again.

namespace kaltis {

// Installs the key handlers of the entry boxes and makes filling them the last
// step of every selection; once, at start-up.
void connect_entry_boxes();

// Fills the boxes from the selected word; the last step of every selection.
void load_entry_boxes();
// A character typed into box k, as a byte of the box's code page.
void txt_rec_KeyPress(int k, char32_t typed);
// An editing or navigation key (platform::key_code) in any box; acts at the
// entry cursor.
void txt_rec_KeyDown(int k, int key_code, int shift);
// Enter: writes the entry buffer into the word's fields and shows the grid again.
void commit_word();

}  // namespace kaltis
