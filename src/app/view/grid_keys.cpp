#include "app/view/grid_keys.h"

#include <optional>

#include "app/program.h"
#include "app/view/selection.h"
#include "core/view/grid_drawing.h"
#include "core/solving/solving_rules.h"
#include "core/view/window_origin.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

using view::Arrow;

constexpr int shift_key = 1;
// Over the field's grid lines and one pixel inside them, clear of the word
// number at the top and the letter at the bottom; red reads on the white
// field and on the highlight's light yellow alike.
constexpr int cursor_frame_width = 2;
constexpr platform::Rgb cursor_colour{0xD0, 0x00, 0x00};

std::optional<Arrow> arrow_of(int key_code) {
    switch (key_code) {
        case key_left: return Arrow::Left;
        case key_right: return Arrow::Right;
        case key_up: return Arrow::Up;
        case key_down: return Arrow::Down;
        default: return std::nullopt;
    }
}

bool typing(const Program& p) { return p.session.keyboard.grid_typing; }

// The keys that type into the grid.
bool typing_key(Program& p, int key_code, int shift) {
    Game& g = p.game;
    if (const std::optional<Arrow> a = arrow_of(key_code)) {
        g.arrow_in_grid(*a);
        return true;
    }
    switch (key_code) {
        case key_backspace: g.backspace_in_grid(); return true;
        case key_delete: g.delete_in_grid(); return true;
        case key_space: g.switch_grid_direction(); return true;
        case key_tab: g.tab_in_grid((shift & shift_key) != 0 ? -1 : 1); return true;
        default: return false;
    }
}

// The keys that choose words with the field cursor.
bool choosing_key(Program& p, int key_code) {
    if (const std::optional<Arrow> a = arrow_of(key_code)) {
        p.game.move_grid_cursor(*a);
        return true;
    }
    if (key_code == key_space) {
        p.game.press_grid_cursor();
        return true;
    }
    return false;
}

}  // namespace

bool on_grid_key(Program& p, int key_code, int shift) {
    if (!p.game.has_puzzle()) return false;
    // Ctrl and Alt keys are the commands' (Ctrl+P, the accelerators).
    if ((shift & ~shift_key) != 0) return false;
    if (key_code == key_enter) {
        p.game.press_grid_cursor();
        return true;
    }
    if (key_code == key_page_down || key_code == key_page_up) {
        p.game.page_grid_word((shift & shift_key) != 0, key_code == key_page_down ? 1 : -1);
        return true;
    }
    return typing(p) ? typing_key(p, key_code, shift) : choosing_key(p, key_code);
}

void on_grid_typed(Program& p, char32_t typed) {
    if (typing(p)) p.game.type_in_grid(typed);
}

void show_grid_cursor(Program& p) {
    platform::PictureBox& grid = *p.main_window.grid;
    const PuzzleModel& m = p.game.model();
    const std::optional<view::GridCursor>& cursor = p.game.grid_cursor();
    if (!grid.hasFocus() || !cursor || !view::in_window(cursor->col, m.view_col) ||
        !view::in_window(cursor->row, m.view_row)) {
        grid.set_overlay(std::nullopt);
        return;
    }
    const int x0 = field_pitch * (cursor->col - m.view_col);
    const int y0 = field_pitch * (cursor->row - m.view_row);
    const int span = field_pitch + cursor_frame_width - 1;
    grid.set_overlay(platform::PictureBox::Overlay{QRect(x0 - 1, y0 - 1, span, span), cursor_frame_width, cursor_colour});
}

void connect_grid_keys(Program& p) {
    platform::PictureBox& grid = *p.main_window.grid;
    grid.on_key_down = [&p](int key_code, int shift) { return on_grid_key(p, key_code, shift); };
    grid.on_key_press = [&p](char32_t typed) { on_grid_typed(p, typed); };
    grid.on_focus_change = [&p](bool) {
        show_grid_cursor(p);
        describe_selected_word(p);
    };
}

}  // namespace kaltis
