#pragma once
// The two directions of a word. The model keeps its selection direction as
// the number the puzzle files and the rest of the program use (1 across,
// 2 down); the program's own state and rules hold the type.

#include "core/model/puzzle_model.h"

namespace kaltis {

enum class Direction { Across = 1, Down = 2 };

constexpr Direction other(Direction d) { return d == Direction::Across ? Direction::Down : Direction::Across; }
constexpr Integer direction_number(Direction d) { return static_cast<Integer>(d); }
// 1 is across; anything else counts as down, as the highlight has always
// read it.
constexpr Direction direction_of(Integer number) { return number == 1 ? Direction::Across : Direction::Down; }

}  // namespace kaltis
