#pragma once
// Where the 15 x 15 grid window stands: the origin a scroll value shows, the
// origin that brings a field into view, and whether a field is in sight.
// The window's scroll bars and the game follow the same rules.

#include <algorithm>

#include "core/model/puzzle_model.h"

namespace kaltis::view {

// The window origin that shows scroll value v: v + 1, or the last origin that
// still fills the window when the value runs past the grid (a range not yet
// set for this grid).
inline Integer origin_for(int v, int grid_size) {
    const int origin = v + window_fields <= grid_size ? v + 1 : grid_size - (window_fields - 1);
    return static_cast<Integer>(std::max(1, origin));
}

// The origin that brings field k into view: k itself, but no further than
// the last origin that fills the window.
inline Integer origin_showing(int k, int grid_size) {
    int origin = k;
    if (k + window_fields > grid_size) origin = grid_size - (window_fields - 1);
    return static_cast<Integer>(std::max(1, origin));
}

// Field k lies in the window that starts at `origin`.
inline bool in_window(int k, int origin) { return origin <= k && k <= origin + window_fields - 1; }

}  // namespace kaltis::view
