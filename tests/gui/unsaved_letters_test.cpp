// Letters entered since the last save, through the window: the mark in the
// title and the word after Snimi, the question of Kraj, the close box and a
// load of another puzzle with each of its answers, and the recovery file a
// later opening of the puzzle offers to restore.
#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/files/recovery_file.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

const QString title_of_prva = "Brelvin KALTIS Multimedia (prva.pzm)";
const QString unsaved_question = QString::fromUtf8(
    "Slova upisana posle poslednjeg snimanja nisu snimljena u ukrštenicu. Da ih snimim?");
const QString restore_question = QString::fromUtf8(
    "Program je završen pre nego što su upisana slova snimljena u ukrštenicu. Da ih vratim?");

// The code the event loop ends with when the program kept running.
constexpr int kept_running = 7;

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

QStringList* log_lines = nullptr;
void keep_log_line(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (log_lines != nullptr) log_lines->append(QString(context.category) + ": " + text);
}

// Two puzzles of 3 x 2 in a folder of the test's own (MAR with its R
// entered, ELA), "prva.pzm" loaded through the open dialog.
class UnsavedLettersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = testing::small_puzzle("Prva");
        dir_.put("druga.pzm", testing::small_puzzle("Druga"));
        start_over();
    }
    // As a fresh start would: "prva.pzm" as it was made, no recovery file.
    void start_over() {
        reset_to_startup(testing::program());
        std::error_code ec;
        fs::remove_all(recovery_folder(), ec);
        testing::write_file(dir_.path("prva.pzm"), original_);
        load_through_dialog("prva.pzm");
        ASSERT_EQ(testing::program().main_window.windowTitle(), title_of_prva);
    }

    // Učitaj, the folder, the file, Dalje.
    void choose_in_dialog(const std::string& name) {
        click(testing::program().main_window.command_button(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        ASSERT_TRUE(d.isVisible());
        d.folders->set_path(dir_.folder());
        sync_lists(testing::program().open_dialog, ListChange::Folder);
        const std::vector<std::string> names = d.files->names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) d.files->setCurrentRow(static_cast<int>(i));
        ASSERT_EQ(d.chosen_name(), name);
    }
    void load_through_dialog(const std::string& name) {
        choose_in_dialog(name);
        click(testing::program().open_dialog.buttons[0]);
    }

    // K typed into the first box of the selected word MAR, and Enter.
    static void commit_k() {
        QTest::keyClick(testing::program().main_window.entry_boxes[0], 'k');
        QTest::keyClick(testing::program().main_window.entry_boxes[1], Qt::Key_Return);
        ASSERT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), 'K');
    }

    static std::string recovery_path() {
        return recovery_folder() + recovery_file_name(testing::program().session.letters.identity);
    }
    static bool recovery_kept() { return fs::exists(recovery_path()); }
    std::string prva() const { return testing::read_file(dir_.path("prva.pzm")); }
    static QString title() { return testing::program().main_window.windowTitle(); }

    // Runs the event loop, in which `act` runs first; the code it ended with,
    // or kept_running when nothing ended it.
    static int run_loop(const std::function<void()>& act) {
        QTimer still_running;
        still_running.setSingleShot(true);
        QObject::connect(&still_running, &QTimer::timeout, [] { QCoreApplication::exit(kept_running); });
        QTimer::singleShot(0, act);
        still_running.start(400);
        return QApplication::exec();
    }

    testing::TempFolder dir_;
    std::string original_;
};

