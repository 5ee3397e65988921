// The keyboard aids under a real window manager: the aids turned on with
// pointer clicks in Opcije, then the game played with keys typed through the
// X server alone, the keyboard checked where the window system has it.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/crossing_puzzle.h"
#include "../support/env_override.h"
#include "../support/files_qt.h"
#include "../support/settled_pointer.h"
#include "../support/puzzle_fixture.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/session.h"
#include "media_pack.h"

namespace kaltis {
namespace {

bool wait_for(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

void xdotool(const QStringList& args) { ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString(); }
void keys(const QStringList& names) { xdotool(QStringList{"key", "--delay", "30"} + names); }
void type(const QString& text) { xdotool({"type", "--delay", "30", text}); }

void click_on(QWidget* w) {
    const QPoint at = testing::settled_centre(*w);
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

MainWindow& window() { return testing::program().main_window; }
std::string focus_name() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing";
}
bool keyboard_in(QWidget* w) {
    return wait_for([w] { return QApplication::focusWidget() == w; });
}
std::string letters_of(const std::vector<FieldRef>& fields) {
    std::string letters;
    for (const FieldRef& f : fields) {
        const std::optional<char> l = entered_letter(testing::program().game.model().grid.field_code(f.col, f.row));
        letters += l ? *l : '_';
    }
    return letters;
}

using testing::crossing_rows;
using testing::crossing_words;

class KeyboardUnderWindowManager : public ::testing::Test {
protected:
    void load(const testing::FixtureOptions& options = {}) {
        dir_.put("proba.pzm", testing::puzzle_file(crossing_rows, options));
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), "proba.pzm", {"proba.pzm"}}));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        ASSERT_TRUE(keyboard_in(window().entry_boxes[0])) << focus_name();
    }
    // Opcije, the aids' boxes and Dalje, clicked with the pointer.
    static void turn_on(const std::vector<std::size_t>& aids) {
        OptionsWindow& o = testing::program().options_window;
        click_on(window().command_button(Command::Options));
        ASSERT_TRUE(wait_for([&o] { return QApplication::activeWindow() == &o; }));
        for (const std::size_t a : aids) {
            const bool was = o.keyboard_aids[a]->isChecked();
            click_on(o.keyboard_aids[a]);
            ASSERT_TRUE(wait_for([&o, a, was] { return o.keyboard_aids[a]->isChecked() != was; }));
        }
        click_on(o.option_commands[0]);
        ASSERT_TRUE(wait_for([] { return QApplication::activeWindow() == &window(); }));
    }
    void TearDown() override {
        if (testing::program().options_window.isVisible()) close_options(testing::program());
        (void)QTest::qWaitForWindowActive(&window());
    }

    testing::TempFolder dir_;
};

// The whole puzzle typed into the grid, word after word, with Tab between,
// to the solved notice; Enter closes it and the grid has the keyboard again.
TEST_F(KeyboardUnderWindowManager, APuzzleIsTypedIntoTheGridWithTheKeyboardAlone) {
    load();
    turn_on({0});
    ASSERT_TRUE(keyboard_in(window().entry_boxes[0])) << focus_name();
    keys({"shift+Tab"});
    ASSERT_TRUE(keyboard_in(window().grid)) << focus_name();
    for (const testing::CrossingWord& w : crossing_words) {
        SCOPED_TRACE(w.letters);
        type(w.letters);
        const std::string wanted = QString(w.letters).toUpper().toStdString();
        EXPECT_TRUE(wait_for([&] { return letters_of(w.fields) == wanted; })) << letters_of(w.fields);
        if (&w == &crossing_words.back()) break;
        EXPECT_EQ(QApplication::focusWidget(), window().grid) << focus_name();
        keys({"Tab"});
    }
    // The last letter solved it: the notice comes to the front.
    QWidget* notice = nullptr;
    EXPECT_TRUE(wait_for([&notice] {
        notice = QApplication::activeWindow();
        return notice != nullptr && notice->objectName() == QStringLiteral("kaltis_notice");
    })) << "the active window is " << (notice ? notice->objectName().toStdString() : "none");
    keys({"Return"});
    ASSERT_TRUE(wait_for([] { return QApplication::activeWindow() == &window(); }));
    EXPECT_TRUE(keyboard_in(window().grid)) << focus_name();
    keys({"Tab"});
    EXPECT_TRUE(wait_for([] { return testing::program().game.selected_word() == WordSpan{1, 1, 5, 1}; }));
    // Ctrl+Tab leaves the grid for the entry row.
    keys({"ctrl+Tab"});
    EXPECT_TRUE(keyboard_in(window().entry_boxes[0])) << focus_name();
}

