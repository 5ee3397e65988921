/*
 * Turns scroll bar values, wheel notches and requests to show a field into a new window origin.
 * The wheel and bring_into_view set a bar's value, whose change event calls scroll_grid, and that
 * takes the origin from the bar. Redrawing wipes the highlight, so scroll_grid ends by having
 * select_word lay it again.
 */
#include "app/view/grid_scroll.h"

#include <algorithm>

#include "app/view/main_window.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"
#include "core/view/window_origin.h"

namespace kaltis {

using view::in_window;
using view::origin_for;
using view::origin_showing;

void scroll_grid(int axis) {
    // Runs before the origin changes, because the highlight's pixels are computed from view_col
    // and view_row.
    toggle_highlight();
    PuzzleModel& m = puzzle();
    MainWindow& w = frm_glavni();
    if (axis == 0) m.view_col = origin_for(w.scr_hor->value(), m.grid_cols());
    if (axis == 1) m.view_row = origin_for(w.scr_ver->value(), m.grid_rows());
    redraw_grid();
    select_word(0);
}

void bring_into_view(Integer c, Integer r) {
    PuzzleModel& m = puzzle();
    const bool col_visible = in_window(c, m.view_col);
    const bool row_visible = in_window(r, m.view_row);
    if (col_visible && row_visible) return;

    MainWindow& w = frm_glavni();
    // Setting a different value runs the bar's change event at once, which
    // scrolls to the origin set here.
    if (!col_visible) {
        m.view_col = origin_showing(c, m.grid_cols());
        w.scr_hor->setValue(std::min(m.view_col - 1, w.scr_hor->maximum()));
    }
    if (!row_visible) {
        m.view_row = origin_showing(r, m.grid_rows());
        w.scr_ver->setValue(std::min(m.view_row - 1, w.scr_ver->maximum()));
    }
    // Also covers a bar that already held the value and so ran no change event.
    redraw_grid();
}

void pic_ukr_Wheel(int vertical, int horizontal, int shift) {
    MainWindow& w = frm_glavni();
    // Shift turns the wheel into one for columns.
    if ((shift & 1) != 0) {
        // Added, so a sideways movement in the same event is kept: vertical 2 and horizontal 1
        // give 3.
        horizontal += vertical;
        vertical = 0;
    }
    if (horizontal != 0) w.scr_hor->scroll_by_wheel(horizontal);
    if (vertical != 0) w.scr_ver->scroll_by_wheel(vertical);
}

void scr_hor_Change() { scroll_grid(0); }
void scr_ver_Change() { scroll_grid(1); }

}  // namespace kaltis
