/*
 * Answers where an arrow key or a page key leads, reading the grid and the model's numbering and
 * changing neither. move_field_cursor chooses between a scan from the top-left field and a walk
 * from the current one, while page_word takes candidate numbers from neighbour_word and has
 * numbered_word confirm each. Nothing is remembered between calls, so the caller keeps the cursor
 * and passes it back in.
 */
#include "core/view/keyboard_selection.h"

#include "core/model/field_rules.h"

namespace kaltis::view {

std::optional<FieldRef> first_letter_field(const Grid& grid) {
    for (Integer r = 1; r <= grid.rows(); ++r)
        for (Integer c = 1; c <= grid.cols(); ++c)
            if (is_letter_field(grid.field_code(c, r))) return FieldRef{c, r};
    return std::nullopt;
}

std::optional<FieldRef> next_letter_field(const Grid& grid, FieldRef from, Arrow arrow) {
    const int dc = arrow == Arrow::Left ? -1 : arrow == Arrow::Right ? 1 : 0;
    const int dr = arrow == Arrow::Up ? -1 : arrow == Arrow::Down ? 1 : 0;
    // Starts one step past `from`, so `from` itself is never the answer; leaving the grid ends the
    // walk.
    for (int c = from.col + dc, r = from.row + dr; grid.contains(static_cast<Integer>(c), static_cast<Integer>(r));
         c += dc, r += dr) {
        const auto field = FieldRef{static_cast<Integer>(c), static_cast<Integer>(r)};
        if (is_letter_field(grid.field_code(field.col, field.row))) return field;
    }
    return std::nullopt;
}

std::optional<FieldRef> move_field_cursor(const Grid& grid, std::optional<FieldRef> from, Arrow arrow) {
    if (!from || !grid.contains(from->col, from->row)) return first_letter_field(grid);
    return next_letter_field(grid, *from, arrow).value_or(*from);
}

std::optional<NumberedWord> numbered_word(const PuzzleModel& m, Long n, Direction d) {
    // Numbers run from 1 to numbered_count(); this must come before the word_start lookup.
    if (n < 1 || n > m.numbered_count()) return std::nullopt;
    const WordStart& start = m.numbering.word_start(n);
    // direction_code is a bit mask, so one start field can carry words of both directions.
    if ((start.direction_code & direction_number(d)) == 0) return std::nullopt;
    const auto c = static_cast<Integer>(start.col);
    const auto r = static_cast<Integer>(start.row);
    const std::optional<WordSpan> word = word_through(m, c, r, d);
    // The word through the start field must begin there, or the number is
    // another word's.
    if (!word || word->col1 != c || word->row1 != r) return std::nullopt;
    return NumberedWord{n, d, *word};
}

Long word_number_of(const PuzzleModel& m, const WordSpan& word) {
    return m.word_number(word.col1, word.row1);
}

std::optional<NumberedWord> page_word(const PuzzleModel& m, Long n, bool shift, int step) {
    const Direction d = shift ? Direction::Down : Direction::Across;
    // A number that names no word there is passed over.
    for (std::optional<Long> k = neighbour_word(m.numbering, n, d, step); k;
         k = neighbour_word(m.numbering, *k, d, step > 0 ? 1 : -1))
        if (auto word = numbered_word(m, *k, d)) return word;
    return std::nullopt;
}

}  // namespace kaltis::view
