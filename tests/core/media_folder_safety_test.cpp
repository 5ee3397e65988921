// The folder media copies go into: only a real folder of the user's own, and
// a copy is deleted from the folder it was written in, whatever has been put
// under that folder's name since; the start-up sweep removes only the copies
// of runs that were killed.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "core/files/media_archive.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::perms mode_of(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

// A puzzle x.pzm with one picture a.bmp ("XYZ") in its archive, a folder
// "cache" where the copy folder lives, and someone else's folder "outside".
class MediaFolderSafety : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("kaltis_media_folder");
        root_ = temp_->root();
        fs::create_directories(root_ / "puzzles");
        fs::create_directories(root_ / "cache");
        fs::create_directories(outside_());
        put(outside_() / "a.bmp", "theirs");
        put(root_ / "puzzles" / "x.pzd", "XYZ");
        model_.continuation_count = 1;
        model_.continuation_cols = 10;
        model_.continuation_rows = 10;
        model_.continuation_state = {1};
        model_.continuation_media_index = {"x/a.bmp/3"};
        model_.continuation_file = {(root_ / "puzzles" / "x.pzm").string()};
        model_.highlight.col1 = 1;
        model_.highlight.row1 = 1;
    }
    void TearDown() override { temp_.reset(); }
    fs::path media() const { return root_ / "cache" / "media"; }
    fs::path outside_() const { return root_ / "outside"; }
    MediaResult extract() const { return extract_media(model_, "a.bmp", media().string() + "/"); }

    std::optional<testing::TempFolder> temp_;
    fs::path root_;
    PuzzleModel model_;
    int holder_ = -1;
};

