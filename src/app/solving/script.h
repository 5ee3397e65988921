#pragma once
// The script the letters are shown in: applying the user's choices of script
// and code layout to everything that shows letters.

namespace kaltis {

class Program;

// The choices made in the options window applied ("Dalje", and before the
// whole-puzzle operations): the game is told, and shows them through
// show_script.
void apply_script(Program& p);
// Sets the display font from the choices, gives it to the clue panes, the
// grid and the entry boxes, and shows the grid and the panes again in the
// new script.
void show_script(Program& p);

}  // namespace kaltis
