#pragma once
// Selecting words from the keyboard alone: a field cursor that the arrow
// keys move over the letter fields (Enter or Space on it then select its
// word the way a click does, through the selection rules), and Page Up /
// Page Down walking the across words, with Shift the down words.

#include <optional>

#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/solving/solving_rules.h"
#include "core/view/selection_rules.h"

namespace kaltis::view {

enum class Arrow { Left, Right, Up, Down };

// The direction whose words an arrow runs along: Left and Right across.
constexpr Direction arrow_axis(Arrow a) {
    return a == Arrow::Left || a == Arrow::Right ? Direction::Across : Direction::Down;
}

// The first letter field, row by row: where the field cursor starts.
std::optional<FieldRef> first_letter_field(const Grid& grid);
// The nearest letter field beyond `from` in the arrow's direction, over
// blocked and missing fields; nothing at the grid's edge.
std::optional<FieldRef> next_letter_field(const Grid& grid, FieldRef from, Arrow arrow);
// The field cursor after an arrow key: it stays where no letter field lies
// that way. A cursor outside the grid (after a load of a smaller puzzle)
// starts again at the first letter field.
std::optional<FieldRef> move_field_cursor(const Grid& grid, std::optional<FieldRef> from, Arrow arrow);

// A word by its number: the word of direction d starting at word n's field;
// nothing when n has no word of d there.
struct NumberedWord {
    Long number = 0;
    Direction direction = Direction::Across;
    WordSpan extent;
};
std::optional<NumberedWord> numbered_word(const PuzzleModel& m, Long n, Direction d);
// The number of the word with this extent and direction (its start field's),
// 0 when its start field has none.
Long word_number_of(const PuzzleModel& m, const WordSpan& word);

// Page Down (step +1) and Page Up (-1): the next or previous across word
// from word n's place, with Shift the down word (neighbour_word's rule: a
// word n of the other direction counts at its number's place, 0 before the
// first). Nothing beyond either end of the list.
std::optional<NumberedWord> page_word(const PuzzleModel& m, Long n, bool shift, int step);

}  // namespace kaltis::view
