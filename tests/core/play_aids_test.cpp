// The play aids through one game object: checking the selected word and the
// whole puzzle with marks that stay until their letters change, "check as
// you type", one letter revealed, undo and redo of every change of letters,
// and a solved puzzle noticed once, with or without help.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/field_ref_print.h"
#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"
#include "core/game/game.h"
#include "core/model/field_rules.h"
#include "core/solving/aid_messages.h"
#include "core/view/window_origin.h"

namespace kaltis {

namespace {

LoadedPuzzle load_sample(const std::string& chosen, const std::vector<std::string>& names) {
    LoadResult result = read_puzzle(std::string(KALTIS_SAMPLES) + "/", chosen, names);
    EXPECT_TRUE(result.ok()) << result.error();
    return std::move(*result);
}

LoadedPuzzle ukrstenica() { return load_sample("ukrstenica.pzm", {"ukrstenica.pzm"}); }

// What a listener heard of the aids; the other events by name.
struct Heard : GameListener {
    std::vector<std::string> events;
    std::vector<SolvedNotice> solved;
    void view_moved() override { events.push_back("view"); }
    void letters_changed() override { events.push_back("letters"); }
    void entry_changed() override { events.push_back("entry"); }
    void marks_changed() override { events.push_back("marks"); }
    void puzzle_solved(const SolvedNotice& notice) override {
        events.push_back("solved");
        solved.push_back(notice);
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Every field code of the grid, row by row.
std::vector<std::string> codes(const Game& game) {
    std::vector<std::string> all;
    const Grid& g = game.model().grid;
    for (Integer r = 1; r <= g.rows(); ++r)
        for (Integer c = 1; c <= g.cols(); ++c) all.push_back(g.field_code(c, r));
    return all;
}

std::vector<FieldRef> marked(const Game& game) {
    std::vector<FieldRef> fields;
    for (const WrongMark& m : game.wrong_marks().marks()) fields.push_back({m.col, m.row});
    return fields;
}

// Types `keys` into the entry row from its first box and presses Enter.
void type_and_commit(Game& game, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(game.key_press(static_cast<int>(i), static_cast<char32_t>(keys[i]))) << keys;
    game.key_down(key_enter);
}

// The selected word's solution letters.
std::string solution_of_selected(const Game& game) {
    std::string letters;
    for (const FieldRef& f : selected_word_fields(game.model()))
        letters += *solution_letter(game.model().grid.field_code(f.col, f.row));
    return letters;
}

// The keys that type `letters` in YU ASCII, as a player's keyboard would.
std::string keys_for(const Game& game, std::string_view letters) {
    std::string keys;
    for (const char letter : letters)
        for (char32_t key = 0x21; key < 0x7F; ++key) {
            const std::optional<TypedLetter> typed = typed_to_letter(key, game.choices());
            if (typed && typed->stored == letter) {
                keys += static_cast<char>(key);
                break;
            }
        }
    EXPECT_EQ(keys.size(), letters.size()) << letters;
    return keys;
}

// Every word typed right through its clue, the across words first: the
// player's own way to the end.
void solve_by_typing(Game& game) {
    const Numbering& n = game.model().numbering;
    for (const Direction d : {Direction::Across, Direction::Down})
        for (Long k = 1; k <= game.model().numbered_count(); ++k) {
            const Long code = n.word_start(k).direction_code;
            const bool starts = d == Direction::Across ? (code == 1 || code == 3) : (code == 2 || code == 3);
            if (!starts || !game.press_clue(d, k)) continue;
            type_and_commit(game, keys_for(game, solution_of_selected(game)));
        }
}

// ukrstenica, 13 x 11: the down word (7,3)-(7,8) is PALATA, and the across
// word (1,2)-(6,2) holds "UTO_A_" as it comes.
void select_palata(Game& game) {
    ASSERT_TRUE(game.press_grid_field(7, 3));
    if (game.selected_direction() != Direction::Down) {
        ASSERT_TRUE(game.press_grid_field(7, 3));
    }
    ASSERT_EQ(solution_of_selected(game), "PALATA");
}

TEST(CheckWordInTheGame, MarksTheWrongLettersUntilTheyChange) {
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(ukrstenica());
    select_palata(game);
    type_and_commit(game, "palaka");
    EXPECT_TRUE(game.wrong_marks().empty()) << "check as you type is off";
    heard.take();

    const std::optional<WordCheck> check = game.check_word();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->wrong, (std::vector<FieldRef>{{7, 7}}));
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 7}}));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"marks"}));
    // Checked again, the same marks: nothing to tell.
    game.check_word();
    EXPECT_TRUE(heard.take().empty());
    // Another word's commit leaves the mark; the same letter written again
    // leaves it too.
    type_and_commit(game, "palaka");
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 7}}));
    // The letter typed over: its mark goes.
    type_and_commit(game, "palata");
    EXPECT_TRUE(game.wrong_marks().empty());
    const std::optional<WordCheck> right = game.check_word();
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->no_wrong_letter());
    EXPECT_EQ(right->empty, 0);
}

