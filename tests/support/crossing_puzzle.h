#pragma once
// The small puzzle the keyboard tests play to the end: its rows of solution
// letters, and its words in the order Tab reaches them, each with its fields.
//
//   K R A V A     across 1 KRAVA, 4 SELO
//   A # O # B     down   1 KAS, 2 AOL, 3 AB
//   S E L O #

#include <string>
#include <vector>

#include "core/solving/solving_rules.h"

namespace kaltis::testing {

inline const std::vector<std::string> crossing_rows = {"KRAVA", "A#O#B", "SELO#"};

struct CrossingWord {
    const char* letters;  // as typed
    std::vector<FieldRef> fields;
};

// Across by number, then down.
inline const std::vector<CrossingWord> crossing_words = {
    {"krava", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    {"selo", {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
    {"kas", {{1, 1}, {1, 2}, {1, 3}}},
    {"aol", {{3, 1}, {3, 2}, {3, 3}}},
    {"ab", {{5, 1}, {5, 2}}},
};

}  // namespace kaltis::testing
