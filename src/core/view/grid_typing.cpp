/*
 * Works out where the grid cursor goes after a key and which field is to be written or cleared,
 * without changing the model. Typing and Backspace find the word under the cursor, list its fields
 * in order and work with the cursor's index in that list. The arrows and Tab look for another
 * field or word instead, and hand back the old cursor when they find none. Callers must apply a
 * returned write themselves.
 */
#include "core/view/grid_typing.h"

#include <vector>

#include "core/model/field_rules.h"

namespace kaltis::view {

namespace {

// A word lies in one row or one column, so one of the two loops runs just once and the list
// follows word order.
std::vector<FieldRef> word_fields(const WordSpan& w) {
    std::vector<FieldRef> fields;
    for (Integer r = w.row1; r <= w.row2; ++r)
        for (Integer c = w.col1; c <= w.col2; ++c) fields.push_back({c, r});
    return fields;
}

// The index of the cursor in the list from word_fields: in an across word from column 3, a cursor
// in column 5 is at 2. The cursor must lie inside the span, or the difference turns negative and
// wraps in the unsigned result.
std::size_t place_in(const WordSpan& w, const GridCursor& cursor) {
    return static_cast<std::size_t>(cursor.direction == Direction::Across ? cursor.col - w.col1 : cursor.row - w.row1);
}

bool filled(const PuzzleModel& m, FieldRef f) { return entered_letter(m.grid.field_code(f.col, f.row)).has_value(); }

GridCursor on(FieldRef f, Direction d) { return {f.col, f.row, d}; }

}  // namespace

std::optional<WordSpan> cursor_word(const PuzzleModel& m, const GridCursor& cursor) {
    return word_through(m, cursor.col, cursor.row, cursor.direction);
}

std::optional<GridCursor> cursor_at(const PuzzleModel& m, FieldRef field, Direction preferred) {
    for (const Direction d : {preferred, other(preferred)})
        if (word_through(m, field.col, field.row, d)) return on(field, d);
    return std::nullopt;
}

GridCursor word_start_cursor(const PuzzleModel& m, const WordSpan& word, Direction d, bool skip_filled) {
    // The span must hold at least one field, as the fallback takes the first one unchecked.
    const std::vector<FieldRef> fields = word_fields(word);
    if (skip_filled)
        for (const FieldRef& f : fields)
            if (!filled(m, f)) return on(f, d);
    return on(fields.front(), d);
}

TypingStep type_letter(const PuzzleModel& m, const GridCursor& cursor, char letter, bool skip_filled) {
    const std::optional<WordSpan> word = cursor_word(m, cursor);
    if (!word) return {cursor, std::nullopt};
    const std::vector<FieldRef> fields = word_fields(*word);
    const std::size_t at = place_in(*word, cursor);
    std::size_t next = at + 1 < fields.size() ? at + 1 : at;
    if (skip_filled) {
        // The field just written counts as filled, whatever the grid still holds.
        const auto empty = [&](std::size_t i) { return i != at && !filled(m, fields[i]); };
        // The list's size stands for "nothing found" and also keeps both loops running. With five
        // fields, the cursor at 2 and letters in 3 and 4, the first loop finds nothing and the
        // second picks 0 if it is empty.
        std::size_t found = fields.size();
        for (std::size_t i = at + 1; i < fields.size() && found == fields.size(); ++i)
            if (empty(i)) found = i;
        for (std::size_t i = 0; i < at && found == fields.size(); ++i)
            if (empty(i)) found = i;
        if (found < fields.size()) next = found;
    }
    return {on(fields[next], cursor.direction), FieldWrite{fields[at], letter}};
}

TypingStep backspace_in_grid(const PuzzleModel& m, const GridCursor& cursor) {
    const std::optional<WordSpan> word = cursor_word(m, cursor);
    if (!word) return {cursor, std::nullopt};
    const std::vector<FieldRef> fields = word_fields(*word);
    const std::size_t at = place_in(*word, cursor);
    if (filled(m, fields[at])) return {cursor, FieldWrite{fields[at], std::nullopt}};
    if (at == 0) return {cursor, std::nullopt};
    const FieldRef back = fields[at - 1];
    // The step back happens even when the field before is empty too; then only the cursor moves
    // and there is nothing to write.
    TypingStep step{on(back, cursor.direction), std::nullopt};
    if (filled(m, back)) step.write = FieldWrite{back, std::nullopt};
    return step;
}

GridCursor arrow_in_grid(const PuzzleModel& m, const GridCursor& cursor, Arrow arrow) {
    const Direction axis = arrow_axis(arrow);
    const FieldRef here{cursor.col, cursor.row};
    // Turning at a crossing uses up the key press: the cursor changes direction but stays on its
    // field.
    if (axis != cursor.direction && word_through(m, here.col, here.row, axis)) return on(here, axis);
    // A letter field with no word through it in either direction is passed over, and the search
    // goes on from there.
    for (std::optional<FieldRef> f = next_letter_field(m.grid, here, arrow); f;
         f = next_letter_field(m.grid, *f, arrow))
        if (const std::optional<GridCursor> reached = cursor_at(m, *f, axis)) return *reached;
    return cursor;
}

GridCursor switch_direction(const PuzzleModel& m, const GridCursor& cursor) {
    const Direction d = other(cursor.direction);
    if (word_through(m, cursor.col, cursor.row, d)) return {cursor.col, cursor.row, d};
    return cursor;
}

GridCursor tab_word(const PuzzleModel& m, const GridCursor& cursor, int step, bool skip_filled) {
    // Only the sign of the step counts, and 0 goes forward.
    const int way = step < 0 ? -1 : 1;
    const Long count = m.numbered_count();
    const Long before_first = 0;
    const Long after_last = count + 1;
    const std::optional<WordSpan> word = cursor_word(m, cursor);
    // Without a word under the cursor, the search starts outside the numbers: forward from 0 in
    // the across words, backward from one past the last in the down words.
    Long n = word ? word_number_of(m, *word) : way > 0 ? before_first : after_last;
    Direction d = word ? cursor.direction : way > 0 ? Direction::Across : Direction::Down;
    // Each number is looked at at most once in each direction.
    for (Long tries = 0; tries <= 2 * (count + 1); ++tries) {
        const std::optional<Long> k = neighbour_word(m.numbering, n, d, way);
        if (!k) {
            // Across runs on into down, and down wraps back to across.
            d = other(d);
            // The other direction is entered from its near end: its start when going forward, its
            // end when going back.
            n = way > 0 ? before_first : after_last;
            continue;
        }
        n = *k;
        // A number that yields no word in this direction is skipped, and the next pass goes on
        // from it.
        if (const std::optional<NumberedWord> next = numbered_word(m, n, d))
            return word_start_cursor(m, next->extent, d, skip_filled);
    }
    return cursor;
}

}  // namespace kaltis::view
