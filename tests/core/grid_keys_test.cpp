// The grid played from the keyboard through the game object: typing straight
// into the grid, and choosing words with the field cursor and the Page keys,
// each key against what a click or a clue press does.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/grid_cursor_print.h"
#include "../support/model_fixture.h"
#include "../support/word_extent_print.h"
#include "core/game/game.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

using view::Arrow;
using view::GridCursor;

constexpr Direction A = Direction::Across;
constexpr Direction D = Direction::Down;

WordSpan across(Integer c1, Integer c2, Integer r) { return {c1, r, c2, r}; }
WordSpan down(Integer c, Integer r1, Integer r2) { return {c, r1, c, r2}; }

// Numbered row by row: 1 at (1,1) across and down, 2 at (5,1) down, 3 at
// (3,2) across, 4 at (1,3) across.
//
//   B . . # D
//   . # A . .
//   A . . . .
std::vector<std::string> crossing() { return {"B..#D", ".#A..", "A...."}; }

// What a listener heard, one word an event.
struct Heard : GameListener {
    std::vector<std::string> events;
    std::vector<SelectionOrigin> origins;
    void view_moved() override { events.push_back("view"); }
    void clue_chosen(SelectionOrigin) override { events.push_back("clue"); }
    void selection_changed(const SelectionChange& c) override {
        events.push_back("selection");
        origins.push_back(c.origin);
    }
    void letters_changed() override { events.push_back("letters"); }
    void entry_changed() override { events.push_back("entry"); }
    void grid_cursor_moved() override { events.push_back("cursor"); }
    void marks_changed() override { events.push_back("marks"); }
    void puzzle_solved(const SolvedNotice& n) override {
        events.push_back("solved");
        solved.push_back(n);
    }
    std::vector<SolvedNotice> solved;
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

class GridKeys : public ::testing::Test {
protected:
    // A game on `rows` with across word `number` selected by its clue.
    void start(const std::vector<std::string>& rows, Long number = 1) {
        start(game_, rows, number);
        game_.add_listener(heard_);
    }
    static void start(Game& g, const std::vector<std::string>& rows, Long number) {
        g.edit_model([&](PuzzleModel& m) { m = testing::clue_model(rows); });
        ASSERT_TRUE(g.press_clue(A, number));
    }
    std::string letter_at(Integer c, Integer r) const {
        const std::optional<char> l = entered_letter(game_.model().grid.field_code(c, r));
        return l ? std::string(1, *l) : std::string();
    }
    GridCursor cursor() const { return game_.grid_cursor().value_or(GridCursor{0, 0, A}); }
    void type(std::string_view letters) {
        for (const char ch : letters) EXPECT_TRUE(game_.type_in_grid(static_cast<char32_t>(ch))) << ch;
    }

