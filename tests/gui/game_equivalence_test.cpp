// The core's game object against the desktop itself: the real window is
// clicked on its grid and its clue panes, scrolled and paged with real keys,
// and a game fed the same presses must hold the same selection, window
// origin, chosen clue and entry row after every one.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/view/main_window.h"
#include "core/clues/clue_pane_rules.h"
#include "core/files/puzzle_loader.h"
#include "core/files/unsaved_letters.h"
#include "core/game/game.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/view/grid_drawing.h"
#include "platform/controls.h"

namespace kaltis {
namespace {

// The first name is the puzzle that gets opened. The whole list goes with it to both loaders,
// which need the same names if the two games are to start alike.
const std::vector<std::string> velik{"velik001.pzm", "velik002.pzm", "velik003.pzm"};

// EXPECT rather than ASSERT lets the comparison run on after a mismatch, so a failing step reports
// the other differing values too, each tagged with the step's name.
void expect_same(const Game& game, const std::string& step) {
    const PuzzleModel& d = testing::program().game.model();
    const PuzzleModel& g = game.model();
    EXPECT_EQ(g.selection_direction, d.selection_direction) << step;
    EXPECT_EQ(g.selection.col1, d.selection.col1) << step;
    EXPECT_EQ(g.selection.row1, d.selection.row1) << step;
    EXPECT_EQ(g.selection.col2, d.selection.col2) << step;
    EXPECT_EQ(g.selection.row2, d.selection.row2) << step;
    EXPECT_EQ(g.highlight.col1, d.highlight.col1) << step;
    EXPECT_EQ(g.highlight.row1, d.highlight.row1) << step;
    EXPECT_EQ(g.highlight.col2, d.highlight.col2) << step;
    EXPECT_EQ(g.highlight.row2, d.highlight.row2) << step;
    EXPECT_EQ(g.view_col, d.view_col) << step;
    EXPECT_EQ(g.view_row, d.view_row) << step;
    EXPECT_EQ(game.selection_state().held_switches, testing::program().game.selection_state().held_switches) << step;
    EXPECT_EQ(game.selection_state().highlight_direction, testing::program().game.selection_state().highlight_direction) << step;
    EXPECT_EQ(game.chosen_clue().number, testing::program().game.chosen_clue().number) << step;
    EXPECT_EQ(game.chosen_clue().media_name, testing::program().game.chosen_clue().media_name) << step;
    EXPECT_EQ(game.chosen_clue().text, testing::program().game.chosen_clue().text) << step;
    EXPECT_EQ(game.entry().buffer, testing::program().game.entry().buffer) << step;
    EXPECT_EQ(game.entry().cursor, testing::program().game.entry().cursor) << step;
    EXPECT_EQ(entered_letters(g.grid), entered_letters(d.grid)) << step;
}

// The window's game is driven by mouse and key events, the local one by direct calls. Each helper
// below does a step on both sides and then compares, so a step given to one side alone would put
// the two out of line from there on.
TEST(GameAgainstTheWindow, VelikPressForPress) {
    testing::TempFolder dir;
    for (const std::string& name : velik)
        dir.put(name, testing::read_file(std::filesystem::path(KALTIS_SAMPLES_DIR) / name));
    const LetterChoices choices{Script::Latin, KeyboardCode::YuAscii};
    testing::program().game.set_choices(choices);
    ASSERT_TRUE(load_puzzle(testing::program(), {dir.folder(), velik.front(), velik}));

    Game game;
    game.set_choices(choices);
    LoadResult loaded = read_puzzle(dir.folder(), velik.front(), velik);
    ASSERT_TRUE(loaded.ok());
    // The result is moved out, so it must not be read after this; the assertion above has to come
    // first because a failed load holds no puzzle.
    game.open(std::move(*loaded));
    expect_same(game, "load");

    MainWindow& w = testing::program().main_window;
    // Fields count from 1 within the window. With fields 28 pixels apart, field 2 gives 28 * 2 -
    // 14 = 42, the middle of the pixels 28 to 55.
    const auto press = [&](int vc, int vr) {
        QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(field_pitch * vc - 14, field_pitch * vr - 14));
        game.press_window_field(static_cast<Integer>(vc), static_cast<Integer>(vr));
        expect_same(game, "press " + std::to_string(vc) + "," + std::to_string(vr));
    };
    // Entry k of pane `index` as the pane shows it now, when its first line
    // is in sight.
    const auto clue = [&](int index, int k) {
        const PaneState& pane = testing::program().session.panes.pane[static_cast<std::size_t>(index)];
        if (k >= pane.entry_count) return;
        int line = 1;
        for (int i = 0; i < k; ++i) line += pane.entries[static_cast<std::size_t>(i)].lines;
        if (line > pane_visible_lines) return;
        // Copied before the click, because `pane` refers to the program's live state, which the
        // click may change.
        const Long number = pane.entries[static_cast<std::size_t>(k)].number;
        QTest::mouseClick(w.clue_panes[index], Qt::LeftButton, {}, QPoint(40, pane_line_height * (line - 1) + 2));
        game.press_clue(index == 0 ? Direction::Across : Direction::Down, number);
        expect_same(game, "clue " + std::to_string(index) + " " + std::to_string(number));
    };
    // The bar is read back after the change, so the game gets the value the bar really took. If
    // the bar did not move, the game gets no scroll either.
    const auto scroll = [&](int value) {
        const int before = w.column_bar->value();
        w.column_bar->setValue(value);
        if (w.column_bar->value() != before) game.scroll(Axis::Columns, w.column_bar->value());
        expect_same(game, "scroll " + std::to_string(value));
    };
    const auto page = [&](bool forward) {
        QTest::keyClick(w.entry_boxes[0], forward ? Qt::Key_PageDown : Qt::Key_PageUp);
        game.key_down(forward ? key_page_down : key_page_up);
        expect_same(game, forward ? "page down" : "page up");
    };
    // The comparison waits until Enter has gone to both sides; the letter alone is not checked in
    // between.
    const auto type_and_commit = [&](char letter) {
        QTest::keyClick(w.entry_boxes[0], letter);
        QTest::keyClick(w.entry_boxes[0], Qt::Key_Return);
        game.key_press(0, static_cast<char32_t>(letter));
        game.key_down(key_enter);
        expect_same(game, std::string("typed ") + letter);
    };

    // A fixed walk first: repeated presses on one field, clues of both panes, paging, and a clue
    // chosen while the grid is scrolled away.
    press(2, 2);
    press(2, 2);
    press(2, 2);
    clue(1, 0);
    press(5, 7);
    clue(0, 3);
    page(true);
    page(true);
    page(false);
    scroll(20);
    clue(0, 0);
    scroll(0);
    clue(1, 2);
    type_and_commit('a');

    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    std::mt19937 random(19);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Stops at the first failure, since later steps would start from states that already differ.
    for (int i = 0; i < 200 && !::testing::Test::HasFailure(); ++i) {
        // Seven equally likely values: presses and clues get two each, scrolling, paging and
        // typing one each.
        switch (pick(0, 6)) {
            case 0:
            case 1:
                press(pick(1, window_fields), pick(1, window_fields));
                break;
            case 2:
            case 3:
                // An entry that is out of sight or past the end uses up the turn without a press.
                clue(pick(0, 1), pick(0, 6));
                break;
            case 4:
                scroll(pick(0, w.column_bar->maximum()));
                break;
            case 5:
                page(pick(0, 1) == 0);
                break;
            default:
                type_and_commit("aeiou"[pick(0, 4)]);
                break;
        }
    }
}

}  // namespace
}  // namespace kaltis
