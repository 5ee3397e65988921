#pragma once
// The grid window: 15 x 15 fields of the puzzle drawn whole into grid, and
// the last digit of each visible row and column number in the two ruler
// strips rulers 0 (rows) and 1 (columns).
//
// Keeps no state of its own. A redraw wipes the highlight of the selected
// word; whoever keeps a selection lays it over again afterwards.

#include <string>

#include "core/model/puzzle_model.h"
#include "core/view/grid_drawing.h"
#include "platform/picture_box.h"
#include "core/solving/letters.h"

namespace kaltis {

// What the letters and word numbers are drawn with.
struct GridLook {
    std::string font;       // the display font
    int charset = 0;        // of the grid picture's font
    LetterChoices choices;  // how a stored letter is shown
};

// Draws the window of `model` at its view origin onto `grid`, then the rulers;
// the letters `wrong` marks struck through.
void draw_grid(const PuzzleModel& model, const GridLook& look, platform::PictureBox& grid,
               platform::PictureBox& row_ruler, platform::PictureBox& col_ruler, const WrongMarks* wrong = nullptr);
void draw_rulers(const PuzzleModel& model, platform::PictureBox& row_ruler, platform::PictureBox& col_ruler);

class Program;

// The same for the game's puzzle on the main window, in the current display
// font and choices.
void redraw_grid(Program& p);

}  // namespace kaltis
