#pragma once
// Word numbering: every field where a word starts gets the next number, in
// numbering order, and word_start records what starts there.

#include <optional>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {

// Numbers whose direction code is 1 or 3 (across words), and 2 or 3 (down).
struct WordCounts {
    Long across = 0;
    Long down = 0;
};

// start_codes: each field's direction code (0 no word, 1 across, 2 down,
// 3 both), row by row over the numbering's grid. Numbers run column by
// column (top to bottom) for side-by-side continuations, otherwise row by
// row (left to right). Nothing when more fields start a word than the table
// holds: the puzzle cannot be loaded then.
std::optional<WordCounts> number_words(const std::vector<unsigned char>& start_codes, ContinuationLayout layout,
                                       Numbering& numbering);
// The same, reading the start flags of the grid's clue records.
std::optional<WordCounts> number_words(const Grid& grid, ContinuationLayout layout, Numbering& numbering);

}  // namespace kaltis
