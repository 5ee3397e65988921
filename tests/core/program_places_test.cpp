// Where the program looks for its manual and starts the open dialog, from
// its own folder or installed; and the samples given on the first start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(UserDataFolder, FollowsTheDataHomeThenTheHome) {
    struct Case {
        const char* name;
        const char* data_home;
        const char* home;
        std::string expected;
    };
    for (const Case& c : {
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
    void manual_in(const std::string& folder) {
        fs::create_directories(root_.path(folder) + "/uputstvo");
        root_.put(folder + "/uputstvo/pocetak.htm", "<html></html>");
    }
    ProgramPlaces places() {
        fs::create_directories(root_.path("prefix/bin"));
        return find_program_places(root_.path("prefix/bin") + "/", "../share/kaltis", "/home/ana/.local/share/kaltis/");
    }
    TempFolder root_;
};

TEST_F(ProgramPlacesTest, AProgramFolderThatHoldsItsManualKeepsEverythingBesideItself) {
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

TEST_F(ProgramPlacesTest, AProgramFolderWithoutAManualAnywhereKeepsEverythingBesideItself) {
    const ProgramPlaces p = places();
    EXPECT_FALSE(p.installed);
    EXPECT_EQ(p.start_folder, root_.path("prefix/bin") + "/");
}

TEST_F(ProgramPlacesTest, InstalledTheManualIsInTheDataFolderAndTheDialogStartsInTheUsersFolder) {
    manual_in("prefix/share/kaltis");
    const ProgramPlaces p = places();
    const std::string data = root_.path("prefix/bin") + "/../share/kaltis/";
    EXPECT_TRUE(p.installed);
    EXPECT_EQ(p.manual_folder, data);
    EXPECT_EQ(p.samples_folder, data + "samples/");
    EXPECT_EQ(p.start_folder, "/home/ana/.local/share/kaltis/");
    EXPECT_EQ(p.settings_folder, "") << "the settings go to the user's configuration folder only";

    const ProgramPlaces homeless =
        find_program_places(root_.path("prefix/bin") + "/", "../share/kaltis", "");
    EXPECT_EQ(homeless.start_folder, data + "samples/");
}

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
        user_ = root_.path("home/.local/share/kaltis") + "/";
    }
    TempFolder root_;
    std::string samples_, user_;
};

TEST_F(GiveSamples, TheFirstStartCopiesEverySampleAsTheUsersOwnToWrite) {
    const SamplesGiven given = give_samples(samples_, user_);
    EXPECT_TRUE(given.first_start);
    EXPECT_TRUE(given.user_folder_there);
    EXPECT_EQ(given.copied, (std::vector<std::string>{"prva.pzd", "prva.pzm", "velik001.pzm"}));
    EXPECT_TRUE(given.failed.empty());
    // The same bytes and nothing else: no temporary file is left.
    EXPECT_EQ(folder_tree(user_), folder_tree(samples_));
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
    write_file(user_ + "prva.pzm", "prva sa upisanim slovima\r\n");
    const SamplesGiven given = give_samples(samples_, user_);
    EXPECT_FALSE(given.first_start);
    EXPECT_TRUE(given.user_folder_there);
    EXPECT_TRUE(given.copied.empty());
    EXPECT_EQ(folder_tree(user_), (std::map<std::string, std::string>{{"prva.pzm", "prva sa upisanim slovima\r\n"}}));
}

TEST_F(GiveSamples, NoPlaceForTheUsersFolderGivesNothing) {
    struct Case {
        const char* name;
        std::string user;
    };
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
