/*
 * Decides what counts as unsaved by comparing two strings of entered letters, one byte per field,
 * row by row: the grid's present ones and those last known to be in the files. record_saved must
 * follow each save to bring the second up to date.
 */
#include "core/files/unsaved_letters.h"

#include <algorithm>

#include "core/model/field_rules.h"

namespace kaltis {

std::string entered_letters(const Grid& grid) {
    std::string letters;
    letters.reserve(static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows()));
    for (Integer r = 1; r <= grid.rows(); ++r)
        for (Integer c = 1; c <= grid.cols(); ++c)
            letters.push_back(entered_letter(grid.field_code(c, r)).value_or(no_entered_letter));
    return letters;
}

bool has_unsaved_letters(const PuzzleModel& model, const UnsavedLetters& letters) {
    return entered_letters(model.grid) != letters.saved;
}

void record_saved(UnsavedLetters& letters, const PuzzleModel& model, const std::vector<std::string>& saved_paths) {
    const std::string now = entered_letters(model.grid);
    // Another grid size makes the old positions meaningless, so all fields start as holding no
    // saved letter.
    if (letters.saved.size() != now.size()) letters.saved.assign(now.size(), no_entered_letter);
    const auto cols = static_cast<std::size_t>(model.grid_cols());
    for (Integer p = 1; p <= model.continuation_count; ++p) {
        const auto index = static_cast<std::size_t>(p - 1);
        if (index >= model.continuation_file.size()) break;
        const std::string& file = model.continuation_file[index];
        // Blocks whose file was not written keep their old record, so their changes still count as
        // unsaved.
        if (file.empty() || std::find(saved_paths.begin(), saved_paths.end(), file) == saved_paths.end()) continue;
        const ContinuationBlock b =
            continuation_block(model.continuation_layout, model.continuation_cols, model.continuation_rows, p);
        // The block is clamped to the grid, which keeps the index below in range.
        for (Long r = std::max<Long>(b.row1, 1); r <= std::min<Long>(b.row2, model.grid_rows()); ++r)
            for (Long c = std::max<Long>(b.col1, 1); c <= std::min<Long>(b.col2, model.grid_cols()); ++c) {
                // Rows and columns count from 1: with 15 columns, row 2 and column 3 give 17.
                const std::size_t at = static_cast<std::size_t>(r - 1) * cols + static_cast<std::size_t>(c - 1);
                letters.saved[at] = now[at];
            }
    }
}

}  // namespace kaltis
