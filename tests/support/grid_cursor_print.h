#pragma once
// How a failing test prints a grid cursor.

#include <ostream>

#include "core/view/grid_typing.h"

namespace kaltis::view {

inline std::ostream& operator<<(std::ostream& os, const GridCursor& c) {
    return os << "(" << c.col << "," << c.row << (c.direction == Direction::Across ? " across)" : " down)");
}

}  // namespace kaltis::view
