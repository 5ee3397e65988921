/*
 * Builds the grid and the word numbering, checks sizes against the 16-bit range, and maps between
 * grid positions and continuation blocks. Both tables of fields lie row by row. Numbering keeps
 * two views in step: add appends a start to starts_ and stores its 1-based number in numbers_,
 * where word_number finds it.
 */
#include "core/model/puzzle_model.h"

#include <algorithm>
#include <limits>

namespace kaltis {

Grid::Grid(Integer cols, Integer rows)
    : cols_(std::max<Integer>(cols, 0)), rows_(std::max<Integer>(rows, 0)) {
    fields_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
}

Numbering::Numbering(Integer cols, Integer rows)
    : cols_(std::max<Integer>(cols, 0)), rows_(std::max<Integer>(rows, 0)) {
    const Long fields = static_cast<Long>(cols_) * static_cast<Long>(rows_);
    // Integer division rounds down: a 5 by 5 grid has room for 12 numbers.
    capacity_ = fields / 2;
    numbers_.assign(static_cast<std::size_t>(fields), 0);
    starts_.reserve(static_cast<std::size_t>(capacity_));
}

Long Numbering::word_number(Integer c, Integer r) const {
    // Neighbour look-ups step off the grid edge; they simply find no word.
    if (c < 1 || r < 1 || c > cols_ || r > rows_) return 0;
    return numbers_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
                    static_cast<std::size_t>(c - 1)];
}

bool Numbering::add(Integer c, Integer r, Long direction_code) {
    if (c < 1 || r < 1 || c > cols_ || r > rows_) return false;
    // A full table is a limit of the model: the caller refuses the puzzle
    // rather than reusing numbers.
    if (numbered_count() >= capacity_) return false;
    starts_.push_back(WordStart{direction_code, c, r});
    // Read after the push, so the first start gets 1 and 0 remains the mark of a field without a
    // number.
    numbers_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
             static_cast<std::size_t>(c - 1)] = numbered_count();
    return true;
}

std::optional<Integer> checked_product(Long a, Long b) {
    // The product is formed in 64 bits, where two 32-bit factors cannot overflow; 200 * 200 =
    // 40000 is then seen to exceed 32767.
    const long long p = static_cast<long long>(a) * static_cast<long long>(b);
    if (p < std::numeric_limits<Integer>::min() || p > std::numeric_limits<Integer>::max())
        return std::nullopt;
    return static_cast<Integer>(p);
}

std::optional<Integer> checked_field_count(Long cols, Long rows) {
    if (cols < 0 || rows < 0) return std::nullopt;
    const auto fields = checked_product(cols, rows);
    // The field limit is tighter than Integer: 127 * 129 = 16383 passes, 128 * 128 = 16384 does
    // not.
    if (!fields || *fields > max_field_count) return std::nullopt;
    return fields;
}

ContinuationBlock continuation_block(ContinuationLayout layout, Long block_cols, Long block_rows, Long p) {
    // For p = 2 and 15 columns this gives columns 16 to 30.
    if (layout == ContinuationLayout::SideBySide) return {(p - 1) * block_cols + 1, p * block_cols, 1, block_rows};
    return {1, block_cols, (p - 1) * block_rows + 1, p * block_rows};
}

std::optional<Integer> continuation_at(const PuzzleModel& model, Long col, Long row) {
    return continuation_at(model.continuation_layout, model.continuation_cols, model.continuation_rows,
                           model.continuation_count, col, row);
}

std::optional<Integer> continuation_at(ContinuationLayout layout, Long block_cols, Long block_rows, Long count,
                                       Long col, Long row) {
    const bool side_by_side = layout == ContinuationLayout::SideBySide;
    const Long position = side_by_side ? col : row;
    const Long block = side_by_side ? block_cols : block_rows;
    if (position < 1 || block < 1) return std::nullopt;
    // Rounds up, the inverse of continuation_block: with blocks of 15, position 15 is in block 1
    // and 16 in block 2. The coordinate across the layout plays no part.
    const Long p = (position + block - 1) / block;
    if (p > count) return std::nullopt;
    return static_cast<Integer>(p);
}

std::string continuation_number_text(Integer n) {
    std::string digits = std::to_string(n);
    // Numbers above 999 cannot be named by a file; they keep their digits
    // instead of failing on a negative pad length.
    const std::size_t pad = digits.size() < 3 ? 3 - digits.size() : 0;
    // Takes the first pad characters of zero_pad: 7 needs two and becomes "007".
    return std::string(zero_pad, pad) + digits;
}

}  // namespace kaltis
