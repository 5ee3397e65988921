#pragma once
// Typing straight into the grid: the cursor rules as pure functions. The
// cursor is a field of the selected word and that word's direction; each
// rule says where the cursor goes and which field a key writes or clears,
// and the game writes it (committed at once, one undo step), selects the
// cursor's word and fills the entry row with the same letters.

#include <optional>

#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/view/keyboard_selection.h"
#include "core/view/selection_rules.h"

namespace kaltis::view {

struct GridCursor {
    Integer col = 0;
    Integer row = 0;
    Direction direction = Direction::Across;
    friend bool operator==(const GridCursor&, const GridCursor&) = default;
};

// The word the cursor stands in; nothing when no word of its direction runs
// through its field.
std::optional<WordSpan> cursor_word(const PuzzleModel& m, const GridCursor& cursor);
// The cursor on a field, in `preferred` when a word of it runs through the
// field, else in the other direction; nothing when neither does.
std::optional<GridCursor> cursor_at(const PuzzleModel& m, FieldRef field, Direction preferred);
// Where the cursor starts in a word just selected (a click, a clue, Tab):
// its first field, or with skip_filled its first field without a letter when
// it has one.
GridCursor word_start_cursor(const PuzzleModel& m, const WordSpan& word, Direction d, bool skip_filled);

// What a key writes: `letter` into the field, or with none clears it.
struct FieldWrite {
    FieldRef field;
    std::optional<char> letter;
};
struct TypingStep {
    GridCursor cursor;
    std::optional<FieldWrite> write;
};

// A letter at the cursor: written there, and the cursor goes on to the
// word's next field (it stays on the last one). With skip_filled it goes to
// the next field without a letter, looking on from the cursor, then from the
// word's start; when the word is full, to the next field. Nothing written
// when the cursor stands in no word.
TypingStep type_letter(const PuzzleModel& m, const GridCursor& cursor, char letter, bool skip_filled);
// Backspace: a letter under the cursor is cleared there; on an empty field
// the cursor steps back in the word and clears that one. After the word's
// last letter the cursor stays on that field, so Backspace then takes that
// letter, not the one before it. Nothing at the first field when it is empty.
TypingStep backspace_in_grid(const PuzzleModel& m, const GridCursor& cursor);
// An arrow along the word's direction moves the cursor to the next letter
// field that way (on into the next word of the line, over blocked fields);
// an arrow across it switches the direction where a word of the other
// direction runs through the field, and otherwise moves that way. A field
// reached keeps the arrow's direction when a word of it runs there. The
// cursor stays at the grid's edge.
GridCursor arrow_in_grid(const PuzzleModel& m, const GridCursor& cursor, Arrow arrow);
// Space: the other direction's word through the cursor's field, when there is one.
GridCursor switch_direction(const PuzzleModel& m, const GridCursor& cursor);
// Tab (+1) and Shift+Tab (-1): the next or previous word, the across words
// by number, then the down words, wrapping at either end; the cursor as
// word_start_cursor puts it. Unchanged in a puzzle without words.
GridCursor tab_word(const PuzzleModel& m, const GridCursor& cursor, int step, bool skip_filled);

}  // namespace kaltis::view
