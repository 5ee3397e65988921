/*
 * Carries the window origin between the scroll bars and the game, in both directions; the wheel
 * only moves the bars.
 */
#include "app/view/grid_scroll.h"

#include <algorithm>

#include "app/program.h"

namespace kaltis {

void scroll_grid(Program& p, Axis axis) {
    const MainWindow& w = p.main_window;
    p.game.scroll(axis, axis == Axis::Columns ? w.column_bar->value() : w.row_bar->value());
}

void show_window_origin(Program& p) {
    const PuzzleModel& m = p.game.model();
    MainWindow& w = p.main_window;
    // Origins count from 1 and bar values from 0: view_col 3 gives 2, or the bar's maximum if that
    // is lower.
    w.column_bar->set_value_quietly(std::min(m.view_col - 1, w.column_bar->maximum()));
    w.row_bar->set_value_quietly(std::min(m.view_row - 1, w.row_bar->maximum()));
}

void on_grid_wheel(Program& p, int vertical, int horizontal, int shift) {
    MainWindow& w = p.main_window;
    // Shift turns the wheel into one for columns.
    if ((shift & 1) != 0) {
        // Added, not assigned, so sideways notches of the same event still count.
        horizontal += vertical;
        vertical = 0;
    }
    if (horizontal != 0) w.column_bar->scroll_by_wheel(horizontal);
    if (vertical != 0) w.row_bar->scroll_by_wheel(vertical);
}

}  // namespace kaltis