    Game game_;
    Heard heard_;
};

TEST_F(GridKeys, ALetterIsWrittenAtOnceAndTheCursorGoesOnInTheWord) {
    start(crossing());
    ASSERT_EQ(game_.selected_word(), across(1, 3, 1));
    ASSERT_EQ(cursor(), (GridCursor{1, 1, A}));

    EXPECT_TRUE(game_.type_in_grid(U'm'));
    EXPECT_EQ(letter_at(1, 1), "M");
    EXPECT_EQ(cursor(), (GridCursor{2, 1, A}));
    // Written, then the row shows it, then the cursor moves on.
    EXPECT_EQ(heard_.take(), (std::vector<std::string>{"letters", "entry", "cursor"}));
    EXPECT_EQ(game_.entry().buffer, "M__");

    type("oq");  // Q is the stored Lj
    EXPECT_EQ(game_.entry().buffer, "MOQ");
    EXPECT_EQ(cursor(), (GridCursor{3, 1, A}));  // the last field keeps it
    // A letter of the Serbian layout is read as the entry row reads it.
    EXPECT_TRUE(game_.type_in_grid(U'ш'));
    EXPECT_EQ(letter_at(3, 1), "[");
    // Neither a rejected key nor a letter already there changes anything.
    heard_.take();
    EXPECT_FALSE(game_.type_in_grid(U'1'));
    EXPECT_FALSE(game_.type_in_grid(U'ш'));
    EXPECT_TRUE(heard_.take().empty());
    EXPECT_EQ(game_.selected_word(), across(1, 3, 1));  // typing never leaves the word
}

// A letter typed into the grid is a change of letters like a committed word:
// one step to undo, checked as it is typed when asked, and the last one may
// solve the puzzle (every solution letter of the fixture is A).
TEST_F(GridKeys, ALetterTypedIsOneStepCheckedAsTypedAndMaySolveThePuzzle) {
    start({"AD.", "#.#"});  // across 1 (3 fields), down 2 (2 fields)
    type("ak");
    EXPECT_EQ(game_.entry().buffer, "AK_");
    ASSERT_TRUE(game_.undo());
    EXPECT_EQ(game_.entry().buffer, "A__");
    ASSERT_TRUE(game_.undo());
    EXPECT_EQ(game_.entry().buffer, "___");
    ASSERT_TRUE(game_.redo());
    EXPECT_EQ(letter_at(1, 1), "A");

    game_.set_check_as_you_type(true);
    ASSERT_TRUE(game_.press_clue(A, 1));
    type("ak");
    EXPECT_FALSE(game_.wrong_marks().marked(1, 1));
    EXPECT_TRUE(game_.wrong_marks().marked(2, 1));  // K is no A
    EXPECT_TRUE(game_.backspace_in_grid());          // the K goes, and its mark
    EXPECT_FALSE(game_.wrong_marks().marked(2, 1));

    heard_.take();
    type("aa");
    ASSERT_TRUE(game_.tab_in_grid(1));  // down 2, from (2,1), which holds its A
    type("a");
    EXPECT_TRUE(heard_.solved.empty());
    type("a");  // (2,2), the last empty field
    ASSERT_EQ(heard_.solved.size(), 1u);
    EXPECT_FALSE(heard_.solved.front().with_help);
    // Told last, after the cursor moved.
    EXPECT_EQ(heard_.take().back(), "solved");
    // Not again on a later edit.
    EXPECT_TRUE(game_.backspace_in_grid());
    type("a");
    EXPECT_EQ(heard_.solved.size(), 1u);
}

TEST_F(GridKeys, BackspaceClearsAndStepsBackDeleteClearsInPlace) {
    start(crossing(), 4);
    type("kos");
    ASSERT_EQ(cursor(), (GridCursor{4, 3, A}));
    EXPECT_TRUE(game_.backspace_in_grid());  // the empty field: back one, cleared
    EXPECT_EQ(game_.entry().buffer, "KO___");
    EXPECT_EQ(cursor(), (GridCursor{3, 3, A}));
    EXPECT_TRUE(game_.backspace_in_grid());
    EXPECT_EQ(game_.entry().buffer, "K____");
    EXPECT_EQ(cursor(), (GridCursor{2, 3, A}));
    EXPECT_TRUE(game_.arrow_in_grid(Arrow::Left));
    EXPECT_TRUE(game_.delete_in_grid());
    EXPECT_EQ(game_.entry().buffer, "_____");
    EXPECT_EQ(cursor(), (GridCursor{1, 3, A}));
    EXPECT_FALSE(game_.delete_in_grid());  // nothing left to clear
    EXPECT_FALSE(game_.backspace_in_grid());
}

TEST_F(GridKeys, ArrowsSpaceAndTabSelectTheWordTheCursorReaches) {
    struct Step {
        const char* key;
        bool (*press)(Game&);
        GridCursor cursor;
        WordSpan word;
        Direction direction;
        Long clue;
    };
    const std::vector<Step> steps = {
        {"Right along the word", [](Game& g) { return g.arrow_in_grid(Arrow::Right); }, {2, 1, A}, across(1, 3, 1), A, 1},
        // No down word runs through (2,1): Down goes to the across word below.
        {"Down across it", [](Game& g) { return g.arrow_in_grid(Arrow::Down); }, {2, 3, A}, across(1, 5, 3), A, 4},
        {"Left", [](Game& g) { return g.arrow_in_grid(Arrow::Left); }, {1, 3, A}, across(1, 5, 3), A, 4},
        // Across the direction on a crossing: the crossing word, same field.
        {"Up turns down", [](Game& g) { return g.arrow_in_grid(Arrow::Up); }, {1, 3, D}, down(1, 1, 3), D, 1},
        {"Up along it", [](Game& g) { return g.arrow_in_grid(Arrow::Up); }, {1, 2, D}, down(1, 1, 3), D, 1},
        {"Space", [](Game& g) { return g.switch_grid_direction(); }, {1, 2, D}, down(1, 1, 3), D, 1},
        {"Tab to down 2", [](Game& g) { return g.tab_in_grid(1); }, {5, 1, D}, down(5, 1, 3), D, 2},
        {"Tab wraps to across 1", [](Game& g) { return g.tab_in_grid(1); }, {1, 1, A}, across(1, 3, 1), A, 1},
        {"Shift+Tab back", [](Game& g) { return g.tab_in_grid(-1); }, {5, 1, D}, down(5, 1, 3), D, 2},
        {"Space on a field of one word", [](Game& g) { return g.switch_grid_direction(); }, {5, 1, D}, down(5, 1, 3), D, 2},
    };
    start(crossing());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        const bool moves = game_.grid_cursor() != s.cursor;
        EXPECT_EQ(s.press(game_), moves);
        EXPECT_EQ(cursor(), s.cursor);
        EXPECT_EQ(game_.selected_word(), s.word);
        EXPECT_EQ(game_.selected_direction(), s.direction);
        EXPECT_EQ(game_.chosen_clue().number, s.clue);
        EXPECT_EQ(game_.chosen_clue().direction, s.direction);
        // The entry row holds the word the cursor is in.
        EXPECT_EQ(game_.entry().buffer.size(), static_cast<std::size_t>(s.word.col2 - s.word.col1 + s.word.row2 - s.word.row1 + 1));
    }
    // The word reached is selected as Page Down selects: from the keyboard.
    for (const SelectionOrigin o : heard_.origins) EXPECT_EQ(o, SelectionOrigin::Keyboard);
    // Space where a second word crosses is "Up turns down" again; Space on
    // (1,2) had no across word to go to, so nothing changed.
    EXPECT_EQ(heard_.origins.size(), 5u);
}