// Choosing words: Tab reaches the panes and the grid, the arrows and Enter
// choose, Tab goes on into the entry row to type.
TEST_F(KeyboardUnderWindowManager, WordsAreChosenInThePanesAndTheGridAndTypedInTheEntryRow) {
    load();
    turn_on({2});
    keys({"shift+Tab"});
    ASSERT_TRUE(keyboard_in(window().grid)) << focus_name();
    keys({"shift+Tab"});
    ASSERT_TRUE(keyboard_in(window().clue_panes[1])) << focus_name();
    keys({"Down", "Down"});  // down 1, down 2
    EXPECT_TRUE(wait_for([] { return testing::program().game.selected_word() == WordSpan{3, 1, 3, 3}; }));
    keys({"Tab", "Tab"});
    ASSERT_TRUE(keyboard_in(window().entry_boxes[0])) << focus_name();
    type("aol");
    keys({"Return"});
    EXPECT_TRUE(wait_for([] { return letters_of({{3, 1}, {3, 2}, {3, 3}}) == "AOL"; }));
    keys({"shift+Tab"});
    ASSERT_TRUE(keyboard_in(window().grid)) << focus_name();
    keys({"Next"});  // Page Down: the across word after down 2
    EXPECT_TRUE(wait_for([] { return testing::program().game.selected_word() == WordSpan{1, 3, 4, 3}; }));
    keys({"shift+Prior"});  // Shift+Page Up: the down word before 4
    EXPECT_TRUE(wait_for([] { return testing::program().game.selected_word() == WordSpan{5, 1, 5, 2}; }));
    keys({"Left", "Left", "Return"});  // the field cursor to (3,1), pressed
    EXPECT_TRUE(wait_for([] {
        const WordSpan w = testing::program().game.selected_word();
        return w.col1 <= 3 && 3 <= w.col2 && w.row1 == 1;
    }));
    EXPECT_EQ(QApplication::focusWidget(), window().grid) << focus_name();
}

// The context-menu key comes from the X server as a key and as a menu
// event: the media clue opens once, and Escape closes it.
TEST_F(KeyboardUnderWindowManager, TheMenuKeyOpensAMediaClueOnceAndEscapeClosesIt) {
    const auto cache = std::make_unique<testing::PrivateCache>();
    testing::FixtureOptions options;
    options.media["uspravno 2"] = "slika.bmp";
    const pack::PackResult archive = pack::pack_media("proba", {{"slika.bmp", testing::bitmap(40, 30)}});
    ASSERT_TRUE(archive.ok());
    options.index_line = archive.index_line;
    dir_.put("proba.pzd", archive.archive);
    load(options);
    turn_on({2});
    keys({"shift+Tab", "shift+Tab"});
    ASSERT_TRUE(keyboard_in(window().clue_panes[1])) << focus_name();
    keys({"Down", "Down"});
    MediaViewControls& media = built_media_view(testing::program());
    for (const char* opener : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(opener);
        keys({opener});
        ASSERT_TRUE(wait_for([&media] { return media.media_area->isVisible(); }));
        const std::string copy = testing::program().session.media.copy.path;
        EXPECT_TRUE(keyboard_in(window().clue_panes[1])) << focus_name();
        keys({"Escape"});
        EXPECT_TRUE(wait_for([&media] { return !media.media_area->isVisible(); }));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
        EXPECT_TRUE(keyboard_in(window().clue_panes[1])) << focus_name();
    }
}

}  // namespace
}  // namespace kaltis
