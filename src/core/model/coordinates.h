#pragma once
// The model's number types and the span of a word's fields.

#include <cstdint>

namespace kaltis {

// 16-bit signed counts and coordinates, as the file format and its limits assume.
using Integer = std::int16_t;
// 32-bit counts: word numbers and statistics.
using Long = std::int32_t;

// The fields of a word, 1-based: across, columns col1..col2 of row row1
// (row2 == row1); down, rows row1..row2 of column col1 (col2 == col1). All
// zero for no word.
struct WordSpan {
    Integer col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool empty() const { return col1 <= 0 && col2 <= 0 && row1 <= 0 && row2 <= 0; }
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

}  // namespace kaltis
