// Whether the open puzzle holds letters its files do not, after each kind of
// change of letters and after a save that took only some of its files.
#include "core/files/unsaved_letters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"
#include "core/model/field_rules.h"
#include "core/solving/solving_rules.h"

namespace kaltis {
namespace {

// Two stacked continuations of 3 x 2, as loaded: the letters C.. and M..,
// none entered, the first across word selected.
class UnsavedLettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.put("nesni001.pzm", testing::stacked_continuation('A', "rec"));
        dir_.put("nesni002.pzm", testing::stacked_continuation('K', "rec"));
        LoadResult loaded = read_puzzle(dir_.folder(), "nesni001.pzm", {"nesni001.pzm", "nesni002.pzm"});
        ASSERT_TRUE(loaded.ok());
        model_ = std::move(loaded->model);
        // The first across word, as the window selects it after a load.
        model_.selection_direction = Direction::Across;
        model_.selection.col1 = 1;
        model_.selection.col2 = 3;
        model_.selection.row1 = model_.selection.row2 = 1;
        letters_.saved = entered_letters(model_.grid);
    }
    testing::TempFolder dir_;
    PuzzleModel model_;
    UnsavedLetters letters_;
};

TEST_F(UnsavedLettersTest, EnteredLettersAreOneBytePerFieldRowByRow) {
    set_entered_letter(model_.grid.field_code(2, 1), 'X');
    set_entered_letter(model_.grid.field_code(3, 4), '@');
    EXPECT_EQ(entered_letters(model_.grid), "$X$" "$$$" "$$$" "$$@");
}

TEST_F(UnsavedLettersTest, EveryChangeOfLettersIsUnsavedUntilTheLettersAreAsSavedAgain) {
    struct Case {
        const char* name;
        std::function<void(PuzzleModel&)> change;
        bool unsaved;
    };
    const std::vector<Case> cases = {
        {"a committed word",
         [](PuzzleModel& m) { EXPECT_TRUE(commit_entry(m, EntryState{"XY_", 0})); }, true},
        {"Reši", [](PuzzleModel& m) { solve_selected_word(m); }, true},
        {"the whole puzzle solved", [](PuzzleModel& m) { apply_puzzle_operation(m.grid, PuzzleOperation::SolveAll); }, true},
        {"the wrong letters counted", [](PuzzleModel& m) { apply_puzzle_operation(m.grid, PuzzleOperation::CountWrong); }, false},
        {"Briši of a word without letters", [](PuzzleModel& m) { erase_selected_word(m); }, false},
        {"a word committed and erased again",
         [](PuzzleModel& m) {
             commit_entry(m, EntryState{"XY_", 0});
             erase_selected_word(m);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleModel model = model_;
        c.change(model);
        EXPECT_EQ(has_unsaved_letters(model, letters_), c.unsaved);
    }
}

// After a save of the solved first word: erasing what the file holds is a
// change; erasing a wrong letter typed since puts the saved letters back.
TEST_F(UnsavedLettersTest, ErasingIsAChangeOnlyWhereTheFilesHoldTheLetter) {
    solve_selected_word(model_);
    letters_.saved = entered_letters(model_.grid);
    EXPECT_FALSE(has_unsaved_letters(model_, letters_));

    PuzzleModel all = model_;
    apply_puzzle_operation(all.grid, PuzzleOperation::EraseAll);
    EXPECT_TRUE(has_unsaved_letters(all, letters_));

    PuzzleModel wrong = model_;
    set_entered_letter(wrong.grid.field_code(1, 2), 'Z');
    EXPECT_TRUE(has_unsaved_letters(wrong, letters_));
    apply_puzzle_operation(wrong.grid, PuzzleOperation::EraseWrong);
    EXPECT_FALSE(has_unsaved_letters(wrong, letters_));
}

// A save that took continuation 1 and not 2: block 2's letters stay unsaved,
// and putting block 1's back as they were is a change again.
TEST_F(UnsavedLettersTest, ASaveRecordsTheBlocksOfTheFilesItWrote) {
    set_entered_letter(model_.grid.field_code(1, 1), 'X');
    set_entered_letter(model_.grid.field_code(1, 3), 'Y');
    record_saved(letters_, model_, {model_.continuation_file[0]});
    EXPECT_EQ(letters_.saved, "X$$" "$$$" "$$$" "$$$");
    EXPECT_TRUE(has_unsaved_letters(model_, letters_));

    record_saved(letters_, model_, {model_.continuation_file[0], model_.continuation_file[1]});
    EXPECT_FALSE(has_unsaved_letters(model_, letters_));
    clear_entered_letter(model_.grid.field_code(1, 1));
    EXPECT_TRUE(has_unsaved_letters(model_, letters_));
}

}  // namespace
}  // namespace kaltis
