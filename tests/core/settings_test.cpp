/*
 * Checks how settings text is parsed, formatted and kept on disk. The text tests hand byte strings
 * to parse_settings and compare the output of format_settings in full, first for the four leading
 * lines, which are told apart by position, then for the later lines, which are found by name. The
 * file tests run write_settings_file and read_settings_file on a program folder and a user path
 * below one temporary root, and change what stands at those paths to steer which of the two is
 * used. The user path itself depends on environment variables, which belong to the whole process,
 * so an override is undone when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../support/temp_folder.h"
#include "core/shell/settings_file.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char* name;
    std::string bytes;
    std::string folder;
    Script script;
    KeyboardCode code;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ParseCase. A failing case is then shown by its name instead of as a dump of the object's
// bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsFolderScriptAndLayout) {
    const ParseCase& c = GetParam();
    const Settings s = parse_settings(c.bytes);
    EXPECT_EQ(s.folder, c.folder);
    EXPECT_EQ(s.choices.script, c.script);
    EXPECT_EQ(s.choices.keyboard_code, c.code);
}

// The wording of this line does not matter to the parser: HandEditedLfOnly below has "x" in its
// place and its other lines are read all the same. What matters is that some line stands here,
// since the next three are found by counting.
const std::string id = "Brelvin Kaltis Multimedia\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsParse,
    ::testing::Values(
        ParseCase{"CyrillicUnikod", id + "Staza:/home/ana/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n", "/home/ana/",
                  Script::Cyrillic, KeyboardCode::Unikod},
        ParseCase{"PathWithColons", id + "Staza:/mnt/c:/Ukr:stenice/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n",
                  "/mnt/c:/Ukr:stenice/", Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"DriveLetter", id + "Staza:C:\\Ukrstenice\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n",
                  "C:\\Ukrstenice", Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"LowerCaseCirilicaIsLatin", id + "Staza:/x/\r\nPismo:cirilica\r\nTastatura:unikod\r\n", "/x/",
                  Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"TrailingBlankIsNotExact", id + "Staza:/x/\r\nPismo:Cirilica \r\nTastatura:Unikod \r\n", "/x/",
                  Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"TwoLines", id + "Staza:/srv/ukr/\r\n", "/srv/ukr/", Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"TwoLinesLastUnended", id + "Staza:/srv/ukr/", "/srv/ukr/", Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"Empty", "", "", Script::Latin, KeyboardCode::YuAscii},
        ParseCase{"HandEditedLfOnly", "x\nStaza:/x/\nPismo:Cirilica\nTastatura:Unikod\n", "/x/", Script::Cyrillic,
                  KeyboardCode::Unikod},
        ParseCase{"EmptyLineKeepsLinesInPlace", id + "\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n", "",
                  Script::Cyrillic, KeyboardCode::Unikod}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole strings are compared, so the order of the lines, their spelling and the CR LF after the
// last one are all part of the format. The settings beyond folder and choices keep their defaults,
// and so no fifth line appears.
TEST(SettingsFormat, WritesFourCrLfLines) {
    Settings s;
    s.folder = "/home/ana/Ukr:stenice/";
    s.choices = {Script::Cyrillic, KeyboardCode::Unikod};
    EXPECT_EQ(format_settings(s),
              "Brelvin Kaltis Multimedia\r\nStaza:/home/ana/Ukr:stenice/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n");
    s.choices = {Script::Latin, KeyboardCode::YuAscii};
    EXPECT_EQ(format_settings(s),
              "Brelvin Kaltis Multimedia\r\nStaza:/home/ana/Ukr:stenice/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n");
}

// The lines after the four: found by name wherever they stand, each value
// one of its own or the default, lines of other names skipped.
TEST(SettingsLaterLines, ZoomAndPlayTimeAreReadByNameAmongOthers) {
    // Folder, script and code are valid here, so in the cases built on this string only the added
    // lines can change the outcome.
    const std::string four = id + "Staza:/x/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int zoom;
        bool play_time;
    };
    // A zoom has to be one of the steps: 130 lies between two of them and 400 past the last, so
    // both give the default 100 instead of the nearest step. A percent sign after the digits is
    // accepted, a blank is not: "125%" reads as 125, "150 " as 100. The first line of a name
    // decides, so 150 followed by 200 gives 150.
    const Case cases[] = {
        {"none", four, 100, false},
        {"both", four + "Velicina:150\r\nVreme igre:Da\r\n", 150, true},
        {"either order", four + "Vreme igre:Da\r\nVelicina:275\r\n", 275, true},
        {"among lines of other names", four + "Proveravaj:Da\r\nVelicina:200\r\nKucanje u mre`i:Da\r\n", 200, false},
        {"a percent sign", four + "Velicina:125%\r\n", 125, false},
        {"between steps", four + "Velicina:130\r\n", 100, false},
        {"past the largest", four + "Velicina:400\r\n", 100, false},
        {"not a number", four + "Velicina:veliko\r\nVreme igre:da\r\n", 100, false},
        {"the first of two", four + "Velicina:150\r\nVelicina:200\r\n", 150, false},
        {"other words than Da", four + "Vreme igre:Ne\r\n", 100, false},
        {"a trailing blank", four + "Vreme igre:Da \r\nVelicina:150 \r\n", 100, false},
        {"no colon", four + "Velicina150\r\n", 100, false},
        {"LF only", "x\nStaza:/x/\nPismo:Cirilica\nTastatura:Unikod\nVelicina:300\nVreme igre:Da\n", 300, true},
        // Only after the four: a short file's second line is its folder.
        {"in place of line 2", id + "Velicina:150\r\n", 100, false},
    };
    for (const Case& c : cases) {
        const Settings s = parse_settings(c.bytes);
        EXPECT_EQ(s.zoom_percent, c.zoom) << c.name;
        EXPECT_EQ(s.show_play_time, c.play_time) << c.name;
    }
    // The later lines must leave the first four alone. Cyrillic and Unikod are not the defaults,
    // so losing either would show here.
    const Settings with_others = parse_settings(four + "Velicina:150\r\nProveravaj:Da\r\n");
    EXPECT_EQ(with_others.folder, "/x/");
    EXPECT_EQ(with_others.choices.script, Script::Cyrillic);
    EXPECT_EQ(with_others.choices.keyboard_code, KeyboardCode::Unikod);
}

TEST(SettingsLaterLines, WrittenAfterTheFourOnlyWhenNotTheDefault) {
    const std::string four = "Brelvin Kaltis Multimedia\r\nStaza:/x/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n";
    // The choices are not set, yet the expected text names Latinica and YU ASCII: a fresh Settings
    // starts with these two.
    Settings s;
    s.folder = "/x/";
    EXPECT_EQ(format_settings(s), four);
    s.zoom_percent = 175;
    EXPECT_EQ(format_settings(s), four + "Velicina:175\r\n");
    // Zoom comes before play time in the output. Reading accepts either order, but the written
    // order is fixed by this comparison.
    s.show_play_time = true;
    EXPECT_EQ(format_settings(s), four + "Velicina:175\r\nVreme igre:Da\r\n");
    // Back at the default, the zoom's line disappears while the play time's line stays: each is
    // left out on its own account.
    s.zoom_percent = 100;
    EXPECT_EQ(format_settings(s), four + "Vreme igre:Da\r\n");
    // A zoom that is no step is not written: the next start shows the design.
    s.zoom_percent = 130;
    // Switched off as well, so that the expected text is the bare four lines and any line written
    // for 130 would show.
    s.show_play_time = false;
    EXPECT_EQ(format_settings(s), four);
    // 250 is a step, unlike 130, so it has to survive writing and reading back together with the
    // play time.
    s.zoom_percent = 250;
    s.show_play_time = true;
    const Settings back = parse_settings(format_settings(s));
    EXPECT_EQ(back.zoom_percent, 250);
    EXPECT_TRUE(back.show_play_time);
}

TEST(SettingsFormat, FolderWithLineBreakIsLeftOutSoTheChoicesKeepTheirLines) {
    Settings s;
    s.folder = "/tmp/a\nb/";
    s.choices = {Script::Cyrillic, KeyboardCode::Unikod};
    const Settings back = parse_settings(format_settings(s));
    EXPECT_EQ(back.folder, "");
    EXPECT_EQ(back.choices.script, Script::Cyrillic);
    EXPECT_EQ(back.choices.keyboard_code, KeyboardCode::Unikod);
}

// The keyboard aids follow the four lines, one "Name:Da" line for each that
// is on; a reader of the four lines alone stops before them.
TEST(SettingsFormat, AKeyboardAidThatIsOnAddsItsLineAfterTheFour) {
    const std::string four = "Brelvin Kaltis Multimedia\r\nStaza:/x/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n";
    struct Case {
        KeyboardAids aids;
        std::string after;
    };
    // The flags in braces follow the order of the members of KeyboardAids: the first goes with
    // "Upis u mrezu", the second with "Preskoci popunjena", the third with "Izbor tastaturom".
    // Reordering those members would change the meaning of these cases without a compile error.
    const std::vector<Case> cases = {
        {{}, ""},
        {{true, false, false}, "Upis u mrezu:Da\r\n"},
        {{false, true, false}, "Preskoci popunjena:Da\r\n"},
        {{false, false, true}, "Izbor tastaturom:Da\r\n"},
        {{true, true, true}, "Upis u mrezu:Da\r\nPreskoci popunjena:Da\r\nIzbor tastaturom:Da\r\n"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.folder = "/x/";
        s.keyboard = c.aids;
        const std::string written = format_settings(s);
        EXPECT_EQ(written, four + c.after);
        const Settings back = parse_settings(written);
        // The aids are compared as a whole, so an aid that comes back on by mistake fails the test
        // just like one that is lost.
        EXPECT_EQ(back.keyboard, c.aids) << c.after;
        EXPECT_EQ(back.folder, "/x/");
    }
}

TEST(SettingsParse, KeyboardAidsAreFoundByNameAmongOtherLaterLines) {
    // Script and code are set away from their defaults, so the checks at the end of the loop would
    // notice a later line that spoils them.
    const std::string four = "x\r\nStaza:/x/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n";
    struct Case {
        const char* name;
        std::string later;
        KeyboardAids aids;
    };
    // "da", "Ne" and an empty value all leave an aid off. A first line "Upis u mrezu:Da" is not
    // undone by a later "Ne". A name without its colon is skipped without stopping the search, so
    // the line after it still counts, here even with a bare LF at its end.
    const std::vector<Case> cases = {
        {"among lines of others", "Uvecanje:200\r\nIzbor tastaturom:Da\r\nProvera:Da\r\n", {false, false, true}},
        {"only Da is on", "Upis u mrezu:da\r\nPreskoci popunjena:Ne\r\nIzbor tastaturom:\r\n", {}},
        {"the first of two lines counts", "Upis u mrezu:Da\r\nUpis u mrezu:Ne\r\n", {true, false, false}},
        {"a name without its colon", "Upis u mrezu\r\nPreskoci popunjena:Da\n", {false, true, false}},
        {"never among the four", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings s = parse_settings(four + c.later);
        EXPECT_EQ(s.keyboard, c.aids);
        EXPECT_EQ(s.choices.script, Script::Cyrillic);
        EXPECT_EQ(s.choices.keyboard_code, KeyboardCode::Unikod);
    }
    // An aid's line standing where a designed line belongs is that line.
    EXPECT_EQ(parse_settings("Upis u mrezu:Da\r\nIzbor tastaturom:Da\r\n").keyboard, KeyboardAids{});
}

// The play aids' lines after the four: read wherever they stand among lines
// this program does not know, and written only when an aid is not as it starts.
TEST(SettingsPlayAids, CheckAsYouTypeIsAFifthLineOnlyWhenOn) {
    const std::string four = id + "Staza:/x/\r\nPismo:Cirilica\r\nTastatura:Unikod\r\n";
    // The first line with the key settles the matter even if its value is not the one that
    // switches on: "Provera:Ne" followed by "Provera:Pri upisu" stays off.
    const struct {
        const char* name;
        std::string bytes;
        bool on;
    } cases[] = {
        {"four lines", four, false},
        {"on", four + "Provera:Pri upisu\r\n", true},
        {"among lines of a later program", four + "Uvecanje:200\r\nX\r\nProvera:Pri upisu\r\nY:1\r\n", true},
        {"the first line of the key counts", four + "Provera:Ne\r\nProvera:Pri upisu\r\n", false},
        {"off", four + "Provera:Ne\r\n", false},
        {"compared exactly", four + "Provera:pri upisu\r\n", false},
        {"not among the four", id + "Staza:/x/\r\nProvera:Pri upisu\r\nTastatura:Unikod\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings s = parse_settings(c.bytes);
        EXPECT_EQ(s.check_as_you_type, c.on);
        EXPECT_EQ(s.choices.script, c.name == std::string("not among the four") ? Script::Latin : Script::Cyrillic);
    }

    Settings s;
    s.folder = "/x/";
    s.choices = {Script::Cyrillic, KeyboardCode::Unikod};
    s.check_as_you_type = true;
    EXPECT_EQ(format_settings(s), four + "Provera:Pri upisu\r\n");
    EXPECT_TRUE(parse_settings(format_settings(s)).check_as_you_type);
    // Off is expressed by leaving the line out, not by writing "Provera:Ne", so the text is again
    // exactly the four lines.
    s.check_as_you_type = false;
    EXPECT_EQ(format_settings(s), four);
}

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // The old value is copied before anything changes, because the pointer from getenv may no
    // longer hold after setenv or unsetenv. A null value removes the variable, which is not the
    // same as setting it to an empty string.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Without an old value the variable did not exist, so it is removed again rather than left
    // behind empty.
    ~EnvOverride() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time when it ends, possibly on top of a newer
    // value.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object, as a string literal does.
    const char* name_;
    // Holds nothing if the variable was absent, and an empty string if it was set but empty; the
    // destructor needs this difference.
    std::optional<std::string> old_;
};

TEST(SettingsUserPath, FollowsXdgConfigHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // A relative XDG_CONFIG_HOME counts as if it were not set, so "relative/cfg" leads to the
    // folder below HOME. With neither variable the path is empty, meaning that there is no user
    // file.
    for (const Case& c : {Case{"/cfg", "/home/ana", "/cfg/kaltis/m_kaltis_ini.txt"},
                          Case{nullptr, "/home/ana", "/home/ana/.config/kaltis/m_kaltis_ini.txt"},
                          Case{"relative/cfg", "/home/ana", "/home/ana/.config/kaltis/m_kaltis_ini.txt"},
                          Case{nullptr, nullptr, ""}}) {
        // Both overrides need names: an unnamed temporary would put the old value back at the end
        // of its own statement, before user_settings_path runs. As locals of the loop body they
        // end before the next case begins.
        const EnvOverride xdg("XDG_CONFIG_HOME", c.xdg);
        const EnvOverride home("HOME", c.home);
        EXPECT_EQ(user_settings_path(), c.expected) << (c.xdg ? c.xdg : "(no XDG_CONFIG_HOME)");
    }
}

// A program folder and a user configuration folder of their own.
class SettingsFile : public ::testing::Test {
protected:
    // Creates the program folder but not the folders leading to user_, so a test that expects a
    // file there also checks that writing makes them. program_ ends in a slash because
    // program_file() appends the file name directly.
    void SetUp() override {
        root_ = temp_.root();
        program_ = (root_ / "program").string() + "/";
        user_ = (root_ / "config" / "kaltis" / "m_kaltis_ini.txt").string();
        fs::create_directories(program_);
    }
    // Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
    // string, so comparing with the expected text fails instead of crashing.
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on. The folder has to exist already.
    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string program_file() const { return program_ + "m_kaltis_ini.txt"; }

    // Folder, script and code all differ from the defaults, so settings that were merely defaulted
    // cannot pass expect_cyrillic_unikod.
    static Settings cyrillic_unikod() {
        Settings s;
        s.folder = "/srv/ukr/";
        s.choices = {Script::Cyrillic, KeyboardCode::Unikod};
        return s;
    }
    static void expect_cyrillic_unikod(const Settings& s) {
        EXPECT_EQ(s.folder, "/srv/ukr/");
        EXPECT_EQ(s.choices.script, Script::Cyrillic);
        EXPECT_EQ(s.choices.keyboard_code, KeyboardCode::Unikod);
    }

    testing::TempFolder temp_{"kaltis_settings"};
    fs::path root_;
    std::string program_;
    std::string user_;
};

TEST_F(SettingsFile, LivesInTheProgramFolderWhenItCanBeWritten) {
    ASSERT_TRUE(write_settings_file(program_, user_, cyrillic_unikod()).ok());
    EXPECT_EQ(contents(program_file()), format_settings(cyrillic_unikod()));
    // One copy is enough: once the program folder has taken the file, nothing may appear at the
    // user path.
    EXPECT_FALSE(fs::exists(user_));
    expect_cyrillic_unikod(read_settings_file(program_, user_));
}

TEST_F(SettingsFile, MissingFileGivesLatinAndYuAscii) {
    const Settings s = read_settings_file(program_, user_);
    EXPECT_EQ(s.folder, "");
    EXPECT_EQ(s.choices.script, Script::Latin);
    EXPECT_EQ(s.choices.keyboard_code, KeyboardCode::YuAscii);
}

TEST_F(SettingsFile, StaleUserCopyDoesNotOverrideTheProgramFolder) {
    fs::create_directories(fs::path(user_).parent_path());
    // Put there by hand, because write_settings_file would choose the program folder, which can be
    // written here.
    put(user_, format_settings(cyrillic_unikod()));
    put(program_file(), "Brelvin Kaltis Multimedia\r\nStaza:/x/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\n");
    EXPECT_EQ(read_settings_file(program_, user_).choices.script, Script::Latin);
}

// Even root cannot write a file over a folder of the same name.
TEST_F(SettingsFile, GoesToTheUserFolderWhenTheProgramFolderCannotTakeIt) {
    // Writing has to move on to the user path, and reading must likewise pass over this folder
    // instead of taking it for the settings.
    fs::create_directory(program_file());
    ASSERT_TRUE(write_settings_file(program_, user_, cyrillic_unikod()).ok());
    EXPECT_EQ(contents(user_), format_settings(cyrillic_unikod()));
    expect_cyrillic_unikod(read_settings_file(program_, user_));
}

TEST_F(SettingsFile, ReadOnlyProgramFolderUsesTheUserCopyThenTheInstalledFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    put(program_file(), "Brelvin Kaltis Multimedia\r\nStaza:/inst/\r\nPismo:Cirilica\r\nTastatura:YU ASCII\r\n");
    fs::permissions(program_file(), fs::perms::owner_read);
    // Done after the file is in place, since nothing can be created in the folder from here on.
    // The execute bit stays, because without it the file inside could not be opened even for
    // reading.
    fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
    // There is no user copy yet, so the installed file is read although it cannot be written. The
    // write below leaves a copy at the user path, and from then on that copy wins: "/srv/ukr/"
    // instead of "/inst/".
    EXPECT_EQ(read_settings_file(program_, user_).folder, "/inst/");
    ASSERT_TRUE(write_settings_file(program_, user_, cyrillic_unikod()).ok());
    expect_cyrillic_unikod(read_settings_file(program_, user_));
}

TEST_F(SettingsFile, NowhereToWriteIsReportedNotFatal) {
    fs::create_directory(program_file());
    // An empty user path, as user_settings_path gives without HOME and XDG_CONFIG_HOME, leaves no
    // second place to try. The failure comes back as a status the caller can test.
    EXPECT_FALSE(write_settings_file(program_, "", cyrillic_unikod()).ok());
    fs::create_directories(user_);  // the user's file name taken by a folder too
    EXPECT_FALSE(write_settings_file(program_, user_, cyrillic_unikod()).ok());
}

TEST_F(SettingsFile, PipeInPlaceOfTheFileDoesNotBlockStartUp) {
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that simply opened the path would hang, so the pipe has to be treated
    // like a missing file, which gives the defaults.
    ASSERT_EQ(::mkfifo(program_file().c_str(), 0600), 0);
    EXPECT_EQ(read_settings_file(program_, user_).choices.script, Script::Latin);
}

}  // namespace
}  // namespace kaltis
