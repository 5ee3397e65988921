#pragma once
// The display font and character set of the controls that show letters.
//
// Owner of display_font: set at start-up to "Kaltis" and afterwards only by
// apply_script, from the two user choices.

#include <string>
#include <string_view>

namespace kaltis {

inline constexpr std::string_view font_kaltis_name = "Kaltis";

const std::string& display_font();
// Start-up: the font name, given to the entry boxes and the text-clue boxes.
void set_display_font(std::string_view name);

// Sets display_font from the choices, gives it to the clue panes, the grid
// and the entry boxes, and shows everything again in the new script.
void apply_script();
// Gives the character set of the choices to the letter-showing controls; in
// the Unikod layout the clue panes' font becomes 8 points.
void apply_charset();

}  // namespace kaltis
