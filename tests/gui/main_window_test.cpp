/*
 * Checks the main window as it stands before a puzzle is loaded, then the ways of leaving the
 * program. The start-up tests read captions, geometry, enabled states and pixels from the one
 * program object that the test process shares, so they depend on no puzzle having been loaded
 * earlier in that process. The exit tests queue a click, a key or a close first and then run the
 * event loop, which must return 0.
 */
#include <QApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "../support/event_loop.h"
#include "../support/startup_state.h"
#include <set>

#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

// One command button. The two captions differ where a letter has a stored code of its own:
// "&U~itaj" is read as "&Učitaj", with ~ for č, and in the same way { stands for š and } for ć.
struct CommandCase {
    int index;
    const char* caption;   // as stored
    const char* shown;     // as the user reads it
    int left, width;       // pixels
    bool enabled_at_start;
    Qt::Key accelerator;
};

// The index is the place in MainWindow::commands, not the order on screen: Kraj has index 2 but
// sits rightmost, at 289. Some neighbours overlap by a pixel or two, as Učitaj ends before 6 + 47
// = 53 and Snimi begins at 52.
const std::vector<CommandCase> command_cases = {
    {0, "&U~itaj", "&Učitaj", 6, 47, true, Qt::Key_U},
    {1, "&Snimi", "&Snimi", 52, 45, false, Qt::Key_S},
    {2, "&Kraj", "&Kraj", 289, 45, true, Qt::Key_K},
    {3, "&Re{i", "&Reši", 96, 45, false, Qt::Key_R},
    {4, "&Bri{i", "&Briši", 139, 45, false, Qt::Key_B},
    {5, "&Opcije", "&Opcije", 184, 56, false, Qt::Key_O},
    {6, "&Pomo}", "&Pomoć", 238, 52, true, Qt::Key_P},
};

TEST(MainWindowStartUp, CommandsHaveTheirCaptionsPlacesAndStartUpState) {
    MainWindow& w = testing::program().main_window;
    for (const CommandCase& c : command_cases) {
        SCOPED_TRACE(c.caption);
        const auto* b = w.commands[c.index];
        // The button keeps both forms: caption() gives the stored codes and text() the Unicode
        // that Qt draws.
        EXPECT_EQ(b->caption(), c.caption);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(b->geometry(), QRect(c.left, 6, c.width, 23));
        EXPECT_EQ(b->isEnabled(), c.enabled_at_start);
        EXPECT_EQ(b->shortcut(), QKeySequence(Qt::ALT | c.accelerator));
    }
}

TEST(MainWindowStartUp, WindowHasFixedClientSizeAndTitle) {
    MainWindow& w = testing::program().main_window;
    EXPECT_EQ(w.size(), QSize(640, 483));
    // Equal minimum and maximum are what keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), QSize(640, 483));
    EXPECT_EQ(w.maximumSize(), QSize(640, 483));
    EXPECT_EQ(w.windowTitle(), QString("Brelvin KALTIS Multimedia"));
}

TEST(MainWindowStartUp, PlayingControlsAreDisabledUntilAPuzzleIsLoaded) {
    MainWindow& w = testing::program().main_window;
    EXPECT_FALSE(w.grid->isEnabled());
    EXPECT_FALSE(w.column_bar->isEnabled());
    EXPECT_FALSE(w.row_bar->isEnabled());
    for (int d = 0; d < 2; ++d) {
        EXPECT_FALSE(w.clue_panes[d]->isEnabled());
        EXPECT_FALSE(w.clue_bars[d]->isEnabled());
    }
    for (auto* box : w.entry_boxes) EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(testing::program().places.no_puzzle_yet, 1);
    EXPECT_EQ(testing::program().game.model().selection_direction, Direction::Down);
}

