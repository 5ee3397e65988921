#pragma once
// Selection extras, the clue mark and the saved window size: the view's
// share of the session.

#include <array>
#include <optional>

#include "core/model/direction.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

struct SelectionExtras {
    // The direction the recorded highlight was drawn in; none before any.
    std::optional<Direction> highlight_direction;
    // How many of the next direction switches of the word search are held
    // back: a clue pick holds two, so that neither its own click nor that
    // click's direction correction leaves the picked direction.
    int held_switches = 0;
};

// Per pane (index 0 across, 1 down) the first and last text line (1-based)
// of the entry marked there, 0 when none.
struct ClueMarks {
    std::array<Integer, 2> first{};
    std::array<Integer, 2> last{};
};

// The main window's outer size at the end of start-up, in twips; 0 before.
struct SavedSize {
    Integer saved_width = 0;
    Integer saved_height = 0;
};

}  // namespace kaltis
