// The settings file never writes through a link, never leaves a half-written
// file behind and never rewrites the old file in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "core/shell/settings_file.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is closed by the end of the statement and its bytes are
// there for the next call. Binary mode keeps each CR LF as given. An existing file is cut to
// nothing first, which lets a test give victim.txt new contents.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Cyrillic differs from the Latin a reader falls back to, so reading this value back proves that a
// file was really read. Formatted, it takes 27 + 17 + 16 + 18 = 78 bytes, well above the 20-byte
// limit used further down.
Settings cyrillic_unikod() {
    Settings s;
    s.folder = "/srv/ukr/";
    s.choices = {Script::Cyrillic, KeyboardCode::Unikod};
    return s;
}

const std::string victim_bytes = "someone else's file\nleave me alone\n";
// At 127 bytes this is longer than the 78 bytes of the new settings, so writing over it from the
// start would leave a visible tail.
const std::string old_settings =
    "Brelvin Kaltis Multimedia\r\nStaza:/a/very/long/folder/name/that/the/next/write/cannot/fit/\r\n"
    "Pismo:Latinica\r\nTastatura:YU ASCII\r\n";

// A program folder, a user configuration folder and, outside both, a folder
// of someone else's files that the links point into.
class SettingsSafety : public ::testing::Test {
protected:
    // The user's folder is only named here, not created, so a write that falls back to it also has
    // to create the folders on the way.
    void SetUp() override {
        temp_.emplace("kaltis_settings_safety");
        root_ = temp_->root();
        program_ = root_ / "program";
        outside_ = root_ / "outside";
        user_folder_ = root_ / "config" / "kaltis";
        fs::create_directories(program_);
        fs::create_directories(outside_);
        put(outside_ / "victim.txt", victim_bytes);
        // A link to the outside folder makes the settings path resolve to this very file, so
        // following such a link would change its bytes and show up in the comparison.
        put(outside_ / m_kaltis(), old_settings);
    }
    // Resetting an empty optional does nothing, so a test may call this itself and the framework
    // may call it again afterwards.
    void TearDown() override { temp_.reset(); }
    static std::string m_kaltis() { return std::string(settings_file_name); }
    std::string app_folder() const { return program_.string() + "/"; }
    std::string user_path() const { return (user_folder_ / m_kaltis()).string(); }

    // Held in an optional so that one test can drop its folders and build new ones for each of its
    // cases.
    std::optional<testing::TempFolder> temp_;
    fs::path root_, program_, outside_, user_folder_;
};

struct LinkCase {
    const char* what;
    // Runs after SetUp and captures by reference, so it sees the paths of the tree just built for
    // its own case.
    std::function<void()> arrange;
    // Whether the user's folder still takes the file (else nothing can be written).
    bool user_folder_takes_it;
};