TEST_F(GridKeys, SkippingFilledFieldsWhileTypingAndOnEveryNewWord) {
    start(crossing(), 4);
    game_.set_skip_filled(true);
    game_.edit_model([](PuzzleModel& m) {
        set_entered_letter(m.grid.field_code(2, 3), 'O');
        set_entered_letter(m.grid.field_code(4, 3), 'A');
        set_entered_letter(m.grid.field_code(1, 1), 'M');
    });
    type("k");
    EXPECT_EQ(cursor(), (GridCursor{3, 3, A}));  // over the O
    type("s");
    EXPECT_EQ(cursor(), (GridCursor{5, 3, A}));
    // Tab lands on a word's first empty field; a press on its clue too.
    EXPECT_TRUE(game_.tab_in_grid(-1));
    EXPECT_EQ(cursor(), (GridCursor{3, 2, A}));  // across 3, all empty
    ASSERT_TRUE(game_.press_clue(A, 1));
    EXPECT_EQ(cursor(), (GridCursor{2, 1, A}));
    ASSERT_TRUE(game_.press_clue(D, 1));
    EXPECT_EQ(cursor(), (GridCursor{1, 2, D}));
    // Without skipping, a clue puts it on the first field.
    game_.set_skip_filled(false);
    ASSERT_TRUE(game_.press_clue(A, 1));
    EXPECT_EQ(cursor(), (GridCursor{1, 1, A}));
}

