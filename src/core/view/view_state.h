#pragma once
// Selection extras, the clue mark and the saved window size: the view's
// share of the session.

#include <array>

#include "core/model/puzzle_model.h"

namespace kaltis {

struct SelectionExtras {
    // The direction (1 or 2) the recorded highlight was drawn in; 0 before any.
    Integer highlight_direction = 0;
    // 1 while the click simulated by a clue pick is handled.
    Integer pick_pending = 0;
    // Keeps the direction through the clicks right after a clue pick: 0 off,
    // otherwise 1 or 2.
    Integer toggle_hold = 0;
};

// Per pane (index 0 across, 1 down) the first and last text line (1-based)
// of the entry marked there, 0 when none.
struct ClueMarks {
    std::array<Integer, 2> first{};
    std::array<Integer, 2> last{};
};

// The main window's outer size at the end of start-up, in twips.
struct SavedSize {
    Integer saved_width = 0;
    Integer saved_height = 0;
};

}  // namespace kaltis
