#pragma once
// The script the letters are shown in: applying the user's choices of script
// and code layout to everything that shows letters.

namespace kaltis {

// Sets the display font from the choices, gives it to the clue panes, the grid
// and the entry boxes, and shows everything again in the new script.
void apply_script();

}  // namespace kaltis