TEST(CheckWordInTheGame, ChecksWhatTheEntryRowShowsAndNothingWithoutAPuzzle) {
    Game game;
    EXPECT_FALSE(game.check_word());
    EXPECT_FALSE(game.check_puzzle());
    game.open(ukrstenica());
    select_palata(game);
    // Typed and not committed: the check commits it first, as one step.
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(game.key_press(static_cast<int>(i), U"pxl"[i]));
    const std::optional<WordCheck> check = game.check_word();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->wrong, (std::vector<FieldRef>{{7, 4}}));
    EXPECT_EQ(check->empty, 3);
    EXPECT_EQ(game.entry().buffer, "PXL___");
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(game.entry().buffer, "______");
    EXPECT_TRUE(game.wrong_marks().empty()) << "the letter it marked is gone";
}

TEST(CheckPuzzleInTheGame, MarksEveryWrongLetterAndLeavesTheCountOfOpcijeAlone) {
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(ukrstenica());
    select_palata(game);
    type_and_commit(game, "zalaka");
    ASSERT_TRUE(game.press_grid_field(1, 1));
    type_and_commit(game, "zz");
    heard.take();
    const Long counted = game.puzzle_operation(PuzzleOperation::CountWrong);
    EXPECT_TRUE(game.wrong_marks().empty()) << "counting marks nothing";
    EXPECT_TRUE(heard.take().empty());

    EXPECT_EQ(game.check_puzzle(), counted);
    EXPECT_EQ(static_cast<Long>(game.wrong_marks().size()), counted);
    EXPECT_TRUE(game.wrong_marks().marked(7, 3));
    EXPECT_TRUE(game.wrong_marks().marked(7, 7));
    EXPECT_FALSE(game.wrong_marks().marked(7, 4));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"marks"}));
    // Erasing the wrong letters takes every mark with them.
    game.puzzle_operation(PuzzleOperation::EraseWrong);
    EXPECT_TRUE(game.wrong_marks().empty());
    EXPECT_EQ(game.check_puzzle(), 0);
    // A new puzzle starts without marks.
    type_and_commit(game, "zz");
    game.check_puzzle();
    ASSERT_FALSE(game.wrong_marks().empty());
    game.open(ukrstenica());
    EXPECT_TRUE(game.wrong_marks().empty());
}

TEST(CheckAsYouTypeInTheGame, MarksEachCommittedWordWhenOn) {
    Game game;
    game.open(ukrstenica());
    EXPECT_FALSE(game.check_as_you_type());
    ASSERT_TRUE(game.press_grid_field(1, 1));
    type_and_commit(game, "zz");
    game.set_check_as_you_type(true);
    select_palata(game);
    type_and_commit(game, "zalaka");
    // Only the committed word is checked: the wrong letters of (1,1)-(2,1)
    // stay unmarked.
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 3}, {7, 7}}));
    // Turned off, a commit only drops the marks of letters it changed.
    game.set_check_as_you_type(false);
    type_and_commit(game, "pxlaka");
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 7}}));
}

