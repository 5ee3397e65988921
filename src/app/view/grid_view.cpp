#include "app/view/grid_view.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/session.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::PictureBox;
using platform::Rgb;

constexpr int picture_size = field_pitch * window_fields;  // 420
// Grid lines, arcs, letters and numbers: the window-text colour.
constexpr Rgb foreground = platform::black;

const FontSpec ruler_font{"MS Sans Serif", 8, true, false, 0};

// Offsets of the white gaps that turn a grid line into a dashed border.
constexpr int dash_gaps[] = {4, 12, 20};
constexpr int dash_gap_length = 4;

// Int((28 - w) / 2) rounds towards minus infinity, also for a text wider
// than the field.
int centred_offset(int width) {
    const int d = field_pitch - width;
    return d >= 0 ? d / 2 : -((1 - d) / 2);
}

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

std::string last_digit(int n) { return std::string(1, static_cast<char>('0' + std::abs(n % 10))); }

struct FieldFonts {
    FontSpec letter;
    FontSpec number;
};

FieldFonts field_fonts(const GridLook& look) {
    // The display fonts are drawn a size smaller in Arial, whose letters are
    // wider than the puzzle fonts'.
    const double letter_points = look.font == font_arial ? 12 : 14;
    return {FontSpec{look.font, letter_points, true, false, look.charset},
            FontSpec{look.font, 8, false, false, look.charset}};
}

void draw_dashed_borders(PictureBox& pic, std::string_view marks, int x0, int y0) {
    if (marks.size() >= 2) {
        const int d = digit_value(marks[marks.size() - 2]);
        if (d > 0) {
            const int x = d == 1 ? x0 + field_pitch - 1 : x0 - 1;
            for (int gap : dash_gaps) pic.line(x, y0 + gap, x, y0 + gap + dash_gap_length - 1, platform::white);
        }
    }
    if (!marks.empty()) {
        const int e = digit_value(marks.back());
        if (e > 0) {
            const int y = e == 1 ? y0 + field_pitch - 1 : y0 - 1;
            for (int gap : dash_gaps) pic.line(x0 + gap, y, x0 + gap + dash_gap_length - 1, y, platform::white);
        }
    }
}

void draw_field(PictureBox& pic, const std::string& t, Long number, int x0, int y0, const FieldFonts& fonts,
                const LetterChoices& choices) {
    if (t == missing_field) pic.fill_rect(x0 + 4, y0 + 4, x0 + 22, y0 + 22, platform::black);
    if (t == blocked_field) pic.fill_rect(x0 + 1, y0, x0 + 26, y0 + 26, platform::grey);
    if (t.empty() || t[0] != '$') {
        const std::string_view marks = field_marks(t);
        if (marks.size() >= 3 && marks[2] == '1')
            pic.arc(x0 + 13, y0 + 18, 10, 1.7 * 3.14, 1.4 * 3.14, foreground);
        draw_dashed_borders(pic, marks, x0, y0);
    }
    // A third character "$" is how a field with an entered letter reads; the
    // second must be a letter too, or "A$$..." would print its separator.
    if (t.size() >= 3 && t[0] != '$' && t[2] == '$' && t[1] != '$') {
        const std::string shown = display_form(t[1], choices);
        const int w = pic.text_width(shown, fonts.letter);
        pic.draw_text(x0 + centred_offset(w), y0 + 8, shown, fonts.letter, foreground);
    }
    if (number > 0) pic.draw_text(x0 + 1, y0, std::to_string(number), fonts.number, foreground);
}

}  // namespace

void draw_grid(const PuzzleModel& model, const GridLook& look, PictureBox& grid, PictureBox& row_ruler,
               PictureBox& col_ruler) {
    {
        platform::PaintBatch batch(grid);
        grid.clear();
        const int cols = model.grid_cols();
        const int rows = model.grid_rows();
        const int visible_cols = std::min(cols, window_fields);
        const int visible_rows = std::min(rows, window_fields);

        if (cols < window_fields) grid.fill_rect(field_pitch * cols, 1, picture_size, picture_size, platform::grey);
        if (rows < window_fields) grid.fill_rect(1, field_pitch * rows, picture_size, picture_size, platform::grey);
        for (int k = 1; k <= window_fields; ++k) {
            const int at = field_pitch * k - 1;
            grid.line(at, 0, at, picture_size - 1, foreground);
            grid.line(0, at, picture_size - 1, at, foreground);
        }

        const FieldFonts fonts = field_fonts(look);
        for (int i = 1; i <= visible_cols; ++i) {
            for (int j = 1; j <= visible_rows; ++j) {
                const int c = model.view_col + i - 1;
                const int r = model.view_row + j - 1;
                const int x0 = field_pitch * (i - 1);
                const int y0 = field_pitch * (j - 1);
                // A view origin off the grid (never set by the program) shows
                // grey fields rather than reading outside the tables.
                if (c >= 1 && r >= 1 && c <= cols && r <= rows) {
                    const auto gc = static_cast<Integer>(c);
                    const auto gr = static_cast<Integer>(r);
                    draw_field(grid, model.grid.field_code(gc, gr), model.word_number(gc, gr), x0, y0, fonts,
                               look.choices);
                } else {
                    grid.fill_rect(x0 + 1, y0, x0 + 26, y0 + 26, platform::grey);
                }
            }
        }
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
    for (int k = 1; k <= window_fields; ++k) {
        const int row = model.view_row + k - 1;
        if (row <= model.grid_rows()) {
            const std::string digit = last_digit(row);
            const int w = row_ruler.text_width(digit, row_ruler.font);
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

void redraw_grid() {
    MainWindow& w = frm_glavni();
    // The character set of the grid's letters is whatever the choices give
    // the letter-showing controls at the moment of drawing.
    apply_charset();
    const GridLook look{session().display.display_font, w.pic_ukr->font.charset, session().display.choices};
    draw_grid(puzzle(), look, *w.pic_ukr, *w.pic_brojevi[0], *w.pic_brojevi[1]);
}

void draw_rulers() {
    MainWindow& w = frm_glavni();
    draw_rulers(puzzle(), *w.pic_brojevi[0], *w.pic_brojevi[1]);
}

}  // namespace kaltis
