#pragma once
// The display font and character set of the controls that show letters.
//
// The font name lives in session().display.display_font: "Kaltis" at
// start-up and afterwards set only by apply_script, from the two user
// choices in session().display.choices.

#include <string_view>

namespace kaltis {

// Start-up: the font name, given to the entry boxes and the text-clue boxes.
void set_display_font(std::string_view name);

// Sets the display font from the choices, gives it to the clue panes, the grid
// and the entry boxes, and shows everything again in the new script.
void apply_script();
// Gives the character set of the choices to the letter-showing controls; in
// the Unikod layout the clue panes' font becomes 8 points.
void apply_charset();

}  // namespace kaltis
