// The main window at zoom 100% with every play aid off is the window as it
// was designed, pixel for pixel: each scene is played through the controls
// and its picture compared with the picture the program made of the same
// scene before zoom and the play aids existed (tests/data/window_as_designed).
// A screen too small for any zoom keeps the design: the keys change nothing
// and Opcije offers 100% alone.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/files/load_puzzle.h"
#include "app/solving/options_window.h"
#include "app/view/window_geometry.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "../support/media_clue_click.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void copy_samples(const testing::TempFolder& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::error_code error;
        fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir.folder()) / name, error);
        ASSERT_FALSE(error) << name;
    }
}

void type_word(const char* letters) {
    MainWindow& w = testing::program().main_window;
    QTest::keyClicks(w.entry_boxes[0], letters);
    QTest::keyClick(w.entry_boxes[0], Qt::Key_Return);
}

struct Scene {
    const char* name;
    std::function<void(const testing::TempFolder&)> play;
};

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"startup", [](const testing::TempFolder&) {}},
        {"sample_typed",
         [](const testing::TempFolder& dir) {
             copy_samples(dir, {"ukrstenica.pzm", "ukrstenica.pzd"});
             Program& p = testing::program();
             ASSERT_TRUE(load_puzzle(p, LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
             MainWindow& w = p.main_window;
             // A down word through a field of the grid, then a word typed.
             QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(28 * 3 + 14, 28 * 2 + 14));
             QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(28 * 3 + 14, 28 * 2 + 14));
             type_word("ABC");
             QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(28 * 5 + 14, 28 * 6 + 14));
         }},
        {"sample_picture",
         [](const testing::TempFolder& dir) {
             copy_samples(dir, {"ukrstenica.pzm", "ukrstenica.pzd"});
             ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
             ASSERT_TRUE(testing::right_click_media_clue("kos.bmp"));
         }},
        {"sample_text_page",
         [](const testing::TempFolder& dir) {
             copy_samples(dir, {"ukrstenica.pzm", "ukrstenica.pzd"});
             ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
             ASSERT_TRUE(testing::right_click_media_clue("tara.txt"));
         }},
        {"continuations_scrolled",
         [](const testing::TempFolder& dir) {
             copy_samples(dir, {"velik001.pzm", "velik002.pzm", "velik003.pzm"});
             const std::vector<std::string> names{"velik001.pzm", "velik002.pzm", "velik003.pzm"};
             Program& p = testing::program();
             ASSERT_TRUE(load_puzzle(p, LoadRequest{dir.folder(), "velik002.pzm", names}));
             p.main_window.column_bar->setValue(p.main_window.column_bar->maximum());
             p.main_window.row_bar->setValue(2);
             p.main_window.clue_bars[1]->setValue(3);
         }},
    };
    return all;
}

QImage picture_of(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

std::string reference_path(const std::string& name) {
    return std::string(KALTIS_TEST_DATA) + "/window_as_designed/" + name + ".png";
}

TEST(WindowAsDesigned, EverySceneIsTheDesignedPicturePixelForPixel) {
    // The entry box's cursor shown as the pictures show it, whenever the
    // picture is taken: a slow machine would catch it blinked off.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        Program& p = testing::fresh_program();
        testing::TempFolder dir;
        scene.play(dir);
        QApplication::processEvents();
        const QImage shown = picture_of(p.main_window);
        QImage designed(QString::fromStdString(reference_path(scene.name)));
        ASSERT_FALSE(designed.isNull());
        designed = designed.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), designed.size());
        EXPECT_TRUE(shown == designed);
    }
    QApplication::setCursorFlashTime(flash);
}

TEST(WindowAsDesigned, OnAScreenThatHoldsNoZoomTheKeysChangeNothing) {
    Program& p = testing::program();
    testing::TempFolder dir;
    copy_samples(dir, {"ukrstenica.pzm", "ukrstenica.pzd"});
    ASSERT_TRUE(load_puzzle(p, LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
    p.main_window.activateWindow();
    QApplication::processEvents();
    const QImage before = picture_of(p.main_window);
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr);
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_0}) {
        QTest::sendKeyEvent(QTest::Click, target, key, QString(), Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(p.main_window.zoom(), 100);
    }
    // A zoom the settings file asks for gives way to what the screen holds.
    show_at_zoom(p, 200);
    EXPECT_EQ(p.main_window.zoom(), 100);
    EXPECT_EQ(p.main_window.size(), QSize(640, 483));
    EXPECT_TRUE(picture_of(p.main_window) == before);
    open_options(p);
    EXPECT_EQ(p.options_window.zoom_choice->count(), 1);
    EXPECT_EQ(p.options_window.zoom_choice->itemText(0), QString("100%"));
    close_options(p);
}

}  // namespace
}  // namespace kaltis