// The cursor follows every selection: a press puts it on the field pressed.
TEST_F(GridKeys, EverySelectionPutsTheCursorInTheSelectedWord) {
    start(crossing());
    for (const FieldRef f : {FieldRef{3, 1}, FieldRef{1, 1}, FieldRef{3, 3}, FieldRef{1, 2}}) {
        ASSERT_TRUE(game_.press_grid_field(f.col, f.row));
        EXPECT_EQ(cursor(), (GridCursor{f.col, f.row, game_.selected_direction()}));
    }
    ASSERT_TRUE(game_.press_clue(D, 2));
    EXPECT_EQ(cursor(), (GridCursor{5, 1, D}));
    game_.key_down(key_page_up);  // the entry row's word key
    EXPECT_EQ(game_.selected_word(), down(1, 1, 3));
    EXPECT_EQ(cursor(), (GridCursor{1, 1, D}));
    game_.close();
    EXPECT_FALSE(game_.grid_cursor());
    EXPECT_FALSE(game_.type_in_grid(U'a'));
    EXPECT_FALSE(game_.move_grid_cursor(Arrow::Right));
    EXPECT_FALSE(game_.press_grid_cursor());
    EXPECT_FALSE(game_.page_grid_word(false, 1));
}

// The field cursor walks the letter fields and leaves the selection alone;
// Enter on a field is a click there, with the click's direction switch.
TEST_F(GridKeys, EnterOnTheFieldCursorIsAPressOnItsField) {
    start(crossing());
    Game clicked;
    start(clicked, crossing(), 1);
    const auto same_as_clicked = [&] {
        EXPECT_EQ(game_.selected_word(), clicked.selected_word());
        EXPECT_EQ(game_.selected_direction(), clicked.selected_direction());
        EXPECT_EQ(game_.highlighted_word(), clicked.highlighted_word());
        EXPECT_EQ(game_.chosen_clue().number, clicked.chosen_clue().number);
        EXPECT_EQ(game_.entry().buffer, clicked.entry().buffer);
        EXPECT_EQ(game_.selection_state().held_switches, clicked.selection_state().held_switches);
    };
    struct Move {
        std::vector<Arrow> arrows;
        GridCursor at;
    };
    const std::vector<Move> moves = {
        {{Arrow::Right, Arrow::Right}, {3, 1, A}},
        {{Arrow::Down}, {3, 2, A}},
        {{}, {3, 2, A}},  // Enter again on the same field
        {{Arrow::Down, Arrow::Left}, {2, 3, A}},
        {{Arrow::Up}, {2, 1, A}},  // over the blocked (2,2)
        {{Arrow::Left}, {1, 1, A}},
        {{}, {1, 1, A}},
    };
    for (const Move& m : moves) {
        const WordSpan before = game_.selected_word();
        for (const Arrow a : m.arrows) EXPECT_TRUE(game_.move_grid_cursor(a));
        EXPECT_EQ(game_.selected_word(), before);  // arrows choose nothing yet
        EXPECT_EQ(game_.grid_cursor()->col, m.at.col);
        EXPECT_EQ(game_.grid_cursor()->row, m.at.row);
        heard_.take();
        ASSERT_TRUE(game_.press_grid_cursor());
        ASSERT_TRUE(clicked.press_grid_field(m.at.col, m.at.row));
        same_as_clicked();
        EXPECT_EQ(heard_.origins.back(), SelectionOrigin::Grid);
    }
    // At the grid's edge the cursor stays.
    EXPECT_FALSE(game_.move_grid_cursor(Arrow::Up));
    while (game_.move_grid_cursor(Arrow::Left)) {
    }
    EXPECT_EQ(game_.grid_cursor()->col, 1);
}

