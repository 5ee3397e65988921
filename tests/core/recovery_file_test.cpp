// The recovery file: its format read back, what it must never be taken
// from, which puzzle it belongs to, and how it is written and read in the
// user's state folder.
#include "core/files/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"
#include "core/files/unsaved_letters.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// lstat reports on the entry itself instead of a link's target, unless the path ends in a slash. A
// failed call is recorded without stopping the test, and the zeroed status then yields 0, which
// matches none of the modes expected below. The mask drops the file type and keeps the permission,
// set-id and sticky bits.
mode_t mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A one-file 3 x 2 puzzle as loaded (MAR with its R entered, ELA), its
// identity and a recovery that restores an M in the first field.
class RecoveryTest : public ::testing::Test {
protected:
    // A fatal failure inside load() ends only load(), but GoogleTest still skips the test body
    // when SetUp has failed fatally, so no test runs on a half-filled fixture.
    void SetUp() override {
        path_ = dir_.put("obnova.pzm", testing::small_puzzle());
        load();
    }
    // Kept apart from SetUp so that a test can rewrite the puzzle file and call it again. Each
    // call replaces the model, the identity and the recovery together, so they describe the same
    // file contents.
    void load() {
        LoadResult loaded = read_puzzle(dir_.folder(), "obnova.pzm", {"obnova.pzm"});
        ASSERT_TRUE(loaded.ok());
        // The model is moved out of the load result, so everything after this line has to use
        // model_.
        model_ = std::move(loaded->model);
        // The identity takes two inputs: the loaded model and the header parsed afresh from the
        // bytes on disk.
        const auto identity = puzzle_identity(model_, parse_header(testing::read_file(path_)));
        ASSERT_TRUE(identity);
        identity_ = *identity;
        recovery_.identity = identity_;
        recovery_.saved = entered_letters(model_.grid);
        // Starting from the saved letters makes the two strings differ in one place only. They
        // hold one character per field, row after row, with "$" for a field without a letter:
        // "$$R$$$" is saved and "M$R$$$" entered.
        recovery_.entered = recovery_.saved;
        recovery_.entered[0] = 'M';
    }
    testing::TempFolder dir_;
    std::string path_;
    PuzzleModel model_;
    PuzzleIdentity identity_;
    Recovery recovery_;
};

TEST_F(RecoveryTest, WhatIsComposedReadsBackTheSame) {
    // Searching backwards from position 0 can match only at the start, so the check below is a
    // prefix test and not a search through the whole text.
    const std::string bytes = compose_recovery(recovery_);
    // The path in hexadecimal: "/" is 2f.
    EXPECT_EQ(bytes.rfind("KALTIS obnova 1\nputanja 2f", 0), 0u) << bytes;
    // Six characters for a 3 x 2 grid; index 2 is column 3 of row 1, where the fixture has its R.
    EXPECT_NE(bytes.find("\nmreza 3 2\nsnimljeno $$R$$$\nupisano M$R$$$\n"), std::string::npos) << bytes;
    const auto read = parse_recovery(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->identity, identity_);
    EXPECT_EQ(read->saved, recovery_.saved);
    EXPECT_EQ(read->entered, recovery_.entered);
    // An empty result means that the recovery fits; a refusal carries its RecoveryError.
    EXPECT_FALSE(recovery_fault(*read, model_, identity_));
}

