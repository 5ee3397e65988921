// The windows at a zoom, on a screen that holds them: the keys and Opcije
// step the whole window, every control keeps its design at the zoom, the
// pictures are drawn again at the new resolution, clicks land where the
// pointer is, and back at 100% the windows are their design pixel for pixel.
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/media_clue_click.h"
#include "../support/puzzle_fixture.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "../support/word_extent_print.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "app/solving/options_window.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"
#include "app/view/main_window.h"
#include "app/view/window_geometry.h"
#include "core/shell/settings_file.h"
#include "core/view/zoom_steps.h"
#include "platform/desktop.h"
#include "platform/media_controls.h"
#include "platform/picture_box.h"
#include "platform/zoom.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A key with Ctrl as the user types it, into the window that has the keyboard.
void press_ctrl(Qt::Key key, const QString& text, Qt::KeyboardModifiers more = {}) {
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::ControlModifier | more);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::ControlModifier | more);
    settle();
}

QImage picture_of(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

class Zoom : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(3840, 2160));
        testing::program().main_window.activateWindow();
        settle();
    }
    void load_sample() {
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"}) {
            std::error_code error;
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir_.folder()) / name,
                          fs::copy_options::overwrite_existing, error);
            ASSERT_FALSE(error) << name;
        }
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
        focus_entry_box_at_cursor(testing::program());
        settle();
    }
    testing::TempFolder dir_;
};

// Every control of the main window where its design puts it at the zoom,
// each edge rounded; its font at the zoom; the pictures made at the zoom.
void expect_main_window_at(int zoom) {
    SCOPED_TRACE("at " + std::to_string(zoom) + "%");
    MainWindow& w = testing::program().main_window;
    EXPECT_EQ(w.zoom(), zoom);
    EXPECT_EQ(w.size(), QSize(zoomed(640, zoom), zoomed(483, zoom)));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!platform::has_design_geometry(*c)) continue;
        EXPECT_EQ(c->geometry(), platform::zoomed_rect(platform::design_geometry(*c), zoom))
            << c->objectName().toStdString();
    }
    // Učitaj at 6, 6, 47 x 23 in the design; its 13-pixel font.
    EXPECT_EQ(w.command_button(Command::Load)->geometry(),
              QRect(zoomed(6, zoom), zoomed(6, zoom), zoomed(53, zoom) - zoomed(6, zoom), zoomed(29, zoom) - zoomed(6, zoom)));
    EXPECT_EQ(w.command_button(Command::Load)->font().pixelSize(), zoomed(13, zoom));
    EXPECT_EQ(w.entry_boxes[3]->font().pixelSize(), zoomed(12, zoom));
    EXPECT_EQ(w.grid->size(), QSize(zoomed(420, zoom), zoomed(420, zoom)));
    EXPECT_EQ(w.grid->surface_width(), 420);
    EXPECT_EQ(w.grid->image().size(), QSize(zoomed(420, zoom), zoomed(420, zoom)));
    EXPECT_DOUBLE_EQ(w.grid->device_ratio(), zoom / 100.0);
}

TEST_F(Zoom, CtrlPlusMinusAndZeroStepTheWholeMainWindow) {
    load_sample();
    struct Step {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers more;
        int zoom;
    };
    const Step steps[] = {
        {Qt::Key_Plus, "+", {}, 125},
        {Qt::Key_Plus, "+", Qt::KeypadModifier, 150},
        {Qt::Key_Equal, "=", {}, 175},  // + as a shifted =
        {Qt::Key_Minus, "-", {}, 150},
        {Qt::Key_0, "0", {}, 100},
        {Qt::Key_Minus, "-", {}, 100},  // nothing below the design
        {Qt::Key_Plus, "+", {}, 125},
        {Qt::Key_0, "0", Qt::KeypadModifier, 100},
    };
    for (const Step& s : steps) {
        press_ctrl(s.key, s.text, s.more);
        expect_main_window_at(s.zoom);
        EXPECT_EQ(testing::program().session.zoom_percent, s.zoom);
    }
    // Up to the largest step the screen holds, and no further.
    for (int i = 0; i < 10; ++i) press_ctrl(Qt::Key_Plus, "+");
    expect_main_window_at(300);
    // The open dialog and the options window follow.
    EXPECT_EQ(testing::program().open_dialog.zoom(), 300);
    EXPECT_EQ(testing::program().options_window.zoom(), 300);
    EXPECT_EQ(testing::program().open_dialog.size(), QSize(zoomed(358, 300), zoomed(336, 300)));
}

