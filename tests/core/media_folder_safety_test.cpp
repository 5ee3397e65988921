// The folder media copies go into: only a real folder of the user's own, and
// a copy is deleted from the folder it was written in, whatever has been put
// under that folder's name since.
#include <gtest/gtest.h>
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
#include "core/clues/media_archive.h"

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
        model_.highlight_col1 = 1;
        model_.highlight_row1 = 1;
    }
    void TearDown() override { temp_.reset(); }
    fs::path media() const { return root_ / "cache" / "media"; }
    fs::path outside_() const { return root_ / "outside"; }
    MediaResult extract() const { return extract_media(model_, "a.bmp", media().string() + "/"); }

    std::optional<testing::TempFolder> temp_;
    fs::path root_;
    PuzzleModel model_;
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

}  // namespace
}  // namespace kaltis
