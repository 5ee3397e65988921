// Undo and redo of the changes of entered letters, the letters that came
// from help, and the solved puzzle noticed once.
#include "core/solving/letter_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/field_ref_print.h"
#include "core/model/field_rules.h"
#include "core/solving/check_rules.h"
#include "core/solving/completion.h"
#include "core/solving/solving_rules.h"

namespace kaltis {
namespace {

// Row 1: across MAR, M entered wrong as K, R right; row 2: a blocked field,
// then E and L with nothing entered; row 3: an odd code whose entered part
// is two letters long, which only an exact undo puts back.
PuzzleModel small_game() {
    // Each code starts with the solution letter, followed by the entered letter, if there is one,
    // before the first $. Seven of the nine fields are letter fields and three of them hold
    // something entered, which is where the counts expected below come from.
    PuzzleModel m;
    m.grid = Grid(3, 3);
    const char* codes[3][3] = {{"MK$0$1$000", "A$0$0$000", "RR$0$0$000"},
                               {"$1$", "E$0$0$000", "L$0$0$000"},
                               {"ABC$0$0$000", "$2$", "O"}};
    // Grid fields are counted from 1 and the array from 0, hence the two subtractions.
    for (Integer r = 1; r <= 3; ++r)
        for (Integer c = 1; c <= 3; ++c) m.grid.field_code(c, r) = codes[r - 1][c - 1];
    // Across word 1 is selected, because the word operations work on the selection and
    // selected_word_fields takes its fields from it.
    m.selection_direction = Direction::Across;
    m.selection.col1 = 1;
    m.selection.col2 = 3;
    m.selection.row1 = m.selection.row2 = 1;
    return m;
}

// Copies the full codes row by row, not just the entered letters, so that a comparison also
// notices a changed mark or a code rebuilt in another form.
std::vector<std::string> codes_of(const Grid& g) {
    std::vector<std::string> codes;
    for (Integer r = 1; r <= g.rows(); ++r)
        for (Integer c = 1; c <= g.cols(); ++c) codes.push_back(g.field_code(c, r));
    return codes;
}

// The largest grid, every field a letter field, a wrong letter entered in
// every third one.
Grid largest_grid() {
    // 127 columns by 129 rows make 16383 fields, the count the step of the whole puzzle is held to
    // below.
    Grid g(127, 129);
    for (Integer r = 1; r <= g.rows(); ++r)
        for (Integer c = 1; c <= g.cols(); ++c) {
            // Solutions run from A to Z, so the @ entered below, the character before A, is wrong
            // in whichever field it stands. Solving therefore has to change every field of this
            // grid, and no field drops out of the step.
            const char solution = static_cast<char>('A' + (c + r) % 26);
            g.field_code(c, r) = std::string(1, solution) + ((c + 2 * r) % 3 == 0 ? "@" : "") + "$0$1$000";
        }
    return g;
}

// `whole` picks the snapshot that matches the reach of `run`; `changed` is the number of fields
// the resulting step must hold, which can be fewer than the snapshot covers.
struct Operation {
    const char* name;
    bool whole;  // the whole puzzle, or the selected word
    std::function<void(PuzzleModel&)> run;
    std::size_t changed;
};

// Each operation is one step holding only the fields it changed; undo puts
// back every code exactly, redo the codes after it.
TEST(LetterHistory, UndoAndRedoRestoreEachOperationExactly) {
    // The counts follow from small_game. Committing MO_ over K, empty, R changes all three fields;
    // solving the word changes two, as R is already right. Solving everything changes the seven
    // letter fields less that R, so six.
    const Operation operations[] = {
        {"committed word", false, [](PuzzleModel& m) { commit_entry(m, EntryState{"MO_", 0}); }, 3},
        {"Reši", false, [](PuzzleModel& m) { solve_selected_word(m); }, 2},
        {"Briši", false, [](PuzzleModel& m) { erase_selected_word(m); }, 2},
        {"revealed letter", false,
         [](PuzzleModel& m) {
             EntryState e = load_entry(m);
             reveal_letter(m, e);
         },
         1},
        {"Briši sve reči", true, [](PuzzleModel& m) { apply_puzzle_operation(m.grid, PuzzleOperation::EraseAll); },
         3},
        {"Reši sve reči", true, [](PuzzleModel& m) { apply_puzzle_operation(m.grid, PuzzleOperation::SolveAll); },
         6},
        {"Briši pogrešna slova", true,
         [](PuzzleModel& m) { apply_puzzle_operation(m.grid, PuzzleOperation::EraseWrong); }, 1},
    };
    for (const Operation& op : operations) {
        PuzzleModel m = small_game();
        LetterHistory history;
        history.start(m.grid);
        const std::vector<std::string> before = codes_of(m.grid);
        // Has to be taken before the operation runs: step_to compares the codes kept here with the
        // grid as it is when called.
        const LetterSnapshot snapshot = op.whole ? LetterSnapshot::of_grid(m.grid)
                                                 : LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
        op.run(m);
        const std::vector<std::string> after = codes_of(m.grid);
        LetterStep step = snapshot.step_to(m.grid);
        // Read before the step is moved into the history on the next line; afterwards `step` no
        // longer holds its fields.
        EXPECT_EQ(step.field_count(), op.changed) << op.name;
        history.record(std::move(step), LetterOrigin::Player);
        ASSERT_TRUE(history.can_undo()) << op.name;

        const LetterStep* undone = history.undo(m.grid);
        ASSERT_NE(undone, nullptr) << op.name;
        EXPECT_EQ(codes_of(m.grid), before) << op.name;
        EXPECT_FALSE(history.can_undo()) << op.name;
        // Undo and redo hand out the same step by address: an undone step stays in the history,
        // and only the place in it moves back and forth.
        EXPECT_EQ(history.redo(m.grid), undone) << op.name;
        EXPECT_EQ(codes_of(m.grid), after) << op.name;
        EXPECT_FALSE(history.can_redo()) << op.name;
    }
}

// Only changed fields are named, row by row: K at (1,1), R at (3,1) and the two-letter entry at
// (1,3). The grid's column count is passed in so that the step can give columns and rows.
TEST(LetterHistory, AStepNamesTheFieldsItChanged) {
    PuzzleModel m = small_game();
    const LetterSnapshot snapshot = LetterSnapshot::of_grid(m.grid);
    apply_puzzle_operation(m.grid, PuzzleOperation::EraseAll);
    EXPECT_EQ(snapshot.step_to(m.grid).fields(m.grid.cols()), (std::vector<FieldRef>{{1, 1}, {3, 1}, {1, 3}}));
}

TEST(LetterHistory, ANewChangeAfterUndoDropsWhatCouldBeRedone) {
    PuzzleModel m = small_game();
    LetterHistory history;
    history.start(m.grid);
    // The sequence every recorded change goes through: snapshot, change, then record the
    // difference.
    const auto commit = [&](const char* buffer) {
        const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
        commit_entry(m, EntryState{buffer, 0});
        history.record(s.step_to(m.grid), LetterOrigin::Player);
    };
    const std::vector<std::string> start = codes_of(m.grid);
    commit("M__");
    const std::vector<std::string> first = codes_of(m.grid);
    commit("MA_");
    commit("MAR");
    history.undo(m.grid);
    history.undo(m.grid);
    EXPECT_EQ(codes_of(m.grid), first);
    // Two steps, MA_ and MAR, are undone at this point. The new commit takes their place, so the
    // history holds M__ and MO_, which makes two steps, and a third undo finds nothing and returns
    // null.
    commit("MO_");
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.step_count(), 2u);
    history.undo(m.grid);
    EXPECT_EQ(codes_of(m.grid), first);
    history.undo(m.grid);
    EXPECT_EQ(codes_of(m.grid), start);
    EXPECT_EQ(history.undo(m.grid), nullptr);
}

TEST(LetterHistory, AnOperationThatChangesNothingIsNoStep) {
    PuzzleModel m = small_game();
    m.selection.row1 = m.selection.row2 = 2;  // " E L", nothing entered
    m.selection.col1 = 2;
    LetterHistory history;
    history.start(m.grid);
    const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
    erase_selected_word(m);
    // The step is empty here, and record must drop it; otherwise the player would have an undo
    // that visibly does nothing.
    history.record(s.step_to(m.grid), LetterOrigin::Player);
    EXPECT_FALSE(history.can_undo());
}

// start forgets more than the steps: the record that help was used and the marks of helped letters
// go as well, since they belong to the letters of the former grid.
TEST(LetterHistory, StartsAgainAtEachLoad) {
    PuzzleModel m = small_game();
    LetterHistory history;
    history.start(m.grid);
    const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
    solve_selected_word(m);
    history.record(s.step_to(m.grid), LetterOrigin::Help);
    ASSERT_TRUE(history.can_undo());
    history.start(m.grid);
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.help_used());
    EXPECT_EQ(history.helped_count(), 0);
    // A snapshot of the grid before it: another size, no step.
    EXPECT_TRUE(LetterSnapshot::of_grid(Grid(2, 2)).step_to(m.grid).empty());
}