TEST_F(Zoom, TheWindowStaysOnTheScreenAndSpringsBackToItsNewSize) {
    MainWindow& w = testing::program().main_window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Moved near the bottom right corner: a larger window is pulled back in.
    w.move(area.right() - 700, area.bottom() - 520);
    settle();
    show_at_zoom(testing::program(), 300);
    settle();
    const platform::FrameMargins frame = platform::frame_margins(w);
    const QRect outer = w.geometry().adjusted(-frame.left, -frame.top, frame.right, frame.bottom);
    EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    // A resize from outside the program springs back to the zoomed size.
    w.setMinimumSize(0, 0);
    w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w.resize(900, 700);
    settle();
    EXPECT_EQ(w.size(), QSize(1920, 1449));
    // A step that is no step, or one past the screen, shows the design or
    // the largest that fits.
    show_at_zoom(testing::program(), 130);
    EXPECT_EQ(w.zoom(), 100);
    show_at_zoom(testing::program(), 250);
    EXPECT_EQ(w.zoom(), 250);
}

// What is drawn at the new zoom is what a picture made at that zoom from
// the start shows: the grid, its rulers, the highlight, the panes with their
// mark, the title image.
TEST_F(Zoom, PicturesAreDrawnAgainAtTheNewResolution) {
    MainWindow& w = testing::program().main_window;
    show_at_zoom(testing::program(), 175);
    const QImage title_at_175 = w.grid->image().copy();
    show_at_zoom(testing::program(), 100);
    load_sample();
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(28 * 4 + 14, 28 * 1 + 14));
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(28 * 4 + 14, 28 * 1 + 14));
    show_at_zoom(testing::program(), 200);
    const std::vector<platform::PictureBox*> pictures{w.grid, w.rulers[0], w.rulers[1], w.clue_panes[0], w.clue_panes[1]};
    std::vector<QImage> redrawn;
    for (auto* picture : pictures) redrawn.push_back(picture->image().copy());

    // The same play at 200% from the start.
    Program& fresh = testing::fresh_program();
    show_at_zoom(fresh, 175);
    EXPECT_TRUE(fresh.main_window.grid->image() == title_at_175) << "the title image";
    show_at_zoom(fresh, 200);
    load_sample();
    QTest::mouseClick(fresh.main_window.grid, Qt::LeftButton, {}, QPoint(56 * 4 + 28, 56 * 1 + 28));
    QTest::mouseClick(fresh.main_window.grid, Qt::LeftButton, {}, QPoint(56 * 4 + 28, 56 * 1 + 28));
    EXPECT_EQ(fresh.game.selected_direction(), Direction::Down);
    const std::vector<platform::PictureBox*> made{fresh.main_window.grid, fresh.main_window.rulers[0],
                                                  fresh.main_window.rulers[1], fresh.main_window.clue_panes[0],
                                                  fresh.main_window.clue_panes[1]};
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i]->objectName().toStdString());
        EXPECT_EQ(redrawn[i].size(), made[i]->image().size());
        EXPECT_TRUE(redrawn[i] == made[i]->image());
    }
}

// Lines and letters have the device's pixels, not the design's scaled up:
// at 200% a line one pixel wide in the design is two image pixels wide, and
// letters have edges that fall inside a 2 x 2 block.
TEST_F(Zoom, LinesAndLettersAreSharpAtEveryStep) {
    load_sample();
    MainWindow& w = testing::program().main_window;
    for (int zoom = 125; zoom <= 300; zoom += 25) {
        SCOPED_TRACE(zoom);
        show_at_zoom(testing::program(), zoom);
        const QImage& grid = w.grid->image();
        // Row 15 of the window is missing fields below the grid's 11 rows:
        // grey, lit at their left edge, with black lines between them, each
        // line zoom/100 pixels wide give or take the rounding of its edges;
        // no other colour, no blend of them.
        const int y = zoomed(28 * 14 + 14, zoom);
        int black_run = 0;
        int widest = 0;
        int narrowest = 1000;
        for (int x = 0; x < grid.width(); ++x) {
            if (QColor(grid.pixel(x, y)) == QColor(Qt::black)) {
                ++black_run;
                continue;
            }
            if (black_run > 0) {
                widest = std::max(widest, black_run);
                narrowest = std::min(narrowest, black_run);
            }
            black_run = 0;
            const QColor c(grid.pixel(x, y));
            EXPECT_TRUE(c == QColor(0xC0, 0xC0, 0xC0) || c == QColor(Qt::white)) << x;
        }
        EXPECT_GE(narrowest, zoom / 100);
        EXPECT_LE(widest, (zoom + 99) / 100);
    }
    // Anti-aliased letters drawn at the resolution: grey levels other than
    // the scaled-up design's.
    show_at_zoom(testing::program(), 200);
    const QImage& pane = w.clue_panes[1]->image();
    int uneven_blocks = 0;
    for (int y = 0; y + 1 < pane.height(); y += 2)
        for (int x = 0; x + 1 < pane.width(); x += 2) {
            const QRgb a = pane.pixel(x, y);
            if (pane.pixel(x + 1, y) != a || pane.pixel(x, y + 1) != a || pane.pixel(x + 1, y + 1) != a) ++uneven_blocks;
        }
    EXPECT_GT(uneven_blocks, 200);
}

