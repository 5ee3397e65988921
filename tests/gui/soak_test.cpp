// Thousands of random clicks and keys on a loaded puzzle in continuations:
// whatever the user does, solution letters stay, field codes keep their
// form, and the view and the selection stay consistent.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"

namespace kaltis {
namespace {

using platform::MouseButton;

// 39 x 15 in three side-by-side continuations; words cross the block edges.
std::vector<std::string> soak_rows() {
    // Row r starts 3 * r characters into the 41-character pattern and wraps at its end: row 14,
    // column 38 reads index 80 % 41 = 39. No # parts the pattern's last word from its first, so
    // the wrap joins QUBAV and KRAVA into one ten-letter run.
    std::vector<std::string> rows;
    const std::string pattern = "KRAVA#SELO#RE^NIK#OSA#[UMA#\\AK#@ABA#QUBAV";
    for (int r = 0; r < 15; ++r) {
        std::string row;
        for (int c = 0; c < 39; ++c) {
            const char ch = pattern[static_cast<std::size_t>((c + 3 * r) % static_cast<int>(pattern.size()))];
            // Rows 3, 7 and 11 get extra # fields in columns 2, 7, 12 and so on, so no across run
            // there is longer than four fields.
            row += (r % 4 == 3 && c % 5 == 2) ? '#' : ch;
        }
        rows.push_back(row);
    }
    return rows;
}

// The field code without its entered letter: what must never change.
std::string without_entry(const std::string& code) {
    // A code that is no letter field, or holds no entry, comes back whole, so any change to it
    // shows in the comparison.
    if (!is_letter_field(code) || !entered_letter(code)) return code;
    // The entry is the second character: a code KAx is compared as Kx.
    return code.substr(0, 1) + code.substr(2);
}

// The ASSERT macros return from this function only, so the caller has to ask for a fatal failure
// itself.
void check_invariants(const PuzzleModel& m, const std::vector<std::string>& original) {
    const MainWindow& w = testing::program().main_window;
    ASSERT_GE(m.view_col, 1);
    // The view spans 15 columns, so 39 columns allow a first column from 1 to 25; the max keeps 1
    // valid for a narrower grid.
    ASSERT_LE(m.view_col, std::max(1, m.grid_cols() - 14));
    ASSERT_GE(m.view_row, 1);
    ASSERT_LE(m.view_row, std::max(1, m.grid_rows() - 14));
    // The bars count from 0 and the view from 1, so the two differ by one whenever they agree.
    ASSERT_EQ(w.column_bar->value(), m.view_col - 1);
    ASSERT_EQ(w.row_bar->value(), m.view_row - 1);
    ASSERT_TRUE(m.selection_direction == Direction::Across || m.selection_direction == Direction::Down);
    // A first column of 0 stands for no selection, and the other bounds are then left unchecked.
    if (m.selection.col1 > 0) {
        ASSERT_LE(m.selection.col1, m.selection.col2);
        ASSERT_LE(m.selection.row1, m.selection.row2);
        ASSERT_LE(m.selection.col2, m.grid_cols());
        ASSERT_LE(m.selection.row2, m.grid_rows());
        if (m.selection_direction == Direction::Across) ASSERT_EQ(m.selection.row1, m.selection.row2);
        else ASSERT_EQ(m.selection.col1, m.selection.col2);
        for (Integer c = m.selection.col1; c <= m.selection.col2; ++c)
            for (Integer r = m.selection.row1; r <= m.selection.row2; ++r)
                ASSERT_TRUE(is_letter_field(m.grid.field_code(c, r))) << c << "," << r;
    }
    // The index must advance in the order in which original was filled, columns within rows:
    // column 2 of row 3 is 2 * 39 + 1 = 79.
    std::size_t i = 0;
    for (Integer r = 1; r <= m.grid_rows(); ++r) {
        for (Integer c = 1; c <= m.grid_cols(); ++c, ++i) {
            const std::string& code = m.grid.field_code(c, r);
            ASSERT_EQ(without_entry(code), original[i]) << c << "," << r << ": " << code;
            if (const auto e = entered_letter(code)) {
                ASSERT_TRUE(is_letter(*e)) << code;
            }
        }
    }
}

TEST(SoakTest, RandomClicksAndKeysKeepThePuzzleWhole) {
    testing::TempFolder dir;
    const auto blocks = testing::side_by_side_blocks(soak_rows(), 3);
    std::vector<std::string> names;
    for (int p = 0; p < 3; ++p) {
        const std::string file = "soaka00" + std::to_string(p + 1) + ".pzm";
        testing::FixtureOptions o;
        o.side_by_side = true;
        o.continuation = p + 1;
        dir.put(file, testing::puzzle_file(blocks[static_cast<std::size_t>(p)], o));
        names.push_back(file);
    }
    // The middle file is the one opened, with all three names listed; the 39 columns checked below
    // show that both neighbours were joined to it.
    ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir.folder(), "soaka002.pzm", names}));

    // A reference to the live model, so each check sees the state the last step left.
    const PuzzleModel& m = testing::program().game.model();
    ASSERT_EQ(m.grid_cols(), 39);
    // Taken before the first step and stripped as in the check, so letters entered later do not
    // count as changes.
    std::vector<std::string> original;
    for (Integer r = 1; r <= m.grid_rows(); ++r)
        for (Integer c = 1; c <= m.grid_cols(); ++c) original.push_back(without_entry(m.grid.field_code(c, r)));

    MainWindow& w = testing::program().main_window;
    // The fixed seed makes a failing step repeatable with the same build. Another standard library
    // or compiler may play other steps, since neither the distribution's mapping nor the
    // evaluation order of several pick calls in one argument list is fixed.
    std::mt19937 rng(20261218);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // In ASCII the brace, tilde, backquote and bar lie 32 above the pattern's [, ^, @ and \, as
    // small letters lie above capitals.
    const std::vector<int> keys = {Qt::Key_A,     Qt::Key_K,    Qt::Key_Q,      Qt::Key_X,      Qt::Key_Y,
                                   Qt::Key_BraceLeft, Qt::Key_AsciiTilde, Qt::Key_QuoteLeft, Qt::Key_Bar,
                                   Qt::Key_Left,  Qt::Key_Right, Qt::Key_Home,  Qt::Key_End,    Qt::Key_Delete,
                                   Qt::Key_Backspace, Qt::Key_Space, Qt::Key_Return, Qt::Key_1, Qt::Key_At};
    const std::vector<MouseButton> buttons = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    int selections = 0;
    int view_moves = 0;
    for (int step = 0; step < 3000; ++step) {
        // Copied before the action, because m changes under it.
        const Integer col_before = m.selection.col1, row_before = m.selection.row1, view_before = m.view_col;
        // Out of ten draws, three click the grid, two a clue pane, three type a key, one scrolls
        // and one runs Solve or Erase.
        switch (pick(0, 9)) {
            case 0: case 1: case 2:
                // The range runs below 0 and past the fields, so clicks off the grid are played
                // too.
                w.grid->on_mouse_down(buttons[static_cast<std::size_t>(pick(0, 2))], pick(-5, 430), pick(-5, 430));
                break;
            case 3: case 4: {
                const int d = pick(0, 1);
                w.clue_panes[static_cast<std::size_t>(d)]->on_mouse_down(buttons[static_cast<std::size_t>(pick(0, 2))],
                                                                        pick(0, 160), pick(-3, 215));
                break;
            }
            case 5: case 6: case 7: {
                auto* box = w.entry_boxes[static_cast<std::size_t>(pick(0, 14))];
                QTest::keyClick(box, static_cast<Qt::Key>(keys[static_cast<std::size_t>(pick(0, static_cast<int>(keys.size()) - 1))]));
                break;
            }
            case 8:
                // The row bar is left out: with 15 rows the only valid first row is 1.
                if (pick(0, 1) == 0) w.column_bar->setValue(pick(w.column_bar->minimum(), w.column_bar->maximum()));
                else w.clue_bars[static_cast<std::size_t>(pick(0, 1))]->setValue(pick(0, 40));
                break;
            default:
                run_command(testing::program(), pick(0, 1) == 0 ? static_cast<int>(Command::Solve) : static_cast<int>(Command::Erase));
                break;
        }
        check_invariants(m, original);
        // Only a moved start counts; a selection that turns direction on the same first field does
        // not.
        selections += (m.selection.col1 != col_before || m.selection.row1 != row_before) ? 1 : 0;
        view_moves += m.view_col != view_before ? 1 : 0;
        // Stops at the first broken step, so that its number is reported and later steps do not
        // bury it.
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "after step " << step;
            return;
        }
    }
    // The soak did play: words were picked, letters typed, the view moved.
    EXPECT_GT(selections, 300);
    EXPECT_GT(view_moves, 20);
    int entered = 0;
    for (Integer r = 1; r <= m.grid_rows(); ++r)
        for (Integer c = 1; c <= m.grid_cols(); ++c) entered += entered_letter(m.grid.field_code(c, r)) ? 1 : 0;
    // Counts the letters standing at the end, not the keys typed, since Solve and Erase change
    // entries as well.
    EXPECT_GT(entered, 20);
}

}  // namespace
}  // namespace kaltis