// Outside input: every file cut short, and each part spoiled on its own.
TEST_F(RecoveryTest, AFileCutShortOrSpoiledIsNotARecovery) {
    const std::string good = compose_recovery(recovery_);
    // Runs from the empty text up to the one that lacks just its last byte. The full size is left
    // out, since that text is valid.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(parse_recovery(good.substr(0, size)).ok()) << "cut at " << size;

    // Works on a copy, so each case starts from the same good text. If the wanted piece is absent
    // the expectation names it and replace() then throws, so a case cannot pass by testing an
    // unspoiled file.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry breaks one rule of the format. One extra digit makes the path's digit count odd;
    // 61 in place of 2f turns the leading "/" into "a", so the path is no longer absolute; a 3 x 2
    // grid needs six letters, so five and seven must both fail. The last two entries keep the good
    // text whole and add to it, which a reader that stops after the last known line would miss.
    const std::vector<Case> cases = {
        {"another format version", replaced("obnova 1", "obnova 2")},
        {"a path of odd length", replaced("putanja ", "putanja 2")},
        {"a path that is not hexadecimal", replaced("putanja ", "putanja zz")},
        {"a relative path", replaced("putanja 2f", "putanja 61")},
        {"a short hash", replaced("zaglavlje ", "zaglavlje 0\nzaglavlje ")},
        {"a grid with no rows", replaced("mreza 3 2", "mreza 3 0")},
        {"a grid larger than any puzzle", replaced("mreza 3 2", "mreza 200 200")},
        {"a negative size", replaced("mreza 3 2", "mreza -3 2")},
        {"letters one short", replaced("snimljeno $$R$$$", "snimljeno $$R$$")},
        {"letters one too many", replaced("upisano M$R$$$", "upisano M$R$$$$")},
        {"bytes after the end", good + "x"},
        {"a giant file", good + std::string(recovery_size_limit, 'x')},
    };
    for (const Case& c : cases) EXPECT_FALSE(parse_recovery(c.bytes).ok()) << c.name;
}

// A recovery is put back only into the puzzle, header, size and saved
// letters it was written on, and only with letters the player could have
// entered there.
TEST_F(RecoveryTest, ARecoveryThatNoLongerFitsThePuzzleIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        // Gets both the recovery and the model because a mismatch can come from either side; the
        // identity compared against stays that of the fixture.
        std::function<void(Recovery&, PuzzleModel&)> spoil;
        std::optional<RecoveryError> fault;
    };
    // The first two entries must be accepted, which shows that the later refusals come from the
    // change made. In "saved since" the model gains an L at column 2, row 2, index 4, so its
    // letters become "$$R$L$" while the recovery still records "$$R$$$".
    const std::vector<Case> cases = {
        {"as written", [](Recovery&, PuzzleModel&) {}, std::nullopt},
        {"the field's solution letter", [](Recovery& r, PuzzleModel& m) { r.entered[0] = m.grid.field_code(1, 1)[0]; },
         std::nullopt},
        {"another path", [](Recovery& r, PuzzleModel&) { r.identity.real_path += "x"; }, RecoveryError::OtherPuzzle},
        {"another header", [](Recovery& r, PuzzleModel&) { ++r.identity.header_hash; }, RecoveryError::HeaderChanged},
        {"another size", [](Recovery& r, PuzzleModel&) { r.identity.rows = 3; }, RecoveryError::SizeChanged},
        {"saved since", [](Recovery&, PuzzleModel& m) { set_entered_letter(m.grid.field_code(2, 2), 'L'); },
         RecoveryError::SavedSince},
        {"nothing to restore", [](Recovery& r, PuzzleModel&) { r.entered = r.saved; }, RecoveryError::NothingToRestore},
        {"a letter outside the alphabet", [](Recovery& r, PuzzleModel&) { r.entered[0] = 'y'; }, RecoveryError::BadLetter},
        {"a control byte", [](Recovery& r, PuzzleModel&) { r.entered[0] = '\n'; }, RecoveryError::BadLetter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case, so that one spoiled recovery or model does not carry over
        // into the next.
        Recovery recovery = recovery_;
        PuzzleModel model = model_;
        c.spoil(recovery, model);
        EXPECT_EQ(recovery_fault(recovery, model, identity_), c.fault);
    }
}

TEST_F(RecoveryTest, ALetterInAFieldThatTakesNoneIsRefused) {
    // The blocked field is the third of the first row, which is index 2 in the letter strings.
    dir_.put("crna.pzm", testing::puzzle_file({"MA#", "ELA"}));
    LoadResult loaded = read_puzzle(dir_.folder(), "crna.pzm", {"crna.pzm"});
    ASSERT_TRUE(loaded.ok());
    const auto identity = puzzle_identity(loaded->model, parse_header(testing::read_file(dir_.path("crna.pzm"))));
    ASSERT_TRUE(identity);
    // Saved and entered letters start equal and match the model, so the letter put at index 2 is
    // the only thing that can cause the refusal.
    Recovery recovery{*identity, entered_letters(loaded->model.grid), entered_letters(loaded->model.grid)};
    recovery.entered[2] = 'A';
    EXPECT_EQ(recovery_fault(recovery, loaded->model, *identity), RecoveryError::BadLetter);
}

