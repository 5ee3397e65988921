// The play aids under a real window manager, driven through the X server as
// a user drives them: keys with Ctrl typed into the entry boxes (which, as
// line edits, would claim Ctrl+Z for themselves), the grid's context menu as
// a real popup chosen with the keyboard, an undo right after "Briši sve
// reči", and a puzzle played to its solved notice, which takes the keyboard
// and gives it back when it is closed.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/files_qt.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/solving/letters.h"
#include "core/solving/solving_rules.h"

namespace kaltis {
namespace {

bool wait_for(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

void xdotool(const QStringList& args) { ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString(); }

void click_at(QWidget* w, QPoint at, int button = 1) {
    const QPoint global = w->mapToGlobal(at);
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click",
             QString::number(button)});
}

Program& p() { return testing::program(); }
MainWindow& w() { return testing::program().main_window; }

QPoint field(int col, int row) { return {28 * (col - 1) + 14, 28 * (row - 1) + 14}; }

std::optional<char> entered_at(int col, int row) {
    return entered_letter(p().game.model().grid.field_code(static_cast<Integer>(col), static_cast<Integer>(row)));
}

// The selected word runs through field (col, row).
bool selected_through(int col, int row) {
    const PuzzleModel& m = p().game.model();
    return m.selection.col1 <= col && col <= m.selection.col2 && m.selection.row1 <= row && row <= m.selection.row2;
}

bool keyboard_in_entry_box() {
    const QWidget* f = QApplication::focusWidget();
    return QApplication::activeWindow() == &w() && f != nullptr && f->objectName().startsWith("txt_rec_");
}

QString focus_name() {
    const QWidget* f = QApplication::focusWidget();
    return f == nullptr ? QString("nothing") : f->objectName();
}

class PlayAidsUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"})
            ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR) + "/" + name, testing::qt_path(dir_, name)));
        ASSERT_TRUE(load_puzzle(p(), LoadRequest{dir_.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        focus_entry_box_at_cursor(p());
        ASSERT_TRUE(wait_for(keyboard_in_entry_box)) << focus_name().toStdString();
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "kaltis_notice") top->close();
        if (p().options_window.isVisible()) close_options(p());
    }

    // A click on PALATA's first field, twice when the word there runs across.
    void select_palata() {
        click_at(w().grid, field(7, 3));
        ASSERT_TRUE(wait_for([] { return selected_through(7, 3); }));
        if (p().game.selected_direction() != Direction::Down) {
            click_at(w().grid, field(7, 3));
            ASSERT_TRUE(wait_for([] { return p().game.selected_direction() == Direction::Down; }));
        }
    }

    testing::TempFolder dir_;
};