// Each case gets a new tree, places its link, records both folders, writes and compares. In the
// first seven cases the write must end up in the user's folder; in the last two the link sits on
// the user's path and the write must fail.
TEST_F(SettingsSafety, ALinkAnywhereOnTheWayIsNeverFollowed) {
    const auto link = [](const fs::path& target, const fs::path& at) { fs::create_symlink(target, at); };
    const std::vector<LinkCase> cases = {
        {"file is a link to a file",
         [&] { link(outside_ / "victim.txt", program_ / m_kaltis()); }, true},
        {"file is a relative link to a file",
         [&] { link("../outside/victim.txt", program_ / m_kaltis()); }, true},
        {"file is a link to a link to a file",
         [&] {
             link(outside_ / "victim.txt", outside_ / "second_link");
             link(outside_ / "second_link", program_ / m_kaltis());
         },
         true},
        {"file is a link to a missing file",
         [&] { link(outside_ / "missing.txt", program_ / m_kaltis()); }, true},
        {"file is a dangling link into a missing folder",
         [&] { link(outside_ / "gone" / "missing.txt", program_ / m_kaltis()); },
         true},
        {"file is a link to a folder",
         [&] { link(outside_, program_ / m_kaltis()); }, true},
        {"program folder is a link to another folder",
         [&] {
             // create_symlink fails when the name is taken, so the real folder has to go first.
             // fs::remove takes only an empty folder, which this one still is after SetUp.
             fs::remove(program_);
             link(outside_, program_);
         },
         true},
        {"user's folder is a link, program folder cannot take the file",
         [&] {
             // A folder under the settings file's name blocks the program folder, so the write has
             // to turn to the user's path, where the link waits.
             fs::create_directory(program_ / m_kaltis());
             // Only the parent is made, which leaves the last name free for the link.
             fs::create_directories(user_folder_.parent_path());
             link(outside_, user_folder_);
         },
         false},
        {"user's file is a link, program folder cannot take the file",
         [&] {
             fs::create_directory(program_ / m_kaltis());
             fs::create_directories(user_folder_);
             link(outside_ / "victim.txt", user_folder_ / m_kaltis());
         },
         false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so the old tree is dropped before a new one is
        // built. No case sees the links of the one before.
        TearDown();
        SetUp();
        c.arrange();
        // Recorded after arrange, so the links a case adds itself, such as second_link, count as
        // part of the state to keep.
        const auto outside_before = testing::folder_tree(outside_);
        const auto program_before = testing::folder_tree(program_);

        EXPECT_EQ(write_settings_file(app_folder(), user_path(), cyrillic_unikod()).ok(), c.user_folder_takes_it);

        EXPECT_EQ(testing::folder_tree(outside_), outside_before);
        // The link itself stays as it was: it is not the program's to replace.
        EXPECT_EQ(testing::folder_tree(program_), program_before);
        if (c.user_folder_takes_it) {
            EXPECT_EQ(testing::read_file(user_path()), format_settings(cyrillic_unikod()));
            // Read back from where it was written, not through the link.
            const Settings back = read_settings_file(app_folder(), user_path());
            EXPECT_EQ(back.folder, "/srv/ukr/");
            EXPECT_EQ(back.choices.script, Script::Cyrillic);
        }
    }
}

TEST_F(SettingsSafety, ALinkedFileIsNotReadEither) {
    // The target holds valid settings that differ from the defaults. If the link were followed,
    // the folder would come back as /outside/ and the script as Cyrillic.
    put(outside_ / "victim.txt", "x\r\nStaza:/outside/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n");
    fs::create_symlink(outside_ / "victim.txt", program_ / m_kaltis());
    const Settings s = read_settings_file(app_folder(), "");
    EXPECT_EQ(s.folder, "");
    EXPECT_EQ(s.choices.script, Script::Latin);
}

TEST_F(SettingsSafety, AWriteThatFailsHalfwayLeavesTheOldFileWholeAndNoTemporaryFile) {
    put(program_ / m_kaltis(), old_settings);
    const auto before = testing::folder_tree(program_);
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privilege, so the failing write runs in a child.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A file-size limit far below the settings' size: the write fails
        // part of the way through.
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
        // child. Of the 78 bytes only 20 fit, so the write breaks off inside the first line.
        const rlimit limit{20, 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The empty user path leaves no second place to write, so the failure has to be reported.
        // The child ends with _exit, which skips destructors and exit handlers, so the parent's
        // temporary folder and test report stay untouched.
        const bool written = write_settings_file(app_folder(), "", cyrillic_unikod()).ok();
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    // Waiting comes first so that the folder is compared only once the child has finished with it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done";
    EXPECT_EQ(testing::folder_tree(program_), before);
}

TEST_F(SettingsSafety, TheOldFileIsReplacedWholeNotRewrittenInPlaceAndKeepsItsMode) {
    put(program_ / m_kaltis(), old_settings);
    // Under the common umask 022 a new file would get mode 0644. Expecting 0640 afterwards shows
    // that the mode was carried over from the old file.
    fs::permissions(program_ / m_kaltis(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A second name for the old file: a rewrite in place would change it too.
    fs::create_hard_link(program_ / m_kaltis(), outside_ / "second_name.txt");

    ASSERT_TRUE(write_settings_file(app_folder(), "", cyrillic_unikod()).ok());
    EXPECT_EQ(testing::read_file(program_ / m_kaltis()), format_settings(cyrillic_unikod()));
    // Both names share one file until the write. Replacing the program folder's entry leaves this
    // name on the old contents.
    EXPECT_EQ(testing::read_file(outside_ / "second_name.txt"), old_settings);
    EXPECT_EQ(fs::status(program_ / m_kaltis()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the settings file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(program_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kaltis