// Every change of letters marks the title and keeps a recovery file, owner
// only, while the puzzle file stays as it was; Snimi takes the mark off, says
// it saved, and removes the recovery file.
TEST_F(UnsavedLettersWindow, EveryChangeMarksTheTitleUntilSnimiSavesIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a committed word", [] { commit_k(); }},
        {"Reši", [] { click(testing::program().main_window.command_button(Command::Solve)); }},
        {"Briši of the saved R", [] { click(testing::program().main_window.command_button(Command::Erase)); }},
        {"Opcije, every word solved",
         [] {
             click(testing::program().main_window.command_button(Command::Options));
             click(testing::program().options_window.option_commands[3]);
             click(testing::program().options_window.option_commands[0]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_over();
        c.change();
        EXPECT_EQ(title(), "*" + title_of_prva);
        ASSERT_TRUE(recovery_kept());
        struct stat status {};
        ASSERT_EQ(::stat(recovery_path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_EQ(prva(), original_);

        testing::MessageCatcher catcher;
        click(testing::program().main_window.command_button(Command::Save));
        EXPECT_EQ(catcher.count(), 0) << catcher.text().toStdString();
        EXPECT_EQ(title(), title_of_prva + " - snimljeno");
        EXPECT_FALSE(recovery_kept());
        EXPECT_NE(prva(), original_);
    }
    // The word after Snimi goes with the next change, which marks the title.
    commit_k();
    EXPECT_EQ(title(), "*" + title_of_prva);
}

// A change that puts back exactly what the file holds leaves nothing unsaved.
TEST_F(UnsavedLettersWindow, LettersPutBackAsSavedAreNotUnsaved) {
    commit_k();
    ASSERT_TRUE(recovery_kept());
    QTest::keyClick(testing::program().main_window.entry_boxes[0], Qt::Key_Delete);
    QTest::keyClick(testing::program().main_window.entry_boxes[0], Qt::Key_Return);
    EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), std::nullopt);
    EXPECT_EQ(title(), title_of_prva);
    EXPECT_FALSE(recovery_kept());
    testing::MessageCatcher catcher;
    EXPECT_EQ(run_loop([] { click(testing::program().main_window.command_button(Command::Exit)); }), 0);
    EXPECT_TRUE(catcher.questions().isEmpty());
}

// Kraj and the close box ask about unsaved letters: Snimi saves and ends,
// Ne snimaj ends with the file as it was and no recovery file, Prekid and a
// save that fails keep the program running with everything as it was.
TEST_F(UnsavedLettersWindow, KrajAndTheCloseBoxAskFirst) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Kraj", [] { click(testing::program().main_window.command_button(Command::Exit)); }},
        {"the close box", [] { testing::program().main_window.close(); }},
    };
    struct Answer {
        const char* name;
        QMessageBox::ButtonRole role;
        bool file_goes;  // the save cannot write the file
        bool ends;
        bool saved;
        bool recovery_stays;
    };
    const std::vector<Answer> answers = {
        {"Snimi", QMessageBox::AcceptRole, false, true, true, false},
        {"Ne snimaj", QMessageBox::DestructiveRole, false, true, false, false},
        {"Prekid", QMessageBox::RejectRole, false, false, false, true},
        {"Snimi, and the save fails", QMessageBox::AcceptRole, true, false, false, true},
    };
    for (const Way& way : ways) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(way.name) + ", " + a.name);
            start_over();
            commit_k();
            if (a.file_goes) fs::remove(dir_.path("prva.pzm"));
            testing::MessageCatcher catcher;
            catcher.answer({a.role});
            EXPECT_EQ(run_loop(way.leave), a.ends ? 0 : kept_running);
            EXPECT_EQ(catcher.questions(), QStringList{unsaved_question});
            if (a.file_goes) {
                EXPECT_EQ(catcher.text(), QString::fromUtf8("Nije snimljeno:\nprva.pzm (datoteka više ne postoji)"));
            } else {
                EXPECT_EQ(catcher.count(), 0);
                EXPECT_EQ(prva() != original_, a.saved);
            }
            EXPECT_EQ(recovery_kept(), a.recovery_stays);
            if (!a.ends) {
                EXPECT_EQ(title(), "*" + title_of_prva);
                EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), 'K');
                EXPECT_TRUE(testing::program().main_window.isVisible());
                EXPECT_TRUE(testing::program().main_window.isEnabled());
            }
        }
    }
}

TEST_F(UnsavedLettersWindow, WithoutUnsavedLettersNothingIsAsked) {
    testing::MessageCatcher catcher;
    EXPECT_EQ(run_loop([] { testing::program().main_window.close(); }), 0);
    load_through_dialog("druga.pzm");
    EXPECT_TRUE(catcher.questions().isEmpty());
    EXPECT_TRUE(title().endsWith("(druga.pzm)"));
}

// Dalje over unsaved letters asks the same: Snimi saves them and loads,
// Ne snimaj loads and drops them, Prekid and a failed save leave the dialog
// open over the old puzzle with its letters.
TEST_F(UnsavedLettersWindow, LoadingAnotherPuzzleAsksFirst) {
    struct Answer {
        const char* name;
        QMessageBox::ButtonRole role;
        bool file_goes;
        bool loads;
        bool saved;
    };
    const std::vector<Answer> answers = {
        {"Snimi", QMessageBox::AcceptRole, false, true, true},
        {"Ne snimaj", QMessageBox::DestructiveRole, false, true, false},
        {"Prekid", QMessageBox::RejectRole, false, false, false},
        {"Snimi, and the save fails", QMessageBox::AcceptRole, true, false, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        start_over();
        commit_k();
        const std::string recovery = recovery_path();
        if (a.file_goes) fs::remove(dir_.path("prva.pzm"));
        choose_in_dialog("druga.pzm");
        testing::MessageCatcher catcher;
        catcher.answer({a.role});
        click(testing::program().open_dialog.buttons[0]);
        EXPECT_EQ(catcher.questions(), QStringList{unsaved_question});
        EXPECT_EQ(testing::program().open_dialog.isVisible(), !a.loads);
        EXPECT_EQ(title().endsWith("(druga.pzm)"), a.loads);
        if (!a.file_goes) {
            EXPECT_EQ(prva() != original_, a.saved);
        }
        EXPECT_EQ(fs::exists(recovery), !a.loads);
        if (!a.loads) {
            EXPECT_EQ(title(), "*" + title_of_prva);
            EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), 'K');
            dialog_button(testing::program(), 1);
        }
    }
}

