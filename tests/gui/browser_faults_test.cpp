// Pomoć with an opener that cannot show the page: the desktop's opener is
// found, starts, and gives up (no program for HTML pages, a broken handler).
// The user must hear about it once, just as when there is no opener at all.
#include <QFile>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>

#include "../support/env_override.h"
#include "../support/files_qt.h"
#include "../support/message_catcher.h"
#include "../support/startup_state.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

struct OpenerCase {
    const char* name;
    // The stand-in's last command, or nullptr for no opener on PATH.
    const char* opener_ends_with;
    int messages;
};
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class BrowserFaults : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = QString::fromStdString(dir_.subfolder("Program"));
        dir_.put("Program/uputstvo/pocetak.htm", "<html></html>");
        dir_.subfolder("bin");
        calls_ = testing::qt_path(dir_, "calls.txt");
        saved_places_ = testing::program().places;
        testing::program().places.run_from(program_.toStdString());
        path_.emplace("PATH", testing::qt_path(dir_, "bin").toUtf8());
    }
    void TearDown() override {
        path_.reset();
        testing::program().places = saved_places_;
    }

    // An xdg-open that notes each address it is given, then ends as told.
    void put_opener(const char* ends_with) {
        const QString opener = testing::qt_path(dir_, "bin/xdg-open");
        testing::write_file(opener,
                            ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + calls_ + "'\n" + ends_with + "\n").toUtf8());
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList calls() const {
        QFile f(calls_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    testing::TempFolder dir_;
    QString program_;
    QString calls_;
    AppState saved_places_;
    std::optional<testing::EnvOverride> path_;
};

class BrowserOpeners : public BrowserFaults, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(BrowserOpeners, PomocReportsAnOpenerThatFailsAsNoBrowser) {
    const OpenerCase& c = GetParam();
    if (c.opener_ends_with != nullptr) put_opener(c.opener_ends_with);
    ASSERT_TRUE(testing::program().main_window.isEnabled());

    testing::MessageCatcher catcher;
    QTest::mouseClick(testing::program().main_window.command_button(Command::Help), Qt::LeftButton);

    EXPECT_EQ(catcher.count(), c.messages);
    if (c.messages > 0) {
        EXPECT_EQ(catcher.text().toStdString(), "Nije ostvarena veza sa Browser-om");
        EXPECT_EQ(catcher.second_line(), program_ + "uputstvo/pocetak.htm") << "the manual's path";
    }
    if (c.opener_ends_with != nullptr) {
        EXPECT_EQ(calls(), QStringList{QUrl::fromLocalFile(program_ + "uputstvo/pocetak.htm").toString(QUrl::FullyEncoded)});
    }
    EXPECT_TRUE(testing::program().main_window.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Openers, BrowserOpeners,
    ::testing::Values(OpenerCase{"page_shown", "exit 0", 0},
                      // xdg-open's own codes: a tool it needs is missing, the action failed.
                      OpenerCase{"no_handler", "exit 3", 1}, OpenerCase{"action_failed", "exit 4", 1},
                      OpenerCase{"opener_killed", "kill -9 $$", 1}, OpenerCase{"no_opener", nullptr, 1}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

// Without a browser the user opens the manual by hand: its path shows as it
// is on disk, also with letters beyond ASCII and characters of markup.
TEST_F(BrowserFaults, TheMessageNamesTheManualAsItsPathOnDisk) {
    const QString program = QString::fromStdString(dir_.subfolder("Uputstva <b>ž</b> & co"));
    dir_.subfolder("Uputstva <b>ž</b> & co/uputstvo");
    dir_.put("Uputstva <b>ž</b> & co/uputstvo/pocetak.htm", "<html></html>");
    testing::program().places.run_from(program.toStdString());
    testing::MessageCatcher catcher;
    QTest::mouseClick(testing::program().main_window.command_button(Command::Help), Qt::LeftButton);
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.text().toStdString(), "Nije ostvarena veza sa Browser-om");
    EXPECT_EQ(catcher.second_line(), program + "uputstvo/pocetak.htm");
    EXPECT_TRUE(catcher.second_line_plain());
}

// The generic xdg-open runs the browser in the foreground and ends only with
// it. Pomoć stops waiting for a verdict, says nothing, and leaves the browser
// running.
TEST_F(BrowserFaults, PomocLeavesABrowserRunningInTheForegroundAlone) {
    const QString pid_file = testing::qt_path(dir_, "pid.txt");
    put_opener(("echo $$ > '" + pid_file + "'\nexec /bin/sleep 60").toUtf8().constData());
    testing::MessageCatcher catcher;
    QTest::mouseClick(testing::program().main_window.command_button(Command::Help), Qt::LeftButton);
    EXPECT_EQ(catcher.count(), 0);
    EXPECT_TRUE(testing::program().main_window.isEnabled());

    QFile f(pid_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t browser = static_cast<pid_t>(f.readAll().trimmed().toLong());
    ASSERT_GT(browser, 0);
    EXPECT_EQ(::kill(browser, 0), 0) << "the browser was ended";
    ::kill(browser, SIGTERM);
}

}  // namespace
}  // namespace kaltis
