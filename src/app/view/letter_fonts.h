#pragma once
// The font of the controls that show letters: the grid, the clue panes and
// the entry boxes. The grid and the panes give the character set again each
// time they draw, so these sit below everything that draws letters.
//
// The font name lives in the program's session (display_font): "Kaltis" at
// start-up and afterwards set only by apply_script, from the game's choices.

#include <string_view>

namespace kaltis {

class Program;

// Start-up: the font name, given to the entry boxes and the text-clue boxes.
void set_display_font(Program& p, std::string_view name);
// Gives the character set of the choices to the letter-showing controls; in
// the Unikod layout the clue panes' font becomes 8 points.
void apply_charset(Program& p);

}  // namespace kaltis
