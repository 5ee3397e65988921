// Typing straight into the grid and selecting words from the keyboard: the
// cursor rules, without a window.
#include "core/view/grid_typing.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/field_ref_print.h"
#include "../support/grid_cursor_print.h"
#include "../support/model_fixture.h"
#include "core/model/field_rules.h"
#include "core/view/keyboard_selection.h"

namespace kaltis::view {

namespace {

constexpr Direction A = Direction::Across;
constexpr Direction D = Direction::Down;

// Numbered row by row: 1 at (1,1) across and down, 2 at (5,1) down, 3 at
// (3,2) across, 4 at (1,3) across. Columns 2, 3 and 4 hold no down word,
// (5,1) no across word.
//
//   B . . # D
//   . # A . .
//   A . . . .
PuzzleModel game() { return testing::clue_model({"B..#D", ".#A..", "A...."}); }

// The letter is K whatever the field's solution is, since the cursor rules below only ask whether
// a field is empty or filled. It writes through the reference from field_code, so the caller's
// model changes.
void enter(PuzzleModel& m, Integer c, Integer r) { set_entered_letter(m.grid.field_code(c, r), 'K'); }

// One keystroke: the cursor before it, the fields already holding a letter, the skip setting and
// the cursor expected after it. The field written is not listed, because it must be the one at
// `at`.
struct TypeCase {
    const char* name;
    GridCursor at;
    std::vector<FieldRef> filled;
    bool skip_filled;
    GridCursor after;
};

// type_letter only proposes: it returns the letter to write and the next cursor, and leaves the
// model as it was. Whoever calls it has to store the letter, as TakesBackWhatWasJustTyped does
// below.
TEST(TypeLetter, WritesAtTheCursorAndGoesOn) {
    // With skipping on, the search runs from the cursor to the word's end and then from its start.
    // With (3,1) filled, typing at (2,1) finds nothing ahead and goes back to (1,1). With (1,1)
    // and (3,1) filled, typing at (2,1) completes the word although the model still shows that
    // field empty, so the cursor takes the plain next field, (3,1).
    const TypeCase cases[] = {
        {"to the next field", {1, 1, A}, {}, false, {2, 1, A}},
        {"down the word", {1, 1, D}, {}, false, {1, 2, D}},
        {"the last field keeps the cursor", {3, 1, A}, {}, false, {3, 1, A}},
        {"onto a filled field without skipping", {1, 1, A}, {{2, 1}}, false, {2, 1, A}},
        {"over filled fields", {1, 3, A}, {{2, 3}, {3, 3}}, true, {4, 3, A}},
        {"back to the word's first empty field", {2, 1, A}, {{3, 1}}, true, {1, 1, A}},
        {"a full word: the next field", {1, 1, A}, {{1, 1}, {2, 1}, {3, 1}}, true, {2, 1, A}},
        {"the field typed over counts as filled", {2, 1, A}, {{1, 1}, {3, 1}}, true, {3, 1, A}},
    };
    for (const TypeCase& c : cases) {
        // A new model for each case, so that letters entered for one case cannot count as filled
        // in the next.
        PuzzleModel m = game();
        for (const FieldRef& f : c.filled) enter(m, f.col, f.row);
        const TypingStep step = type_letter(m, c.at, 'M', c.skip_filled);
        EXPECT_EQ(step.cursor, c.after) << c.name;
        // An assertion, because the next lines read through the optional.
        ASSERT_TRUE(step.write) << c.name;
        EXPECT_EQ(step.write->field, (FieldRef{c.at.col, c.at.row})) << c.name;
        EXPECT_EQ(step.write->letter, 'M') << c.name;
    }
}

TEST(TypeLetter, WritesNothingWhereTheCursorStandsInNoWord) {
    const PuzzleModel m = game();
    // Three ways to stand in no word: a letter field with no word in the cursor's direction
    // (column 3 has no down word), a blocked field, and a place outside the grid. The cursor must
    // come back unchanged each time.
    for (const GridCursor at : {GridCursor{3, 2, D}, GridCursor{4, 1, A}, GridCursor{0, 0, A}}) {
        const TypingStep step = type_letter(m, at, 'M', false);
        EXPECT_FALSE(step.write) << at;
        EXPECT_EQ(step.cursor, at);
    }
}

TEST(BackspaceInGrid, ClearsTheLetterUnderTheCursorElseStepsBackAndClears) {
    struct Case {
        const char* name;
        GridCursor at;
        std::vector<FieldRef> filled;
        GridCursor after;
        // Nothing here means that no letter is cleared. The cursor may still move: from an empty
        // (3,1) it steps back to an empty (2,1) without a write.
        std::optional<FieldRef> cleared;
    };
    const Case cases[] = {
        {"a letter under the cursor", {3, 1, A}, {{2, 1}, {3, 1}}, {3, 1, A}, FieldRef{3, 1}},
        {"an empty field: back and clear", {3, 1, A}, {{2, 1}}, {2, 1, A}, FieldRef{2, 1}},
        {"back over an empty field", {3, 1, A}, {}, {2, 1, A}, std::nullopt},
        {"down the word", {1, 3, D}, {{1, 2}}, {1, 2, D}, FieldRef{1, 2}},
        {"the first field, empty", {1, 1, A}, {{2, 1}}, {1, 1, A}, std::nullopt},
    };
    for (const Case& c : cases) {
        PuzzleModel m = game();
        for (const FieldRef& f : c.filled) enter(m, f.col, f.row);
        const TypingStep step = backspace_in_grid(m, c.at);
        EXPECT_EQ(step.cursor, c.after) << c.name;
        EXPECT_EQ(step.write.has_value(), c.cleared.has_value()) << c.name;
        // The check above does not stop the test when it fails, so both optionals are tested again
        // before they are read.
        if (step.write && c.cleared) {
            EXPECT_EQ(step.write->field, *c.cleared) << c.name;
            // A write without a letter is the order to clear the field, as opposed to no write at
            // all.
            EXPECT_FALSE(step.write->letter) << c.name;
        }
    }
}

// Typing and Backspace must mirror each other although the last field keeps the cursor. After five
// letters in across 4 the cursor stands on the filled (5,3), so the first Backspace clears in
// place. Each later one finds its field empty, steps back and clears there, giving columns 5, 4,
// 3, 2, 1.
TEST(BackspaceInGrid, TakesBackWhatWasJustTyped) {
    PuzzleModel m = game();
    GridCursor cursor{1, 3, A};
    for (const char letter : {'A', 'B', 'C', 'D', 'E'}) {
        const TypingStep step = type_letter(m, cursor, letter, false);
        // The proposed letter is stored before the next key. Without this the model would stay
        // empty and Backspace would have nothing to clear.
        set_entered_letter(m.grid.field_code(step.write->field.col, step.write->field.row), letter);
        cursor = step.cursor;
    }
    ASSERT_EQ(cursor, (GridCursor{5, 3, A}));
    for (Integer cleared = 5; cleared >= 1; --cleared) {
        const TypingStep step = backspace_in_grid(m, cursor);
        ASSERT_TRUE(step.write) << cleared;
        EXPECT_EQ(step.write->field, (FieldRef{cleared, 3}));
        // Clearing has to be carried out too: the next Backspace steps back only because it finds
        // this field empty.
        clear_entered_letter(m.grid.field_code(step.write->field.col, step.write->field.row));
        cursor = step.cursor;
    }
}

// An arrow along the direction moves to the next letter field of the line, passing blocked fields.
// An arrow across it first looks for a crossing word and, if there is one, only turns the
// direction. From (2,1) Down finds no down word, so it passes the blocked (2,2) and reaches (2,3),
// still across.
TEST(ArrowInGrid, MovesAlongAndSwitchesAcross) {
    struct Case {
        const char* name;
        GridCursor at;
        Arrow arrow;
        GridCursor after;
    };
    // The direction also gives way when the field reached has no word in it: Right from (3,1)
    // passes the blocked (4,1) to (5,1), where only down 2 runs, so the cursor arrives pointing
    // down.
    const Case cases[] = {
        {"along the word", {1, 1, A}, Arrow::Right, {2, 1, A}},
        {"back along it", {2, 1, A}, Arrow::Left, {1, 1, A}},
        {"over a blocked field into a field of a down word only", {3, 1, A}, Arrow::Right, {5, 1, D}},
        {"on into the next word of the line", {2, 2, A}, Arrow::Right, {3, 2, A}},
        {"the edge", {1, 1, A}, Arrow::Left, {1, 1, A}},
        {"across the word where a down word runs: switch", {1, 1, A}, Arrow::Down, {1, 1, D}},
        {"across it, up too", {1, 3, A}, Arrow::Up, {1, 3, D}},
        {"across the word where none runs: move", {2, 1, A}, Arrow::Down, {2, 3, A}},
        {"a down word, across it", {5, 2, D}, Arrow::Left, {5, 2, A}},
        {"a down word, along it", {5, 2, D}, Arrow::Down, {5, 3, D}},
        {"a down word, at its end", {5, 3, D}, Arrow::Down, {5, 3, D}},
    };
    const PuzzleModel m = game();
    for (const Case& c : cases) EXPECT_EQ(arrow_in_grid(m, c.at, c.arrow), c.after) << c.name;
}

TEST(SwitchDirection, TakesTheOtherWordThroughTheField) {
    const PuzzleModel m = game();
    EXPECT_EQ(switch_direction(m, {1, 1, A}), (GridCursor{1, 1, D}));
    EXPECT_EQ(switch_direction(m, {1, 3, D}), (GridCursor{1, 3, A}));
    EXPECT_EQ(switch_direction(m, {2, 1, A}), (GridCursor{2, 1, A})) << "no down word there";
}

// The order is across 1, 3, 4, then down 1, 2, and round again. The step counts from the word the
// cursor is in, not from its field: Shift+Tab at (4,2), the middle of across 3, goes to across 1
// and not to the start of across 3.
TEST(TabWord, WalksTheAcrossWordsThenTheDownWordsAndWraps) {
    struct Case {
        const char* name;
        GridCursor at;
        int step;
        GridCursor after;
    };
    const Case cases[] = {
        {"next across", {2, 1, A}, 1, {3, 2, A}},
        {"last across to first down", {4, 3, A}, 1, {1, 1, D}},
        {"next down", {1, 2, D}, 1, {5, 1, D}},
        {"last down wraps to first across", {5, 3, D}, 1, {1, 1, A}},
        {"previous across", {4, 2, A}, -1, {1, 1, A}},
        {"first across back to last down", {1, 1, A}, -1, {5, 1, D}},
        {"first down back to last across", {1, 1, D}, -1, {1, 3, A}},
        {"from no word, Tab: the first word", {4, 1, A}, 1, {1, 1, A}},
        {"from no word, Shift+Tab: the last word", {4, 1, A}, -1, {5, 1, D}},
    };
    const PuzzleModel m = game();
    for (const Case& c : cases) EXPECT_EQ(tab_word(m, c.at, c.step, false), c.after) << c.name;
}

// Across 3 covers (3,2) to (5,2). With (3,2) filled, Tab lands on (4,2) when skipping and on (3,2)
// otherwise; with all three filled there is no empty field to prefer, so the first one is taken
// again.
TEST(TabWord, LandsOnTheFirstEmptyFieldWhenSkippingFilledOnes) {
    PuzzleModel m = game();
    enter(m, 3, 2);
    EXPECT_EQ(tab_word(m, {1, 1, A}, 1, true), (GridCursor{4, 2, A}));
    EXPECT_EQ(tab_word(m, {1, 1, A}, 1, false), (GridCursor{3, 2, A}));
    enter(m, 4, 2);
    enter(m, 5, 2);
    EXPECT_EQ(tab_word(m, {1, 1, A}, 1, true), (GridCursor{3, 2, A})) << "a full word: its first field";
    const PuzzleModel none = testing::clue_model({"##", "##"});
    EXPECT_EQ(tab_word(none, {1, 1, A}, 1, false), (GridCursor{1, 1, A})) << "no words: unchanged";
}

// This cursor has no direction and needs no word, only letter fields. From (4,2) Up finds only the
// blocked (4,1) before the edge, so it stays instead of ending on a blocked field.
TEST(FieldCursor, MovesOverTheLetterFields) {
    struct Case {
        const char* name;
        std::optional<FieldRef> from;
        Arrow arrow;
        FieldRef after;
    };
    const Case cases[] = {
        {"right", FieldRef{1, 1}, Arrow::Right, {2, 1}},
        {"over a blocked field", FieldRef{3, 1}, Arrow::Right, {5, 1}},
        {"down over a blocked field", FieldRef{2, 1}, Arrow::Down, {2, 3}},
        {"up", FieldRef{4, 3}, Arrow::Up, {4, 2}},
        {"stays at the edge", FieldRef{5, 1}, Arrow::Right, {5, 1}},
        {"stays where only blocked fields lie beyond", FieldRef{4, 2}, Arrow::Up, {4, 2}},
        {"none yet: the first letter field", std::nullopt, Arrow::Down, {1, 1}},
        {"outside the grid: the first letter field", FieldRef{9, 9}, Arrow::Left, {1, 1}},
    };
    const PuzzleModel m = game();
    for (const Case& c : cases) EXPECT_EQ(move_field_cursor(m.grid, c.from, c.arrow), c.after) << c.name;

    const PuzzleModel blocked_first = testing::clue_model({"#A.", "#.."});
    EXPECT_EQ(first_letter_field(blocked_first.grid), (FieldRef{2, 1}));
    // A grid without a letter field has no place for the cursor, so the result is empty; callers
    // must test it before use.
    EXPECT_FALSE(move_field_cursor(testing::clue_model({"##"}).grid, std::nullopt, Arrow::Right));
}

// The start is a clue number, not a cursor, and 0 stands for no selection. The result is the
// nearest number beyond it that begins a word of the wanted direction: from 2, which has no across
// word, the next across is 3. Unlike Tab, there is no wrapping; past either end the result is
// empty.
TEST(PageWord, WalksTheAcrossWordsAndWithShiftTheDownWords) {
    struct Case {
        const char* name;
        Long from;
        bool shift;
        int step;
        std::optional<Long> number;
    };
    const Case cases[] = {
        {"next across", 1, false, 1, 3},
        {"from a down word: the next across after its number", 2, false, 1, 3},
        {"previous across", 4, false, -1, 3},
        {"beyond the last across", 4, false, 1, std::nullopt},
        {"before the first across", 1, false, -1, std::nullopt},
        {"nothing selected: the first", 0, false, 1, 1},
        {"Shift: next down", 1, true, 1, 2},
        {"Shift: beyond the last down", 2, true, 1, std::nullopt},
        {"Shift from an across word: the down word before it", 3, true, -1, 2},
    };
    const PuzzleModel m = game();
    for (const Case& c : cases) {
        const std::optional<NumberedWord> word = page_word(m, c.from, c.shift, c.step);
        // Stops the test on a mismatch, so that past this line either both optionals hold a value
        // or neither does.
        ASSERT_EQ(word.has_value(), c.number.has_value()) << c.name;
        if (!word) continue;
        EXPECT_EQ(word->number, *c.number) << c.name;
        EXPECT_EQ(word->direction, c.shift ? D : A) << c.name;
    }
    const std::optional<NumberedWord> three = page_word(m, 1, false, 1);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->extent, (WordSpan{3, 2, 5, 2}));
}

// A number is valid only together with a direction: 2 begins a down word but no across word. 0 and
// 5 lie on either side of the numbers in use, 1 to 4, and give nothing.
TEST(NumberedWord, OnlyWhereTheNumberStartsAWordOfThatDirection) {
    const PuzzleModel m = game();
    ASSERT_TRUE(numbered_word(m, 2, D));
    EXPECT_EQ(numbered_word(m, 2, D)->extent, (WordSpan{5, 1, 5, 3}));
    EXPECT_FALSE(numbered_word(m, 2, A));
    EXPECT_FALSE(numbered_word(m, 0, A));
    EXPECT_FALSE(numbered_word(m, 5, A));
    // The way back, from an extent to the number at its start.
    EXPECT_EQ(word_number_of(m, WordSpan{1, 3, 5, 3}), 4);
}

}  // namespace
}  // namespace kaltis::view
