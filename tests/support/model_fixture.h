#pragma once
// Puzzle models for window tests, written inline as rows of blank-separated
// tokens; each test file says what its tokens stand for.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis::testing {

using TokenCode = std::function<std::string(std::string_view token)>;

// A model whose field codes are code_of(token), row by row; no numbers yet.
inline PuzzleModel model_of_rows(std::initializer_list<std::string_view> rows, const TokenCode& code_of) {
    std::vector<std::vector<std::string>> cells;
    for (std::string_view row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        std::size_t at = 0;
        while (at < row.size()) {
            const std::size_t end = std::min(row.find(' ', at), row.size());
            if (end > at) line.push_back(code_of(row.substr(at, end - at)));
            at = end + 1;
        }
    }
    PuzzleModel m;
    const auto cols = static_cast<Integer>(cells.front().size());
    const auto rows_n = static_cast<Integer>(cells.size());
    m.grid = Grid(cols, rows_n);
    m.numbering = Numbering(cols, rows_n);
    for (Integer r = 1; r <= rows_n; ++r)
        for (Integer c = 1; c <= cols; ++c) m.grid.field_code(c, r) = cells[r - 1][c - 1];
    return m;
}

}  // namespace kaltis::testing