TEST_F(Zoom, AClickSelectsTheFieldUnderThePointer) {
    load_sample();
    MainWindow& w = testing::program().main_window;
    show_at_zoom(testing::program(), 150);
    const PuzzleModel& m = testing::program().game.model();
    // 42 pixels a field: the last pixel of a field and the first of the next
    // are different fields. Load selected across 1 (fields 1-2 of row 1): a
    // press inside it switches to down 2.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(42 * 1 + 41, 20));
    EXPECT_EQ(m.selection, (WordSpan{2, 1, 2, 3}));
    // Down 3 starts in field 4 of row 1, behind a blocked field 3.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(42 * 3, 20));
    EXPECT_EQ(m.selection.col1, 4);
    EXPECT_EQ(m.selection.col2, 4);
    // Down 4 through row 2 of column 5, then row 4 of it, inside the word:
    // across 18.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(42 * 4 + 20, 42 * 1 + 41));
    EXPECT_EQ(m.selection, (WordSpan{5, 1, 5, 6}));
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(42 * 4 + 20, 42 * 3));
    EXPECT_EQ(m.selection, (WordSpan{3, 4, 5, 4}));
    // A clue press: the second line of the down pane is its first clue's.
    QTest::mousePress(w.clue_panes[1], Qt::LeftButton, {}, QPoint(60, zoomed(15 + 2, 150)));
    EXPECT_EQ(testing::program().game.selected_direction(), Direction::Down);
}

TEST_F(Zoom, TheMediaViewIsShownAtTheZoom) {
    load_sample();
    MainWindow& w = testing::program().main_window;
    show_at_zoom(testing::program(), 200);
    ASSERT_TRUE(testing::right_click_media_clue("kos.bmp", 200));
    MediaViewControls& c = testing::program().media;
    ASSERT_NE(c.media_area, nullptr);
    ASSERT_TRUE(c.media_area->isVisible());
    EXPECT_EQ(c.media_area->geometry(), QRect(10, 84, 354, 420));
    EXPECT_EQ(c.picture->size(), QSize(300, 220));  // 150 x 110 at its own size
    EXPECT_EQ(c.texts[0]->font().pixelSize(), zoomed(12, 200));
    // Its pixels are the bitmap's, each a 2 x 2 square.
    const QImage shown = picture_of(*c.picture);
    const QImage& bitmap = c.picture->picture();
    for (int y = 0; y < bitmap.height(); y += 7)
        for (int x = 0; x < bitmap.width(); x += 7)
            ASSERT_EQ(shown.pixel(2 * x + 1, 2 * y + 1), bitmap.pixel(x, y)) << x << "," << y;
    // Back at the design, as it was.
    show_at_zoom(testing::program(), 100);
    EXPECT_EQ(c.media_area->geometry(), QRect(5, 42, 177, 210));
    EXPECT_EQ(c.picture->size(), QSize(150, 110));
    (void)w;
}

// After any zoom, back at 100% each window is what it was before, pixel for
// pixel: nothing of the zoom stays behind.
TEST_F(Zoom, BackAtTheDesignEveryWindowIsAsBefore) {
    // The entry box's cursor drawn all the time, not blinking between the
    // pictures.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    load_sample();
    Program& p = testing::program();
    struct Shown {
        const char* name;
        QWidget* window;
        std::function<void()> open;
        std::function<void()> close;
    };
    const std::vector<Shown> windows{
        {"main window", &p.main_window, [] {}, [] {}},
        {"options window", &p.options_window, [&p] { open_options(p); }, [&p] { close_options(p); }},
        {"open dialog", &p.open_dialog, [&p] { open_dialog(p); }, [&p] { dialog_button(p, 1); }},
    };
    for (const Shown& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        settle();
        const QImage before = picture_of(*w.window);
        const QSize size = w.window->size();
        for (const int zoom : {200, 125, 300, 100}) {
            show_at_zoom(p, zoom);
            settle();
        }
        EXPECT_EQ(w.window->size(), size);
        EXPECT_TRUE(picture_of(*w.window) == before);
        w.close();
    }
    QApplication::setCursorFlashTime(flash);
}

