#pragma once
// The entry row: the 15 boxes above the grid, one per field of the selected
// word. The boxes never edit their own text: every key goes to the game's
// entry row, and the boxes show its buffer.
//
// The game loads the buffer again with every selection, so letters not
// committed with Enter are dropped when a word is selected again.

namespace kaltis {

class Program;

// Installs the key handlers of the entry boxes; once, at start-up.
void connect_entry_boxes(Program& p);

// Shows the game's entry row in the boxes: the word's boxes enabled and
// numbered, its letters in their display form, the keyboard in the box at
// the cursor.
void show_entry_row(Program& p);
// A character typed into box k, as a byte of the box's code page.
void on_entry_key_typed(Program& p, int k, char32_t typed);
// An editing or navigation key (platform::key_code) in any box; acts at the
// entry cursor. Enter commits the row into the word.
void on_entry_key_down(Program& p, int key_code);

}  // namespace kaltis
