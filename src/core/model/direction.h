#pragma once
// The two directions of a word. The numbers 1 (across) and 2 (down) are
// those of the puzzle files' direction codes.

#include "core/model/coordinates.h"

namespace kaltis {

enum class Direction { Across = 1, Down = 2 };

constexpr Direction other(Direction d) { return d == Direction::Across ? Direction::Down : Direction::Across; }
constexpr Integer direction_number(Direction d) { return static_cast<Integer>(d); }
// 1 is across; anything else counts as down, as the highlight has always
// read it.
constexpr Direction direction_of(Integer number) { return number == 1 ? Direction::Across : Direction::Down; }

}  // namespace kaltis