TEST_F(PlayAidsUnderWindowManager, CtrlZInAnEntryBoxUndoesTheWordAndCtrlYRedoesIt) {
    select_palata();
    xdotool({"type", "--delay", "20", "palata"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(wait_for([] { return entered_at(7, 8) == 'A'; }));
    ASSERT_TRUE(wait_for(keyboard_in_entry_box));
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(wait_for([] { return p().game.entry().buffer == "______"; })) << p().game.entry().buffer;
    xdotool({"key", "ctrl+shift+z"});
    EXPECT_TRUE(wait_for([] { return p().game.entry().buffer == "PALATA"; })) << p().game.entry().buffer;
    xdotool({"key", "ctrl+z", "ctrl+y"});
    EXPECT_TRUE(wait_for([] { return !p().game.can_redo() && p().game.entry().buffer == "PALATA"; }));
    EXPECT_TRUE(keyboard_in_entry_box()) << focus_name().toStdString();
}

TEST_F(PlayAidsUnderWindowManager, AnUndoRightAfterBrisiSveReciPutsEveryLetterBack) {
    select_palata();
    xdotool({"type", "--delay", "20", "palaka"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(wait_for([] { return entered_at(7, 7) == 'K'; }));
    const QImage before = w().grid->image().copy();

    click_at(w().command_button(Command::Options), w().command_button(Command::Options)->rect().center());
    OptionsWindow& o = p().options_window;
    ASSERT_TRUE(wait_for([&o] { return QApplication::activeWindow() == &o; }));
    click_at(o.option_commands[2], o.option_commands[2]->rect().center());
    ASSERT_TRUE(wait_for([] { return !entered_at(7, 7) && !entered_at(1, 2); }));
    // Ctrl+Z where the user is, in the options window.
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(wait_for([] { return entered_at(7, 7) == 'K' && entered_at(1, 2) == 'U'; }));
    click_at(o.option_commands[0], o.option_commands[0]->rect().center());
    ASSERT_TRUE(wait_for([&o] { return !o.isVisible() && QApplication::activeWindow() == &w(); }));
    EXPECT_TRUE(w().grid->image() == before);
    EXPECT_TRUE(wait_for(keyboard_in_entry_box)) << focus_name().toStdString();
}

TEST_F(PlayAidsUnderWindowManager, TheGridsMenuIsARealPopupChosenWithTheKeyboard) {
    select_palata();
    xdotool({"type", "--delay", "20", "palaka"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(wait_for([] { return entered_at(7, 7) == 'K'; }));
    // From another down word, so that the press selects PALATA.
    click_at(w().grid, field(1, 1));
    ASSERT_TRUE(wait_for([] { return selected_through(1, 1) && p().game.selected_direction() == Direction::Down; }));
    // A menu and a message each run an event loop of their own until they
    // close: they are answered from inside it, as the user would, by keys.
    bool menu_seen = false;
    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (!menu_seen && qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr) {
            menu_seen = true;
            EXPECT_EQ(p().game.model().selection.col1, 7) << "the press selected the word first";
            xdotool({"key", "r"});  // Proveri reč, by its accelerator
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                   box != nullptr && message.isEmpty()) {
            message = box->text();
            EXPECT_TRUE(p().game.wrong_marks().marked(7, 7));
            xdotool({"key", "Return"});
        }
    });
    answer.start(50);
    click_at(w().grid, field(7, 5), 3);
    ASSERT_TRUE(wait_for([&] { return !message.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    answer.stop();
    EXPECT_TRUE(menu_seen);
    EXPECT_EQ(message, QString::fromUtf8("Pogrešnih slova u reči: 1.\nPrecrtana su u ukrštenici."));
    EXPECT_TRUE(wait_for(keyboard_in_entry_box)) << focus_name().toStdString();
}

// Every letter in place but those of PALATA, which the user types through
// the X server: the notice comes up over the main window with the keyboard,
// and Enter gives the keyboard back to the entry row.
TEST_F(PlayAidsUnderWindowManager, APuzzlePlayedToTheEndSaysSoAndGivesTheKeyboardBack) {
    p().game.edit_model([](PuzzleModel& m) {
        for (Integer r = 1; r <= m.grid_rows(); ++r)
            for (Integer c = 1; c <= m.grid_cols(); ++c) {
                std::string& code = m.grid.field_code(c, r);
                if (is_letter_field(code)) set_entered_letter(code, *solution_letter(code));
            }
        for (Integer r = 3; r <= 8; ++r) clear_entered_letter(m.grid.field_code(7, r));
    });
    select_palata();
    ASSERT_EQ(p().game.entry().buffer, "______");
    xdotool({"type", "--delay", "30", "palata"});
    xdotool({"key", "Return"});
    QWidget* notice = nullptr;
    ASSERT_TRUE(wait_for([&notice] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "kaltis_notice" && top->isVisible()) notice = top;
        return notice != nullptr && QApplication::activeWindow() == notice;
    }));
    // With the time played, as the play clock counted it.
    EXPECT_TRUE(qobject_cast<QMessageBox*>(notice)->text().startsWith(
        QString::fromUtf8("Čestitamo! Ukrštenica je rešena.\nVreme igre: ")))
        << qobject_cast<QMessageBox*>(notice)->text().toStdString();
    xdotool({"key", "Return"});
    EXPECT_TRUE(wait_for([] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "kaltis_notice" && top->isVisible()) return false;
        return true;
    }));
    EXPECT_TRUE(wait_for(keyboard_in_entry_box)) << focus_name().toStdString();
}

}  // namespace
}  // namespace kaltis