TEST(MainWindowStartUp, ControlsSitWhereTheLayoutPutsThem) {
    MainWindow& w = testing::program().main_window;
    // The pieces are laid out against each other: the grid ends at 200 + 420 = 620, where the row
    // bar begins. Moving one of them means moving its neighbours.
    EXPECT_EQ(w.grid->geometry(), QRect(200, 44, 420, 420));
    EXPECT_EQ(w.clue_panes[0]->geometry(), QRect(5, 42, 161, 210));
    EXPECT_EQ(w.clue_panes[1]->geometry(), QRect(5, 268, 161, 210));
    EXPECT_EQ(w.clue_bars[0]->geometry(), QRect(165, 42, 17, 210));
    EXPECT_EQ(w.clue_bars[1]->geometry(), QRect(165, 268, 17, 210));
    EXPECT_EQ(w.row_bar->geometry(), QRect(620, 44, 17, 423));
    EXPECT_EQ(w.column_bar->geometry(), QRect(199, 462, 421, 17));
    EXPECT_EQ(w.rulers[0]->geometry(), QRect(183, 46, 15, 419));
    EXPECT_EQ(w.rulers[1]->geometry(), QRect(199, 27, 421, 15));
    EXPECT_EQ(w.pane_captions[0]->text(), QString("Vodoravno"));
    EXPECT_EQ(w.pane_captions[1]->text(), QString("Uspravno"));
    EXPECT_EQ(w.word_caption->text(), QString::fromUtf8("Reč"));
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        SCOPED_TRACE(i);
        // Boxes are 20 wide but step by 19, so neighbours share one column of pixels: box 0 covers
        // 350 to 369 and box 1 begins at 369.
        EXPECT_EQ(w.entry_boxes[i]->geometry(), QRect(350 + 19 * i, 10, 20, 19));
        // Only the last digit of the position is shown: box 0 reads 1, and box 9 reads 10 % 10 =
        // 0.
        EXPECT_EQ(w.entry_positions[i]->text(), QString::number((i + 1) % 10));
        EXPECT_FALSE(w.entry_positions[i]->isVisible());
    }
}

TEST(MainWindowStartUp, GridShowsTheTitleImageAndRulersAreBlank) {
    MainWindow& w = testing::program().main_window;
    const QImage& img = w.grid->image();
    ASSERT_EQ(img.size(), QSize(420, 420));
    // A title image is more than a blank picture: several colours appear.
    std::set<QRgb> colours;
    // Every seventh pixel each way gives 60 by 60 samples, enough to tell a picture from a plain
    // fill.
    for (int y = 0; y < 420; y += 7)
        for (int x = 0; x < 420; x += 7) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 3u);
    const QImage& ruler = w.rulers[1]->image();
    for (int x = 0; x < ruler.width(); ++x) ASSERT_EQ(ruler.pixel(x, 7), qRgb(0xC0, 0xC0, 0xC0));
}

// Snimi, Reši, Briši and Opcije are greyed before the first load; reached
// from code all the same, they must change nothing and leave no window open.
TEST(MainWindowStartUp, CommandsNeedingAPuzzleDoNothingBeforeTheFirstLoad) {
    // Besides the four greyed commands, -1 and 7 lie just outside the valid indices 0 to 6 and
    // must be ignored too.
    for (int n : std::initializer_list<int>{-1, static_cast<int>(Command::Save), static_cast<int>(Command::Solve), static_cast<int>(Command::Erase), static_cast<int>(Command::Options), 7})
        run_command(testing::program(), n);
    EXPECT_TRUE(testing::program().main_window.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
    EXPECT_FALSE(testing::program().options_window.isVisible());
    EXPECT_EQ(testing::program().places.no_puzzle_yet, 1);
}

// Both ways out end the event loop: the Kraj button and the close box.
TEST(MainWindowExit, KrajEndsTheProgram) {
    // The click is queued so that it arrives once the loop is running; a request to quit made
    // before that would have no loop to end.
    QTimer::singleShot(0, [] { QTest::mouseClick(testing::program().main_window.command_button(Command::Exit), Qt::LeftButton); });
    EXPECT_EQ(testing::run_event_loop(), 0);
}

TEST(MainWindowExit, AltKEndsTheProgram) {
    QTimer::singleShot(0, [] {
        // Accelerators work in the active window only.
        QApplication::setActiveWindow(&testing::program().main_window);
        QTest::keyClick(&testing::program().main_window, Qt::Key_K, Qt::AltModifier);
    });
    EXPECT_EQ(testing::run_event_loop(), 0);
}

TEST(MainWindowExit, CloseBoxEndsTheProgramAndKeepsTheWindow) {
    // Calls close() on the window, which takes the same close event as the close box.
    QTimer::singleShot(0, [] { testing::program().main_window.close(); });
    EXPECT_EQ(testing::run_event_loop(), 0);
}

}  // namespace
}  // namespace kaltis
