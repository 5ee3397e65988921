#pragma once
// The grid played from the keyboard, while it has the keyboard (an aid of
// the options window lets it take it).
//
// Typing into the grid: a letter goes into the cursor's field at once and
// the cursor goes on; Backspace clears and steps back, Delete clears; the
// arrows move the cursor along the word and across it to the crossing word;
// Space takes the crossing word; Tab and Shift+Tab the next and previous
// word (Ctrl+Tab leaves the grid). Choosing words only: the arrows move the
// field cursor, Enter or Space press its field as a click does. Both: Enter
// presses the cursor's field, Page Down and Page Up select the next and
// previous across word, with Shift the down word.
//
// The cursor is a frame laid over its field while the grid has the
// keyboard; the picture itself stays as the grid's drawing left it.

namespace kaltis {

class Program;

// Installs the grid's key and focus handlers; once, at start-up.
void connect_grid_keys(Program& p);
// A key (platform::key_code, shift state) in the grid; true when it was the
// grid's.
bool on_grid_key(Program& p, int key_code, int shift);
// A character typed into the grid.
void on_grid_typed(Program& p, char32_t typed);
// The cursor's frame over its field while the grid has the keyboard and the
// field is in the window, else none.
void show_grid_cursor(Program& p);

}  // namespace kaltis