TEST_F(RecoveryTest, RestoringPutsInAndTakesOutLetters) {
    // Compared with the saved "$$R$$$", this adds two letters and removes one, so a restore that
    // only fills in letters and skips "$" would fail.
    recovery_.entered = "MA$$$$";  // M and A entered, the saved R gone
    // The check comes before the restore, and an unfit recovery ends the test here, before the
    // grid is touched.
    ASSERT_FALSE(recovery_fault(recovery_, model_, identity_));
    restore_letters(model_.grid, recovery_.entered);
    EXPECT_EQ(entered_letters(model_.grid), recovery_.entered);
    EXPECT_EQ(entered_letter(model_.grid.field_code(3, 1)), std::nullopt);
}

// The puzzle is known by its real path: a link to it, or another spelling of
// its folder, finds the same recovery file; a changed header does not match.
TEST_F(RecoveryTest, ThePuzzleIsKnownByItsRealPathAndItsHeader) {
    // The link lies inside the temporary folder and points back at it, so the same puzzle file can
    // be reached by a second path.
    const fs::path link = dir_.root() / "veza";
    fs::create_directory_symlink(dir_.root(), link);
    LoadResult through_link = read_puzzle(link.string() + "/./", "obnova.pzm", {"obnova.pzm"});
    ASSERT_TRUE(through_link.ok());
    // The header comes from the same file as before, so only the folder's spelling, with the link
    // and the "/./", could make the identities differ.
    const auto same = puzzle_identity(through_link->model, parse_header(testing::read_file(path_)));
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, identity_);
    EXPECT_EQ(recovery_file_name(*same), recovery_file_name(identity_));
    // 27 characters: 7 for "obnova-", 16 in the middle and 4 for ".txt".
    EXPECT_EQ(recovery_file_name(identity_).size(), std::string("obnova-0123456789abcdef.txt").size());

    testing::write_file(path_, testing::small_puzzle("Druga"));
    // Replaces identity_ with that of the rewritten file, while "same" still holds the earlier
    // one; the two are compared below.
    load();
    EXPECT_NE(identity_.header_hash, same->header_hash);
    EXPECT_EQ(identity_.real_path, same->real_path);
}

// The first argument wins if it is an absolute path; null, empty or relative, it gives way to the
// second with ".local/state" added. With neither usable the result is the empty string. A trailing
// slash on the input is not doubled, and a usable result ends in one, so a file name can be
// appended directly.
TEST(RecoveryFolder, TheStateFolderFollowsTheXdgRules) {
    EXPECT_EQ(recovery_folder("/stanje", "/home/igrac"), "/stanje/kaltis/");
    EXPECT_EQ(recovery_folder("/stanje/", "/home/igrac"), "/stanje/kaltis/");
    EXPECT_EQ(recovery_folder(nullptr, "/home/igrac"), "/home/igrac/.local/state/kaltis/");
    EXPECT_EQ(recovery_folder("relativno", "/home/igrac"), "/home/igrac/.local/state/kaltis/");
    EXPECT_EQ(recovery_folder("", "/home/igrac/"), "/home/igrac/.local/state/kaltis/");
    EXPECT_EQ(recovery_folder(nullptr, nullptr), "");
    EXPECT_EQ(recovery_folder(nullptr, "relativno"), "");
}

class RecoveryStore : public ::testing::Test {
protected:
    // Only names the folder. Neither it nor its parent exists when a test starts, so a write has
    // to make both.
    std::string folder() const { return dir_.folder() + "state/kaltis/"; }
    testing::TempFolder dir_;
};

