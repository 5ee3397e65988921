#pragma once
// The keyboard aids of the options window put in force: typing into the
// grid, skipping filled fields, choosing words from the keyboard (the grid
// and the clue panes in the Tab order, the panes read as lists). All off,
// the main window takes the keyboard, looks and reads as it always did.

namespace kaltis {

class Program;

// The session's aids in force: which controls take the keyboard, how the
// panes are read, the game's rule for filled fields, the grid's cursor.
void apply_keyboard_aids(Program& p);

}  // namespace kaltis
