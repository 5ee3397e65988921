// The open dialog and the options window as a player meets them: where the
// keyboard focus lands when the main window comes back, which keys the
// dialogs answer, how they sit over the main window, and the script of a
// whole-puzzle operation's redraw.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/files_qt.h"
#include "../support/message_catcher.h"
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

// Lets the window system deliver what the last step asked for: activation,
// focus, the hiding of a window.
void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

// A key as the user types it: into whatever window has the keyboard.
void type_key(Qt::Key key, const QString& text = {}) {
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
    settle();
}

class DialogFaults : public ::testing::Test {
protected:
    void SetUp() override {
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        apply_script(testing::program());
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"})
            ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR) + "/" + name, testing::qt_path(dir_, name)));
        testing::program().main_window.activateWindow();
        settle();
    }
    void TearDown() override {
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
        if (testing::program().options_window.isVisible()) close_options(testing::program());
        apply_script(testing::program());
        settle();
    }

public:
    // Učitaj, the sample highlighted in our folder.
    void open_dialog_on_sample() {
        click(testing::program().main_window.command_button(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        ASSERT_TRUE(d.isVisible());
        d.folders->set_path(dir_.folder());
        sync_lists(testing::program().open_dialog, ListChange::Folder);
        d.files->setCurrentRow(0);
        ASSERT_EQ(d.chosen_name(), "ukrstenica.pzm");
    }
    void load_sample() {
        open_dialog_on_sample();
        click(testing::program().open_dialog.buttons[0]);
        ASSERT_FALSE(testing::program().open_dialog.isVisible());
        ASSERT_EQ(testing::program().game.model().grid_cols(), 13);
    }

protected:
    testing::TempFolder dir_;
    // Loading over letters the file does not hold asks about them first:
    // answered "Ne snimaj", the load goes on as it always did.
    testing::MessageCatcher messages_;
};

// Every way back to the main window leaves the keyboard in entry box 0: the
// letters typed next fill the selected word, Space clears a box instead of
// pressing Učitaj, and Enter writes the word into the grid.
TEST_F(DialogFaults, TheKeyboardIsInTheFirstEntryBoxWhenTheMainWindowComesBack) {
    struct Path {
        const char* name;
        std::function<void(DialogFaults&)> run;
    };
    const std::vector<Path> paths = {
        {"Dalje in the open dialog", [](DialogFaults& t) { t.load_sample(); }},
        {"Enter in the file list",
         [](DialogFaults& t) {
             t.open_dialog_on_sample();
             QTest::keyClick(testing::program().open_dialog.files, Qt::Key_Return);
             settle();
         }},
        {"Prekid in the open dialog",
         [](DialogFaults& t) {
             t.open_dialog_on_sample();
             click(testing::program().open_dialog.buttons[1]);
         }},
        {"Dalje in the options window",
         [](DialogFaults&) {
             click(testing::program().main_window.command_button(Command::Options));
             ASSERT_TRUE(testing::program().options_window.isVisible());
             click(testing::program().options_window.option_commands[0]);
         }},
        {"the options window's close box",
         [](DialogFaults&) {
             click(testing::program().main_window.command_button(Command::Options));
             ASSERT_TRUE(testing::program().options_window.isVisible());
             testing::program().options_window.close();
             settle();
         }},
        {"an operation, then Dalje in the options window",
         [](DialogFaults&) {
             click(testing::program().main_window.command_button(Command::Options));
             click(testing::program().options_window.option_commands[2]);  // erase all
             click(testing::program().options_window.option_commands[0]);
         }},
    };
    load_sample();
    MainWindow& main = testing::program().main_window;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        p.run(*this);
        ASSERT_FALSE(testing::program().open_dialog.isVisible());
        ASSERT_FALSE(testing::program().options_window.isVisible());
        ASSERT_TRUE(main.isEnabled());
        EXPECT_EQ(QGuiApplication::focusWindow(), main.windowHandle());
        EXPECT_EQ(QApplication::focusWidget(), main.entry_boxes[0]);

        const std::string word = testing::program().game.entry().buffer;
        ASSERT_GE(word.size(), 2u);
        type_key(Qt::Key_Space, " ");
        EXPECT_FALSE(testing::program().open_dialog.isVisible()) << "Space pressed Učitaj";
        type_key(Qt::Key_Home);
        type_key(Qt::Key_K, "k");
        type_key(Qt::Key_O, "o");
        EXPECT_EQ(testing::program().game.entry().buffer.substr(0, 2), "KO");
        type_key(Qt::Key_Return, "\r");
        EXPECT_FALSE(testing::program().open_dialog.isVisible());
        EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(testing::program().game.model().selection.col1, testing::program().game.model().selection.row1)), 'K');
    }
}

