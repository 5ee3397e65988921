#pragma once
// The entry row's buffer and cursor.

#include <string>

#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"

namespace kaltis {

struct EntryState {
    // The letters of the selected word in word order: a stored letter per
    // field, "_" for an empty one. A word may be longer than the boxes.
    std::string buffer;
    // The box the next letter goes into, 0-based; within
    // 0 .. min(length, boxes) - 1.
    Integer cursor = 0;
};

}  // namespace kaltis
