#pragma once
// The puzzle on paper: the whole grid, cut into page-sized pieces, and the
// across and down clue lists, painted page by page into a PDF or onto a
// printer. The layout is the core's (print_layout); the grid follows the
// screen's drawing rules (grid_drawing), scaled to the printed field. QtGui
// only, so the authoring tool can print without the window toolkit.

#include <QPagedPaintDevice>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"
#include "core/view/grid_drawing.h"
#include "core/view/print_layout.h"

namespace kaltis::platform {

struct PrintChoices {
    Script script = Script::Latin;  // letters and clues in this script
    ShownLetter letters = ShownLetter::Entered;
    std::string title;  // YU-ASCII bytes; nothing printed when empty
    // Lines below the title (the description, the author), YU-ASCII bytes.
    std::vector<std::string> subtitles;
    // The solution as a small grid after the clues.
    bool solution_grid = false;
    bool landscape = false;
    // The printed field in tenths of a millimetre, grid line included; 0 for
    // 7 mm, or less where that puts the whole grid on the first page.
    int field = 0;
};

// How the letters are converted on paper: the chosen script through the
// YU-ASCII display fonts, whatever code layout the player uses.
LetterChoices paper_letters(Script script);

// The puzzle's title and description: the values of header lines 2 and 4 of
// the file it was opened from, "" when that cannot be read.
std::string puzzle_title(const PuzzleModel& model);
std::string puzzle_description(const PuzzleModel& model);

// The layout's input: the grid's size, the title and every clue of both
// directions as the clue panes show it.
PrintInput print_input(const PuzzleModel& model, const PrintChoices& choices);

// The page geometry for the device's paper (A4 for the PDF writer), with the
// chosen field.
PrintGeometry page_geometry(const QPagedPaintDevice& device, const PrintChoices& choices = {});

// Lays the puzzle out for the device's paper and paints every page. The
// number of pages painted; 0 when the device cannot be painted on.
int print_puzzle(QPagedPaintDevice& device, const PuzzleModel& model, const PrintChoices& choices);

// A4 pages of a PDF file, in memory: the caller writes the file under its
// own rules. `pages` gets the number of pages (0 and no bytes when they
// cannot be drawn).
std::string puzzle_pdf_bytes(const PuzzleModel& model, const PrintChoices& choices, int& pages);

}  // namespace kaltis::platform