TEST_F(MediaFolderSafety, ACopyFolderThatIsNotARealFolderOfTheUsersOwnIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"a link to another folder", [&] { fs::create_symlink(outside_(), media()); }},
        {"a relative link to another folder", [&] { fs::create_symlink("../outside", media()); }},
        {"a dangling link", [&] { fs::create_symlink(outside_() / "missing", media()); }},
        {"a link to a file", [&] { fs::create_symlink(outside_() / "a.bmp", media()); }},
        {"a file", [&] { put(media(), "not a folder"); }},
        {"another user's folder",
         [&] {
             fs::create_directory(media());
             ASSERT_EQ(::chown(media().c_str(), ::geteuid() + 1, ::getegid()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;  // needs chown
        c.arrange();
        const auto before = testing::folder_tree(root_);
        MediaResult result = extract();
        EXPECT_EQ(result.error, MediaError::unsafe_folder);
        EXPECT_TRUE(result.copy.none());
        EXPECT_EQ(testing::folder_tree(root_), before);
        delete_media_copy(result.copy);
        EXPECT_EQ(testing::folder_tree(root_), before);
    }
}

TEST_F(MediaFolderSafety, TheCopyFolderIsTheUsersAlone) {
    // Made new: whatever the umask lets through, only the user may enter it.
    const mode_t old_mask = ::umask(0);
    MediaResult made = extract();
    ::umask(old_mask);
    ASSERT_EQ(made.error, MediaError::none);
    EXPECT_EQ(mode_of(media()), fs::perms::owner_all);
    delete_media_copy(made.copy);

    // Found open to everyone (the user's own folder): closed again before use.
    fs::permissions(media(), fs::perms::all);
    MediaResult found = extract();
    ASSERT_EQ(found.error, MediaError::none);
    EXPECT_EQ(mode_of(media()), fs::perms::owner_all);
    EXPECT_EQ(testing::read_file(found.copy.path), "XYZ");
    delete_media_copy(found.copy);
}

TEST_F(MediaFolderSafety, ACopyIsDeletedFromWhereItWasWrittenWhateverTookItsPlaceSince) {
    struct Case {
        const char* what;
        std::function<void()> swap;
        bool copy_moved;  // the copy went along with its folder (else it was replaced)
    };
    const auto moved = [&] { return root_ / "cache" / "moved"; };
    const std::vector<Case> cases = {
        {"folder renamed and a link to another folder put in its place",
         [&] {
             fs::rename(media(), moved());
             fs::create_symlink(outside_(), media());
         },
         true},
        {"folder renamed and another folder with a file of that name put in its place",
         [&] {
             fs::rename(media(), moved());
             fs::create_directory(media());
             put(media() / "a.bmp", "theirs");
         },
         true},
        {"the copy itself replaced by someone else's file",
         [&] {
             fs::rename(media() / "a.bmp", root_ / "cache" / "kept.bmp");
             put(media() / "a.bmp", "theirs");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MediaResult result = extract();
        ASSERT_EQ(result.error, MediaError::none);
        ASSERT_EQ(testing::read_file(media() / "a.bmp"), "XYZ");
        c.swap();
        // What the view opens is still the file that was written.
        if (c.copy_moved) {
            EXPECT_EQ(testing::read_file(result.copy.open_path()), "XYZ");
        } else {
            EXPECT_EQ(result.copy.open_path(), "");
        }

        delete_media_copy(result.copy);
        EXPECT_EQ(testing::read_file(outside_() / "a.bmp"), "theirs");
        EXPECT_EQ(testing::read_file(media() / "a.bmp"), "theirs");
        if (c.copy_moved) {
            EXPECT_FALSE(fs::exists(moved() / "a.bmp"));
        }
    }
}

TEST_F(MediaFolderSafety, TheFreshSubfolderIsLeftAloneWhenSomeoneElsesTookItsName) {
    fs::create_directory(media());
    put(media() / "a.bmp", "theirs");  // the name is taken: the copy goes one folder down
    MediaResult result = extract();
    ASSERT_EQ(result.error, MediaError::none);
    const fs::path fresh = result.copy.folder;
    ASSERT_EQ(fresh.parent_path(), media());
    fs::rename(fresh, root_ / "cache" / "moved");
    fs::create_directory(fresh);
    delete_media_copy(result.copy);
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_FALSE(fs::exists(root_ / "cache" / "moved" / "a.bmp"));
    EXPECT_EQ(testing::read_file(media() / "a.bmp"), "theirs");
}

// A run killed while it showed a copy: the record is gone without a delete,
// which lets go of the lock as the end of a process does.
void leave_behind(MediaResult result) {
    ASSERT_EQ(result.error, MediaError::none);
    ASSERT_FALSE(result.copy.none());
}

TEST_F(MediaFolderSafety, TheStartUpSweepRemovesOnlyCopiesNoRunningProgramHolds) {
    leave_behind(extract());                               // media/a.bmp, left by a killed run
    MediaResult shown = extract();                          // the name is taken: kaltis_kopija_1/a.bmp
    ASSERT_EQ(shown.copy.folder, (media() / "kaltis_kopija_1").string());
    leave_behind(extract());                               // kaltis_kopija_2/a.bmp, left behind
    // What the program did not make stays, even in its own folder.
    put(media() / "users.bmp", "the user's");
    fs::permissions(media() / "users.bmp", fs::perms(0644));
    fs::create_symlink(outside_() / "a.bmp", media() / "link.bmp");
    fs::create_directory(media() / "folder");
    put(root_ / "elsewhere.bmp", "linked");
    fs::permissions(root_ / "elsewhere.bmp", fs::perms(0600));
    fs::create_hard_link(root_ / "elsewhere.bmp", media() / "hard.bmp");
    put(media() / "not:a media name", "odd");
    fs::permissions(media() / "not:a media name", fs::perms(0600));
    ASSERT_EQ(::mkfifo((media() / "pipe.bmp").c_str(), 0600), 0);

    const StaleCopies swept = remove_stale_media_copies(media().string() + "/");
    EXPECT_EQ(swept.removed, 3);  // a.bmp, kaltis_kopija_2/a.bmp and kaltis_kopija_2
    EXPECT_EQ(swept.in_use, 1);
    EXPECT_FALSE(swept.refused);
    EXPECT_FALSE(fs::exists(media() / "a.bmp"));
    EXPECT_FALSE(fs::exists(media() / "kaltis_kopija_2"));
    EXPECT_EQ(testing::read_file(shown.copy.open_path()), "XYZ");
    for (const char* kept : {"users.bmp", "link.bmp", "folder", "hard.bmp", "not:a media name", "pipe.bmp"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(media() / kept))) << kept;
    EXPECT_EQ(testing::read_file(outside_() / "a.bmp"), "theirs");

    // Once that program closes the view, its copy and subfolder go the usual way.
    delete_media_copy(shown.copy);
    EXPECT_FALSE(fs::exists(media() / "kaltis_kopija_1"));
    EXPECT_EQ(remove_stale_media_copies(media().string()).removed, 0);
}

// A second program started while the first was still writing its copy found
// the folder busy and skipped its sweep, so a copy killed runs left stayed
// another run. It waits for the copy to be made, then sweeps.
TEST_F(MediaFolderSafety, TheStartUpSweepWaitsForACopyBeingMadeThenSweeps) {
    leave_behind(extract());  // media/a.bmp, left by a killed run
    const int making = ::open(media().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(making, 0);
    ASSERT_EQ(::flock(making, LOCK_SH), 0);  // as a program making a copy holds it
    std::thread done([making] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(making);
    });
    const auto start = std::chrono::steady_clock::now();
    const StaleCopies swept = remove_stale_media_copies(media().string());
    const auto waited = std::chrono::steady_clock::now() - start;
    done.join();
    EXPECT_EQ(swept.removed, 1);
    EXPECT_FALSE(fs::exists(media() / "a.bmp"));
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, sweep_lock_wait);
}

TEST_F(MediaFolderSafety, TheStartUpSweepLeavesAFolderThatIsNotTheProgramsAlone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"no folder yet", [] {}, false},
        {"a link to another folder", [&] { fs::create_symlink(outside_(), media()); }, true},
        {"a folder open to others",
         [&] {
             leave_behind(extract());
             fs::permissions(media(), fs::perms(0755));
         },
         true},
        {"a sweep of another program under way",
         [&] {
             leave_behind(extract());
             const int held = ::open(media().c_str(), O_RDONLY | O_DIRECTORY);
             ASSERT_EQ(::flock(held, LOCK_SH), 0);  // a copy being made holds this
             holder_ = held;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // What a sweep that followed the link would take for a copy.
        put(outside_() / "x.bmp", "theirs");
        fs::permissions(outside_() / "x.bmp", fs::perms(0600));
        c.arrange();
        const auto before = testing::folder_tree(root_);
        const StaleCopies swept = remove_stale_media_copies(media().string());
        EXPECT_EQ(swept.removed, 0);
        EXPECT_EQ(swept.refused, c.refused);
        EXPECT_EQ(testing::folder_tree(root_), before);
        if (holder_ >= 0) ::close(holder_);
        holder_ = -1;
    }
}

}  // namespace
}  // namespace kaltis
