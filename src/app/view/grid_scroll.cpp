#include "app/view/grid_scroll.h"

#include <algorithm>

#include "app/program.h"

namespace kaltis {

void scroll_grid(Program& p, Axis axis) {
    const MainWindow& w = p.main_window;
    p.game.scroll(axis, axis == Axis::Columns ? w.scr_hor->value() : w.scr_ver->value());
}

void show_window_origin(Program& p) {
    const PuzzleModel& m = p.game.model();
    MainWindow& w = p.main_window;
    w.scr_hor->set_value_quietly(std::min(m.view_col - 1, w.scr_hor->maximum()));
    w.scr_ver->set_value_quietly(std::min(m.view_row - 1, w.scr_ver->maximum()));
}

void on_grid_wheel(Program& p, int vertical, int horizontal, int shift) {
    MainWindow& w = p.main_window;
    // Shift turns the wheel into one for columns.
    if ((shift & 1) != 0) {
        horizontal += vertical;
        vertical = 0;
    }
    if (horizontal != 0) w.scr_hor->scroll_by_wheel(horizontal);
    if (vertical != 0) w.scr_ver->scroll_by_wheel(vertical);
}

}  // namespace kaltis
