// The open dialog's lists and preview on a real folder, through the dialog as
// a user opens it: files that appear while the program runs, names that are
// not UTF-8, named pipes, long header lines, removable media.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/files/media_archive.h"
#include "core/model/puzzle_model.h"
#include "platform/file_lists.h"

namespace kaltis {
namespace {

// A 3 x 3 block with words in it.
const std::vector<std::string> small_rows = {"ABC", "D#E", "FGH"};

// Paths are bytes here, also when the folder is removed: names that are not
// UTF-8 are written and removed as they are.
using testing::write_file;

// Header lines as given, not the shared builder's: the files made from them
// are malformed on purpose (a giant index line or title, fields cut short).
std::string nine_lines(const std::vector<std::string>& lines) {
    // The number of lines isn't checked, so a caller has to pass all nine itself. An empty string
    // still takes up its place in the header: {"", "Naziv:x"} becomes "\r\nNaziv:x\r\n", which
    // keeps the title on the second line.
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Each test writes into its own temporary folder, but the dialog and the windows belong to
// testing::program(), not to the fixture. What a test leaves open there isn't closed by destroying
// the fixture.
class ListsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests append file names straight to folder_, so the path has to end in a slash.
        folder_ = dir_.folder();
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body early, possibly with the dialog still up. TearDown
        // runs even then and closes it with button 1, while the folder it shows still exists.
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
    }
    // Opens the dialog the way the user does, then points it at our folder.
    void open_on_folder() {
        run_command(testing::program(), static_cast<int>(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        d.folders->set_path(folder_);
        sync_lists(testing::program().open_dialog, ListChange::Folder);
    }
    // Highlights the entry whose on-disk name is `name`, as a click does.
    bool click(const std::string& name) {
        // Row i of the list widget is taken to be entry i of names(). The search compares names()
        // and not the item texts, because the texts show a replacement character for bytes that
        // are not UTF-8. The result is false both when no entry has the name and when the click
        // did not leave that row current.
        OpenDialog& d = testing::program().open_dialog;
        const auto names = d.files->names();
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            if (names[static_cast<std::size_t>(i)] != name) continue;
            // visualItemRect answers in viewport coordinates, so the click has to go to the
            // viewport and not to the list itself.
            const QRect rect = d.files->visualItemRect(d.files->item(i));
            QTest::mouseClick(d.files->viewport(), Qt::LeftButton, {}, rect.center());
            return d.files->currentRow() == i;
        }
        return false;
    }
    std::string label_text() const { return testing::program().open_dialog.preview->text().toStdString(); }

    testing::TempFolder dir_{"kaltis_lists"};
    std::string folder_;
};

TEST_F(ListsFaults, APuzzleCopiedInWhileTheDialogWasClosedIsListedAndLoadsWithItsContinuation) {
    const auto blocks = testing::side_by_side_blocks(std::vector<std::string>(15, std::string(30, 'A')), 2);
    testing::FixtureOptions options;
    options.side_by_side = true;
    write_file(folder_ + "dugac001.pzm", testing::puzzle_file(blocks[0], options));
    // Opening and closing the dialog once lets it list the folder while it holds a single file. A
    // list kept from this first visit would then miss the two files added below.
    open_on_folder();
    ASSERT_EQ(testing::program().open_dialog.files->names(), (std::vector<std::string>{"dugac001.pzm"}));
    dialog_button(testing::program(), 1);

    // Copied in while the program runs, with the dialog closed.
    options.continuation = 2;
    // The options are reused, so the second part stays side by side like the first and differs in
    // its continuation number. nova.pzm is built without them and stands alone.
    write_file(folder_ + "dugac002.pzm", testing::puzzle_file(blocks[1], options));
    write_file(folder_ + "nova.pzm", testing::puzzle_file(small_rows));
    run_command(testing::program(), static_cast<int>(Command::Load));
    OpenDialog& d = testing::program().open_dialog;
    EXPECT_EQ(d.folders->path(), folder_);
    EXPECT_EQ(d.files->names(), (std::vector<std::string>{"dugac001.pzm", "dugac002.pzm", "nova.pzm"}));

    ASSERT_TRUE(click("dugac001.pzm"));
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    EXPECT_TRUE(testing::program().main_window.windowTitle().endsWith(" (dugac001.pzm)"));
    // One click on the first part must bring in both: the title names the clicked file, while the
    // state lists parts 1 and 2. The 30 columns match the 30-letter rows that were split into
    // blocks above.
    EXPECT_EQ(testing::program().game.model().continuation_state, (std::vector<Integer>{1, 2}));
    EXPECT_EQ(testing::program().game.model().grid_cols(), 30);

    // Loading the small puzzle on top of the long one must replace it, so the column count goes
    // from 30 to 3.
    run_command(testing::program(), static_cast<int>(Command::Load));
    ASSERT_TRUE(click("nova.pzm"));
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    EXPECT_TRUE(testing::program().main_window.windowTitle().endsWith(" (nova.pzm)"));
    EXPECT_EQ(testing::program().game.model().grid_cols(), 3);
}

TEST_F(ListsFaults, AFolderRemovedWhileTheDialogWasClosedGivesWayToOneThatExists) {
    const std::string gone = folder_ + "stara/";
    ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
    run_command(testing::program(), static_cast<int>(Command::Load));
    OpenDialog& d = testing::program().open_dialog;
    // The dialog has to be standing in the folder before it is closed and the folder removed.
    // rmdir takes an empty folder only, which is why prva.pzm goes into the parent, the place the
    // dialog is expected to fall back to.
    d.folders->set_path(gone);
    sync_lists(testing::program().open_dialog, ListChange::Folder);
    dialog_button(testing::program(), 1);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    write_file(folder_ + "prva.pzm", testing::puzzle_file(small_rows));
    run_command(testing::program(), static_cast<int>(Command::Load));
    EXPECT_EQ(d.folders->path(), folder_);
    EXPECT_EQ(d.files->names(), (std::vector<std::string>{"prva.pzm"}));
}

TEST_F(ListsFaults, NamesThatAreNotUtf8AreListedShownWithAReplacementAndOpenedByTheirBytes) {
    // Latin-2 names from an old archive: 0xB9 is "š" there and no UTF-8 at all.
    const std::string single = "ukr\xb9tenica.pzm";
    // A hex escape swallows all hex digits that follow it. "\xb9t" works because t is not one; a
    // letter from a to f in that place would become part of the escape.
    const std::string prefix = "ukr\xb9t";  // five bytes
    testing::FixtureOptions options;
    options.title = "Stara";
    write_file(folder_ + single, testing::puzzle_file(small_rows, options));
    const auto blocks = testing::side_by_side_blocks(std::vector<std::string>(15, std::string(30, 'A')), 2);
    options.side_by_side = true;
    write_file(folder_ + prefix + "001.pzm", testing::puzzle_file(blocks[0], options));
    options.continuation = 2;
    write_file(folder_ + prefix + "002.pzm", testing::puzzle_file(blocks[1], options));
    // The content is a dummy, as only the path worked out for this file is compared at the end.
    write_file(folder_ + prefix + "002.pzd", "arhiva");

    open_on_folder();
    OpenDialog& d = testing::program().open_dialog;
    // The order follows the bytes: after the shared prefix, '0' sorts before the 'e' of "tenica".
    // The .pzd file is not listed.
    ASSERT_EQ(d.files->names(), (std::vector<std::string>{prefix + "001.pzm", prefix + "002.pzm", single}));
    // EF BF BD is U+FFFD in UTF-8, one replacement character for the one byte B9. It can't be
    // turned back into B9, so the file must be opened by chosen_name() and not by the text in the
    // box.
    EXPECT_EQ(d.files->item(2)->text(), QString::fromUtf8("ukr\xef\xbf\xbdtenica.pzm"));

    ASSERT_TRUE(click(single));
    EXPECT_EQ(d.chosen_name(), single);
    EXPECT_EQ(d.file_name_box->text(), QString::fromUtf8("ukr\xef\xbf\xbdtenica.pzm"));
    // rfind with position 0 tests whether the text starts with these words.
    EXPECT_EQ(label_text().rfind("Naziv: Stara\n", 0), 0u) << label_text();
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    EXPECT_EQ(testing::program().game.model().puzzle_path, folder_ + single);
    EXPECT_EQ(testing::program().game.model().grid_cols(), 3);

    run_command(testing::program(), static_cast<int>(Command::Load));
    // This time the second part is clicked, and the first must still be found through the same raw
    // prefix and come first in continuation_file.
    ASSERT_TRUE(click(prefix + "002.pzm"));
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    EXPECT_EQ(testing::program().game.model().continuation_state, (std::vector<Integer>{1, 2}));
    EXPECT_EQ(testing::program().game.model().continuation_file,
              (std::vector<std::string>{folder_ + prefix + "001.pzm", folder_ + prefix + "002.pzm"}));
    EXPECT_EQ(media_archive_path(testing::program().game.model(), 2), folder_ + prefix + "002.pzd");
}

TEST_F(ListsFaults, AFolderWhoseNameIsNotUtf8CanBeEnteredAndItsFilesOpened) {
    const std::string sub = folder_ + "zbirka\xe8/";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    write_file(sub + "prva.pzm", testing::puzzle_file(small_rows));
    open_on_folder();
    OpenDialog& d = testing::program().open_dialog;
    // The folder is looked up by its shown text, trimmed of surrounding blanks, with E8 shown as
    // one replacement character. Row -1 stands for not found and stops the test before a key is
    // sent to the wrong row.
    int row = -1;
    for (int i = 0; i < d.folders->count(); ++i)
        if (d.folders->item(i)->text().trimmed() == QString::fromUtf8("zbirka\xef\xbf\xbd")) row = i;
    ASSERT_GE(row, 0);
    d.folders->setCurrentRow(row);
    QTest::keyClick(d.folders, Qt::Key_Return);
    EXPECT_EQ(d.folders->path(), sub);
    ASSERT_EQ(d.files->names(), (std::vector<std::string>{"prva.pzm"}));
    ASSERT_TRUE(click("prva.pzm"));
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    EXPECT_EQ(testing::program().game.model().puzzle_path, sub + "prva.pzm");
}

// Lets a test go on when the code under test blocks on a named pipe: after a
// generous wait it opens the pipe's other end, which frees a blocked open()
// or read(), and notes that it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::string path) : path_(std::move(path)), thread_([this] { watch(); }) {}
    ~PipeWatchdog() {
        {
            // done_ changes under the mutex, so the watcher can't check it, miss the notification
            // and then sleep out its full wait. The join keeps the other members alive until the
            // thread has ended.
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool had_to_free() const { return freed_; }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            // The wait ends early with true once done_ is set. After 20 seconds without that it
            // gives false, the pipe is freed, and the loop waits again, so a second block would be
            // freed about 20 seconds later. The flag records that the time ran out, not that
            // something was really blocked: an object that lives longer than 20 seconds reports
            // true.
            if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
            // O_RDWR never blocks on a pipe; closing it again gives the reader its end of file.
            const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            freed_ = true;
        }
    }
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Atomic because the test reads it without the mutex while the watcher may still be running.
    std::atomic<bool> freed_{false};
    // Must stay the last member. Members are initialised in the order of declaration, and watch()
    // uses the mutex, the condition and both flags as soon as the thread starts.
    std::thread thread_;
};

TEST_F(ListsFaults, ANamedPipeInPlaceOfAListedPuzzleNeitherHangsThePreviewNorTheLoad) {
    write_file(folder_ + "cev.pzm", testing::puzzle_file(small_rows));
    write_file(folder_ + "prva.pzm", testing::puzzle_file(small_rows));
    open_on_folder();
    OpenDialog& d = testing::program().open_dialog;
    ASSERT_EQ(d.files->names(), (std::vector<std::string>{"cev.pzm", "prva.pzm"}));
    // Another entry is previewed first, so that the click on the pipe changes the row and the
    // empty label later proves that the old preview was cleared.
    ASSERT_TRUE(click("prva.pzm"));
    ASSERT_FALSE(label_text().empty());

    const std::string pipe = folder_ + "cev.pzm";
    // mkfifo fails on a name that exists, so the regular file goes first. The swap comes after the
    // listing because a pipe would not be listed at all.
    ASSERT_EQ(::unlink(pipe.c_str()), 0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const PipeWatchdog watchdog(pipe);
    ASSERT_TRUE(click("cev.pzm"));
    EXPECT_EQ(d.chosen_name(), "cev.pzm");
    EXPECT_TRUE(label_text().empty());
    {
        testing::MessageCatcher catcher;
        QTest::mouseClick(d.buttons[0], Qt::LeftButton);
        EXPECT_FALSE(catcher.text().isEmpty());
    }
    QTest::mouseClick(d.buttons[1], Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
    // Opened again, the pipe is no longer offered.
    run_command(testing::program(), static_cast<int>(Command::Load));
    EXPECT_EQ(d.files->names(), (std::vector<std::string>{"prva.pzm"}));
    EXPECT_FALSE(watchdog.had_to_free());
}

TEST_F(ListsFaults, APreviewKeepsEveryHeaderLineWhereverTheReadBoundaryFalls) {
    // Each length puts the first 4 KiB boundary at another place in the header.
    for (const std::size_t index_length : {4015u, 4050u, 4090u, 4094u, 4095u, 4096u, 8190u}) {
        SCOPED_TRACE(index_length);
        const std::string name = "duga" + std::to_string(index_length) + ".pzm";
        // With its CRLF, a line of 4094 ends exactly on byte 4096. 4095 parts the CR from the LF,
        // 4096 leaves both to the next block, and 4090 cuts "Naziv:" after "Nazi". 4050 cuts after
        // "Opis", and 4015 falls inside the second "H:0". 8190 ends the line on the second
        // boundary, at 8192.
        write_file(folder_ + name,
                    nine_lines({std::string(index_length, 'm'), "Naziv:Dugi indeks", "Dimenzije:  003x003",
                                "Opis:na kraju", "Nastavak:2", "H:1", "V:0", "H:0", "V:0"}) +
                        "A$0$0$000\r\n\r\n");
        open_on_folder();
        ASSERT_TRUE(click(name));
        // H:1 gives the line about horizontal continuations. The description comes last here
        // although it precedes the continuation number in the file, and the index line is not
        // shown.
        EXPECT_EQ(label_text(),
                  "Naziv: Dugi indeks\nDimenzije:  003x003\nUkrštenica u 'horizontalnim' nastavcima\n"
                  "Nastavak broj: 2\nOpis: na kraju");
        dialog_button(testing::program(), 1);
    }
}

TEST_F(ListsFaults, AGiantTitleIsClippedInThePreviewAndTheRestOfTheHeaderShown) {
    const std::string title(20 * 1024 * 1024, 'x');
    write_file(folder_ + "golema.pzm",
                nine_lines({"", "Naziv:" + title, "Dimenzije:  003x003", "Opis:posle naslova", "Nastavak:1", "H:0",
                            "V:0", "H:0", "V:0"}));
    open_on_folder();
    ASSERT_TRUE(click("golema.pzm"));
    const std::string text = label_text();
    const std::string clipped = "Naziv: " + std::string(250, 'x') + "...";
    // Of the 20,971,520 letters 250 remain, followed by three dots. Nastavak:1 with all flags at 0
    // adds no continuation line. The failure text is cut to 400 characters so that an unclipped
    // title can't flood the log.
    EXPECT_EQ(text, clipped + "\nDimenzije:  003x003\nOpis: posle naslova") << text.substr(0, 400);
}

// What cannot be a puzzle is refused on Dalje with a message that says why,
// after the preview showed what it could of the header: a real puzzle
// padded to a sparse 2 GB, and a title of 2 MB.
TEST_F(ListsFaults, AFileTooLargeOrAGiantHeaderLineIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::string bytes;
        off_t sparse_size;
        const char* preview;
        const char* message;
    };
    const std::string puzzle = testing::puzzle_file(small_rows);
    std::string long_title = puzzle;
    long_title.insert(long_title.find("\r\n", long_title.find("Naziv:")), std::string(2 * 1000 * 1000, 't'));
    const std::vector<Case> cases = {
        {"golema.pzm", puzzle, off_t{2} * 1024 * 1024 * 1024, nullptr,
         "Datoteka golema.pzm nije ukrštenica: veća je od najveće moguće ukrštenice."},
        {"dugi.pzm", long_title, 0, nullptr, "Datoteka dugi.pzm nije ukrštenica: red 2 je duži nego što ukrštenica dopušta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(folder_ + c.name, c.bytes);
        if (c.sparse_size > 0) {
            // truncate extends the file with a hole that reads as zeros, so the size is
            // 2,147,483,648 bytes while the real header at the front can still be previewed. A
            // size of 0 in the table means the file is left as written.
            ASSERT_EQ(::truncate((folder_ + c.name).c_str(), c.sparse_size), 0);
        }
        open_on_folder();
        ASSERT_TRUE(click(c.name));
        EXPECT_EQ(label_text().rfind("Naziv: ", 0), 0u) << label_text().substr(0, 300);
        EXPECT_LT(label_text().size(), 1000u);
        testing::MessageCatcher catcher;
        QTest::mouseClick(testing::program().open_dialog.buttons[0], Qt::LeftButton);
        EXPECT_EQ(catcher.text(), QString::fromUtf8(c.message));
        EXPECT_EQ(testing::program().places.no_puzzle_yet, 1) << "nothing was loaded";
        // The next round opens the dialog afresh, so it is closed here if the refusal left it
        // open.
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
        ::unlink((folder_ + c.name).c_str());
    }
}

TEST_F(ListsFaults, AFurtherDotInTheNameIsReportedAsTheMissingFileItReallyIs) {
    write_file(folder_ + "moja.v2.pzm", testing::puzzle_file(small_rows));
    open_on_folder();
    ASSERT_TRUE(click("moja.v2.pzm"));
    // The name is cut at its first dot, so "moja.v2.pzm" leads to "moja.pzm", which is not in the
    // folder. The message has to name that file and explain the cut, since the one clicked does
    // exist.
    testing::MessageCatcher catcher;
    QTest::mouseClick(testing::program().open_dialog.buttons[0], Qt::LeftButton);
    EXPECT_EQ(catcher.text(),
              QString::fromUtf8("Nije pronađena datoteka moja.pzm: ime ukrštenice se čita do prve tačke u imenu datoteke."));
}

TEST(DriveRoots, RemovableMediaOfTheUserAreDrivesAndThePlumbingIsNot) {
    // /proc/self/mounts as the kernel writes it (a blank is \040).
    const std::string mounts =
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "tmpfs /run tmpfs rw,nosuid 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "/dev/sdb1 /run/media/ana/USB\\040STICK vfat rw,nosuid 0 0\n"
        "/dev/sdc1 /run/media/ana/zakljucan ext4 rw 0 0\n"
        "/dev/sdd1 /run/media/marko/njegov vfat rw 0 0\n"
        "/dev/sde1 /media/ana/STARI vfat rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n";
    // Stands in for the permission check, so the locked medium is left out without needing a real
    // mount.
    const auto readable = [](const std::string& root) { return root != "/run/media/ana/zakljucan"; };
    // The result is in path order, not table order, and \040 is turned back into a blank.
    // /home/ana is no mount in the table; it comes from the home argument. The medium of marko
    // drops out, while /media/ana/STARI counts although it lies outside the /run/media/ana/ passed
    // in.
    EXPECT_EQ(platform::drive_roots(mounts, "/home/ana", "/run/media/ana/", readable),
              (std::vector<std::string>{"/", "/home", "/home/ana", "/media/ana/STARI", "/run/media/ana/USB STICK"}));
}

}  // namespace
}  // namespace kaltis