// Codes are strings, and keeping two of them for each field would cost far more than this. The
// bound is 16383 × 8 = 131064 bytes for a step that touches the whole grid.
TEST(LetterHistory, AWholePuzzleStepOfTheLargestGridStaysSmall) {
    Grid g = largest_grid();
    const std::vector<std::string> before = codes_of(g);
    LetterHistory history;
    history.start(g);
    const LetterSnapshot s = LetterSnapshot::of_grid(g);
    apply_puzzle_operation(g, PuzzleOperation::SolveAll);
    LetterStep step = s.step_to(g);
    EXPECT_EQ(step.field_count(), 16383u);
    EXPECT_LE(step.memory_bytes(), 16383u * 8) << "a few bytes a field";
    history.record(std::move(step), LetterOrigin::Help);
    history.undo(g);
    EXPECT_EQ(codes_of(g), before);
}

TEST(LetterHistory, KeepsAtMostItsLimitsDroppingTheOldestSteps) {
    // Word steps: the step limit.
    PuzzleModel m = small_game();
    LetterHistory history;
    history.start(m.grid);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < history_step_limit + 50; ++i) {
        // Recording 50 steps over the limit drops those of i = 0 to 49. The oldest step kept is
        // then the one of i = 50, and undoing it gives the codes as they are here, before that
        // commit.
        if (i == 50) kept = codes_of(m.grid);
        const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
        // KOL and MAR differ in every letter, so each commit really changes the word and counts as
        // a step; the same word twice would record nothing.
        commit_entry(m, EntryState{i % 2 ? "MAR" : "KOL", 0});
        history.record(s.step_to(m.grid), LetterOrigin::Player);
    }
    EXPECT_EQ(history.step_count(), history_step_limit);
    // Undo returns null once no step is left, which ends the loop.
    while (history.undo(m.grid)) {
    }
    EXPECT_EQ(codes_of(m.grid), kept) << "undo goes back to the oldest step kept";

    // Whole-puzzle steps of the largest grid: the byte limit.
    Grid g = largest_grid();
    // The history now passes to another grid. Without a new start it would still hold steps that
    // fit the small one.
    history.start(g);
    for (int i = 0; i < 100; ++i) {
        const LetterSnapshot s = LetterSnapshot::of_grid(g);
        // Solving and erasing take turns so that each pass changes every field and records a step
        // of full size.
        apply_puzzle_operation(g, i % 2 ? PuzzleOperation::EraseAll : PuzzleOperation::SolveAll);
        history.record(s.step_to(g), LetterOrigin::Player);
        ASSERT_LE(history.memory_bytes(), history_byte_limit);
    }
    // The two bounds belong together: fewer than 100 steps shows that old ones were dropped, more
    // than 20 that the limit still leaves a useful number.
    EXPECT_GT(history.step_count(), 20u);
    EXPECT_LT(history.step_count(), 100u);
    const std::vector<std::string> erased = codes_of(g);
    // After all the dropping, the newest step must still undo and redo exactly.
    history.undo(g);
    history.redo(g);
    EXPECT_EQ(codes_of(g), erased);
}

