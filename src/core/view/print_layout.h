#pragma once
// A puzzle on paper, without a printer: how many grid fields a page holds,
// where a grid too big for one page is cut into page-sized pieces, and how
// the pieces, the title and the across and down clue lists flow over the
// pages. Text widths come from the caller, so no font is needed here.
//
// Lengths are tenths of a millimetre from the paper's top-left corner.

#include <string>
#include <vector>

#include "core/clues/clue_pane_rules.h"

namespace kaltis {

struct PrintGeometry {
    int page_width = 2100;  // A4
    int page_height = 2970;
    int margin = 150;       // on all four sides
    int field = 70;         // one grid field, its grid line included
    // The bands beside a grid piece that carry its row and column numbers.
    int ruler_left = 80;
    int ruler_top = 50;
    int block_gap = 60;     // below a grid piece
    int title_height = 110; // the title's line on the first page
    int columns = 2;        // of clue text
    int column_gap = 60;
    int heading_height = 70;  // a clue list's heading
    int line_height = 45;     // a clue line
    // A line below the title: the description, the author.
    int subtitle_height = 60;
    // A piece of a cut grid names itself in the gap below it.
    int caption_height = 40;
    // The smallest field the grid is shrunk to so that it fits the first
    // page whole (0: never shrunk), and the field of the small solution grid.
    int smallest_fitted_field = 50;
    int solution_field = 40;
    int smallest_solution_field = 25;
};

// Fields of one piece of the grid across and down. The first page holds the
// title (and `subtitles` lines below it) above its first piece, so every
// piece is cut to fit below them.
int fields_across(const PrintGeometry& g);
int fields_down(const PrintGeometry& g, int subtitles = 0);
int column_width(const PrintGeometry& g);
int lines_per_column(const PrintGeometry& g);

// A rectangle of fields of the grid, 1-based.
struct GridPiece {
    int first_col = 1;
    int first_row = 1;
    int cols = 0;
    int rows = 0;
    friend bool operator==(const GridPiece&, const GridPiece&) = default;
};

// The grid of cols x rows cut into pieces of at most most_across x most_down
// fields: as few pieces as that allows each way, of sizes that differ by one
// field at most (the larger ones first), in reading order, a band of rows at
// a time. Nothing for an empty grid.
std::vector<GridPiece> cut_grid(int cols, int rows, int most_across, int most_down);

enum class PrintedText { Title, Subtitle, Heading, Clue };

struct PlacedText {
    PrintedText kind = PrintedText::Clue;
    int x = 0;  // the text's top-left corner
    int y = 0;
    std::string text;  // bytes, in the display form of the letters
};

// What a piece of the grid shows: the puzzle to solve, or its solution.
enum class PieceKind { Puzzle, Solution };

struct PlacedPiece {
    GridPiece piece;
    int x = 0;  // the top-left corner of the piece's first field
    int y = 0;
    int field = 0;  // the printed field, its grid line included
    PieceKind kind = PieceKind::Puzzle;
    // Of a grid cut into pieces: which piece this is and where the grid goes
    // on, in the gap below it (bytes as the headings are); else empty.
    std::string caption;
};

struct PrintPage {
    std::vector<PlacedPiece> pieces;
    std::vector<PlacedText> texts;
};

struct ClueList {
    std::string heading;             // "Vodoravno", "Uspravno"
    std::vector<std::string> texts;  // "N: clue" as a pane shows it
};

struct PrintInput {
    int grid_cols = 0;
    int grid_rows = 0;
    std::string title;  // nothing is printed for an empty one
    // Lines below the title (the description, the author), display bytes.
    std::vector<std::string> subtitles;
    ClueList across;
    ClueList down;
    // The solution as a small grid after the clues, below its heading.
    std::string solution_heading;  // "" for none
    // The grid keeps the geometry's field even when a smaller one would put
    // it whole on the first page.
    bool keep_field = false;
};

// The pages: the title and its subtitles, then the grid's pieces one below
// the other (centred, a new page when the next does not fit), then the across
// and then the down list in `columns` columns below the grid and on the pages
// after it, and last the small solution grid when asked for. A grid that does
// not fit the first page whole is printed with a smaller field, down to
// smallest_fitted_field, when that puts it there whole (unless keep_field).
// A clue's lines are broken at blanks to the column width (print_lines),
// stay together in one column, and are cut after the lines a column holds
// below a heading; a heading stays with the clue after it, and an empty list
// has none.
// There is always at least one page.
std::vector<PrintPage> lay_out_print(const PrintInput& input, const TextWidth& clue_width,
                                     const PrintGeometry& g = {});

// A clue's printed lines, at most max_lines of them: broken at blanks, each
// word measured once; a word wider than the line is hyphenated between two
// letters (never inside Lj, Nj or Dž), so nothing is ever broken a letter a
// line.
std::vector<std::string> print_lines(std::string_view text, const TextWidth& width, int line_width, int max_lines);

// The field a grid is printed with: g.field, or the largest smaller one down
// to smallest_fitted_field (in steps of half a millimetre) that puts the
// whole grid on the first page below `subtitles` subtitle lines.
int fitted_field(int cols, int rows, const PrintGeometry& g, int subtitles, bool has_title);

}  // namespace kaltis
