// Two programs in one process: each owns its game and its windows, so what
// one is told touches nothing of the other.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "core/files/unsaved_letters.h"
#include "core/view/grid_drawing.h"

namespace kaltis {
namespace {

class TwoPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& name : velik)
            dir_.put(name, testing::read_file(std::filesystem::path(KALTIS_SAMPLES_DIR) / name));
    }
    bool load(Program& p) { return load_puzzle(p, {dir_.folder(), velik.front(), velik}); }

    const std::vector<std::string> velik{"velik001.pzm", "velik002.pzm", "velik003.pzm"};
    testing::TempFolder dir_;
};

TEST_F(TwoPrograms, EachPlaysItsOwnGameInItsOwnWindows) {
    Program& first = testing::program();
    Program second;
    second.main_window.show();
    ASSERT_NE(&first.main_window, &second.main_window);

    ASSERT_TRUE(load(first));
    EXPECT_TRUE(second.no_puzzle_yet());
    EXPECT_FALSE(second.main_window.grid->isEnabled());
    ASSERT_TRUE(load(second));
    const std::string entered = entered_letters(first.game.model().grid);

    // A press and a word typed in the second, through its own controls.
    QTest::mouseClick(second.main_window.grid, Qt::LeftButton, {}, QPoint(field_pitch * 3 - 14, field_pitch * 2 - 14));
    const WordSpan chosen = second.game.selected_word();
    EXPECT_NE(chosen, first.game.selected_word());
    QTest::keyClick(second.main_window.entry_boxes[0], 'a');
    QTest::keyClick(second.main_window.entry_boxes[0], Qt::Key_Return);
    EXPECT_NE(entered_letters(second.game.model().grid), entered);
    EXPECT_TRUE(second.main_window.windowTitle().startsWith('*'));

    // The first is as its load left it.
    EXPECT_EQ(entered_letters(first.game.model().grid), entered);
    EXPECT_FALSE(first.main_window.windowTitle().startsWith('*'));
    EXPECT_NE(first.game.selected_word(), chosen);
    EXPECT_EQ(first.game.entry().cursor, 0);
}

}  // namespace
}  // namespace kaltis
