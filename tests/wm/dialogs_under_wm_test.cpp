// The open dialog and the options window under a real window manager, driven
// as a user drives them: pointer clicks and typed keys through the X server,
// the close box through the window manager.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/files_qt.h"
#include "../support/settled_pointer.h"
#include "../support/startup_state.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/solving/script.h"
#include "app/solving/word_entry.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {
namespace {

// Something the window system answers asynchronously; the limit is only a
// guard against a test that would otherwise never end.
bool wait_for(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

void xdotool(const QStringList& args) { ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString(); }

// A real pointer click in the middle of `w`.
void click_on(QWidget* w) {
    const QPoint at = testing::settled_centre(*w);
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// What a click on the close box of `w`'s frame does: the window manager is
// asked to close the window and passes the request on to the program.
void press_close_box(QWidget& w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(w.winId());
    ev.type = atom(c, "_NET_CLOSE_WINDOW");
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = 2;  // from a pager or a frame, as a user's click
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

class DialogsUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"})
            ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR) + "/" + name, testing::qt_path(dir_, name)));
        MainWindow& main = testing::program().main_window;
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override {
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
        if (testing::program().options_window.isVisible()) close_options(testing::program());
        (void)QTest::qWaitForWindowActive(&testing::program().main_window);
    }

public:
    // Učitaj clicked, the sample highlighted in our folder.
    void open_dialog_on_sample() {
        click_on(testing::program().main_window.command_button(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        ASSERT_TRUE(wait_for([&d] { return QApplication::activeWindow() == &d; }));
        d.folders->set_path(dir_.folder());
        sync_lists(d, ListChange::Folder);
        d.files->setCurrentRow(0);
        ASSERT_EQ(d.chosen_name(), "ukrstenica.pzm");
    }
    void open_options() {
        click_on(testing::program().main_window.command_button(Command::Options));
        ASSERT_TRUE(wait_for([] { return QApplication::activeWindow() == &testing::program().options_window; }));
    }
    // Loads the sample the way a user does, unless a puzzle is open.
    void have_puzzle() {
        if (testing::program().places.no_puzzle_yet == 0) return;
        open_dialog_on_sample();
        click_on(testing::program().open_dialog.buttons[0]);
        ASSERT_TRUE(wait_for([] { return !testing::program().open_dialog.isVisible() && testing::program().places.no_puzzle_yet == 0; }));
    }

protected:
    testing::TempFolder dir_;
};

// Right after the dialog closes the user types: the letters fill the selected
// word, Space clears a box instead of pressing Učitaj, Enter writes the word.
TEST_F(DialogsUnderWindowManager, TypingRightAfterADialogClosesFillsTheSelectedWord) {
    struct Path {
        const char* name;
        std::function<void(DialogsUnderWindowManager&)> run;
    };
    const std::vector<Path> paths = {
        {"Dalje in the open dialog",
         [](DialogsUnderWindowManager& t) {
             t.open_dialog_on_sample();
             click_on(testing::program().open_dialog.buttons[0]);
         }},
        {"Dalje in the options window",
         [](DialogsUnderWindowManager& t) {
             t.open_options();
             click_on(testing::program().options_window.option_commands[0]);
         }},
    };
    MainWindow& main = testing::program().main_window;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        p.run(*this);
        ASSERT_TRUE(wait_for([&main] {
            return !testing::program().open_dialog.isVisible() && !testing::program().options_window.isVisible() && QApplication::activeWindow() == &main;
        }));
        EXPECT_TRUE(wait_for([&main] { return QApplication::focusWidget() == main.entry_boxes[0]; }))
            << "the keyboard is in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

        const Integer col = testing::program().game.model().selection.col1;
        const Integer row = testing::program().game.model().selection.row1;
        const char other = testing::program().game.model().grid.field_code(col, row)[0] == 'K' ? 'O' : 'K';
        xdotool({"key", "--delay", "20", "space", "Home"});
        xdotool({"type", "--delay", "20", QString(QChar(other)).toLower()});
        xdotool({"key", "Return"});
        EXPECT_TRUE(wait_for([col, row, other] { return entered_letter(testing::program().game.model().grid.field_code(col, row)) == other; }))
            << "the typed letter did not reach the grid";
        EXPECT_FALSE(testing::program().open_dialog.isVisible()) << "Space pressed Učitaj";
        // The next path starts from a committed word.
        ASSERT_TRUE(wait_for([] { return testing::program().game.entry().cursor == 0; }));
    }
}

struct DialogCase {
    const char* name;
    std::function<void(DialogsUnderWindowManager&)> open;
    std::function<platform::Window&()> window;
    std::function<QAbstractButton*()> way_out;  // Prekid or Dalje
};

std::vector<DialogCase> dialog_cases() {
    return {
        {"open dialog", [](DialogsUnderWindowManager& t) { t.open_dialog_on_sample(); },
         []() -> platform::Window& { return testing::program().open_dialog; }, [] { return testing::program().open_dialog.buttons[1]; }},
        {"options window", [](DialogsUnderWindowManager& t) { t.open_options(); },
         []() -> platform::Window& { return testing::program().options_window; }, [] { return testing::program().options_window.option_commands[0]; }},
    };
}

// A click on the greyed main window must not bury the dialog under it: the
// next click on the dialog's own button still reaches it.
TEST_F(DialogsUnderWindowManager, AClickOnTheGreyedMainWindowLeavesTheDialogOnTop) {
    have_puzzle();
    for (const DialogCase& c : dialog_cases()) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        platform::Window& w = c.window();
        // Somewhere on the main window that the dialog does not cover.
        MainWindow& main = testing::program().main_window;
        const QRect covered = w.frameGeometry().adjusted(-10, -10, 10, 10);
        QPoint greyed(-1, -1);
        for (int y = 10; y < main.height() && greyed.x() < 0; y += 20)
            for (int x = 10; x < main.width() && greyed.x() < 0; x += 20)
                if (!covered.contains(main.mapToGlobal(QPoint(x, y)))) greyed = main.mapToGlobal(QPoint(x, y));
        ASSERT_GE(greyed.x(), 0) << "the dialog covers the whole main window";
        xdotool({"mousemove", "--sync", QString::number(greyed.x()), QString::number(greyed.y()), "click", "1"});
        click_on(c.way_out());
        EXPECT_TRUE(wait_for([&w] { return !w.isVisible(); })) << "the dialog went under the main window";
        if (w.isVisible()) c.way_out()->click();
        EXPECT_TRUE(wait_for([] { return QApplication::activeWindow() == &testing::program().main_window; }));
    }
}

