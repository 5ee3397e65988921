// The play rules of solving without a window: the entry buffer's key table,
// loading and committing the buffer, solve and erase of the selected word,
// the whole-puzzle operations and the statistics texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/model_fixture.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "core/solving/solving_rules.h"

namespace kaltis {
namespace {

// Tokens are field codes as they stand.
PuzzleModel model_of(std::initializer_list<std::string_view> rows) {
    // Each string is one row and blanks part its tokens: "A$0$0$000 $1$ OO$0$0$000" makes three
    // fields.
    return testing::model_of_rows(rows, [](std::string_view t) { return std::string(t); });
}

// Writes the selection straight into the model without checking it, so a test can also set one
// that reaches outside the grid or consists of zeros. In the cases below direction 1 is across and
// 2 is down.
void select(PuzzleModel& m, Integer direction, Integer col1, Integer row1, Integer col2, Integer row2) {
    m.selection_direction = direction_of(direction);
    m.selection.col1 = col1;
    m.selection.row1 = row1;
    m.selection.col2 = col2;
    m.selection.row2 = row2;
}

// Goes row by row with the column moving fastest, so in the 3 x 3 grid field (3, 1) is at index 2
// and field (1, 2) at index 3. The expected lists in SolveAndErase are written in this order.
std::vector<std::string> codes(const PuzzleModel& m) {
    std::vector<std::string> all;
    for (Integer r = 1; r <= m.grid_rows(); ++r)
        for (Integer c = 1; c <= m.grid_cols(); ++c) all.push_back(m.grid.field_code(c, r));
    return all;
}

TEST(EntryKeyTable, EditingKeysActAtTheCursorWithinTheWord) {
    struct Case {
        const char* name;
        std::string buffer;
        Integer cursor;
        int key;
        std::string buffer_after;
        Integer cursor_after;
        bool commit;
        // Has a default so that the cases can leave it out; the two page keys are the ones that
        // ask for a step.
        int word_step = 0;
    };
    // The cursor is bounded by the boxes, not by the letters: End stops at index 14, and the five
    // B's behind it must come through every key unchanged.
    const std::string long_word = std::string(15, 'A') + "BBBBB";  // 20 fields, 15 boxes
    // The cursor counts from 0 and stands on a box, not between letters. Backspace therefore
    // clears the box it is on and then moves: "KOSA" at 2 becomes "KO_A" at 1. Clearing puts "_"
    // in the box instead of shortening the buffer, so the letters after it keep their fields. With
    // an empty buffer End stays at 0 and does not slip to -1. Enter asks for a commit even then;
    // it is commit_entry that turns an empty buffer down.
    const std::vector<Case> cases = {
        {"left moves back", "KOSA", 2, key_left, "KOSA", 1, false},
        {"up moves back", "KOSA", 2, key_up, "KOSA", 1, false},
        {"left stops at the first box", "KOSA", 0, key_left, "KOSA", 0, false},
        {"right moves on", "KOSA", 1, key_right, "KOSA", 2, false},
        {"down moves on", "KOSA", 1, key_down, "KOSA", 2, false},
        {"right stops at the last box", "KOSA", 3, key_right, "KOSA", 3, false},
        {"delete clears and stays", "KOSA", 1, key_delete, "K_SA", 1, false},
        {"backspace clears and moves back", "KOSA", 2, key_backspace, "KO_A", 1, false},
        {"backspace on the first box stays there", "KOSA", 0, key_backspace, "_OSA", 0, false},
        {"space clears and moves on", "KOSA", 1, key_space, "K_SA", 2, false},
        {"space on the last box stays there", "KOSA", 3, key_space, "KOS_", 3, false},
        {"home", "KOSA", 3, key_home, "KOSA", 0, false},
        {"end", "KOSA", 0, key_end, "KOSA", 3, false},
        {"enter commits and changes nothing", "KO_A", 2, key_enter, "KO_A", 2, true},
        {"another key changes nothing", "KOSA", 2, 65, "KOSA", 2, false},
        {"end of a long word stops at the last box", long_word, 0, key_end, long_word, 14, false},
        {"right at the last box of a long word", long_word, 14, key_right, long_word, 14, false},
        {"space at the last box of a long word", long_word, 14, key_space,
         std::string(14, 'A') + "_BBBBB", 14, false},
        {"end with nothing selected", "", 0, key_end, "", 0, false},
        {"delete with nothing selected", "", 0, key_delete, "", 0, false},
        {"enter with nothing selected", "", 0, key_enter, "", 0, true},
        {"page down asks for the next word, the buffer as it is", "KO_A", 2, key_page_down, "KO_A", 2, false, 1},
        {"page up asks for the previous word", "KO_A", 2, key_page_up, "KO_A", 2, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function gets no model, so it can only report what should follow: commit and
        // word_step are requests for the caller to carry out.
        const EntryKeyResult r = entry_key_down(EntryState{c.buffer, c.cursor}, c.key);
        EXPECT_EQ(r.entry.buffer, c.buffer_after);
        EXPECT_EQ(r.entry.cursor, c.cursor_after);
        EXPECT_EQ(r.commit, c.commit);
        EXPECT_EQ(r.word_step, c.word_step);
    }
}

TEST(EntryKeyTable, ATypedLetterGoesIntoItsBoxAndMovesTheCursorFromThere) {
    struct Case {
        const char* name;
        LetterChoices choices;
        std::string buffer;
        Integer cursor;
        // The box that receives the letter, which may differ from the cursor, as when a box was
        // clicked.
        int box;
        char32_t typed;
        bool taken;
        std::string buffer_after;
        Integer cursor_after;
    };
    const LetterChoices latin{Script::Latin, KeyboardCode::YuAscii};
    const LetterChoices latin_unikod{Script::Latin, KeyboardCode::Unikod};
    const LetterChoices cyrillic_unikod{Script::Cyrillic, KeyboardCode::Unikod};
    const std::string long_word = std::string(20, '_');
    // The new cursor is counted from the box, not from where it stood: a letter in box 2 with the
    // cursor at 0 gives 3. The last box has no successor, so the cursor stays on it. A refused key
    // moves nothing: 'A' for box 0 leaves the cursor at 1. Letters such as Lj and Dz are held as
    // one character, Q and X, which keeps one character to a field. A box must lie within both the
    // word and the 15 boxes, so index 15 of a word of 20 is refused.
    const std::vector<Case> cases = {
        {"a lower-case key", latin, "____", 0, 0, 'k', true, "K___", 1},
        {"a clicked box, the cursor elsewhere", latin, "____", 0, 2, '~', true, "__^_", 3},
        {"the last box keeps the cursor", latin, "KOS_", 3, 3, 'a', true, "KOSA", 3},
        {"typing again replaces", latin, "KOSA", 3, 3, 'e', true, "KOSE", 3},
        {"upper case is rejected", latin, "____", 1, 0, 'A', false, "____", 1},
        {"y is rejected", latin, "____", 1, 0, 'y', false, "____", 1},
        {"a box beyond the word", latin, "___", 0, 5, 'a', false, "___", 0},
        {"q in Latin Unikod is Lj", latin_unikod, "___", 0, 0, 'q', true, "Q__", 1},
        {"џ in Cyrillic Unikod is Dz", cyrillic_unikod, "___", 0, 1, U'џ', true, "_X_", 2},
        {"я in Cyrillic Unikod is rejected", cyrillic_unikod, "___", 0, 1, U'я', false, "___", 0},
        {"š in YU ASCII", latin, "___", 0, 0, U'š', true, "[__", 1},
        {"Ж in YU ASCII", latin, "___", 0, 2, U'Ж', true, "__@", 2},
        {"the last box of a long word", latin, long_word, 14, 14, 'b', true,
         std::string(14, '_') + "B_____", 14},
        {"no box for the tail of a long word", latin, long_word, 14, 15, 'b', false, long_word, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryState before{c.buffer, c.cursor};
        const std::optional<EntryState> after = entry_key_press(before, c.box, c.typed, c.choices);
        ASSERT_EQ(after.has_value(), c.taken);
        // A refused key yields no new state, so the caller goes on with the old one; the expected
        // buffer and cursor are then those from before.
        const EntryState& e = after ? *after : before;
        EXPECT_EQ(e.buffer, c.buffer_after);
        EXPECT_EQ(e.cursor, c.cursor_after);
    }
}

// 3 x 3: the across word KOS over a blocked and a missing field, the down
// word SOK at the right; K and O right, the A at S wrong.
PuzzleModel small_grid() {
    // The first character of a letter field is its solution, and an entered letter stands right
    // behind it, before the first "$": "SA$0$0$000" is an S with A entered, "O$0$0$000" an O still
    // empty. Codes that begin with "$" have no letter.
    return model_of({
        "KK$0$0$000 O$0$0$000 SA$0$0$000",
        "A$0$0$000 $1$ OO$0$0$000",
        "$2$ $1$ K$0$0$000",
    });
}

TEST(EntryBuffer, LoadsTheSelectedWordInWordOrder) {
    struct Case {
        const char* name;
        Integer direction, col1, row1, col2, row2;
        std::string buffer;
    };
    // A field without an entered letter loads as "_", which keeps buffer positions and fields in
    // step: KK, O, SA give "K_A". Columns 2 to 5 of row 1 give just "_A", since the grid ends at
    // column 3. A selection of zeros gives an empty buffer.
    const std::vector<Case> cases = {
        {"across", 1, 1, 1, 3, 1, "K_A"},
        {"down", 2, 3, 1, 3, 3, "AO_"},
        {"one field", 2, 1, 2, 1, 2, "_"},
        {"outside the grid left out", 1, 2, 1, 5, 1, "_A"},
        {"nothing selected", 2, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleModel m = small_grid();
        select(m, c.direction, c.col1, c.row1, c.col2, c.row2);
        const EntryState e = load_entry(m);
        EXPECT_EQ(e.buffer, c.buffer);
        EXPECT_EQ(e.cursor, 0);
    }
}

TEST(EntryBuffer, CommitWritesEveryPositionAndKeepsTheMarks) {
    PuzzleModel m = small_grid();
    select(m, 2, 3, 1, 3, 3);  // down: SA, OO, K
    // Three kinds of change in one commit: "_" takes the A away from S, R replaces the O entered
    // before, and A fills the empty K. What follows the first "$" must stay as it was.
    ASSERT_TRUE(commit_entry(m, EntryState{"_RA", 0}));
    EXPECT_EQ(m.grid.field_code(3, 1), "S$0$0$000");
    EXPECT_EQ(m.grid.field_code(3, 2), "OR$0$0$000");  // a wrong letter is written as typed
    EXPECT_EQ(m.grid.field_code(3, 3), "KA$0$0$000");
    // The across word through row 1 lost its letter at the shared field.
    select(m, 1, 1, 1, 3, 1);
    // The buffer is made afresh from the grid, so it shows what the other word's commit did to
    // field (3, 1): "K__" where it was "K_A".
    EXPECT_EQ(entry_buffer_for(m), "K__");

    // All "_" removes every entered letter of the word.
    ASSERT_TRUE(commit_entry(m, EntryState{"___", 0}));
    for (Integer c = 1; c <= 3; ++c) EXPECT_FALSE(entered_letter(m.grid.field_code(c, 1))) << c;
}

TEST(EntryBuffer, CommitWithNothingSelectedWritesNothing) {
    PuzzleModel m = small_grid();
    // A word is selected in the model; it is the buffer that is empty. That alone has to make
    // commit_entry return false and leave the grid untouched, rather than clear the word.
    select(m, 1, 1, 1, 3, 1);
    const std::vector<std::string> before = codes(m);
    EXPECT_FALSE(commit_entry(m, EntryState{"", 0}));
    EXPECT_EQ(codes(m), before);
}

TEST(SolveAndErase, ActOnEveryFieldOfTheSelectedWordOnly) {
    struct Case {
        const char* name;
        bool solve;
        Integer direction, col1, row1, col2, row2;
        std::vector<std::string> after;
    };
    // Solving puts the solution letter into the entered place, so "O" becomes "OO" and "SA"
    // becomes "SS". Erasing takes right letters too: the OO in the down word becomes O. Both keep
    // the marks after the "$" and leave fields outside the word alone, which is why the full grid
    // is listed.
    const std::vector<Case> cases = {
        {"solve across: empty filled, wrong corrected, right kept", true, 1, 1, 1, 3, 1,
         {"KK$0$0$000", "OO$0$0$000", "SS$0$0$000", "A$0$0$000", "$1$", "OO$0$0$000", "$2$", "$1$",
          "K$0$0$000"}},
        {"erase down: crossing letters go too", false, 2, 3, 1, 3, 3,
         {"KK$0$0$000", "O$0$0$000", "S$0$0$000", "A$0$0$000", "$1$", "O$0$0$000", "$2$", "$1$",
          "K$0$0$000"}},
        {"erase a word without letters", false, 2, 1, 2, 1, 2,
         {"KK$0$0$000", "O$0$0$000", "SA$0$0$000", "A$0$0$000", "$1$", "OO$0$0$000", "$2$", "$1$",
          "K$0$0$000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleModel m = small_grid();
        select(m, c.direction, c.col1, c.row1, c.col2, c.row2);
        if (c.solve)
            solve_selected_word(m);
        else
            erase_selected_word(m);
        EXPECT_EQ(codes(m), c.after);
        // The selection must still be there afterwards, so that the same word can be worked on
        // further.
        EXPECT_EQ(m.selection.col1, c.col1);
    }
    // Solving a word that is right changes nothing.
    PuzzleModel m = small_grid();
    select(m, 1, 1, 1, 3, 1);
    // This first call makes the word right; the second call is the one being tested.
    solve_selected_word(m);
    const std::vector<std::string> solved = codes(m);
    solve_selected_word(m);
    EXPECT_EQ(codes(m), solved);
}

TEST(PuzzleOperations, ChangeOnlyTheEnteredLettersOfLetterFields) {
    struct Case {
        const char* code;
        PuzzleOperation operation;
        const char* after;
        // The value returned by the call. EraseWrong reports the wrong letters it found before
        // removing them, while EraseAll and SolveAll return 0 even where a wrong letter stood.
        Long wrong;
    };
    using Op = PuzzleOperation;
    // An empty field is not a wrong one, so "K$0$1$012" counts 0. The tail "$0$1$012" has to come
    // through every operation unchanged, as only the entered letter may be touched. An empty code
    // stays empty under SolveAll, because it has no solution letter to copy.
    const std::vector<Case> cases = {
        {"K$0$1$012", Op::EraseAll, "K$0$1$012", 0},
        {"KO$0$1$012", Op::EraseAll, "K$0$1$012", 0},
        {"K$0$1$012", Op::SolveAll, "KK$0$1$012", 0},
        {"KO$0$1$012", Op::SolveAll, "KK$0$1$012", 0},
        {"KO$0$1$012", Op::CountWrong, "KO$0$1$012", 1},
        {"KK$0$1$012", Op::CountWrong, "KK$0$1$012", 0},
        {"K$0$1$012", Op::CountWrong, "K$0$1$012", 0},
        {"KO$0$1$012", Op::EraseWrong, "K$0$1$012", 1},
        {"KK$0$1$012", Op::EraseWrong, "KK$0$1$012", 0},
        // A malformed mark right after the solution letter is no entered letter.
        {"K$$1$012", Op::CountWrong, "K$$1$012", 0},
        // A code without any "$" keeps no marks, and nothing breaks.
        {"KO", Op::EraseAll, "K", 0},
        {"K", Op::SolveAll, "KK", 0},
        {"", Op::SolveAll, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " operation " + std::to_string(static_cast<int>(c.operation)));
        Grid g(1, 1);
        g.field_code(1, 1) = c.code;
        EXPECT_EQ(apply_puzzle_operation(g, c.operation), c.wrong);
        EXPECT_EQ(g.field_code(1, 1), c.after);
    }
    // Without a solution letter in front there is nothing to solve, erase or count, so all four
    // operations must leave these codes alone. The odd ones, "$9$abc" and a bare "$", show that
    // this holds beyond the codes used in small_grid.
    for (const char* other : {"$1$", "$2$", "$9$abc", "$"}) {
        for (const Op op : {Op::EraseAll, Op::SolveAll, Op::CountWrong, Op::EraseWrong}) {
            Grid g(1, 1);
            g.field_code(1, 1) = other;
            EXPECT_EQ(apply_puzzle_operation(g, op), 0) << other;
            EXPECT_EQ(g.field_code(1, 1), other) << static_cast<int>(op);
        }
    }
}

TEST(PuzzleOperations, WrongLettersAcrossTheGridAreCountedThenErased) {
    PuzzleModel m = small_grid();
    // The one wrong letter is the A at S. Counting changes nothing, so EraseWrong finds the same
    // letter and reports 1 as well; after that the count is 0.
    EXPECT_EQ(apply_puzzle_operation(m.grid, PuzzleOperation::CountWrong), 1);
    EXPECT_EQ(apply_puzzle_operation(m.grid, PuzzleOperation::EraseWrong), 1);
    EXPECT_EQ(apply_puzzle_operation(m.grid, PuzzleOperation::CountWrong), 0);
    EXPECT_EQ(m.grid.field_code(1, 1), "KK$0$0$000");
    EXPECT_EQ(m.grid.field_code(3, 1), "S$0$0$000");
    apply_puzzle_operation(m.grid, PuzzleOperation::SolveAll);
    EXPECT_EQ(apply_puzzle_operation(m.grid, PuzzleOperation::CountWrong), 0);
    for (const std::string& code : codes(m)) {
        // Fields without a solution letter are passed over, since there is nothing to compare in
        // them.
        if (is_letter_field(code)) {
            EXPECT_EQ(entered_letter(code), solution_letter(code)) << code;
        }
    }
}

TEST(Statistics, ValuesInTheOrderTheLabelsAreFilled) {
    PuzzleModel m;
    // No field is filled in by this test; the numbers of black fields and words come from the
    // members set below.
    m.grid = Grid(13, 11);
    m.black_field_count = 20;
    m.across_count = 30;
    m.down_count = 25;
    const auto values = statistics_values(m);
    // The order is not that of the label numbers, and it is checked by position. Three values are
    // worked out: 143 is 13 * 11, 123 is 143 - 20, and 55 is 30 + 25. Each value starts with a
    // blank because it is put directly behind the colon of its label.
    const std::vector<std::pair<int, std::string>> expected = {
        {4, " X=13 Y=11"}, {10, " 143"}, {8, " 20"}, {9, " 123"}, {5, " 55"}, {6, " 30"}, {7, " 25"},
    };
    // Stops the test on a mismatch, because the loop below indexes values by the length of
    // expected.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(values[i].label, expected[i].first) << i;
        EXPECT_EQ(values[i].value, expected[i].second) << i;
    }
}

TEST(Statistics, ASecondValueReplacesTheFirst) {
    const std::string once = statistic_caption("Dimenzije:", " X=13 Y=11");
    EXPECT_EQ(once, "Dimenzije: X=13 Y=11");
    // Text after the colon is dropped before the new value is added; otherwise repeated updates
    // would pile up as "Dimenzije: X=13 Y=11 X=5 Y=4". A caption without a colon is kept whole and
    // the value goes at its end.
    EXPECT_EQ(statistic_caption(once, " X=5 Y=4"), "Dimenzije: X=5 Y=4");
    EXPECT_EQ(statistic_caption("^ista (ostala) polja:", " 7"), "^ista (ostala) polja: 7");
    EXPECT_EQ(statistic_caption("no colon", " 1"), "no colon 1");
}

}  // namespace
}  // namespace kaltis
