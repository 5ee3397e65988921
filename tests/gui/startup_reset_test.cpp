// A return to the start-up state after playing: what the main window, the
// other windows and the model show is what a fresh start shows.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

// The pixels of a picture box, to compare one state with another.
QImage picture_of(const platform::PictureBox& box) { return box.image(); }

// Records the window before playing, brings it into a state that differs in many ways, resets it
// and compares. The window must therefore be in its start-up state when the test begins, or the
// records are no measure.
TEST(StartupReset, APlayedWindowLooksAndBehavesAsAtStartUp) {
    MainWindow& w = testing::program().main_window;
    const QString title_at_start = w.windowTitle();
    // Held by value, so painting the loaded puzzle later does not alter the recorded picture.
    const QImage grid_at_start = picture_of(*w.grid);
    const QImage pane_at_start = picture_of(*w.clue_panes[0]);

    testing::TempFolder temp{"kaltis_reset"};
    temp.put("proba.pzm", testing::small_puzzle());
    ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{temp.folder(), "proba.pzm", {"proba.pzm"}}));
    // Opening the options adds a second visible window and a disabled main window to what the
    // reset has to undo.
    QTest::mouseClick(w.command_button(Command::Options), Qt::LeftButton);
    // These three checks prove that the state really left start-up; without them the comparisons
    // after the reset could pass with nothing undone.
    ASSERT_TRUE(testing::program().options_window.isVisible());
    ASSERT_FALSE(w.isEnabled());
    ASSERT_NE(w.windowTitle(), title_at_start);

    // Called with the options still open, so it must close them and enable the main window by
    // itself.
    reset_to_startup(testing::program());

    EXPECT_FALSE(testing::program().options_window.isVisible());
    EXPECT_FALSE(testing::program().open_dialog.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.windowTitle(), title_at_start);
    EXPECT_EQ(testing::program().places.no_puzzle_yet, 1);
    EXPECT_EQ(testing::program().game.model().selection_direction, Direction::Down);
    EXPECT_EQ(testing::program().game.model().grid_cols(), 0);
    EXPECT_FALSE(w.grid->isEnabled());
    EXPECT_FALSE(w.column_bar->isEnabled());
    EXPECT_FALSE(w.row_bar->isEnabled());
    for (int d = 0; d < 2; ++d) {
        EXPECT_FALSE(w.clue_panes[d]->isEnabled());
        EXPECT_FALSE(w.clue_bars[d]->isEnabled());
        // A maximum of 0 shows that the scroll range of the loaded clues is gone, not just that
        // the bar is disabled.
        EXPECT_EQ(w.clue_bars[d]->maximum(), 0);
    }
    for (auto* box : w.entry_boxes) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->bytes(), "");
    }
    // Load is not in this list: it has to stay usable, and it is clicked further down.
    for (const int c : {static_cast<int>(Command::Save), static_cast<int>(Command::Solve), static_cast<int>(Command::Erase), static_cast<int>(Command::Options)})
        EXPECT_FALSE(w.commands[c]->isEnabled()) << c;
    // QImage compares size and pixels, so a single leftover dot of the puzzle fails here.
    EXPECT_EQ(picture_of(*w.grid), grid_at_start);
    EXPECT_EQ(picture_of(*w.clue_panes[0]), pane_at_start);
    // The puzzle came from a temporary folder, so the dialog must not still point there.
    EXPECT_EQ(testing::program().open_dialog.folders->path(), testing::program().places.start_folder);

    // And the program plays on from there: Učitaj opens the dialog again.
    QTest::mouseClick(w.command_button(Command::Load), Qt::LeftButton);
    EXPECT_TRUE(testing::program().open_dialog.isVisible());
    // Ends the dialog again, after which the main window must accept input; this also leaves no
    // dialog open behind the test.
    dialog_button(testing::program(), 1);
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
}  // namespace kaltis
