#pragma once
// Moving the 15 x 15 window over a larger grid with scr_hor and scr_ver, one
// column or row per unit of a scroll value.
//
// Writes view_col and view_row of the puzzle model (the loader sets them
// too); keeps no state of its own. After every operation here the scroll
// values are view_col - 1 and view_row - 1.

#include "core/model/puzzle_model.h"

namespace kaltis {

// A trough click moves the window by this many fields, an arrow by one. One
// field fewer than the window keeps the edge column or row in sight.
inline constexpr int grid_page_step = 14;

// Takes the window origin of axis 0 (columns) or 1 (rows) from its scroll
// bar, redraws the grid and lays the highlight of the selected word over it
// again. The selection stays, also when its word has left the window.
void scroll_grid(int axis);
// Moves the window, only along the axes where the field (c, r) lies outside
// it, so that the field becomes visible; then redraws. Nothing happens when
// the field is already in the window.
void bring_into_view(Integer c, Integer r);

// The mouse wheel over the grid, in notches (positive up or left): rows, or
// with Shift columns, moved through the scroll bars' values as the bars
// themselves move them, so that their change events scroll.
void pic_ukr_Wheel(int vertical, int horizontal, int shift);

// The change events of the grid scroll bars: by an arrow, the trough, the end
// of a thumb drag, or code setting the value.
void scr_hor_Change();
void scr_ver_Change();

}  // namespace kaltis