// The main window's close box while a dialog is open does not end the
// program; the dialog's own close box then leads back to the main window.
TEST_F(DialogsUnderWindowManager, TheMainWindowsCloseBoxDoesNothingWhileADialogIsOpen) {
    have_puzzle();
    MainWindow& main = testing::program().main_window;
    for (const DialogCase& c : dialog_cases()) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        platform::Window& w = c.window();
        QTimer::singleShot(0, [&main, &w] {
            press_close_box(main);
            press_close_box(w);
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&w] {
            if (!w.isVisible()) QCoreApplication::exit(7);
        });
        watch.start(10);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(QApplication::exec(), 7) << "0: the close box ended the program; 99: the dialog stayed open";
        watch.stop();
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(main.isEnabled());
    }
}

std::string focus_name() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing";
}

// Tab walks the letters of the selected word and then leaves the row: the
// empty boxes beyond the word take no stop.
TEST_F(DialogsUnderWindowManager, TabLeavesTheEntryRowAfterTheWordsLastLetter) {
    have_puzzle();
    MainWindow& main = testing::program().main_window;
    ASSERT_TRUE(wait_for([&main] { return QApplication::focusWidget() == main.entry_boxes[0]; })) << focus_name();
    const int length = static_cast<int>(testing::program().game.entry().buffer.size());
    ASSERT_GT(length, 1);
    ASSERT_LT(length, MainWindow::entry_box_count);
    for (int i = 1; i < length; ++i) {
        xdotool({"key", "Tab"});
        EXPECT_TRUE(wait_for([&main, i] { return QApplication::focusWidget() == main.entry_boxes[static_cast<std::size_t>(i)]; }))
            << "Tab " << i << ": " << focus_name();
    }
    xdotool({"key", "Tab"});
    const auto in_entry_row = [&main] {
        return std::find(main.entry_boxes.begin(), main.entry_boxes.end(), QApplication::focusWidget()) != main.entry_boxes.end();
    };
    EXPECT_TRUE(wait_for([&] { return QApplication::focusWidget() != nullptr && !in_entry_row(); }))
        << "Tab after the last letter went to " << focus_name();
    EXPECT_EQ(QApplication::focusWidget()->window(), &main);
    xdotool({"key", "shift+Tab"});
    EXPECT_TRUE(wait_for([&main, length] {
        return QApplication::focusWidget() == main.entry_boxes[static_cast<std::size_t>(length - 1)];
    })) << "Shift+Tab went to " << focus_name();
}

// Opcije opens with the keyboard on the script that is chosen, whichever it
// is; an arrow key then moves from there to the other.
TEST_F(DialogsUnderWindowManager, OpcijeOpensWithTheKeyboardOnTheChosenScript) {
    have_puzzle();
    const LetterChoices was = testing::program().game.choices();
    OptionsWindow& o = testing::program().options_window;
    for (const Script script : {Script::Latin, Script::Cyrillic}) {
        const std::size_t chosen = script == Script::Cyrillic ? 0 : 1;
        SCOPED_TRACE(chosen == 0 ? "Cyrillic" : "Latin");
        { LetterChoices chosen = testing::program().game.choices(); chosen.script = script; testing::program().game.set_choices(chosen); }
        apply_script(testing::program());
        open_options();
        EXPECT_TRUE(wait_for([&o, chosen] { return QApplication::focusWidget() == o.script_buttons[chosen]; }))
            << "the keyboard is on " << focus_name();
        xdotool({"key", chosen == 0 ? "Right" : "Left"});
        EXPECT_TRUE(wait_for([&o, chosen] { return o.script_buttons[1 - chosen]->isChecked(); }))
            << "the arrow key did not reach the script choices";
        click_on(o.option_commands[0]);
        ASSERT_TRUE(wait_for([&o] { return !o.isVisible(); }));
    }
    testing::program().game.set_choices(was);
    apply_script(testing::program());
}

}  // namespace
}  // namespace kaltis
