// With the play aids unused and "check as you type" off, the main window is
// drawn as it was before they existed: each scene is played through the
// controls (keys into the entry boxes, clicks on the grid and the commands,
// the right button on the grid, the whole-puzzle operations of Opcije) and
// its picture compared pixel for pixel with the picture the program made of
// the same scene before (tests/data/aids_off).
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/right_click.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void load_sample(const testing::TempFolder& dir) {
    for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"}) {
        std::error_code error;
        fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir.folder()) / name, error);
        ASSERT_FALSE(error) << name;
    }
    ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
}

QPoint field(int col, int row) { return {28 * (col - 1) + 14, 28 * (row - 1) + 14}; }

void click_field(int col, int row) {
    QTest::mouseClick(testing::program().main_window.grid, Qt::LeftButton, {}, field(col, row));
}

// Each key into the box the keyboard is in, as the user types them.
QWidget* box_at_cursor() {
    return testing::program().main_window.entry_boxes[static_cast<std::size_t>(testing::program().game.entry().cursor)];
}

void type_and_commit(const char* letters) {
    for (const char* c = letters; *c != 0; ++c) QTest::keyClick(box_at_cursor(), *c);
    QTest::keyClick(box_at_cursor(), Qt::Key_Return);
}

void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

struct Scene {
    const char* name;
    std::function<void()> play;
};

// ukrstenica, 13 x 11: the across word (1,2)-(6,2), the down word
// (7,3)-(7,8) PALATA.
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"wrong_words_committed",
         [] {
             // Wrong letters, committed: nothing marks them.
             type_and_commit("zz");
             click_field(7, 3);
             click_field(7, 3);
             type_and_commit("palaka");
             click_field(3, 2);
         }},
        {"solved_and_erased_words",
         [] {
             MainWindow& w = testing::program().main_window;
             click_field(7, 3);
             click_field(7, 3);
             click(w.command_button(Command::Solve));
             click_field(3, 2);
             click(w.command_button(Command::Erase));
         }},
        {"right_button_on_the_grid",
         [] {
             MainWindow& w = testing::program().main_window;
             testing::popup_after_right_click(*w.grid, field(7, 5));
             testing::popup_after_right_click(*w.grid, field(7, 5));
         }},
        {"solved_whole_then_back",
         [] {
             MainWindow& w = testing::program().main_window;
             OptionsWindow& o = testing::program().options_window;
             click(w.command_button(Command::Options));
             click(o.option_commands[3]);
             click(o.option_commands[0]);
         }},
        {"erased_whole_then_back",
         [] {
             MainWindow& w = testing::program().main_window;
             OptionsWindow& o = testing::program().options_window;
             type_and_commit("zz");
             click(w.command_button(Command::Options));
             click(o.option_commands[2]);
             click(o.option_commands[0]);
         }},
    };
    return all;
}

QImage picture_of(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

std::string reference_path(const std::string& name) {
    return std::string(KALTIS_TEST_DATA) + "/aids_off/" + name + ".png";
}

TEST(PlayAidsOff, TheWindowIsDrawnAsBeforePixelForPixel) {
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        Program& p = testing::fresh_program();
        testing::MessageCatcher catcher;  // a message of the play must not wait for a click
        testing::TempFolder dir;
        load_sample(dir);
        scene.play();
        QApplication::processEvents();
        const QImage shown = picture_of(p.main_window);
        if (qEnvironmentVariableIsSet("KALTIS_WRITE_REFERENCE")) {
            shown.save(QString::fromStdString(reference_path(scene.name)));
            continue;
        }
        QImage before(QString::fromStdString(reference_path(scene.name)));
        ASSERT_FALSE(before.isNull());
        before = before.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), before.size());
        EXPECT_TRUE(shown == before);
    }
}

}  // namespace
}  // namespace kaltis
