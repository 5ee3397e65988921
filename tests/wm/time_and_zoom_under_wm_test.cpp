// Play time and zoom under a real window manager: the clock stops when the
// window manager gives another window the keyboard or minimises the main
// window, and starts again when the main window is back; the zoom keys typed
// through the X server step the window, which the window manager keeps on
// the screen. The clock is the test's own, so nothing waits for time to pass.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../support/files_qt.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/play_time.h"
#include "app/view/main_window.h"
#include "core/view/zoom_steps.h"

namespace kaltis {
namespace {

bool wait_for(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

void xdotool(const QStringList& args) { ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString(); }

QString window_id(const QWidget& w) { return QString::number(w.winId()); }

class TimeAndZoomUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"})
            ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR) + "/" + name, testing::qt_path(dir_, name)));
        Program& p = testing::program();
        p.main_window.clock->now = [this] { return now_; };
        ASSERT_TRUE(load_puzzle(p, LoadRequest{dir_.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
        activate_main();
    }
    void activate_main() {
        xdotool({"windowactivate", "--sync", window_id(testing::program().main_window)});
        ASSERT_TRUE(wait_for([] { return QApplication::activeWindow() == &testing::program().main_window; }));
        QApplication::processEvents();
    }
    void pass(std::int64_t seconds) { now_ += seconds * 1000; }
    static bool running() { return testing::program().game.play_running(); }

    std::int64_t now_ = 5'000'000;
    testing::TempFolder dir_;
};

TEST_F(TimeAndZoomUnderWindowManager, TheClockStopsWhileAnotherWindowHasTheKeyboardOrTheWindowIsMinimised) {
    Program& p = testing::program();
    ASSERT_TRUE(running());
    pass(5);

    // Another program's window in front, given the keyboard by the window
    // manager.
    QWidget other;
    other.setWindowTitle("drugi prozor");
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    xdotool({"windowactivate", "--sync", window_id(other)});
    ASSERT_TRUE(wait_for([] { return !running(); })) << "the clock runs behind another window";
    pass(40);
    activate_main();
    EXPECT_TRUE(running());
    pass(2);
    EXPECT_EQ(played_seconds(p), 7);

    // Minimised by the window manager: stopped; back: counting again.
    xdotool({"windowminimize", "--sync", window_id(p.main_window)});
    ASSERT_TRUE(wait_for([] { return !running(); })) << "the clock runs in a minimised window";
    pass(300);
    activate_main();
    ASSERT_TRUE(wait_for([] { return running(); }));
    pass(1);
    EXPECT_EQ(played_seconds(p), 8);
}

// Needs a screen that holds the window at 200% and more; the large-screen
// run gives one.
TEST_F(TimeAndZoomUnderWindowManager, ZoomKeysThroughTheXServerKeepTheWindowOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.height() < 1500) GTEST_SKIP() << "a screen too small for 300%";
    MainWindow& w = testing::program().main_window;
    struct Step {
        const char* keys;
        int zoom;
    };
    for (const Step& s : {Step{"ctrl+plus", 125}, Step{"ctrl+KP_Add", 150}, Step{"ctrl+equal", 175},
                          Step{"ctrl+plus", 200}, Step{"ctrl+minus", 175}, Step{"ctrl+KP_Subtract", 150},
                          Step{"ctrl+0", 100}, Step{"ctrl+plus", 125}, Step{"ctrl+KP_0", 100}}) {
        SCOPED_TRACE(s.keys);
        xdotool({"key", s.keys});
        ASSERT_TRUE(wait_for([&w, &s] { return w.zoom() == s.zoom; })) << "at " << w.zoom();
        EXPECT_EQ(w.size(), QSize(zoomed(640, s.zoom), zoomed(483, s.zoom)));
    }
    for (int i = 0; i < 8; ++i) xdotool({"key", "ctrl+plus"});
    ASSERT_TRUE(wait_for([&w] { return w.zoom() == 300; }));
    // The frame the window manager drew lies on the screen.
    ASSERT_TRUE(wait_for([&w, &area] { return area.contains(w.frameGeometry()); }))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height();
    // A click lands on the field under the pointer: field (4, 1) at 84 pixels
    // a field is across 3 of row 1.
    const QPoint field = w.grid->mapToGlobal(QPoint(84 * 3 + 42, 42));
    xdotool({"mousemove", "--sync", QString::number(field.x()), QString::number(field.y()), "click", "1"});
    EXPECT_TRUE(wait_for([] { return testing::program().game.model().selection.col1 == 4; }));
    xdotool({"key", "ctrl+0"});
    ASSERT_TRUE(wait_for([&w] { return w.zoom() == 100; }));
}

}  // namespace
}  // namespace kaltis