TEST(RevealLetterInTheGame, GivesTheLetterAtTheCursorAndMovesOn) {
    Game game;
    Heard heard;
    game.add_listener(heard);
    EXPECT_FALSE(game.reveal_letter());
    game.open(ukrstenica());
    select_palata(game);
    // A letter typed in box 3 and not committed stays in the row.
    ASSERT_TRUE(game.key_press(3, U'x'));
    game.key_down(key_home);
    heard.take();
    ASSERT_TRUE(game.reveal_letter());
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"letters", "entry"}));
    EXPECT_EQ(game.entry().buffer, "P__X__");
    EXPECT_EQ(game.entry().cursor, 1);
    EXPECT_EQ(entered_letter(game.model().grid.field_code(7, 3)), 'P');
    EXPECT_EQ(entered_letter(game.model().grid.field_code(7, 6)), std::nullopt);
    EXPECT_TRUE(game.letter_history().helped(7, 3));
    // A field that holds its letter already: the row shows it, nothing
    // changes in the grid, and no help is counted.
    game.key_down(key_home);
    heard.take();
    ASSERT_TRUE(game.reveal_letter());
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"entry"}));
    EXPECT_EQ(game.letter_history().helped_count(), 1);
    // One undo takes the letter back.
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(entered_letter(game.model().grid.field_code(7, 3)), std::nullopt);
    EXPECT_FALSE(game.letter_history().helped(7, 3));
}

TEST(UndoInTheGame, EveryOperationIsOneStepUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        void (*run)(Game&);
    };
    const Case cases[] = {
        {"committed word", [](Game& g) { type_and_commit(g, "palaka"); }},
        {"Reši", [](Game& g) { g.solve_word(); }},
        {"Briši", [](Game& g) { g.erase_word(); }},
        {"revealed letter", [](Game& g) {
             g.key_down(key_right);  // onto the wrong X
             ASSERT_TRUE(g.reveal_letter());
         }},
        {"Briši sve reči", [](Game& g) { g.puzzle_operation(PuzzleOperation::EraseAll); }},
        {"Reši sve reči", [](Game& g) { g.puzzle_operation(PuzzleOperation::SolveAll); }},
        {"Briši pogrešna slova", [](Game& g) { g.puzzle_operation(PuzzleOperation::EraseWrong); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        Heard heard;
        game.add_listener(heard);
        game.open(ukrstenica());
        EXPECT_FALSE(game.can_undo()) << "the history starts at the load";
        select_palata(game);
        // Letters of the player's first, some wrong, so every operation
        // changes something.
        type_and_commit(game, "pxlaka");
        ASSERT_TRUE(game.press_grid_field(1, 1));
        type_and_commit(game, "zz");
        select_palata(game);
        const std::vector<std::string> before = codes(game);
        const std::size_t steps = game.letter_history().step_count();
        c.run(game);
        const std::vector<std::string> after = codes(game);
        ASSERT_NE(after, before);
        EXPECT_EQ(game.letter_history().step_count(), steps + 1);

        heard.take();
        ASSERT_TRUE(game.undo());
        EXPECT_EQ(codes(game), before);
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"letters", "entry"}));
        EXPECT_EQ(game.entry().buffer, entry_buffer_for(game.model()));
        ASSERT_TRUE(game.redo());
        EXPECT_EQ(codes(game), after);
        EXPECT_FALSE(game.redo());
        // Two undos go back past the player's own letters too.
        ASSERT_TRUE(game.undo());
        ASSERT_TRUE(game.undo());
        EXPECT_NE(codes(game), before);
        // A new change after an undo drops what could be redone.
        game.erase_word();
        EXPECT_FALSE(game.can_redo());
    }
}

