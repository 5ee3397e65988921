#pragma once
// Moving the 15 x 15 window over a larger grid with its scroll bars, one
// column or row per unit of a scroll value: the bars drive the game's window
// origin, and follow it when the game moves the window itself.

#include "core/game/game.h"

namespace kaltis {

class Program;

// A trough click moves the window by this many fields, an arrow by one. One
// field fewer than the window keeps the edge column or row in sight.
inline constexpr int grid_page_step = 14;

// Takes the window origin along `axis` from its scroll bar. The selection
// stays, also when its word has left the window.
void scroll_grid(Program& p, Axis axis);
// The bars show the game's window origin (value = origin - 1), without
// running their change events.
void show_window_origin(Program& p);

// The mouse wheel over the grid, in notches (positive up or left): rows, or
// with Shift columns, moved through the scroll bars' values as the bars
// themselves move them, so that their change events scroll.
void on_grid_wheel(Program& p, int vertical, int horizontal, int shift);

}  // namespace kaltis
