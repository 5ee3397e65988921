/*
 * Paints the visible part of the puzzle and its rulers from the model and a look passed in.
 * redraw_grid brings the character set up to date, gathers font, charset and choices into a
 * GridLook and calls draw_grid. That paints the background here and leaves lines and fields to the
 * shared drawing rules, which reach the picture through PictureCanvas. The rulers come last, from
 * the same view origin, so their digits match the fields drawn.
 */
#include "app/view/grid_view.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/view/letter_fonts.h"
#include "app/program.h"
#include "core/view/grid_drawing.h"
#include "platform/fonts.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::PictureBox;
using platform::Rgb;

constexpr int picture_size = field_pitch * window_fields;  // 420

const FontSpec ruler_font{"MS Sans Serif", 8, true, false, 0};
// The stroke through a wrong letter: a red that stays apart from the black
// letter it crosses, and from both under the highlight's exclusive-or.
constexpr Rgb wrong_red{0xD0, 0x00, 0x00};

// 12 gives "2" and 20 gives "0"; abs keeps the remainder of a negative number from landing below
// '0'.
std::string last_digit(int n) { return std::string(1, static_cast<char>('0' + std::abs(n % 10))); }

Rgb rgb_of(GridColour c) {
    switch (c) {
        case GridColour::Grey: return platform::grey;
        case GridColour::White: return platform::white;
        case GridColour::Wrong: return wrong_red;
        // Both leave the switch for the black returned below it.
        case GridColour::Foreground:  // the window-text colour
        case GridColour::Black: break;
    }
    return platform::black;
}

// The grid's drawing rules on the grid picture, in the display font.
class PictureCanvas final : public GridCanvas {
public:
    // Both fonts are worked out once here, so a canvas keeps the look it was made with. The
    // picture is held by reference and must outlive the canvas.
    PictureCanvas(PictureBox& pic, const GridLook& look)
        : pic_(pic),
          letter_(platform::grid_text_font(GridText::Letter, look.font, look.charset)),
          number_(platform::grid_text_font(GridText::Number, look.font, look.charset)) {}

    void fill(int x1, int y1, int x2, int y2, GridColour colour) override {
        pic_.fill_rect(x1, y1, x2, y2, rgb_of(colour));
    }
    void arc(int cx, int cy, int radius, double a1, double a2, GridColour colour) override {
        pic_.arc(cx, cy, radius, a1, a2, rgb_of(colour));
    }
    int text_width(std::string_view bytes, GridText kind) override { return pic_.text_width(bytes, font(kind)); }
    void text(int x, int y, std::string_view bytes, GridText kind, GridColour colour) override {
        pic_.draw_text(x, y, bytes, font(kind), rgb_of(colour));
    }

private:
    const FontSpec& font(GridText kind) const { return kind == GridText::Letter ? letter_ : number_; }
    PictureBox& pic_;
    FontSpec letter_;
    FontSpec number_;
};

}  // namespace

void draw_grid(const PuzzleModel& model, const GridLook& look, PictureBox& grid, PictureBox& row_ruler,
               PictureBox& col_ruler, const WrongMarks* wrong) {
    {
        // The enclosing block ends this batch before draw_rulers opens those of the rulers.
        platform::PaintBatch batch(grid);
        grid.clear();
        const int cols = model.grid_cols();
        const int rows = model.grid_rows();
        // Capped at the window wherever the view origin stands: 20 columns give 15, 9 columns give
        // 9.
        const int visible_cols = std::min(cols, window_fields);
        const int visible_rows = std::min(rows, window_fields);

        // Greys the part of the window beyond a small puzzle: with 10 columns the fill runs from x
        // 280 to 420.
        if (cols < window_fields) grid.fill_rect(field_pitch * cols, 1, picture_size, picture_size, platform::grey);
        if (rows < window_fields) grid.fill_rect(1, field_pitch * rows, picture_size, picture_size, platform::grey);
        PictureCanvas canvas(grid, look);
        // Lines are drawn for the whole window, also over the grey part, so they must follow the
        // fills.
        draw_grid_lines(canvas, window_fields, window_fields);
        draw_fields(canvas, model, model.view_col, model.view_row, visible_cols, visible_rows, look.choices,
                    ShownLetter::Entered, FieldLook::Screen, wrong);
    }
    draw_rulers(model, row_ruler, col_ruler);
}

void draw_rulers(const PuzzleModel& model, PictureBox& row_ruler, PictureBox& col_ruler) {
    platform::PaintBatch row_batch(row_ruler);
    platform::PaintBatch col_batch(col_ruler);
    row_ruler.clear();
    col_ruler.clear();
    row_ruler.font = ruler_font;
    col_ruler.font = ruler_font;
    // k is the place in the window and row or col the puzzle's own number: with view_row 6, k 15
    // stands for row 20 and shows "0". Numbers past the puzzle's edge are left blank, next to the
    // grey fields.
    for (int k = 1; k <= window_fields; ++k) {
        const int row = model.view_row + k - 1;
        if (row <= model.grid_rows()) {
            const std::string digit = last_digit(row);
            const int w = row_ruler.text_width(digit, row_ruler.font);
            // Right-aligned, ending two pixels before the strip's edge, whatever the digit's
            // width.
            row_ruler.draw_text(row_ruler.surface_width() - w - 2, field_pitch * (k - 1) + 8, digit, row_ruler.font,
                                platform::black);
        }
        const int col = model.view_col + k - 1;
        if (col <= model.grid_cols()) {
            const std::string digit = last_digit(col);
            const int w = col_ruler.text_width(digit, col_ruler.font);
            col_ruler.draw_text(field_pitch * (k - 1) + centred_offset(w), 2, digit, col_ruler.font,
                                platform::black);
        }
    }
}

void redraw_grid(Program& p) {
    MainWindow& w = p.main_window;
    // The character set of the grid's letters is whatever the choices give
    // the letter-showing controls at the moment of drawing.
    apply_charset(p);
    // Built only after apply_charset, because the look copies the grid font's charset; taken
    // earlier it would keep the one from before a change of choices.
    const GridLook look{p.session.display_font, w.grid->font.charset, p.game.choices()};
    draw_grid(p.game.model(), look, *w.grid, *w.rulers[0], *w.rulers[1], &p.game.wrong_marks());
}

}  // namespace kaltis
