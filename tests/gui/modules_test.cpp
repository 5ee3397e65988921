// The modules loaded on first use (kaltis-media, kaltis-print) where an
// installation is broken: missing, not a library, or the other module under
// its name. The user reads which part is missing and where it was looked
// for, the program goes on, and once the module is back it is used.
#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"
#include "platform/media_player.h"
#include "platform/modules.h"
#include "platform/print_dialog.h"
#include "../support/message_catcher.h"
#include "../support/temp_folder.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using platform::Module;

const QString media_missing =
    QString::fromUtf8("Zvuk i video ne mogu da se puste: deo programa koji ih pušta ne može da se učita.");
const QString print_missing =
    QString::fromUtf8("Ukrštenica ne može da se odštampa: deo programa koji štampa ne može da se učita.");

// Waits for the message boxes that are to come from the event loop.
void wait_for_messages(const testing::MessageCatcher& catcher, int count) {
    // The wait runs the event loop for up to 5 seconds and ends as soon as the count is reached. A
    // missing message is only recorded as a failure, so the caller still goes on to its own
    // comparisons.
    EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.count() >= count; }, 5000)) << "no message came";
    QTest::qWait(50);  // and for none more
}

// One way to break an installation. Its make step runs on a new temporary folder before
// set_module_folder points the program there.
struct BrokenInstallation {
    const char* name;
    // Puts what the module folder holds in place of the module's file.
    std::function<void(const fs::path& folder, Module module, const std::string& other_module)> make;
};

// The file name a module must have inside the module folder. Both tests expect the same names at
// the end of the path in the message's second line, so the two have to stay in step.
std::string file_name(Module module) { return module == Module::media ? "kaltis-media.so" : "kaltis-print.so"; }

// The first recipe does nothing on purpose: the folder stays empty, so the module's file is simply
// absent.
const std::vector<BrokenInstallation> broken_installations = {
    {"no module", [](const fs::path&, Module, const std::string&) {}},
    {"a file that is no library",
     [](const fs::path& folder, Module module, const std::string&) {
         testing::write_file(folder / file_name(module), "ELF? no: a few bytes of text\n");
     }},
    {"the other module under its name",
     [](const fs::path& folder, Module module, const std::string& other_module) {
         // The copy is a real library of this program, but of the other kind, so the file is there
         // and is a library and still must be refused. copy_file throws when the target exists,
         // which is why each case needs its own folder.
         fs::copy_file(other_module, folder / file_name(module));
     }},
};

// Notes where the working modules are, as material for the wrong-module case, and puts the
// process-wide settings back around each test.
class BrokenModules : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before the paths are asked for, so that module_file answers for the installed
        // modules and not for a folder set earlier.
        platform::set_module_folder("");
        media_module_ = platform::module_file(Module::media);
        print_module_ = platform::module_file(Module::print);
        // A fatal failure in SetUp skips the test body, so no case runs without a real module to
        // copy; TearDown still runs.
        ASSERT_TRUE(fs::is_regular_file(media_module_)) << media_module_;
        ASSERT_TRUE(fs::is_regular_file(print_module_)) << print_module_;
    }
    void TearDown() override {
        platform::set_module_folder("");
        platform::set_print_dialog_stand_in({});
    }

    std::string media_module_;
    std::string print_module_;
    QWidget owner_;
};

// For each breakage the same sound is asked for twice. Both attempts must end with a notification,
// but only the first may bring a message.
TEST_F(BrokenModules, AMediaClueSaysOnceThatItCannotPlayAndEndsAtOnce) {
    for (const BrokenInstallation& broken : broken_installations) {
        SCOPED_TRACE(broken.name);
        const testing::TempFolder modules("kaltis_modules");
        broken.make(modules.root(), Module::media, print_module_);
        platform::set_module_folder(modules.root().string());
        const testing::TempFolder media("kaltis_media");
        const std::string sound = media.put("la.wav", "RIFF");

        // Catcher and player are new in each case, so the count starts at zero and the single
        // message is expected again for each of the three breakages.
        const testing::MessageCatcher catcher;
        platform::MediaPlayer player(&owner_);
        int ended = 0;
        player.on_notify = [&ended] { ++ended; };
        for (int click = 1; click <= 2; ++click) {
            player.open(sound);
            EXPECT_FALSE(player.is_open());
            player.play();
            EXPECT_FALSE(player.is_playing());
            // Waiting handles events, so a notification posted for later is counted too. The total
            // must be 1 after the first click and 2 after the second.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ended == click; }, 5000)) << "the playback asked for ends";
        }
        wait_for_messages(catcher, 1);
        EXPECT_EQ(catcher.count(), 1) << "told once in a run";
        EXPECT_EQ(catcher.text(), media_missing);
        EXPECT_EQ(catcher.second_line(), QString::fromStdString(modules.path("kaltis-media.so")));

        // The module back: the player plays again.
        platform::set_module_folder("");
        // The same player object is used again, so an earlier failed load must not keep it from
        // opening a file now.
        player.open(sound);
        EXPECT_TRUE(player.is_open());
        player.close();
        EXPECT_EQ(catcher.count(), 1);
    }
}

// Unlike the media message, this one is counted right after the call returns, without waiting, so
// it must be shown during print_with_dialog.
TEST_F(BrokenModules, PrintingSaysEachTimeThatItCannotPrintAndPrintsNothing) {
    PuzzleModel model;
    for (const BrokenInstallation& broken : broken_installations) {
        SCOPED_TRACE(broken.name);
        const testing::TempFolder modules("kaltis_modules");
        broken.make(modules.root(), Module::print, media_module_);
        platform::set_module_folder(modules.root().string());
        int asked = 0;
        // A broken module and a refused dialog both come back as Cancelled, so this counter is
        // what tells them apart: 0 while the module is broken, 1 once it is back.
        platform::set_print_dialog_stand_in([&asked](QPrinter&) {
            ++asked;
            return false;
        });

        const testing::MessageCatcher catcher;
        for (int time = 1; time <= 2; ++time) {
            EXPECT_EQ(platform::print_with_dialog(owner_, model, {}), platform::PrintOutcome::Cancelled);
            EXPECT_EQ(catcher.count(), time) << "told each time printing is asked for";
        }
        EXPECT_EQ(asked, 0) << "no printer was set up";
        EXPECT_EQ(catcher.text(), print_missing);
        EXPECT_EQ(catcher.second_line(), QString::fromStdString(modules.path("kaltis-print.so")));

        // The module back: the printer is asked for again.
        platform::set_module_folder("");
        EXPECT_EQ(platform::print_with_dialog(owner_, model, {}), platform::PrintOutcome::Cancelled);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(catcher.count(), 2);
    }
}

}  // namespace
}  // namespace kaltis
