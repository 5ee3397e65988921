#pragma once
// How the grid is drawn, without a surface: the shapes of one field (the
// squares of missing and blocked fields, the arc, the gaps of dashed borders,
// the letter and the word number) and the grid lines, in pixels of a grid
// whose fields are field_pitch apart. The screen draws them into the grid
// picture, the printer scales them onto paper; both through a GridCanvas, so
// both follow the same rules.

#include <string_view>

#include "core/model/puzzle_model.h"
#include "core/solving/check_rules.h"
#include "core/solving/letters.h"

namespace kaltis {

inline constexpr int field_pitch = 28;  // pixels, grid line included

// The colours of the grid; the surface realises them.
enum class GridColour {
    Foreground,  // grid lines, arcs, letters and numbers: the window-text colour
    Grey,        // blocked fields and fields off the grid (#C0C0C0)
    Black,       // the square of a missing field (#000000)
    White,       // the gaps of dashed borders (#FFFFFF)
    Wrong,       // the stroke through a letter found wrong (#D00000)
};

// The two texts of a field: its letter (bold, 14 points or 12 in Arial) and
// its word number (8 points), both in the display font.
enum class GridText { Letter, Number };

// The letter size of a display font: its letters are drawn a size smaller in
// Arial, whose letters are wider than the puzzle fonts'.
double letter_points(std::string_view display_font);
inline constexpr double number_points = 8;

// What a surface offers the drawing rules. Coordinates are pixels; rectangles
// and lines include both end points.
class GridCanvas {
public:
    virtual ~GridCanvas() = default;
    virtual void fill(int x1, int y1, int x2, int y2, GridColour colour) = 0;
    // Counter-clockwise on the screen from angle a1 to a2 (radians).
    virtual void arc(int cx, int cy, int radius, double a1, double a2, GridColour colour) = 0;
    // Width in pixels of a text of bytes in the display font.
    virtual int text_width(std::string_view bytes, GridText kind) = 0;
    // Top-left corner of the text at (x, y), transparent background.
    virtual void text(int x, int y, std::string_view bytes, GridText kind, GridColour colour) = 0;
};

// Which letter a letter field shows: the one the player entered (the
// screen), or its solution (a printed solution).
enum class ShownLetter { Entered, Solution };

// How a field's letter and circle sit: as the screen has always drawn them
// (the letter low, the arc around it reaching the field's lower edge), or on
// paper, where the letter (printed a size smaller) is a pixel higher and the
// circle around it stays clear of the field's lines and of the word number.
enum class FieldLook { Screen, Paper };

// What a letter field carries beside its letter: a letter found wrong by a
// check is struck through until it changes. Paper never shows one.
enum class FieldMark { None, Wrong };

// The stroke through a wrong letter, from the interior's lower left towards
// its upper right: a run of wrong_mark_width pixels on each of
// wrong_mark_length rows, starting at (x0 + 3, y0 + 24) and one pixel
// further right on each row up. A shape, so it reads without its colour, and
// one that no letter of either script has (a level stroke would make D of
// Đ); drawn by fills, so every surface draws it alike.
inline constexpr int wrong_mark_length = 22;
inline constexpr int wrong_mark_width = 3;
void draw_wrong_mark(GridCanvas& canvas, int x0, int y0);

// Int((28 - w) / 2): the left offset that centres a text w pixels wide in a
// field, rounded towards minus infinity, also for a text wider than the field.
int centred_offset(int width);

// Draws the field with code `t` and word number `number` (0 for none) whose
// top-left pixel is (x0, y0): the square of a missing field, the grey of a
// blocked one, then for a letter field its arc and dashed borders, its
// letter (display_form with `choices`), the stroke of `mark` over a letter
// shown, and last the number, which stays readable over the stroke.
void draw_field(GridCanvas& canvas, std::string_view t, Long number, int x0, int y0, const LetterChoices& choices,
                ShownLetter shown = ShownLetter::Entered, FieldLook look = FieldLook::Screen,
                FieldMark mark = FieldMark::None);

// The lines between and after `cols` x `rows` fields from (0, 0): for k = 1
// to cols the line at x = 28k - 1 down the whole height, for k = 1 to rows
// the line at y = 28k - 1 across the whole width. (The screen always draws
// 15 x 15 of them, whatever the grid's size.)
void draw_grid_lines(GridCanvas& canvas, int cols, int rows);

// Fields (first_col, first_row) onwards, cols x rows of them, drawn from (0, 0).
// A field off the grid is grey. The fields `wrong` marks (none without it)
// are struck through.
void draw_fields(GridCanvas& canvas, const PuzzleModel& model, int first_col, int first_row, int cols, int rows,
                 const LetterChoices& choices, ShownLetter shown = ShownLetter::Entered,
                 FieldLook look = FieldLook::Screen, const WrongMarks* wrong = nullptr);

}  // namespace kaltis
