#include "app/view/selection.h"

#include <algorithm>
#include <cmath>

#include "app/program.h"
#include "app/view/accessible_texts.h"
#include "app/view/grid_scroll.h"
#include "app/view/grid_view.h"
#include "core/files/puzzle_format.h"
#include "platform/accessibility.h"

namespace kaltis {

namespace {

// The window column (row) of a pixel position: Int(p / 28) + 1, kept inside
// the window and the grid. A press on the grey beyond a narrow grid acts on
// its last column (row).
Integer window_index(double p, Integer grid_size) {
    // Pixels 0 to 27 give 1 and pixel 28 gives 2. Pixel 400 gives 15, which a grid of 10 columns
    // cuts to 10. The limits are applied before the cast, since converting a double that does not
    // fit the integer type is undefined.
    double k = std::floor(p / field_pitch) + 1;
    if (!(k >= 1)) k = 1;  // also NaN
    if (k > window_fields) k = window_fields;
    return std::min(static_cast<Integer>(k), grid_size);
}

bool in_window(const PuzzleModel& m, int c, int r) {
    return c >= m.view_col && c <= m.view_col + window_fields - 1 && r >= m.view_row &&
           r <= m.view_row + window_fields - 1;
}

bool nothing_recorded(const WordSpan& w) { return w.col1 <= 0 && w.col2 <= 0 && w.row1 <= 0 && w.row2 <= 0; }

}  // namespace

bool on_grid_pressed(Program& p, double x, double y) {
    const PuzzleModel& m = p.game.model();
    const bool selected = p.game.press_window_field(window_index(x, m.grid_cols()), window_index(y, m.grid_rows()));
    // A grid that only chooses words keeps no click: the keyboard goes on
    // into the entry row, as after every click, also when Tab had brought it
    // into the grid.
    if (selected && !p.session.keyboard.grid_typing && p.main_window.grid->hasFocus())
        focus_entry_box_at_cursor(p, true);
    return selected;
}

void draw_word_highlight(Program& p, const WordSpan& word, Direction d) {
    const PuzzleModel& m = p.game.model();
    platform::PictureBox& pic = *p.main_window.grid;
    platform::PaintBatch batch(pic);
    const auto xor_field = [&](int c, int r) {
        if (!in_window(m, c, r)) return;
        const int x = field_pitch * (c - m.view_col);
        const int y = field_pitch * (r - m.view_row);
        pic.xor_rect(x, y, x + field_pitch - 2, y + field_pitch - 2);
    };
    // Only the part of the word inside the window is visited: a word may be
    // far longer than the window.
    const int lo_col = std::max<int>(word.col1, m.view_col);
    const int hi_col = std::min<int>(word.col2, m.view_col + window_fields - 1);
    const int lo_row = std::max<int>(word.row1, m.view_row);
    const int hi_row = std::min<int>(word.row2, m.view_row + window_fields - 1);
    if (d == Direction::Across) {
        for (int c = lo_col; c <= hi_col; ++c) xor_field(c, word.row1);
    } else {
        for (int r = lo_row; r <= hi_row; ++r) xor_field(word.col1, r);
    }
}

void toggle_highlight(Program& p) {
    const WordSpan recorded = p.game.highlighted_word();
    if (nothing_recorded(recorded)) return;
    draw_word_highlight(p, recorded, p.game.selection_state().highlight_direction.value_or(Direction::Down));
}

void describe_selected_word(Program& p) {
    const LetterChoices& choices = p.game.choices();
    const platform::FontSpec letters{p.session.display_font, 9, false, false, charset_for(choices)};
    MainWindow& w = p.main_window;
    const read_aloud::ShownText shown = access::shown_in(letters);
    const std::string wrong = read_aloud::wrong_positions(wrong_positions_in_word(p));
    const std::string announced = read_aloud::word_announcement(p.game.model(), choices, shown);
    // The entry row's first box, which every selection gives the keyboard,
    // says which word it now holds.
    platform::set_access_description(*w.entry_boxes[0], announced.empty() ? announced : announced + wrong);
    // A grid that takes the keyboard tells where its cursor stands first.
    const std::optional<view::GridCursor>& cursor = p.game.grid_cursor();
    if (w.grid->focusPolicy() != Qt::NoFocus && cursor && !announced.empty()) {
        platform::set_access_description(*w.grid, read_aloud::cursor_field(p.game.model(), *cursor, choices, shown) +
                                                       ". " + announced + wrong);
        return;
    }
    std::string text = read_aloud::selected_word(p.game.model(), choices, shown);
    if (!text.empty()) text += wrong;
    platform::set_access_description(*w.grid, text);
}

std::vector<int> wrong_positions_in_word(const Program& p) {
    return read_aloud::wrong_places(p.game.model(), p.game.wrong_marks());
}

void announce_to_reader(Program& p, std::string_view utf8) {
    MainWindow& w = p.main_window;
    QWidget* focused = w.focusWidget();
    platform::announce_description(focused != nullptr ? *focused : static_cast<QWidget&>(*w.entry_boxes[0]), utf8);
}

void connect_grid_events(Program& p) {
    MainWindow& w = p.main_window;
    w.grid->on_mouse_down = [&p](platform::MouseButton, int x, int y) { on_grid_pressed(p, x, y); };
    w.grid->on_wheel = [&p](int vertical, int horizontal, int shift) {
        on_grid_wheel(p, vertical, horizontal, shift);
    };
    for (platform::ScrollBar* bar : {w.column_bar, w.row_bar}) {
        bar->setSingleStep(1);
        bar->setPageStep(grid_page_step);
    }
    w.column_bar->on_change = [&p] { scroll_grid(p, Axis::Columns); };
    w.row_bar->on_change = [&p] { scroll_grid(p, Axis::Rows); };
}

}  // namespace kaltis
