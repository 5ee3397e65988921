// Play time through the windows: counted while the main window is in use,
// paused by every window in front of it and by minimising it, kept per
// puzzle in vreme.txt and taken up again on the next opening of the puzzle,
// shown beside "Vodoravno" when chosen in Opcije, reset there. The clock the
// program counts by is the test's, so no test waits for time to pass.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "app/solving/options_window.h"
#include "app/solving/play_time.h"
#include "app/view/main_window.h"
#include "core/files/play_time_file.h"
#include "core/files/recovery_file.h"
#include "platform/desktop.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PlayTime : public ::testing::Test {
protected:
    void SetUp() override {
        p().main_window.clock->now = [this] { return now_; };
        p().main_window.activateWindow();
        settle();
        ASSERT_TRUE(p().main_window.in_use());
    }
    static Program& p() { return testing::program(); }
    void pass(std::int64_t seconds) { now_ += seconds * 1000; }
    void load(const std::string& folder, const std::string& name) {
        ASSERT_TRUE(load_puzzle(p(), LoadRequest{folder, name, {name}}));
        settle();
    }
    // Two puzzles of their own: different solutions, so different keys.
    void make_puzzles() {
        first_ = dir_.subfolder("prva");
        second_ = dir_.subfolder("druga");
        dir_.put("prva/prva.pzm", testing::puzzle_file({"KRAVA", "A#O#B", "SELO#"}));
        dir_.put("druga/druga.pzm", testing::puzzle_file({"KRUNA", "A#O#B", "SELO#"}));
    }
    static std::optional<std::int64_t> kept_for(const PuzzleKey key) {
        return read_play_times(recovery_folder()).times.find(key);
    }
    static std::string shown() { return p().main_window.play_time->text().toStdString(); }

    std::int64_t now_ = 1'000'000;
    testing::TempFolder dir_;
    std::string first_;
    std::string second_;
};