// A letter marked wrong and taken away by an operation comes back marked
// with an undo of it; a letter merely typed again does not.
TEST(UndoInTheGame, PutsBackTheMarksOfTheLettersItPutsBack) {
    Game game;
    game.open(ukrstenica());
    select_palata(game);
    type_and_commit(game, "palaka");
    ASSERT_TRUE(game.check_word());
    ASSERT_TRUE(game.wrong_marks().marked(7, 7));
    game.puzzle_operation(PuzzleOperation::EraseAll);
    EXPECT_TRUE(game.wrong_marks().empty());
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 7}}));
    ASSERT_TRUE(game.redo());
    EXPECT_TRUE(game.wrong_marks().empty());
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(marked(game), (std::vector<FieldRef>{{7, 7}}));
    // Typed over, then typed again: a new letter, not checked.
    type_and_commit(game, "palata");
    type_and_commit(game, "palaka");
    EXPECT_TRUE(game.wrong_marks().empty());
    // An undo of another word leaves it unmarked too.
    ASSERT_TRUE(game.press_grid_field(1, 1));
    type_and_commit(game, "zz");
    ASSERT_TRUE(game.undo());
    EXPECT_TRUE(game.wrong_marks().empty());
}

TEST(UndoInTheGame, ASaveKeepsTheHistoryAndALoadStartsItAgain) {
    Game game;
    game.open(ukrstenica());
    EXPECT_FALSE(game.undo());
    EXPECT_FALSE(game.redo());
    select_palata(game);
    type_and_commit(game, "palata");
    // A save writes what the game gives it; the history stays.
    const std::string file = testing::read_file(std::string(KALTIS_SAMPLES) + "/ukrstenica.pzm");
    ASSERT_TRUE(game.save_bytes(1, file).ok());
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(game.entry().buffer, "______");
    ASSERT_TRUE(game.redo());
    game.open(ukrstenica());
    EXPECT_FALSE(game.can_undo());
    EXPECT_FALSE(game.undo());
}

TEST(UndoInTheGame, BringsAChangeOutOfSightIntoTheWindow) {
    const std::vector<std::string> names{"velik001.pzm", "velik002.pzm", "velik003.pzm"};
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(load_sample("velik001.pzm", names));
    ASSERT_EQ(game.model().view_col, 1);
    game.puzzle_operation(PuzzleOperation::SolveAll);
    // Erasing the word at the far right, then looking back at the left.
    game.scroll(Axis::Columns, game.scroll_maximum(Axis::Columns));
    bool pressed = false;
    for (Integer r = 1; r <= 15 && !pressed; ++r) pressed = game.press_window_field(15, r);
    ASSERT_TRUE(pressed);
    const std::vector<FieldRef> word = selected_word_fields(game.model());
    game.erase_word();
    game.scroll(Axis::Columns, 0);
    heard.take();
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"view", "letters", "entry"}));
    EXPECT_TRUE(view::in_window(word.front().col, game.model().view_col));
    // A change in sight leaves the window where it is.
    ASSERT_TRUE(game.redo());
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"letters", "entry"}));
}