TEST(LetterHistory, AChangeTooLargeToRecordClearsTheHistory) {
    PuzzleModel m = small_game();
    LetterHistory history;
    history.start(m.grid);
    LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
    solve_selected_word(m);
    history.record(s.step_to(m.grid), LetterOrigin::Player);
    // Makes sure there is something to lose, so that the empty history at the end is the work of
    // the oversized change.
    ASSERT_TRUE(history.can_undo());
    // No puzzle file holds such a code; undo must not cross it.
    s = LetterSnapshot::of_fields(m.grid, {{2, 2}});
    // The change is made directly in the code, with 300 extra characters in the entered part.
    // Merely leaving it out would let the earlier step be undone over a grid that the history no
    // longer describes, so everything is cleared.
    m.grid.field_code(2, 2) = "E" + std::string(300, 'x') + "$0";
    history.record(s.step_to(m.grid), LetterOrigin::Player);
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.can_redo());
}

// Which letters came from help follows the letters: typed over, a letter is
// the player's; undone, the help is back; and help once used stays used.
TEST(HelpedLetters, FollowTheLettersThroughUndoAndRedo) {
    PuzzleModel m = small_game();
    LetterHistory history;
    history.start(m.grid);
    // Like the commit above, but the origin is given with each change: the history cannot tell
    // from the codes whether a letter was typed or revealed.
    const auto step = [&](auto change, LetterOrigin origin) {
        const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
        change();
        history.record(s.step_to(m.grid), origin);
    };
    step([&] { solve_selected_word(m); }, LetterOrigin::Help);
    EXPECT_TRUE(history.help_used());
    EXPECT_TRUE(history.helped(1, 1));
    EXPECT_TRUE(history.helped(2, 1));
    EXPECT_FALSE(history.helped(3, 1)) << "R was right already: it did not come from help";
    EXPECT_EQ(history.helped_count(), 2);

    // Only the middle letter differs, A to O, so the step holds just (2,1). That field loses its
    // help mark while M at (1,1) keeps its own, and the count goes from 2 to 1.
    step([&] { commit_entry(m, EntryState{"MOR", 0}); }, LetterOrigin::Player);
    EXPECT_TRUE(history.helped(1, 1)) << "unchanged by the commit";
    EXPECT_FALSE(history.helped(2, 1));
    EXPECT_EQ(history.helped_count(), 1);

    history.undo(m.grid);
    EXPECT_TRUE(history.helped(2, 1));
    EXPECT_EQ(history.helped_count(), 2);
    // Undoes the help itself. No helped letter is left in the grid, yet help_used stays true; only
    // start resets it.
    history.undo(m.grid);
    EXPECT_EQ(history.helped_count(), 0);
    EXPECT_TRUE(history.help_used());
    history.redo(m.grid);
    EXPECT_EQ(history.helped_count(), 2);
}