// The folder and its missing parents owner-only, the file owner-only, whole,
// and nothing left beside it.
TEST_F(RecoveryStore, AWriteLeavesOneOwnerOnlyFileInAnOwnerOnlyFolder) {
    // With an empty mask, the modes found below are those the write chose; a strict mask in the
    // calling environment could otherwise hide a mode that is too open. The mask belongs to the
    // whole process, so it is put back before the first ASSERT, which may leave the test.
    const mode_t mask = ::umask(0);
    const auto written = write_recovery(folder(), "obnova-1.txt", "prvo");
    ::umask(mask);
    ASSERT_FALSE(written) << *written;
    EXPECT_EQ(mode_of(dir_.path("state")), 0700u);
    EXPECT_EQ(mode_of(folder()), 0700u);
    EXPECT_EQ(mode_of(folder() + "obnova-1.txt"), 0600u);
    // The second write meets an existing file. Comparing the whole folder tree shows both that the
    // content was replaced and that no temporary file stayed behind.
    ASSERT_FALSE(write_recovery(folder(), "obnova-1.txt", "drugo"));
    EXPECT_EQ(testing::folder_tree(folder()), (std::map<std::string, std::string>{{"obnova-1.txt", "drugo"}}));

    std::string bytes;
    bool found = false;
    EXPECT_FALSE(read_recovery(folder(), "obnova-1.txt", bytes, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(bytes, "drugo");
    EXPECT_FALSE(remove_recovery(folder(), "obnova-1.txt"));
    // A file that is gone is not an error: the read succeeds with found set to false, and a second
    // removal succeeds too.
    EXPECT_FALSE(read_recovery(folder(), "obnova-1.txt", bytes, found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(remove_recovery(folder(), "obnova-1.txt"));
}

TEST_F(RecoveryStore, NoFolderAndNoFileIsNothingToRead) {
    // Both start with values that would be wrong afterwards, so the read must reset them itself
    // even when it finds nothing.
    std::string bytes = "staro";
    bool found = true;
    EXPECT_FALSE(read_recovery(folder(), "obnova-1.txt", bytes, found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(fs::exists(folder())) << "reading made the folder";
    EXPECT_FALSE(remove_recovery(folder(), "obnova-1.txt"));
}

// A leftover of a write cut short is replaced; a folder opened to others is
// closed again.
TEST_F(RecoveryStore, ALeftoverTemporaryFileAndAnOpenFolderAreMended) {
    // The leftover has the target's name plus ".tmp". It must neither make the new write fail nor
    // remain after it.
    testing::write_file(folder() + "obnova-1.txt.tmp", "ostatak");
    fs::permissions(folder(), fs::perms(0755));
    ASSERT_FALSE(write_recovery(folder(), "obnova-1.txt", "novo"));
    EXPECT_EQ(mode_of(folder()), 0700u);
    EXPECT_EQ(testing::folder_tree(folder()), (std::map<std::string, std::string>{{"obnova-1.txt", "novo"}}));
}

// Nothing is written through, read through or removed through a link, and
// a file larger than any recovery is not read.
TEST_F(RecoveryStore, LinksAndGiantFilesAreRefused) {
    const std::string elsewhere = dir_.subfolder("drugde");
    fs::create_directories(dir_.path("state"));
    // The link is made under the name without a trailing slash, while folder() hands over the same
    // path with one, a form in which path lookup follows the link.
    fs::create_directory_symlink(elsewhere, dir_.path("state/kaltis"));
    EXPECT_TRUE(write_recovery(folder(), "obnova-1.txt", "x"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // Removes the link and not the folder behind it, so the next write can make a real folder in
    // its place.
    fs::remove(dir_.path("state/kaltis"));

    ASSERT_FALSE(write_recovery(folder(), "obnova-1.txt", "x"));
    testing::write_file(elsewhere + "tudje.txt", "tudje");
    fs::create_symlink(elsewhere + "tudje.txt", folder() + "obnova-2.txt");
    std::string bytes;
    bool found = false;
    // Unlike a missing file, a link is reported as an error, and none of the target's text reaches
    // the caller.
    EXPECT_TRUE(read_recovery(folder(), "obnova-2.txt", bytes, found));
    EXPECT_TRUE(bytes.empty());

    // One byte over the limit, the smallest size that has to be refused.
    testing::write_file(folder() + "obnova-3.txt", std::string(recovery_size_limit + 1, 'x'));
    EXPECT_TRUE(read_recovery(folder(), "obnova-3.txt", bytes, found));
    EXPECT_TRUE(bytes.empty());
    // With the "../" followed, the file would land in "state", one level above the recovery
    // folder, which is where the next line looks.
    EXPECT_TRUE(write_recovery(folder(), "../obnova-4.txt", "x"));
    EXPECT_FALSE(fs::exists(dir_.path("state/obnova-4.txt")));
}

}  // namespace
}  // namespace kaltis