// The texts every front end shows (YU-ASCII, as the display font draws them).
TEST(AidMessages, SayWhatWasFound) {
    struct Case {
        const char* name;
        std::string text;
        const char* wanted;
    };
    const WordCheck two_wrong{{{1, 1}, {3, 1}}, 1};
    const Case cases[] = {
        {"wrong letters in the word", word_check_message(two_wrong), "Pogre{nih slova u re~i: 2.\nPrecrtana su u ukr{tenici."},
        {"a right word", word_check_message(WordCheck{}), "Re~ je ta~no re{ena."},
        {"right so far", word_check_message(WordCheck{{}, 3}), "U re~i nema pogre{nih slova.\nPraznih polja: 3."},
        {"a right puzzle", puzzle_check_message(0), "U ukr{tenici nema pogre{nih slova."},
        {"a wrong puzzle", puzzle_check_message(12), "Pogre{nih slova u ukr{tenici: 12.\nPrecrtana su u ukr{tenici."},
        {"solved", solved_message(SolvedNotice{}, 65), "^estitamo! Ukr{tenica je re{ena.\nVreme igre: 1:05."},
        {"solved, no time known", solved_message(SolvedNotice{}, std::nullopt), "^estitamo! Ukr{tenica je re{ena."},
        {"solved with help", solved_message(SolvedNotice{true, 4}, 3'725),
         "Ukr{tenica je re{ena uz pomo}.\nSlova dobijena pomo}u: 4.\nVreme igre: 1:02:05."},
        {"helped by letters since undone", solved_message(SolvedNotice{true, 0}, 0),
         "Ukr{tenica je re{ena uz pomo}.\nVreme igre: 0:00."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.wanted) << c.name;
}

TEST(SolvedPuzzle, IsNoticedOnceWhenThePlayerSolvesIt) {
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(ukrstenica());
    solve_by_typing(game);
    ASSERT_TRUE(puzzle_solved(game.model().grid));
    ASSERT_EQ(heard.solved.size(), 1u);
    EXPECT_FALSE(heard.solved[0].with_help);
    // Told after the commit's own events.
    const std::vector<std::string> events = heard.take();
    const auto solved = std::find(events.begin(), events.end(), "solved");
    ASSERT_GE(solved - events.begin(), 2);
    EXPECT_EQ(std::vector<std::string>(solved - 2, solved + 1),
              (std::vector<std::string>{"letters", "entry", "solved"}));
    // Undone and solved again, erased and typed again: never again.
    ASSERT_TRUE(game.undo());
    ASSERT_TRUE(game.redo());
    game.erase_word();
    type_and_commit(game, keys_for(game, solution_of_selected(game)));
    EXPECT_TRUE(puzzle_solved(game.model().grid));
    EXPECT_EQ(heard.solved.size(), 1u);
    // Opened again solved: it was noticed when it was solved.
    LoadedPuzzle solved_again = ukrstenica();
    solved_again.model.grid = game.model().grid;
    game.open(std::move(solved_again));
    game.erase_word();
    game.solve_word();
    EXPECT_EQ(heard.solved.size(), 1u);
}

// A solved puzzle is no longer played: the clock the front end paused at the
// notice is not resumed, nor is one of a puzzle opened solved; another
// puzzle counts again.
TEST(SolvedPuzzle, StopsThePlayClockForGood) {
    Game game;
    game.open(ukrstenica());
    game.resume_play(0);
    EXPECT_FALSE(game.play_finished());
    solve_by_typing(game);
    ASSERT_TRUE(game.play_finished());
    game.pause_play(5'000);
    game.resume_play(6'000);
    EXPECT_FALSE(game.play_running());
    EXPECT_EQ(game.played_seconds(60'000), 5);
    // Erased again, the puzzle stays finished for this load.
    game.puzzle_operation(PuzzleOperation::EraseAll);
    game.resume_play(61'000);
    EXPECT_FALSE(game.play_running());

    LoadedPuzzle solved_again = ukrstenica();
    solve_by_typing(game);
    solved_again.model.grid = game.model().grid;
    game.open(std::move(solved_again));
    EXPECT_TRUE(game.play_finished());
    game.resume_play(70'000);
    EXPECT_FALSE(game.play_running());

    game.open(ukrstenica());
    EXPECT_FALSE(game.play_finished());
    game.resume_play(80'000);
    EXPECT_TRUE(game.play_running());
    game.close();
    EXPECT_FALSE(game.play_finished());
}

TEST(SolvedPuzzle, SaysItWasSolvedWithHelp) {
    struct Case {
        const char* name;
        void (*finish)(Game&);
    };
    const Case cases[] = {
        {"Reši sve reči", [](Game& g) { g.puzzle_operation(PuzzleOperation::SolveAll); }},
        {"Reši on the last word", [](Game& g) { g.solve_word(); }},
        {"a revealed letter last", [](Game& g) { ASSERT_TRUE(g.reveal_letter()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        Heard heard;
        game.add_listener(heard);
        game.open(ukrstenica());
        // Every letter the player's but the first of PALATA.
        game.edit_model([](PuzzleModel& m) {
            for (Integer r = 1; r <= m.grid_rows(); ++r)
                for (Integer col = 1; col <= m.grid_cols(); ++col) {
                    std::string& code = m.grid.field_code(col, r);
                    if (is_letter_field(code)) set_entered_letter(code, *solution_letter(code));
                }
            clear_entered_letter(m.grid.field_code(7, 3));
        });
        select_palata(game);
        c.finish(game);
        ASSERT_EQ(heard.solved.size(), 1u);
        EXPECT_TRUE(heard.solved[0].with_help);
        EXPECT_GT(heard.solved[0].helped_letters, 0);
    }
}

}  // namespace
}  // namespace kaltis
