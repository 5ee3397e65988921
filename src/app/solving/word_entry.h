#pragma once
// Word entry: the 15 boxes above the grid, one per field of the selected word.
// The boxes never edit their own text; every key comes here and the row is
// shown from entry_buffer.
//
// Owner of entry_buffer and entry_cursor. Both are rebuilt by every
// load_entry_boxes, so letters not committed with Enter are dropped when a
// word is selected again.

#include <string>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {

// The letters of the selected word in word order: a stored letter per field,
// "_" where the field is empty. A word may be longer than the 15 boxes.
std::string& entry_buffer();
// The 0-based index of the current box; within 0 .. min(length, 15) - 1.
Integer& entry_cursor();

// The grid fields of the selected word in word order (across left to right,
// down top to bottom); positions outside the grid are left out.
struct FieldRef {
    Integer col;
    Integer row;
};
std::vector<FieldRef> selected_word_fields();

// Installs the key handlers of the entry boxes; once, at start-up.
void connect_entry_boxes();

// Fills the boxes from the selected word; the last step of every selection.
void load_entry_boxes();
// A character typed into box k, as a byte of the box's code page.
void txt_rec_KeyPress(int k, unsigned char code);
// An editing or navigation key (platform::key_code) in any box; acts at
// entry_cursor.
void txt_rec_KeyDown(int k, int key_code, int shift);
// Enter: writes entry_buffer into the word's fields and shows the grid again.
void commit_word();

}  // namespace kaltis