TEST_F(GridKeys, PageKeysWalkTheAcrossWordsAndWithShiftTheDownWords) {
    start(crossing());
    struct Page {
        bool down;
        int step;
        std::optional<WordSpan> word;  // nothing: beyond the end, nothing changes
    };
    const std::vector<Page> pages = {
        {false, 1, across(3, 5, 2)}, {false, 1, across(1, 5, 3)}, {false, 1, std::nullopt},
        // From across 4 the down words before its number, then back.
        {true, -1, down(5, 1, 3)},   {true, -1, down(1, 1, 3)},   {true, -1, std::nullopt},
        {false, 1, across(3, 5, 2)},  // from down 1 the across word after 1
        {true, -1, down(5, 1, 3)},  // from across 3 the down word before it
        {true, 1, std::nullopt},
    };
    for (const Page& p : pages) {
        const WordSpan before = game_.selected_word();
        EXPECT_EQ(game_.page_grid_word(p.down, p.step), p.word.has_value());
        EXPECT_EQ(game_.selected_word(), p.word.value_or(before));
        if (!p.word) continue;
        EXPECT_EQ(game_.selected_direction(), p.down ? D : A);
        EXPECT_EQ(game_.grid_cursor()->col, p.word->col1);
        EXPECT_EQ(game_.grid_cursor()->row, p.word->row1);
        EXPECT_EQ(heard_.origins.back(), SelectionOrigin::Keyboard);
    }
}

// Up and Down in a clue list: in the list of the chosen clue's direction the
// previous or next word of it; in the other list, which has no current clue,
// its first clue in sight, as a press on it; an empty list of the other
// direction walks its words as well.
TEST_F(GridKeys, ArrowsInAClueListStepItsWordsOrStartAtTheFirstInSight) {
    start(crossing());  // 1 across chosen
    using Step = Game::ListStep;
    struct Case {
        Direction list;
        Long first_in_sight;
        int step;
        Step did;
        WordSpan word;
    };
    const std::vector<Case> cases = {
        {D, 2, 1, Step::FirstInSight, down(5, 1, 3)},  // the down list starts at its first clue in sight
        {D, 2, -1, Step::Stepped, down(1, 1, 3)},      // then walks the down words
        {D, 1, -1, Step::None, down(1, 1, 3)},         // none before the first
        {A, 0, 1, Step::Stepped, across(3, 5, 2)},     // an empty across list: the across word after down 1
        {A, 3, 1, Step::Stepped, across(1, 5, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game_.step_in_clue_list(c.list, c.first_in_sight, c.step), c.did);
        EXPECT_EQ(game_.selected_word(), c.word);
        EXPECT_EQ(game_.chosen_clue().direction, c.list);
    }
    // A press on the clue: its origin is the clue's, not the keyboard's.
    start(crossing());
    heard_.origins.clear();
    ASSERT_EQ(game_.step_in_clue_list(D, 1, 1), Step::FirstInSight);
    EXPECT_EQ(heard_.origins.back(), SelectionOrigin::Clue);
}

// A cursor that leaves the 15 x 15 window takes the window with it, as a
// clue press brings its word into view.
TEST_F(GridKeys, TheWindowFollowsTheCursor) {
    const std::vector<std::string> wide = {"A" + std::string(39, '.'), std::string(40, '.')};
    start(wide);
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(game_.move_grid_cursor(Arrow::Right));
    EXPECT_EQ(game_.model().view_col, 1);
    heard_.take();
    ASSERT_TRUE(game_.move_grid_cursor(Arrow::Right));
    EXPECT_EQ(game_.grid_cursor()->col, 16);
    EXPECT_EQ(game_.model().view_col, 16);
    EXPECT_EQ(heard_.take(), (std::vector<std::string>{"view", "cursor"}));

    // Typing goes on past the window's edge and takes it along too.
    game_.scroll(Axis::Columns, 0);
    ASSERT_TRUE(game_.press_grid_field(15, 1));
    ASSERT_EQ(game_.selected_direction(), A);
    type("m");
    EXPECT_EQ(cursor(), (GridCursor{16, 1, A}));
    EXPECT_EQ(game_.model().view_col, 16);
    // Enter on a cursor scrolled out of sight brings it back first.
    game_.scroll(Axis::Columns, 0);
    ASSERT_TRUE(game_.press_grid_cursor());
    EXPECT_EQ(game_.model().view_col, 16);
    EXPECT_EQ(game_.selected_word(), across(1, 40, 1));
}

}  // namespace
}  // namespace kaltis
