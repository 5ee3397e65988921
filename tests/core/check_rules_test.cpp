// Checking a word or the whole puzzle, the wrong-letter marks that stay
// until their field changes, and a letter revealed at the entry cursor.
#include "core/solving/check_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "../support/field_ref_print.h"
#include "../support/model_fixture.h"
#include "core/model/field_rules.h"
#include "core/solving/solving_rules.h"

namespace kaltis {

namespace {

// Tokens: "#" blocked; a capital alone is a letter field with that solution
// and nothing entered; a capital with a second letter has that one entered
// ("Kx": solution K, x entered).
PuzzleModel grid_of(std::initializer_list<std::string_view> rows) {
    // The token becomes the start of the field code, solution letter first and entered letter
    // second: "AO" gives "AO$0$0$000" and "A" gives "A$0$0$000". A blocked field has a code
    // without letters.
    return testing::model_of_rows(rows, [](std::string_view t) -> std::string {
        if (t == "#") return "$1$";
        return std::string(t) + "$0$0$000";
    });
}

// Across MAR in row 1 selected; row 2 holds another word's letters.
PuzzleModel selected_row(std::initializer_list<std::string_view> rows) {
    PuzzleModel m = grid_of(rows);
    // The selection covers row 1 from the first column to the last, so the first row given should
    // be one word without blocked fields. Columns and rows count from 1.
    m.selection_direction = Direction::Across;
    m.selection.col1 = 1;
    m.selection.col2 = m.grid.cols();
    m.selection.row1 = m.selection.row2 = 1;
    return m;
}

// Writes straight into the field code, past commit_entry, so marks made earlier are not told of
// the change.
void enter(PuzzleModel& m, Integer c, Integer r, char letter) { set_entered_letter(m.grid.field_code(c, r), letter); }

// The wrong fields are listed as column and row in word order; empty counts the fields of the word
// without an entered letter.
struct WordCase {
    const char* name;
    std::string_view row;
    std::vector<FieldRef> wrong;
    Long empty;
};

TEST(CheckWord, FindsTheWrongLettersAndCountsTheEmptyFields) {
    const WordCase cases[] = {
        {"all right", "MM AA RR", {}, 0},
        {"one wrong", "MM AO RR", {{2, 1}}, 0},
        {"empty fields are never wrong", "M AO R", {{2, 1}}, 2},
        {"nothing entered", "M A R", {}, 3},
        {"every letter wrong", "MA AM RA", {{1, 1}, {2, 1}, {3, 1}}, 0},
    };
    // Letters are compared field by field: in "MA AM RA" each entered letter occurs in the word
    // MAR but stands in the wrong field, so all three are wrong.
    for (const WordCase& c : cases) {
        const PuzzleModel m = selected_row({c.row});
        const WordCheck check = check_word(m.grid, selected_word_fields(m));
        EXPECT_EQ(check.wrong, c.wrong) << c.name;
        EXPECT_EQ(check.empty, c.empty) << c.name;
        // This asks about wrong letters and not about completeness, so a word with nothing entered
        // passes too.
        EXPECT_EQ(check.no_wrong_letter(), c.wrong.empty()) << c.name;
    }
}

TEST(CheckWord, SkipsFieldsOutsideTheGridAndFieldsWithoutALetter) {
    const PuzzleModel m = grid_of({"MA # RA"});
    // The list mixes two wrong letters with a blocked field and places right of, below and left of
    // the grid. The skipped ones must not count as empty either, or a word would seem to have
    // letters missing.
    const WordCheck check = check_word(m.grid, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {0, 1}});
    EXPECT_EQ(check.wrong, (std::vector<FieldRef>{{1, 1}, {3, 1}}));
    EXPECT_EQ(check.empty, 0);
}

TEST(CheckPuzzle, ListsEveryWrongLetterRowByRow) {
    const PuzzleModel m = grid_of({"MM AO #", "E LA AA", "# A KO"});
    // The empty fields (1, 2) and (2, 3) are left out, so what remains is the wrong letters
    // ordered by row and then by column.
    EXPECT_EQ(check_puzzle(m.grid), (std::vector<FieldRef>{{2, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(check_puzzle(grid_of({"MM A #"}).grid).empty());
}

// A mark goes when its field's letter changes, however it changes, and
// only then.
TEST(WrongMarks, StayUntilTheirFieldsLetterChanges) {
    struct Change {
        const char* name;
        void (*change)(std::string& code);
        bool stays;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Change.
    const Change changes[] = {
        {"the same letter written again", [](std::string& code) { set_entered_letter(code, 'O'); }, true},
        {"another wrong letter", [](std::string& code) { set_entered_letter(code, 'E'); }, false},
        {"the right letter", [](std::string& code) { set_entered_letter(code, 'A'); }, false},
        {"erased", [](std::string& code) { clear_entered_letter(code); }, false},
    };
    for (const Change& c : changes) {
        PuzzleModel m = grid_of({"MM AO RE"});
        WrongMarks marks;
        marks.mark_wrong(m.grid, {{1, 1}, {2, 1}, {3, 1}});
        // Field (1, 1) was passed in as well but holds its right letter, which leaves two marks.
        ASSERT_EQ(marks.size(), 2u) << c.name;
        c.change(m.grid.field_code(2, 1));
        // A mark remembers the letter it was made for, and drop_changed compares that with the
        // grid. Another wrong letter therefore loses the mark until it is checked again, while
        // rewriting the same O keeps it.
        marks.drop_changed(m.grid);
        EXPECT_EQ(marks.marked(2, 1), c.stays) << c.name;
        EXPECT_TRUE(marks.marked(3, 1)) << c.name << ": an unchanged field keeps its mark";
        EXPECT_FALSE(marks.marked(1, 1)) << c.name;
    }
}

TEST(WrongMarks, MarkOnlyWrongLettersAndEachFieldOnce) {
    PuzzleModel m = grid_of({"MM AO RE", "K E #"});
    WrongMarks marks;
    // The fields come out of order, with one given twice, one empty and one blocked. The marks end
    // up ordered by position, without the duplicate and without the last two.
    marks.mark_wrong(m.grid, {{3, 1}, {2, 1}, {1, 1}, {1, 2}, {3, 2}, {2, 1}});
    EXPECT_EQ(marks.marks(), (std::vector<WrongMark>{{2, 1, 'O'}, {3, 1, 'E'}}));
    // Marked again on another wrong letter: the mark now belongs to that one.
    enter(m, 2, 1, 'U');
    // Marking again replaces the remembered O with U in the existing entry, even without a call to
    // drop_changed first.
    marks.mark_wrong(m.grid, {{2, 1}});
    EXPECT_EQ(marks.marks(), (std::vector<WrongMark>{{2, 1, 'U'}, {3, 1, 'E'}}));
}

TEST(WrongMarks, GoWhenTheirFieldLeavesTheGrid) {
    WrongMarks marks;
    // The model is a temporary that is gone after this statement, so the marks must hold their own
    // positions and letters.
    marks.mark_wrong(grid_of({"MM AO", "KE AA"}).grid, {{2, 1}, {1, 2}});
    ASSERT_EQ(marks.size(), 2u);
    // The second grid has a single row, so (1, 2) no longer exists and must be recognised as
    // outside before its code is read.
    marks.drop_changed(grid_of({"MM AO"}).grid);
    EXPECT_EQ(marks.marks(), (std::vector<WrongMark>{{2, 1, 'O'}}));
}

TEST(CheckAsYouType, MarksTheCommittedWordOnlyWhenOn) {
    for (const bool on : {false, true}) {
        PuzzleModel m = selected_row({"M A R", "KA EE #"});
        WrongMarks marks;
        EntryState entry{"MOE", 0};
        // The commit comes first because marks_after_commit judges the letters that are in the
        // grid, not those in the entry buffer.
        ASSERT_TRUE(commit_entry(m, entry));
        marks_after_commit(marks, m.grid, selected_word_fields(m), on);
        const std::vector<WrongMark> expected = on ? std::vector<WrongMark>{{2, 1, 'O'}, {3, 1, 'E'}}
                                                   : std::vector<WrongMark>{};
        EXPECT_EQ(marks.marks(), expected) << "on " << on << ": another word's wrong letter is not marked";
    }
}

TEST(CheckAsYouType, ACommitDropsTheMarksOfTheLettersItChanged) {
    PuzzleModel m = selected_row({"MO AO RE"});
    WrongMarks marks;
    ASSERT_EQ(mark_puzzle(marks, m.grid), 3);
    // Over the entered O, O, E this writes M, O, R. The first and last letters change and are now
    // right; the middle one is the same wrong O and keeps its mark.
    ASSERT_TRUE(commit_entry(m, EntryState{"MOR", 0}));
    // With checking switched off no new marks are made, but the outdated ones must still go.
    marks_after_commit(marks, m.grid, selected_word_fields(m), false);
    EXPECT_EQ(marks.marks(), (std::vector<WrongMark>{{2, 1, 'O'}}));
}

TEST(MarkPuzzle, MarksEveryWrongLetterAndCountsThem) {
    PuzzleModel m = grid_of({"MM AO #", "E LA AA"});
    WrongMarks marks;
    EXPECT_EQ(mark_puzzle(marks, m.grid), 2);
    EXPECT_EQ(marks.marks(), (std::vector<WrongMark>{{2, 1, 'O'}, {2, 2, 'A'}}));
    apply_puzzle_operation(m.grid, PuzzleOperation::EraseWrong);
    // After the wrong letters are erased, counting again also clears their old marks, so
    // mark_puzzle does not merely add to the list.
    EXPECT_EQ(mark_puzzle(marks, m.grid), 0);
    EXPECT_TRUE(marks.empty());
}

TEST(RevealLetter, GivesTheFieldAtTheEntryCursorItsSolutionLetter) {
    PuzzleModel m = selected_row({"M AO R", "K E #"});
    // The cursor counts from 0 within the word while columns count from 1, so cursor 1 is the
    // field (2, 1).
    EntryState entry{"XY_", 1};  // typed and not committed
    const auto revealed = reveal_letter(m, entry);
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->field, (FieldRef{2, 1}));
    EXPECT_TRUE(revealed->changed);
    // The revealed letter goes straight into the grid, replacing the wrong O, and into the buffer
    // at the same place. Otherwise a later commit would write the typed Y over it.
    EXPECT_EQ(m.grid.field_code(2, 1), "AA$0$0$000");
    EXPECT_EQ(entry.buffer, "XA_") << "the other typed letters stay in the buffer only";
    EXPECT_EQ(entry.cursor, 1);
    // The typed X has not reached the grid: revealing one letter does not commit the others.
    EXPECT_EQ(m.grid.field_code(1, 1), "M$0$0$000");

    const auto again = reveal_letter(m, entry);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->changed) << "a field holding its solution letter is not changed";
}

TEST(RevealLetter, DoesNothingWhereTheCursorIsOnNoFieldOfTheWord) {
    // For a word of three letters the valid cursors are 0 to 2; 3 is the place just after the last
    // letter.
    for (const Integer cursor : {Integer{3}, Integer{-1}, Integer{14}}) {
        PuzzleModel m = selected_row({"M A R"});
        // The copy is taken before the call so that the grid can be compared field by field
        // afterwards: a refused reveal may change neither the grid nor the buffer.
        const PuzzleModel before = m;
        EntryState entry{"___", cursor};
        EXPECT_FALSE(reveal_letter(m, entry)) << cursor;
        EXPECT_EQ(entry.buffer, "___");
        for (Integer c = 1; c <= 3; ++c) EXPECT_EQ(m.grid.field_code(c, 1), before.grid.field_code(c, 1));
    }
    PuzzleModel none;  // nothing selected
    // The cursor starts at 0, but without a selected word there is no field for it to stand on.
    EntryState entry{};
    EXPECT_FALSE(reveal_letter(none, entry));
}

}  // namespace
}  // namespace kaltis
