#pragma once
// Puzzle models for tests, written inline: as rows of blank-separated tokens
// (each test file says what its tokens stand for), or as rows of word starts
// with their clues.

#include <functional>
#include <initializer_list>
#include <map>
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

// The grid as rows of cells: "." a letter field, "#" blocked, "A" an across
// start, "D" a down start, "B" both. Words are numbered in the layout's scan
// order; clue texts default to "vN" (across) and "uN" (down). Blocked rows
// are added below until the numbering can hold every word.
inline PuzzleModel clue_model(std::vector<std::string> rows, ContinuationLayout layout = ContinuationLayout::None,
                              const std::map<Long, std::string>& across = {},
                              const std::map<Long, std::string>& down = {}) {
    std::size_t words = 0;
    for (const std::string& row : rows)
        for (char ch : row) words += ch == 'A' || ch == 'D' || ch == 'B';
    // The numbering holds half as many numbers as there are fields.
    while (rows.size() * rows.at(0).size() / 2 < words) rows.push_back(std::string(rows[0].size(), '#'));
    const auto cols = static_cast<Integer>(rows[0].size());
    const auto nrows = static_cast<Integer>(rows.size());
    PuzzleModel m;
    m.grid = Grid(cols, nrows);
    m.numbering = Numbering(cols, nrows);
    m.continuation_layout = layout;
    const auto visit = [&](Integer c, Integer r) {
        const char ch = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
        m.grid.field_code(c, r) = ch == '#' ? "$1$" : "A$0$0$00";
        const bool a = ch == 'A' || ch == 'B';
        const bool d = ch == 'D' || ch == 'B';
        if (!a && !d) return;
        m.numbering.add(c, r, (a ? 1 : 0) + (d ? 2 : 0));
        const Long n = m.numbering.numbered_count();
        const auto text = [n](const std::map<Long, std::string>& given, bool has, const char* prefix) {
            if (!has) return std::string();
            const auto it = given.find(n);
            return it != given.end() ? it->second : prefix + std::to_string(n);
        };
        m.grid.clue_record(c, r) = std::string("$") + (a ? '1' : '0') + (d ? '1' : '0') + "$0$0$" +
                                   text(across, a, "v") + "$" + text(down, d, "u") + "$";
    };
    if (layout == ContinuationLayout::SideBySide) {
        for (Integer c = 1; c <= cols; ++c)
            for (Integer r = 1; r <= nrows; ++r) visit(c, r);
    } else {
        for (Integer r = 1; r <= nrows; ++r)
            for (Integer c = 1; c <= cols; ++c) visit(c, r);
    }
    return m;
}

}  // namespace kaltis::testing
