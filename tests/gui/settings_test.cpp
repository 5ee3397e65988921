/*
 * Runs the settings reader, the Exit command and the Help command against the one program object
 * that the tests share, with a temporary folder as its program folder. A base fixture redirects
 * the places, the open dialog and XDG_CONFIG_HOME before each test and puts them back afterwards.
 * The settings tests get m_kaltis_ini.txt either from Exit or by writing it themselves, then call
 * read_settings and check the choices and the dialog's lists. The Help tests add a PATH folder
 * with or without an xdg-open script, and learn from a file which address it was given.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/env_override.h"
#include "../support/message_catcher.h"
#include "../support/event_loop.h"
#include "../support/files_qt.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {
namespace {

using testing::qt_path;
using testing::write_file;

// Empty also stands for a file that can't be opened, so callers need no separate check for a
// missing one.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program runs from a folder of the test's own, and the user's
// configuration folder is another one, so the real files stay untouched.
class ProgramFolderTest : public ::testing::Test {
protected:
    // The order matters: the old places are saved before run_from changes them, and the dialog is
    // set up last because it takes the new start_folder.
    void SetUp() override {
        // Capitals and a blank: the folder must be used as it is on disk.
        dir_.subfolder("Moje Ukrstenice/config");
        program_ = QString::fromStdString(dir_.subfolder("Moje Ukrstenice"));
        config_.emplace("XDG_CONFIG_HOME", (program_ + "config").toUtf8());
        saved_places_ = testing::program().places;
        testing::program().places.run_from(program_.toStdString());
        init_open_dialog(testing::program().open_dialog, testing::program().places.start_folder);
    }
    void TearDown() override {
        testing::program().places = saved_places_;
        init_open_dialog(testing::program().open_dialog, saved_places_.start_folder);
        config_.reset();
    }
    QString settings_file() const { return program_ + "m_kaltis_ini.txt"; }

    testing::TempFolder dir_;
    QString program_;
    // Optional, so that the override starts in SetUp, when the folder is known, and ends at a
    // chosen point in TearDown.
    std::optional<testing::EnvOverride> config_;
    AppState saved_places_;
};

using SettingsAcrossRuns = ProgramFolderTest;

TEST_F(SettingsAcrossRuns, CyrillicUnikodAndTheFolderSurviveARestart) {
    ASSERT_TRUE(QDir(program_).mkpath("arhiva"));
    write_file(program_ + "arhiva/stara.pzm", "x");
    OpenDialog& d = testing::program().open_dialog;
    ASSERT_TRUE(d.folders->set_path((program_ + "arhiva").toStdString()));
    sync_lists(testing::program().open_dialog, ListChange::Folder);
    testing::program().game.set_choices({Script::Cyrillic, KeyboardCode::Unikod});

    // Kraj, inside an event loop as in the program: ending it must not leave
    // the loops of later tests ended too.
    QTimer::singleShot(0, [] { run_command(testing::program(), static_cast<int>(Command::Exit)); });
    ASSERT_EQ(testing::run_event_loop(), 0);
    // Splitting at LF leaves the CR on each piece, and the LF after the fourth line yields an
    // empty fifth piece. The size is asserted first because the indexing below needs those pieces.
    const QList<QByteArray> lines = read_file(settings_file()).split('\n');
    ASSERT_EQ(lines.size(), 5);  // four lines, each ended by CR LF
    // The folder was set without a final slash but is stored with one.
    EXPECT_EQ(lines[1], ("Staza:" + program_ + "arhiva/\r").toUtf8());
    EXPECT_EQ(lines[2], "Pismo:Cirilica\r");
    EXPECT_EQ(lines[3], "Tastatura:Unikod\r");

    // The next start: lists back on the program folder, choices at their defaults.
    init_open_dialog(testing::program().open_dialog, testing::program().places.start_folder);
    testing::program().game.set_choices({});
    read_settings(testing::program());
    EXPECT_EQ(testing::program().game.choices().script, Script::Cyrillic);
    EXPECT_EQ(testing::program().game.choices().keyboard_code, KeyboardCode::Unikod);
    // d refers to the program's own dialog, so it shows the state after the new setup and the
    // read. Both lists must have moved, not just the folder list.
    EXPECT_EQ(QString::fromStdString(d.folders->path()), program_ + "arhiva/");
    EXPECT_EQ(QString::fromStdString(d.files->path()), program_ + "arhiva/");
    EXPECT_EQ(d.files->names(), std::vector<std::string>{"stara.pzm"});
}

// The file has no Pismo or Tastatura line. Cyrillic and Unikod are set beforehand so that Latin
// and YuAscii can't be mere leftovers. The colon in the folder name checks that only the first one
// ends the key: cutting "Staza:.../Ukr:stenice" at the last colon would leave just "stenice".
TEST_F(SettingsAcrossRuns, TwoLineFileMovesTheDialogAndGivesLatinYuAscii) {
    ASSERT_TRUE(QDir(program_).mkpath("Ukr:stenice"));
    write_file(settings_file(), ("Brelvin Kaltis Multimedia\r\nStaza:" + program_ + "Ukr:stenice\r\n").toUtf8());
    testing::program().game.set_choices({Script::Cyrillic, KeyboardCode::Unikod});
    read_settings(testing::program());
    EXPECT_EQ(testing::program().game.choices().script, Script::Latin);
    EXPECT_EQ(testing::program().game.choices().keyboard_code, KeyboardCode::YuAscii);
    EXPECT_EQ(QString::fromStdString(testing::program().open_dialog.folders->path()), program_ + "Ukr:stenice/");
}

TEST_F(SettingsAcrossRuns, FolderThatIsGoneOrRelativeKeepsTheProgramFolder) {
    // The first folder was never created. The second does exist inside the program folder, so
    // looking it up from there would wrongly succeed. The script line after the refused folder
    // must still take effect.
    for (const QString& folder : {program_ + "obrisana", QString("config")}) {
        write_file(settings_file(), ("Brelvin Kaltis Multimedia\r\nStaza:" + folder +
                                     "\r\nPismo:Cirilica\r\nTastatura:YU ASCII\r\n").toUtf8());
        read_settings(testing::program());
        EXPECT_EQ(QString::fromStdString(testing::program().open_dialog.folders->path()), program_) << folder.toStdString();
        EXPECT_EQ(QString::fromStdString(testing::program().open_dialog.files->path()), program_);
        EXPECT_EQ(testing::program().game.choices().script, Script::Cyrillic);
    }
}

// The manual is opened through the desktop's opener, looked up on PATH. The
// tests put a stand-in there that only records what it was asked to open.
class ManualInBrowser : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        dir_.subfolder("bin");
        dir_.subfolder("empty");
        opened_ = qt_path(dir_, "opened.txt");
        browser_.emplace("BROWSER", std::nullopt);
        default_browser_.emplace("DEFAULT_BROWSER", std::nullopt);
    }
    // Resetting path_ does nothing if the test never set it. The base class goes last, undoing the
    // setup in reverse.
    void TearDown() override {
        path_.reset();
        browser_.reset();
        default_browser_.reset();
        ProgramFolderTest::TearDown();
    }
    void with_manual() {
        ASSERT_TRUE(QDir(program_).mkpath("uputstvo"));
        write_file(program_ + "uputstvo/pocetak.htm", "<html></html>");
    }
    // The script writes its first argument with no newline, so the file holds exactly the address.
    // PATH is cut down to this one folder, which keeps a real xdg-open out of reach; the script
    // itself needs nothing from PATH, as printf is built into the usual shells.
    void with_opener() {
        const QString opener = qt_path(dir_, "bin/xdg-open");
        write_file(opener, ("#!/bin/sh\nprintf '%s' \"$1\" > '" + opened_ + "'\n").toUtf8());
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path_.emplace("PATH", qt_path(dir_, "bin").toUtf8());
    }
    void without_opener() { path_.emplace("PATH", qt_path(dir_, "empty").toUtf8()); }

    // The opener runs on its own; give it a moment to write.
    QByteArray what_was_opened(int wait_ms) {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(opened_) && t.elapsed() < wait_ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The shell creates the file before printf fills it, so existence alone is not enough.
        // Both loops share one timer, which makes wait_ms the limit for the two together.
        while (read_file(opened_).isEmpty() && QFile::exists(opened_) && t.elapsed() < wait_ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return read_file(opened_);
    }

    QString opened_;
    std::optional<testing::EnvOverride> path_, browser_, default_browser_;
};

TEST_F(ManualInBrowser, PomocOpensTheFirstPageFromTheFolderAsItIsOnDisk) {
    with_manual();
    with_opener();
    testing::MessageCatcher catcher;
    run_command(testing::program(), static_cast<int>(Command::Help));
    // The address is compared in encoded form: the blank in "Moje Ukrstenice" must arrive as %20,
    // with the capitals kept.
    EXPECT_EQ(QString::fromUtf8(what_was_opened(5000)),
              QUrl::fromLocalFile(program_ + "uputstvo/pocetak.htm").toString(QUrl::FullyEncoded));
    EXPECT_EQ(catcher.count(), 0);
}

TEST_F(ManualInBrowser, NoBrowserOrNoPageIsReportedOnce) {
    struct Case {
        const char* name;
        bool manual;
        bool opener;
    };
    for (const Case& c : {Case{"no browser registered", true, false}, Case{"manual missing", false, true}}) {
        SCOPED_TRACE(c.name);
        // The first pass creates the page, so it has to be removed before the "manual missing"
        // pass. On the first pass there is nothing to remove.
        QFile::remove(program_ + "uputstvo/pocetak.htm");
        if (c.manual) with_manual();
        if (c.opener) with_opener();
        else without_opener();
        // Each pass has its own catcher, so the single message counted belongs to that case.
        testing::MessageCatcher catcher;
        run_command(testing::program(), static_cast<int>(Command::Help));
        EXPECT_EQ(catcher.count(), 1);
        EXPECT_EQ(catcher.text(), "Nije ostvarena veza sa Browser-om");
        // With nothing opened, the file never appears and the full 200 ms pass, leaving a late
        // opener time to show itself.
        EXPECT_TRUE(what_was_opened(200).isEmpty());
        EXPECT_TRUE(testing::program().main_window.isVisible());
    }
}

}  // namespace
}  // namespace kaltis
