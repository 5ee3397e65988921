/*
 * Walks the grid once, gives each field with a nonzero start code a number and counts across and
 * down words. The Grid overload flattens clue records into row-by-row codes for the other
 * overload, which picks the walking order from the layout. Both fill the caller's numbering in
 * place.
 */
#include "core/model/word_numbering.h"

#include "core/model/field_rules.h"

namespace kaltis {

std::optional<WordCounts> number_words(const std::vector<unsigned char>& start_codes, ContinuationLayout layout,
                                       Numbering& numbering) {
    const Integer cols = numbering.cols();
    const Integer rows = numbering.rows();
    if (start_codes.size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) return std::nullopt;
    const bool by_columns = layout == ContinuationLayout::SideBySide;
    const Integer outer_end = by_columns ? cols : rows;
    const Integer inner_end = by_columns ? rows : cols;
    WordCounts counts;
    for (Integer outer = 1; outer <= outer_end; ++outer) {
        for (Integer inner = 1; inner <= inner_end; ++inner) {
            const Integer c = by_columns ? outer : inner;
            const Integer r = by_columns ? inner : outer;
            // Storage stays row by row in both walking orders: with 3 columns, field (2, 2) is
            // index 1*3+1 = 4.
            const int code = start_codes[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) +
                                         static_cast<std::size_t>(c - 1)];
            if (code == 0) continue;
            // A full table ends the walk; numbers already added are not taken back here.
            if (!numbering.add(c, r, code)) return std::nullopt;
            // Code 3 has both bits set, so one number adds to both counts.
            if (code & 1) ++counts.across;
            if (code & 2) ++counts.down;
        }
    }
    return counts;
}

std::optional<WordCounts> number_words(const Grid& grid, ContinuationLayout layout, Numbering& numbering) {
    std::vector<unsigned char> codes(static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows()));
    for (Integer r = 1; r <= grid.rows(); ++r)
        for (Integer c = 1; c <= grid.cols(); ++c)
            codes[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(grid.cols()) +
                  static_cast<std::size_t>(c - 1)] = static_cast<unsigned char>(direction_code(grid.clue_record(c, r)));
    return number_words(codes, layout, numbering);
}

}  // namespace kaltis
