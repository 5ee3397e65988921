#include "core/view/grid_drawing.h"

#include <cmath>
#include <string>

#include "core/model/field_rules.h"

namespace kaltis {

namespace {

// Offsets of the white gaps that turn a grid line into a dashed border.
constexpr int dash_gaps[] = {4, 12, 20};
constexpr int dash_gap_length = 4;

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

void draw_dashed_borders(GridCanvas& canvas, std::string_view marks, int x0, int y0) {
    if (marks.size() >= 2) {
        const int d = digit_value(marks[marks.size() - 2]);
        if (d > 0) {
            const int x = d == 1 ? x0 + field_pitch - 1 : x0 - 1;
            for (int gap : dash_gaps) canvas.fill(x, y0 + gap, x, y0 + gap + dash_gap_length - 1, GridColour::White);
        }
    }
    if (!marks.empty()) {
        const int e = digit_value(marks.back());
        if (e > 0) {
            const int y = e == 1 ? y0 + field_pitch - 1 : y0 - 1;
            for (int gap : dash_gaps) canvas.fill(x0 + gap, y, x0 + gap + dash_gap_length - 1, y, GridColour::White);
        }
    }
}

// The letter a field shows, if any.
std::optional<char> shown_letter(std::string_view t, ShownLetter shown) {
    if (shown == ShownLetter::Solution) return solution_letter(t);
    // A third character "$" is how a field with an entered letter reads; the
    // second must be a letter too, or "A$$..." would print its separator.
    if (t.size() >= 3 && t[0] != '$' && t[2] == '$' && t[1] != '$') return t[1];
    return std::nullopt;
}

// The paper's circle: centred on the raised letter, clear of the field's
// lines, and open where it would cross the word number (a box `number_width`
// wide from the field's corner).
void draw_paper_circle(GridCanvas& canvas, int x0, int y0, int number_width) {
    constexpr int cx = 13;
    constexpr int cy = 16;
    constexpr int radius = 9;
    constexpr double pi = 3.14159265358979323846;
    const auto in_number = [&](double a) {
        const double x = cx + radius * std::cos(a);
        const double y = cy - radius * std::sin(a);
        return number_width > 0 && x <= number_width + 2 && y <= 11;
    };
    // The number sits top left, so its gap is one run of angles around 3/4 pi.
    double from = 0;
    double to = 2 * pi;
    if (in_number(0.75 * pi)) {
        double lo = 0.75 * pi;
        double hi = 0.75 * pi;
        while (lo > 0 && in_number(lo - pi / 90)) lo -= pi / 90;
        while (hi < 1.5 * pi && in_number(hi + pi / 90)) hi += pi / 90;
        from = hi + pi / 90;
        to = lo - pi / 90 + 2 * pi;
    }
    canvas.arc(x0 + cx, y0 + cy, radius, from, to, GridColour::Foreground);
}

}  // namespace

double letter_points(std::string_view display_font) { return display_font == font_arial ? 12 : 14; }

void draw_wrong_mark(GridCanvas& canvas, int x0, int y0) {
    for (int k = 0; k < wrong_mark_length; ++k) {
        const int x = x0 + 3 + k;
        const int y = y0 + 24 - k;
        canvas.fill(x, y, x + wrong_mark_width - 1, y, GridColour::Wrong);
    }
}

int centred_offset(int width) {
    const int d = field_pitch - width;
    return d >= 0 ? d / 2 : -((1 - d) / 2);
}

void draw_field(GridCanvas& canvas, std::string_view t, Long number, int x0, int y0, const LetterChoices& choices,
                ShownLetter shown, FieldLook look, FieldMark mark) {
    if (t == missing_field) canvas.fill(x0 + 4, y0 + 4, x0 + 22, y0 + 22, GridColour::Black);
    if (t == blocked_field) canvas.fill(x0 + 1, y0, x0 + 26, y0 + 26, GridColour::Grey);
    if (t.empty() || t[0] != '$') {
        const std::string_view marks = field_marks(t);
        if (marks.size() >= 3 && marks[2] == '1') {
            if (look == FieldLook::Paper)
                draw_paper_circle(canvas, x0, y0,
                                  number > 0 ? canvas.text_width(std::to_string(number), GridText::Number) : 0);
            else
                canvas.arc(x0 + 13, y0 + 18, 10, 1.7 * 3.14, 1.4 * 3.14, GridColour::Foreground);
        }
        draw_dashed_borders(canvas, marks, x0, y0);
    }
    if (const std::optional<char> letter = shown_letter(t, shown)) {
        const std::string text = display_form(*letter, choices);
        const int w = canvas.text_width(text, GridText::Letter);
        const int top = look == FieldLook::Paper ? 7 : 8;
        canvas.text(x0 + centred_offset(w), y0 + top, text, GridText::Letter, GridColour::Foreground);
        if (mark == FieldMark::Wrong) draw_wrong_mark(canvas, x0, y0);
    }
    if (number > 0) canvas.text(x0 + 1, y0, std::to_string(number), GridText::Number, GridColour::Foreground);
}

void draw_grid_lines(GridCanvas& canvas, int cols, int rows) {
    const int width = field_pitch * cols;
    const int height = field_pitch * rows;
    for (int k = 1; k <= cols; ++k) canvas.fill(field_pitch * k - 1, 0, field_pitch * k - 1, height - 1, GridColour::Foreground);
    for (int k = 1; k <= rows; ++k) canvas.fill(0, field_pitch * k - 1, width - 1, field_pitch * k - 1, GridColour::Foreground);
}

void draw_fields(GridCanvas& canvas, const PuzzleModel& model, int first_col, int first_row, int cols, int rows,
                 const LetterChoices& choices, ShownLetter shown, FieldLook look, const WrongMarks* wrong) {
    const int grid_cols = model.grid_cols();
    const int grid_rows = model.grid_rows();
    for (int i = 1; i <= cols; ++i) {
        for (int j = 1; j <= rows; ++j) {
            const int c = first_col + i - 1;
            const int r = first_row + j - 1;
            const int x0 = field_pitch * (i - 1);
            const int y0 = field_pitch * (j - 1);
            // An origin off the grid (never set by the program) shows grey
            // fields rather than reading outside the tables.
            if (c >= 1 && r >= 1 && c <= grid_cols && r <= grid_rows) {
                const auto gc = static_cast<Integer>(c);
                const auto gr = static_cast<Integer>(r);
                const FieldMark mark =
                    wrong != nullptr && wrong->marked(gc, gr) ? FieldMark::Wrong : FieldMark::None;
                draw_field(canvas, model.grid.field_code(gc, gr), model.word_number(gc, gr), x0, y0, choices, shown,
                           look, mark);
            } else {
                canvas.fill(x0 + 1, y0, x0 + 26, y0 + 26, GridColour::Grey);
            }
        }
    }
}

}  // namespace kaltis