// Owned by the main window, the dialogs stay above it and keep it waiting: a
// click on the greyed window cannot bury them, they cannot be minimised out
// of reach, and the main window's close box does nothing until they close.
TEST_F(DialogFaults, TheDialogsStayAboveTheMainWindowAndKeepItWaiting) {
    struct Dialog {
        const char* name;
        std::function<void(DialogFaults&)> open;
        platform::Window& window;
    };
    load_sample();
    const std::vector<Dialog> dialogs = {
        {"open dialog", [](DialogFaults& t) { t.open_dialog_on_sample(); }, testing::program().open_dialog},
        {"options window", [](DialogFaults&) { click(testing::program().main_window.command_button(Command::Options)); }, testing::program().options_window},
    };
    MainWindow& main = testing::program().main_window;
    const std::string title = main.windowTitle().toStdString();
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        d.open(*this);
        ASSERT_TRUE(d.window.isVisible());
        ASSERT_NE(d.window.windowHandle(), nullptr);
        EXPECT_EQ(d.window.windowHandle()->transientParent(), main.windowHandle());
        EXPECT_EQ(d.window.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), &d.window);
        EXPECT_FALSE(d.window.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(d.window.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(main.isEnabled());

        // The close box while the dialog is open: the program goes on.
        QTimer::singleShot(0, [&main] { main.close(); });
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QApplication::exec(), 7) << "the close box ended the program";
        EXPECT_TRUE(d.window.isVisible());
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(main.isEnabled());

        d.window.close();  // its own close box still leads back
        settle();
        EXPECT_FALSE(d.window.isVisible());
        EXPECT_TRUE(main.isEnabled());
    }
    EXPECT_EQ(main.windowTitle().toStdString(), title);
}