TEST_F(PlayTime, CountsOnlyWhileTheMainWindowIsInUse) {
    make_puzzles();
    load(first_, "prva.pzm");
    EXPECT_TRUE(p().game.play_running());
    pass(5);
    EXPECT_EQ(played_seconds(p()), 5);

    // Opcije in front: paused, and the options window shows what was played.
    open_options(p());
    settle();
    EXPECT_FALSE(p().game.play_running());
    EXPECT_EQ(p().options_window.play_time->text(), QString("Vreme igre: 0:05"));
    pass(60);
    close_options(p());
    settle();
    EXPECT_TRUE(p().game.play_running());
    pass(2);
    EXPECT_EQ(played_seconds(p()), 7);

    // Minimised: paused; shown again and active: counted.
    p().main_window.showMinimized();
    settle();
    EXPECT_FALSE(p().game.play_running());
    pass(30);
    p().main_window.showNormal();
    p().main_window.activateWindow();
    settle();
    EXPECT_TRUE(p().game.play_running());
    pass(1);
    EXPECT_EQ(played_seconds(p()), 8);

    // A message box in front: paused while it is up.
    bool paused_by_box = false;
    QTimer::singleShot(0, [this, &paused_by_box] {
        paused_by_box = QTest::qWaitFor([] { return !p().game.play_running(); }, 5000);
        pass(100);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    platform::show_message(&p().main_window, "Poruka");
    EXPECT_TRUE(paused_by_box);
    p().main_window.activateWindow();
    settle();
    EXPECT_EQ(played_seconds(p()), 8);
}

TEST_F(PlayTime, KeptPerPuzzleAndTakenUpOnTheNextOpening) {
    make_puzzles();
    load(first_, "prva.pzm");
    const PuzzleKey first_key = *p().session.play_time.key;
    pass(65);
    // Another puzzle takes its place: its time is written first.
    load(second_, "druga.pzm");
    const PuzzleKey second_key = *p().session.play_time.key;
    EXPECT_NE(first_key, second_key);
    EXPECT_EQ(kept_for(first_key), 65);
    EXPECT_EQ(played_seconds(p()), 0);
    pass(3);

    load(first_, "prva.pzm");
    EXPECT_EQ(kept_for(second_key), 3);
    EXPECT_EQ(played_seconds(p()), 65);
    pass(10);
    EXPECT_EQ(played_seconds(p()), 75);

    // A copy elsewhere is the same puzzle; saving changes nothing of it.
    const std::string copy = dir_.subfolder("kopija");
    fs::copy_file(first_ + "prva.pzm", copy + "kopija.pzm");
    load(copy, "kopija.pzm");
    EXPECT_EQ(played_seconds(p()), 75);

    // The end of the program writes it too.
    pass(4);
    QTimer::singleShot(0, [] { exit_program(p()); });
    QApplication::exec();
    EXPECT_EQ(kept_for(first_key), 79);
}

// Solved, the puzzle is no longer played: the time it took is kept, and the
// main window in use again counts nothing more.
TEST_F(PlayTime, StopsForGoodWhenThePuzzleIsSolved) {
    testing::MessageCatcher messages;
    messages.catch_notices();
    make_puzzles();
    load(first_, "prva.pzm");
    const PuzzleKey key = *p().session.play_time.key;
    pass(7);
    open_options(p());
    settle();
    QTest::mouseClick(p().options_window.option_commands[3], Qt::LeftButton);  // "Reši sve reči"
    settle();
    messages.take_notices();
    EXPECT_EQ(messages.notice_count(), 1);
    EXPECT_EQ(kept_for(key), 7);
    close_options(p());
    p().main_window.activateWindow();
    settle();
    ASSERT_TRUE(p().main_window.in_use());
    EXPECT_FALSE(p().game.play_running());
    pass(40);
    EXPECT_EQ(played_seconds(p()), 7);

    // Another puzzle counts again.
    load(second_, "druga.pzm");
    EXPECT_TRUE(p().game.play_running());
}

TEST_F(PlayTime, ShownBesideVodoravnoWhenChosenAndResetInOpcije) {
    make_puzzles();
    MainWindow& w = p().main_window;
    EXPECT_FALSE(w.play_time->isVisible()) << "hidden unless chosen";
    load(first_, "prva.pzm");
    EXPECT_FALSE(w.play_time->isVisible());
    pass(61);

    open_options(p());
    settle();
    OptionsWindow& o = p().options_window;
    EXPECT_EQ(o.play_time_shown->text(), QString::fromUtf8("Prikaži vreme igre"));
    EXPECT_FALSE(o.play_time_shown->isChecked());
    QTest::mouseClick(o.play_time_shown, Qt::LeftButton, {}, QPoint(6, o.play_time_shown->height() / 2));
    EXPECT_TRUE(p().session.show_play_time);
    EXPECT_TRUE(w.play_time->isVisible());
    EXPECT_EQ(w.play_time->text(), QString("1:01"));
    EXPECT_EQ(w.play_time->geometry(), QRect(98, 30, 84, 15));
    EXPECT_EQ(w.play_time->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(w.play_time->accessibleName(), QString::fromUtf8("Vreme igre"));

    // Poništi: nothing played, and nothing kept for the puzzle.
    const PuzzleKey key = *p().session.play_time.key;
    pass(1);
    close_options(p());
    settle();
    pass(3);
    open_options(p());
    settle();
    EXPECT_EQ(kept_for(key), 64);
    QTest::mouseClick(o.play_time_reset, Qt::LeftButton);
    EXPECT_EQ(o.play_time->text(), QString("Vreme igre: 0:00"));
    EXPECT_EQ(w.play_time->text(), QString("0:00"));
    EXPECT_EQ(kept_for(key), std::nullopt);
    close_options(p());
    settle();
    pass(2);
    p().main_window.showMinimized();
    settle();
    EXPECT_EQ(w.play_time->text(), QString("0:02"));
    EXPECT_EQ(kept_for(key), 2);

    // Hidden again by the check box; written as a settings line of its own.
    p().main_window.showNormal();
    p().main_window.activateWindow();
    settle();
    open_options(p());
    settle();
    testing::TempFolder folder;
    p().places.run_from(folder.folder());
    write_settings(p());
    EXPECT_NE(testing::read_file(folder.path("m_kaltis_ini.txt")).find("\r\nVreme igre:Da\r\n"), std::string::npos);
    QTest::mouseClick(o.play_time_shown, Qt::LeftButton, {}, QPoint(6, o.play_time_shown->height() / 2));
    close_options(p());
    EXPECT_FALSE(w.play_time->isVisible());
    write_settings(p());
    EXPECT_EQ(testing::read_file(folder.path("m_kaltis_ini.txt")).find("Vreme"), std::string::npos);
}

TEST_F(PlayTime, AStateFileThatIsNotOneLeavesTheTimeAtNothing) {
    make_puzzles();
    const std::string folder = recovery_folder();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    testing::write_file(folder + "vreme.txt", "nije vreme\n");
    load(first_, "prva.pzm");
    EXPECT_EQ(played_seconds(p()), 0);
    pass(9);
    // Not this program's file: replaced by one that is.
    p().main_window.showMinimized();
    settle();
    EXPECT_EQ(kept_for(*p().session.play_time.key), 9);
}

}  // namespace
}  // namespace kaltis