// The command line's way in asks as Dalje does.
TEST_F(UnsavedLettersWindow, ANamedPuzzleAsksToo) {
    commit_k();
    testing::MessageCatcher catcher;
    catcher.answer({QMessageBox::RejectRole});
    EXPECT_FALSE(open_puzzle_file(testing::program(), dir_.path("druga.pzm")));
    EXPECT_EQ(catcher.questions(), QStringList{unsaved_question});
    EXPECT_EQ(title(), "*" + title_of_prva);
    EXPECT_FALSE(testing::program().open_dialog.isVisible());

    catcher.answer({QMessageBox::DestructiveRole});
    EXPECT_TRUE(open_puzzle_file(testing::program(), dir_.path("druga.pzm")));
    EXPECT_TRUE(title().endsWith("(druga.pzm)"));
}

// The letters of a program that ended without asking (exit_program, as the
// end of a session or a signal ends it) come back on the next opening when
// the user says so; the puzzle file was never written.
TEST_F(UnsavedLettersWindow, TheNextOpeningOffersTheLettersOfAnEndedProgram) {
    struct Answer {
        const char* name;
        QMessageBox::ButtonRole role;
        bool restored;
    };
    for (const Answer& a : {Answer{"Da", QMessageBox::YesRole, true}, Answer{"Ne", QMessageBox::NoRole, false}}) {
        SCOPED_TRACE(a.name);
        start_over();
        commit_k();
        const std::string recovery = recovery_path();
        EXPECT_EQ(run_loop([] { exit_program(testing::program()); }), 0);
        EXPECT_TRUE(fs::exists(recovery)) << "the exit without asking took the recovery file";
        reset_to_startup(testing::program());

        testing::MessageCatcher catcher;
        catcher.answer({a.role});
        load_through_dialog("prva.pzm");
        EXPECT_EQ(catcher.questions(), QStringList{restore_question});
        EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), a.restored ? std::optional('K') : std::nullopt);
        EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(3, 1)), 'R');
        EXPECT_EQ(testing::program().main_window.entry_boxes[0]->text(), a.restored ? "K" : "_");
        EXPECT_EQ(title(), a.restored ? "*" + title_of_prva : title_of_prva);
        EXPECT_EQ(fs::exists(recovery), a.restored);
        EXPECT_EQ(prva(), original_);
        if (a.restored) {
            // Declined at Kraj, they are gone for good.
            catcher.answer({QMessageBox::DestructiveRole});
            EXPECT_EQ(run_loop([] { click(testing::program().main_window.command_button(Command::Exit)); }), 0);
            EXPECT_FALSE(fs::exists(recovery));
        }
    }
}

// A recovery file that does not fit the puzzle any more is discarded with a
// line in the log, and nothing is asked.
TEST_F(UnsavedLettersWindow, ARecoveryThatNoLongerFitsIsDiscardedWithALogLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string& puzzle, const std::string& original, const std::string& recovery)> spoil;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"another header",
         [](const std::string& puzzle, const std::string&, const std::string&) { testing::write_file(puzzle, testing::small_puzzle("Nova")); },
         "discarded, the puzzle's header has changed since"},
        {"saved since by another program",
         [](const std::string& puzzle, const std::string& original, const std::string&) {
             std::string bytes = original;
             bytes.replace(bytes.find("\r\nE$"), 4, "\r\nEL$");
             testing::write_file(puzzle, bytes);
         },
         "discarded, the puzzle's files hold other letters since"},
        {"not a recovery file",
         [](const std::string&, const std::string&, const std::string& recovery) {
             testing::write_file(recovery, "KALTIS obnova 1\nsmece");
         },
         "discarded, not a recovery file, or cut short"},
    };
    QStringList lines;
    log_lines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(keep_log_line);
    QLoggingCategory::setFilterRules("kaltis.load=true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        start_over();
        commit_k();
        const std::string recovery = recovery_path();
        EXPECT_EQ(run_loop([] { exit_program(testing::program()); }), 0);
        reset_to_startup(testing::program());
        c.spoil(dir_.path("prva.pzm"), original_, recovery);

        testing::MessageCatcher catcher;
        load_through_dialog("prva.pzm");
        EXPECT_TRUE(catcher.questions().isEmpty());
        EXPECT_FALSE(fs::exists(recovery));
        EXPECT_EQ(entered_letter(testing::program().game.model().grid.field_code(1, 1)), std::nullopt);
        EXPECT_TRUE(lines.contains(QString::fromStdString("kaltis.load: recovery: " + recovery + " removed: " + c.why)))
            << lines.join("\n").toStdString();
    }
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(previous);
    log_lines = nullptr;
}

// A return to the start-up state forgets the letters' state with the puzzle.
TEST_F(UnsavedLettersWindow, TheStartUpStateKnowsNoLetters) {
    commit_k();
    reset_to_startup(testing::program());
    EXPECT_EQ(title(), QString("Brelvin KALTIS Multimedia"));
    EXPECT_TRUE(testing::program().session.letters.saved.empty());
    EXPECT_TRUE(testing::program().session.letters.identity.empty());
    testing::MessageCatcher catcher;
    EXPECT_EQ(run_loop([] { click(testing::program().main_window.command_button(Command::Exit)); }), 0);
    EXPECT_TRUE(catcher.questions().isEmpty());
}

}  // namespace
}  // namespace kaltis