// Enter presses the focused button, as Space does; Escape leaves the open
// dialog as Prekid does and the options window as Dalje does.
TEST_F(DialogFaults, EnterPressesTheFocusedButtonAndEscapeLeavesTheDialog) {
    struct Case {
        const char* name;
        std::function<void(DialogFaults&)> open;
        std::function<QWidget*()> focused;  // nullptr: the focus stays where opening put it
        Qt::Key key;
        bool loads;            // a puzzle load ran
        bool stays_open;
        bool counts;           // the wrong letters were counted
    };
    const auto open_dialog_on_sample = [](DialogFaults& t) { t.open_dialog_on_sample(); };
    const auto open_options_window = [](DialogFaults&) { click(testing::program().main_window.command_button(Command::Options)); };
    const std::vector<Case> cases = {
        {"Enter on Dalje in the open dialog", open_dialog_on_sample, [] { return testing::program().open_dialog.buttons[0]; },
         Qt::Key_Return, true, false, false},
        {"keypad Enter on Dalje in the open dialog", open_dialog_on_sample,
         [] { return testing::program().open_dialog.buttons[0]; }, Qt::Key_Enter, true, false, false},
        {"Enter on Prekid", open_dialog_on_sample, [] { return testing::program().open_dialog.buttons[1]; }, Qt::Key_Return,
         false, false, false},
        {"Escape in the file list", open_dialog_on_sample, nullptr, Qt::Key_Escape, false, false, false},
        {"Escape on Dalje in the open dialog", open_dialog_on_sample, [] { return testing::program().open_dialog.buttons[0]; },
         Qt::Key_Escape, false, false, false},
        {"Enter on a check mark", open_options_window, [] { return testing::program().options_window.option_commands[4]; }, Qt::Key_Return,
         false, true, true},
        {"Enter on Dalje in the options window", open_options_window, [] { return testing::program().options_window.option_commands[0]; },
         Qt::Key_Return, false, false, false},
        {"Escape in the options window", open_options_window, [] { return testing::program().options_window.script_buttons[0]; },
         Qt::Key_Escape, false, false, false},
    };
    load_sample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A letter the file does not hold: a load would drop it.
        std::string first;
        testing::program().game.edit_model([&first](PuzzleModel& model) {
            std::string& code = model.grid.field_code(model.selection.col1, model.selection.row1);
            set_entered_letter(code, code[0] == 'A' ? 'B' : 'A');
            first = code;
        });
        const std::string marked = first;
        c.open(*this);
        QWidget* window = testing::program().open_dialog.isVisible() ? static_cast<QWidget*>(&testing::program().open_dialog) : &testing::program().options_window;
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        settle();
        if (c.focused) {
            QWidget* button = c.focused();
            button->setFocus();
            settle();
            ASSERT_EQ(QApplication::focusWidget(), button);
        }
        type_key(c.key, c.key == Qt::Key_Escape ? QString(QChar(27)) : QString("\r"));
        EXPECT_EQ(window->isVisible(), c.stays_open);
        EXPECT_EQ(testing::program().main_window.isEnabled(), !c.stays_open);
        const std::string now = testing::program().game.model().grid.field_code(testing::program().game.model().selection.col1, testing::program().game.model().selection.row1);
        if (c.loads) {
            EXPECT_NE(now, marked) << "no load ran";
        } else {
            EXPECT_EQ(now, marked) << "a load ran";
        }
        if (c.counts) {
            EXPECT_FALSE(testing::program().options_window.wrong_count->caption().empty());
        }
        if (window->isVisible()) {
            if (window == &testing::program().options_window) close_options(testing::program());
            else dialog_button(testing::program(), 1);
            settle();
        }
    }
}

// Erasing all or the wrong letters draws grid, clues and boxes in the script
// just chosen, as solving the whole puzzle does, not in the codes of the
// previous one.
TEST_F(DialogFaults, AWholePuzzleOperationDrawsInTheScriptJustChosen) {
    struct Case {
        const char* name;
        int button;
    };
    const std::vector<Case> cases = {{"erase all", 2}, {"solve all", 3}, {"erase wrong letters", 5}};
    load_sample();
    MainWindow& main = testing::program().main_window;
    OptionsWindow& o = testing::program().options_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        apply_script(testing::program());
        click(main.command_button(Command::Options));
        click(o.option_commands[3]);  // every letter shown, in Latin
        // One wrong letter in the selected word, so erasing wrong letters has
        // something to do.
        std::string first;
        testing::program().game.edit_model([&first](PuzzleModel& model) {
            std::string& code = model.grid.field_code(model.selection.col1, model.selection.row1);
            set_entered_letter(code, code[0] == 'A' ? 'B' : 'A');
            first = code;
        });

        click(o.script_buttons[0]);   // Ćirilica
        click(o.layout_buttons[1]);  // Unikod
        click(o.option_commands[static_cast<std::size_t>(c.button)]);
        EXPECT_EQ(main.grid->font.name, "Arial");
        EXPECT_EQ(main.grid->font.charset, 204);
        EXPECT_EQ(main.entry_boxes[0]->font_spec().name, "Arial");
        EXPECT_EQ(main.entry_boxes[0]->font_spec().charset, 204);
        const QImage grid = main.grid->image().copy();
        const QImage across = main.clue_panes[0]->image().copy();
        const QImage down = main.clue_panes[1]->image().copy();
        const QString box = main.entry_boxes[1]->text();

        // Dalje applies the same choices again: nothing may change on screen.
        click(o.option_commands[0]);
        EXPECT_TRUE(main.grid->image() == grid);
        EXPECT_TRUE(main.clue_panes[0]->image() == across);
        EXPECT_TRUE(main.clue_panes[1]->image() == down);
        EXPECT_EQ(main.entry_boxes[1]->text(), box);
    }
}

}  // namespace
}  // namespace kaltis