// A message box over a zoomed window is shown at its zoom: its text in a
// font that much larger.
TEST_F(Zoom, AMessageOverAZoomedWindowIsZoomedToo) {
    Program& p = testing::program();
    std::vector<int> sizes;
    for (const int zoom : {100, 200}) {
        show_at_zoom(p, zoom);
        QTimer::singleShot(0, [&sizes] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            sizes.push_back(QFontInfo(box->font()).pixelSize());
            box->accept();
        });
        platform::show_message(&p.main_window, "Poruka");
    }
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], zoomed(sizes[0], 200));
}

// Opcije offers the steps the screen holds; the one picked shows the windows
// at it at once, and the settings file keeps it for the next start.
TEST_F(Zoom, ChosenInOpcijeAndKeptForTheNextStart) {
    load_sample();
    Program& p = testing::program();
    open_options(p);
    settle();
    OptionsWindow& o = p.options_window;
    ASSERT_EQ(o.zoom_choice->count(), 9);
    EXPECT_EQ(o.zoom_choice->itemText(0), QString("100%"));
    EXPECT_EQ(o.zoom_choice->itemText(8), QString("300%"));
    EXPECT_EQ(o.zoom_choice->currentIndex(), 0);
    // The keyboard in the list: each Down picks the next step.
    o.zoom_choice->setFocus();
    QTest::keyClick(o.zoom_choice, Qt::Key_Down);
    QTest::keyClick(o.zoom_choice, Qt::Key_Down);
    EXPECT_EQ(p.main_window.zoom(), 150);
    EXPECT_EQ(o.zoom(), 150);
    EXPECT_EQ(o.zoom_choice->currentText(), QString("150%"));
    close_options(p);

    // Kraj writes it after the four lines; the next start reads it before
    // its window is shown.
    testing::TempFolder folder;
    p.places.run_from(folder.folder());
    write_settings(p);
    const std::string written = testing::read_file(folder.path("m_kaltis_ini.txt"));
    EXPECT_NE(written.find("\r\nTastatura:YU ASCII\r\nVelicina:150\r\n"), std::string::npos) << written;
    Program& next = testing::fresh_program();
    EXPECT_EQ(next.main_window.zoom(), 100);
    next.places.run_from(folder.folder());
    read_settings(next);
    EXPECT_EQ(next.main_window.zoom(), 150);
    EXPECT_EQ(next.main_window.size(), QSize(960, 725));
}

// On a screen of device pixel ratio 2 a zoomed picture has the screen's
// pixels times the zoom: at 150%, three image pixels to a pixel of the
// design, the widget 1.5 times its design in logical pixels, and clicks and
// the highlight as exact as at the design.
TEST(ZoomOnHiDpi, PicturesHaveTheScreensPixelsTimesTheZoom) {
    Program& p = testing::program();
    ASSERT_EQ(p.main_window.devicePixelRatioF(), 2.0);
    EXPECT_EQ(largest_zoom_on_screen(p), 200) << "1920 x 1080 logical pixels";
    testing::TempFolder dir;
    for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"})
        fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir.folder()) / name);
    ASSERT_TRUE(load_puzzle(p, LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
    show_at_zoom(p, 150);
    MainWindow& w = p.main_window;
    EXPECT_EQ(w.size(), QSize(960, 725));
    EXPECT_EQ(w.grid->size(), QSize(630, 630));
    EXPECT_DOUBLE_EQ(w.grid->device_ratio(), 3.0);
    EXPECT_EQ(w.grid->image().size(), QSize(1260, 1260));
    // The line between fields 1 and 2 of row 15: three device pixels black.
    const QImage& grid = w.grid->image();
    const int y = 3 * (28 * 14 + 14);
    for (int x = 3 * 26; x < 3 * 29; ++x)
        EXPECT_EQ(QColor(grid.pixel(x, y)) == QColor(Qt::black), x >= 3 * 27 && x < 3 * 28) << x;
    // Field (4, 1) at 42 logical pixels a field: down 3.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(42 * 3 + 21, 21));
    EXPECT_EQ(p.game.model().selection.col1, 4);
    const QImage highlighted = w.grid->image().copy();
    toggle_highlight(p);
    EXPECT_FALSE(w.grid->image() == highlighted);
    toggle_highlight(p);
    EXPECT_TRUE(w.grid->image() == highlighted);
}

}  // namespace
}  // namespace kaltis