// Every letter of the 3 x 2 grid: MAR over EL and a blocked field.
PuzzleModel solvable() {
    // Taken from small_game for its selection, which still fits: row 1, columns 1 to 3, exists in
    // the smaller grid too.
    PuzzleModel m = small_game();
    m.grid = Grid(3, 2);
    const char* codes[6] = {"M$0$0$000", "A$0$0$000", "R$0$0$000", "$1$", "E$0$0$000", "L$0$0$000"};
    // Turns a running index into a field counted from 1, row by row: i = 4 gives column 2, row 2,
    // the E.
    for (Integer i = 0; i < 6; ++i) m.grid.field_code(static_cast<Integer>(i % 3 + 1), static_cast<Integer>(i / 3 + 1)) = codes[i];
    return m;
}

// Blocked fields are passed over, but at least one letter field is needed: a grid of nothing but
// blocked and empty codes must not count as solved just because no letter in it is wrong. A letter
// field whose code ends after the solution letter counts as not filled in.
TEST(PuzzleSolved, WhenEveryLetterFieldHoldsItsSolutionLetter) {
    struct Case {
        const char* name;
        std::vector<const char*> codes;
        bool solved;
    };
    const Case cases[] = {
        {"every letter right", {"MM$0", "AA$0", "$1$", "$2$"}, true},
        {"a field empty", {"MM$0", "A$0", "$1$", "$2$"}, false},
        {"a wrong letter", {"MM$0", "AE$0", "$1$", "$2$"}, false},
        {"a code cut short", {"MM$0", "A", "$1$", "$2$"}, false},
        {"no letter field", {"$1$", "$1$", "$2$", ""}, false},
    };
    for (const Case& c : cases) {
        Grid g(2, 2);
        for (Integer i = 0; i < 4; ++i) g.field_code(static_cast<Integer>(i % 2 + 1), static_cast<Integer>(i / 2 + 1)) = c.codes[i];
        EXPECT_EQ(puzzle_solved(g), c.solved) << c.name;
    }
}

TEST(SolvedNotice, ComesTheFirstTimeOnlyAndSaysWhetherHelpWasUsed) {
    for (const bool help : {false, true}) {
        PuzzleModel m = solvable();
        LetterHistory history;
        history.start(m.grid);
        // Remembers that the notice was given, so one watch has to serve all the calls of a round;
        // a new one would report the same puzzle again.
        SolvedWatch watch;
        EntryState entry{"MA_", 0};
        commit_entry(m, entry);
        EXPECT_FALSE(notice_solved(watch, m.grid, history)) << "not solved yet";
        if (help) {
            entry = load_entry(m);
            // Positions in the entry count from 0, so 2 is the third field, the empty one after
            // MA, and the letter revealed is the R.
            entry.cursor = 2;
            const LetterSnapshot s = LetterSnapshot::of_fields(m.grid, selected_word_fields(m));
            reveal_letter(m, entry);
            // This is the only change recorded in the test, because the notice takes nothing from
            // the history but the use of help. Without it the letter would pass for the player's.
            history.record(s.step_to(m.grid), LetterOrigin::Help);
        } else {
            commit_entry(m, EntryState{"MAR", 0});
        }
        // Moves the selection to EL in row 2. Column 2 becomes its start, and the end stays at
        // column 3 from before.
        m.selection.row1 = m.selection.row2 = 2;
        m.selection.col1 = 2;
        commit_entry(m, EntryState{"EL", 0});
        const auto notice = notice_solved(watch, m.grid, history);
        ASSERT_TRUE(notice) << help;
        EXPECT_EQ(notice->with_help, help);
        EXPECT_EQ(notice->helped_letters, help ? 1 : 0);

        // The puzzle is made unsolved and solved a second time. The grid then qualifies again, so
        // only the watch can hold the notice back.
        erase_selected_word(m);
        commit_entry(m, EntryState{"EL", 0});
        EXPECT_FALSE(notice_solved(watch, m.grid, history)) << "not again after later edits";
    }
}

}  // namespace
}  // namespace kaltis
