// Where the program looks for its manual and starts the open dialog, from
// its own folder or installed; and the samples given on the first start.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

#include <filesystem>
#include <map>
#include <string>

#include "../support/temp_folder.h"
#include "core/shell/program_places.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::folder_tree;
using testing::write_file;

// The data home wins when it is an absolute path, and otherwise the home with ".local/share" is
// used. A relative or empty value counts as not given. The result ends in a slash because callers
// append file names straight to it, and an empty result means there is no user folder.
TEST(UserDataFolder, FollowsTheDataHomeThenTheHome) {
    struct Case {
        const char* name;
        const char* data_home;
        const char* home;
        std::string expected;
    };
    for (const Case& c : {
             // With or without its own final slash, "/x/data" has to give "/x/data/kaltis/", with
             // no doubled slash, since the strings are compared as they are.
             Case{"data home", "/x/data", "/home/ana", "/x/data/kaltis/"},
             Case{"data home ending in a slash", "/x/data/", "/home/ana", "/x/data/kaltis/"},
             Case{"relative data home is ignored", "data", "/home/ana", "/home/ana/.local/share/kaltis/"},
             Case{"empty data home", "", "/home/ana", "/home/ana/.local/share/kaltis/"},
             Case{"home only", nullptr, "/home/ana", "/home/ana/.local/share/kaltis/"},
             Case{"no home", nullptr, nullptr, ""},
             Case{"relative home", nullptr, "ana", ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(user_data_folder(c.data_home, c.home), c.expected);
    }
}

class ProgramPlacesTest : public ::testing::Test {
protected:
    // Makes a folder look like one that holds the manual. The subfolder and its page are made
    // together, so these tests do not tell which of the two the search looks at.
    void manual_in(const std::string& folder) {
        fs::create_directories(root_.path(folder) + "/uputstvo");
        root_.put(folder + "/uputstvo/pocetak.htm", "<html></html>");
    }
    // The search looks at the disk, so a test calls manual_in before this. The program folder is
    // made here, so it exists even in the tests where it holds no manual. It is passed with a
    // final slash, while the data folder is relative to it and has none.
    ProgramPlaces places() {
        fs::create_directories(root_.path("prefix/bin"));
        return find_program_places(root_.path("prefix/bin") + "/", "../share/kaltis", "/home/ana/.local/share/kaltis/");
    }
    TempFolder root_;
};

TEST_F(ProgramPlacesTest, AProgramFolderThatHoldsItsManualKeepsEverythingBesideItself) {
    // Both rounds share one temporary folder, so the order matters: the installed manual made in
    // the second round would still be there if "alone" came after it.
    for (const bool also_installed : {false, true}) {
        SCOPED_TRACE(also_installed ? "with an installed data folder too" : "alone");
        manual_in("prefix/bin");
        if (also_installed) manual_in("prefix/share/kaltis");
        const ProgramPlaces p = places();
        const std::string own = root_.path("prefix/bin") + "/";
        EXPECT_FALSE(p.installed);
        EXPECT_EQ(p.manual_folder, own);
        EXPECT_EQ(p.start_folder, own);
        EXPECT_EQ(p.settings_folder, own);
    }
}

// With no manual in either place the program counts as not installed, the same outcome as when the
// manual lies beside it.
TEST_F(ProgramPlacesTest, AProgramFolderWithoutAManualAnywhereKeepsEverythingBesideItself) {
    const ProgramPlaces p = places();
    EXPECT_FALSE(p.installed);
    EXPECT_EQ(p.start_folder, root_.path("prefix/bin") + "/");
}

TEST_F(ProgramPlacesTest, InstalledTheManualIsInTheDataFolderAndTheDialogStartsInTheUsersFolder) {
    manual_in("prefix/share/kaltis");
    const ProgramPlaces p = places();
    // The ".." stays in the expected path because the folders are compared as text. A result
    // shortened to "prefix/share/kaltis/" would name the same folder and still fail here.
    const std::string data = root_.path("prefix/bin") + "/../share/kaltis/";
    EXPECT_TRUE(p.installed);
    EXPECT_EQ(p.manual_folder, data);
    EXPECT_EQ(p.samples_folder, data + "samples/");
    EXPECT_EQ(p.start_folder, "/home/ana/.local/share/kaltis/");
    EXPECT_EQ(p.settings_folder, "") << "the settings go to the user's configuration folder only";

    // Without a user folder the dialog falls back to the installed samples, so the start folder is
    // not left empty.
    const ProgramPlaces homeless =
        find_program_places(root_.path("prefix/bin") + "/", "../share/kaltis", "");
    EXPECT_EQ(homeless.start_folder, data + "samples/");
}

// Sets up installed samples and the path of a user folder. The samples form two sets: "prva" with
// its archive, and the "velik" continuations, to which some tests add further files.
class GiveSamples : public ::testing::Test {
protected:
    void SetUp() override {
        samples_ = root_.path("samples") + "/";
        fs::create_directories(samples_);
        root_.put("samples/prva.pzm", "prva\r\n");
        root_.put("samples/prva.pzd", "arhiva");
        root_.put("samples/velik001.pzm", "nastavak\r\n");
        // As a read-only prefix holds them.
        for (const char* name : {"prva.pzm", "prva.pzd", "velik001.pzm"}) ::chmod((samples_ + name).c_str(), 0444);
        // Just the path is set: neither the folder nor its parents exist yet, so a first start has
        // to create the whole chain. A test that wants a later start makes the folder itself.
        user_ = root_.path("home/.local/share/kaltis") + "/";
    }
    TempFolder root_;
    std::string samples_, user_;
};

TEST_F(GiveSamples, TheFirstStartCopiesEverySampleAsTheUsersOwnToWrite) {
    const SamplesGiven given = give_samples(samples_, user_);
    EXPECT_TRUE(given.first_start);
    EXPECT_TRUE(given.user_folder_there);
    // The copied names are expected in sorted order, ".pzd" before ".pzm", and not in the order a
    // directory listing happens to give.
    EXPECT_EQ(given.copied, (std::vector<std::string>{"prva.pzd", "prva.pzm", "velik001.pzm"}));
    EXPECT_TRUE(given.failed.empty());
    // The same bytes and nothing else: no temporary file is left.
    EXPECT_EQ(folder_tree(user_), folder_tree(samples_));
    // The installed files have mode 0444, so a copy that took over the mode would be read-only.
    // The mode bit is tested instead of opening the file, because root can write to a read-only
    // file too.
    for (const char* name : {"prva.pzm", "prva.pzd", "velik001.pzm"}) {
        struct stat copy {};
        ASSERT_EQ(::stat((user_ + name).c_str(), &copy), 0);
        EXPECT_NE(copy.st_mode & S_IWUSR, 0u) << name << ": saving writes into the copy";
    }
    struct stat info {};
    ASSERT_EQ(::stat(user_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(GiveSamples, AFolderAlreadyThereIsTheUsersAndGetsNothing) {
    fs::create_directories(user_);
    // The puzzle differs from the installed one and its archive is missing. The archive must not
    // be added, because the changed file makes the set the user's.
    write_file(user_ + "prva.pzm", "prva sa upisanim slovima\r\n");
    const SamplesGiven given = give_samples(samples_, user_);
    EXPECT_FALSE(given.first_start);
    EXPECT_TRUE(given.user_folder_there);
    EXPECT_TRUE(given.copied.empty());
    EXPECT_EQ(folder_tree(user_), (std::map<std::string, std::string>{{"prva.pzm", "prva sa upisanim slovima\r\n"}}));
}

// A first start on a full disk: the child may not write a file beyond 1000
// bytes, so the fourth sample fails after three were written. The folder is
// then absent, with nothing left beside it, and the next start gives all.
TEST_F(GiveSamples, AFirstStartThatFailsHalfWayLeavesNoFolderAndTheNextGivesEverySample) {
    root_.put("samples/velik002.pzm", std::string(5000, 'v'));
    root_.put("samples/velik003.pzm", "treci\r\n");
    const std::string parent = root_.path("home/.local/share");
    // The size limit holds for a whole process, and an unprivileged one cannot raise its hard
    // limit again. A child takes the limit, so the parent can still do the second start without
    // it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the child
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent's test result, so the
        // outcome travels as the exit status, 0 for a failure reported properly. Leaving through
        // _exit skips destructors and exit handlers, which belong to the parent.
        const SamplesGiven given = give_samples(samples_, user_);
        ::_exit(given.first_start || !given.copied.empty() || given.failed.empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed start said it gave samples";
    EXPECT_FALSE(fs::exists(user_));
    // Looking at the parent folder also catches a partial copy left under some other name.
    EXPECT_TRUE(folder_tree(parent).empty()) << "something was left beside the user's folder";

    const SamplesGiven given = give_samples(samples_, user_);
    EXPECT_TRUE(given.first_start);
    EXPECT_EQ(given.copied.size(), 5u);
    EXPECT_EQ(folder_tree(user_), folder_tree(samples_));
    EXPECT_EQ(folder_tree(parent).size(), 6u) << "the folder and its five files, nothing else";
}

// A later start finds the user's folder with a set of samples (a puzzle with
// its archive, or the continuations of one) only in part, as the first start
// of an earlier version left it on a full disk. The set is completed only
// while every one of its files that is there is as installed.
TEST_F(GiveSamples, ALaterStartCompletesASetOnlyWhenNoneOfItsFilesIsTheUsers) {
    root_.put("samples/velik002.pzm", "drugi\r\n");
    root_.put("samples/velik003.pzm", "treci\r\n");
    const auto installed = [this](const std::string& name) { return testing::read_file(samples_ + name); };
    struct Case {
        const char* name;
        std::function<void(const std::string& user)> make;
        std::vector<std::string> added;  // what the start adds
    };
    const std::vector<Case> cases = {
        {"two continuations of three, unchanged",
         [&](const std::string& u) {
             // The "prva" set is whole here, so the one file to add is the missing third
             // continuation.
             for (const char* n : {"velik001.pzm", "velik002.pzm", "prva.pzm", "prva.pzd"}) write_file(u + n, installed(n));
         },
         {"velik003.pzm"}},
        {"a puzzle without its archive",
         [&](const std::string& u) { write_file(u + "prva.pzm", installed("prva.pzm")); },
         {"prva.pzd"}},
        {"a continuation with the user's letters in it",
         [&](const std::string& u) {
             write_file(u + "velik001.pzm", installed("velik001.pzm"));
             // The third continuation is missing as well, but one changed file is enough to leave
             // the set alone.
             write_file(u + "velik002.pzm", "drugi sa slovima\r\n");
         },
         {}},
        {"a continuation renamed by the user",
         [&](const std::string& u) {
             write_file(u + "velik001.pzm", installed("velik001.pzm"));
             // The bytes are as installed and the name differs in letter case alone. Neither
             // "velik002.pzm" nor the missing third file may be added beside it.
             write_file(u + "VELIK002.pzm", installed("velik002.pzm"));
         },
         {}},
        {"a continuation that is a link to the installed file",
         [&](const std::string& u) {
             write_file(u + "velik001.pzm", installed("velik001.pzm"));
             // Reading through the link gives the installed bytes, so comparing contents is not
             // enough to tell that this is not a plain copy.
             fs::create_symlink(samples_ + "velik002.pzm", u + "velik002.pzm");
         },
         {}},
        {"a folder under a continuation's name",
         [&](const std::string& u) {
             write_file(u + "velik001.pzm", installed("velik001.pzm"));
             fs::create_directories(u + "velik002.pzm");
         },
         {}},
        {"no file of the set at all: the user took it away", [](const std::string& u) { write_file(u + "moja.pzm", "x"); }, {}},
        {"every file there", [&](const std::string& u) {
             for (const char* n : {"velik001.pzm", "velik002.pzm", "velik003.pzm"}) write_file(u + n, installed(n));
         }, {}},
    };
    // Each case starts from an emptied folder that exists, which makes it a later start. The
    // expected tree is taken before the call, so whatever the user had must come out unchanged,
    // with just the listed files added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(user_);
        fs::create_directories(user_);
        c.make(user_);
        std::map<std::string, std::string> expected = folder_tree(user_);
        for (const std::string& name : c.added) expected[name] = installed(name);

        const SamplesGiven given = give_samples(samples_, user_);
        EXPECT_FALSE(given.first_start);
        EXPECT_TRUE(given.user_folder_there);
        EXPECT_EQ(given.copied, c.added);
        EXPECT_EQ(folder_tree(user_), expected);
    }
}

TEST_F(GiveSamples, NoPlaceForTheUsersFolderGivesNothing) {
    struct Case {
        const char* name;
        std::string user;
    };
    // A plain file where a parent folder is needed makes creating the user folder fail, whatever
    // the permissions, so the case works for root too.
    root_.put("file", "");
    for (const Case& c : {Case{"no home", ""}, Case{"under a file", root_.path("file/kaltis") + "/"}}) {
        SCOPED_TRACE(c.name);
        const SamplesGiven given = give_samples(samples_, c.user);
        EXPECT_FALSE(given.first_start);
        EXPECT_FALSE(given.user_folder_there);
        EXPECT_TRUE(given.copied.empty());
    }
}

}  // namespace
}  // namespace kaltis
