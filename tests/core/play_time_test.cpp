// Play time: the clock counted only while the game is active, the puzzle's
// key, and the state file that keeps each puzzle's time outside it.
#include "core/files/play_time_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "core/model/field_rules.h"
#include "core/solving/play_clock.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// Each case replays its steps on a fresh clock and then reads it at `now`. All moments are passed
// in as arguments, so no real time is involved and the results are exact.
TEST(PlayClock, CountsOnlyWhileRunning) {
    struct Step {
        char what;  // s start, p pause, r reset
        PlayClock::Millis at;
    };
    struct Case {
        const char* name;
        PlayClock::Millis played_before;
        std::vector<Step> steps;
        PlayClock::Millis now;
        PlayClock::Millis played;
    };
    // A second start keeps the first start's moment: 4000 - 1000 gives 3000, not 1000. A pause
    // earlier than its start adds nothing, so the 500 from before stands. A reset drops the
    // earlier time but not the running state: reset at 5000 while running, the clock reads 2000 at
    // 7000, while a paused clock waits for its next start.
    const Case cases[] = {
        {"never started", 0, {}, 5000, 0},
        {"running", 0, {{'s', 1000}}, 4000, 3000},
        {"paused", 0, {{'s', 1000}, {'p', 4000}}, 9000, 3000},
        {"paused and started again", 0, {{'s', 1000}, {'p', 4000}, {'s', 8000}}, 9000, 4000},
        {"a second start changes nothing", 0, {{'s', 1000}, {'s', 3000}}, 4000, 3000},
        {"a second pause changes nothing", 0, {{'s', 1000}, {'p', 2000}, {'p', 5000}}, 6000, 1000},
        {"on from an earlier session", 60000, {{'s', 1000}}, 2000, 61000},
        {"a clock that went back", 500, {{'s', 9000}, {'p', 4000}}, 10000, 500},
        {"reset while running", 60000, {{'s', 0}, {'r', 5000}}, 7000, 2000},
        {"reset while paused", 60000, {{'r', 5000}, {'s', 6000}}, 7000, 1000},
        {"a negative earlier time", -5, {}, 0, 0},
    };
    for (const Case& c : cases) {
        PlayClock clock(c.played_before);
        for (const Step& s : c.steps) {
            if (s.what == 's') clock.start(s.at);
            if (s.what == 'p') clock.pause(s.at);
            if (s.what == 'r') clock.reset(s.at);
        }
        EXPECT_EQ(clock.played(c.now), c.played) << c.name;
    }
}

// Minutes get no leading zero until hours stand in front of them: 754 is 12 * 60 + 34 and reads
// 12:34, but 3723 is 3600 + 2 * 60 + 3 and reads 1:02:03. Hours are not folded into days, and a
// negative time reads as zero.
TEST(PlayClock, TimeReadsAsMinutesAndSecondsWithHoursInFront) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{7, "0:07"}, Case{59, "0:59"}, Case{60, "1:00"}, Case{754, "12:34"},
                          Case{3599, "59:59"}, Case{3600, "1:00:00"}, Case{3723, "1:02:03"}, Case{36000, "10:00:00"},
                          Case{max_play_seconds, "277777:46:39"}, Case{-5, "0:00"}})
        EXPECT_EQ(play_time_text(c.seconds), c.text) << c.seconds;
}

// Returned by value, so a test can change one line of its own copy and compare the key with that
// of the unchanged header.
HeaderLines header() {
    return {"", "Naziv:proba", "Dimenzije:  002x001", "Opis:proba", "Nastavak:1", "H:0", "V:0", "H:0", "V:0"};
}

Grid two_letters(const char* first, const char* second) {
    Grid g(2, 1);
    g.field_code(1, 1) = first;
    g.field_code(2, 1) = second;
    return g;
}

// The key must survive a save of the player's progress, or the time played would be lost with the
// first letter saved. It must still differ for another title, solution, kind of field or grid
// shape.
TEST(PlayTimeKey, StaysAcrossEnteredLettersAndChangesWithThePuzzle) {
    const PuzzleKey key = play_time_key(header(), two_letters("M$0$0$000", "A$0$0$000"));
    // The entered letter is the second character of the code, after the solution letter. Here K is
    // entered over a solution M, and A over A, and neither a differing nor a matching letter may
    // alter the key.
    EXPECT_EQ(play_time_key(header(), two_letters("MK$0$0$000", "AA$0$0$000")), key) << "letters entered and saved";

    HeaderLines other_title = header();
    other_title[1] = "Naziv:druga";
    EXPECT_NE(play_time_key(other_title, two_letters("M$0$0$000", "A$0$0$000")), key);
    EXPECT_NE(play_time_key(header(), two_letters("M$0$0$000", "E$0$0$000")), key) << "another solution";
    EXPECT_NE(play_time_key(header(), two_letters("M$0$0$000", "$1$")), key);
    // The header stays the same and the codes come in the same reading order, so only the grid's
    // own columns and rows can make this key differ.
    Grid taller(1, 2);
    taller.field_code(1, 1) = "M$0$0$000";
    taller.field_code(1, 2) = "A$0$0$000";
    EXPECT_NE(play_time_key(header(), taller), key) << "the same letters in another shape";
}

// Putting a key again replaces its time and moves it to the front, which makes the end of the list
// the place to drop from. Times are brought into range on the way in: -4 is kept as 0, and one
// past the maximum as the maximum.
TEST(PlayTimes, TheLatestComesFirstAndTheOldestGoBeyondTheLimit) {
    PlayTimes times;
    times.put(1, 10);
    times.put(2, 20);
    times.put(1, 15);
    EXPECT_EQ(times.entries, (std::vector<PlayTimeEntry>{{1, 15}, {2, 20}}));
    times.put(3, -4);
    times.put(4, max_play_seconds + 1);
    EXPECT_EQ(times.find(3), 0);
    EXPECT_EQ(times.find(4), max_play_seconds);
    times.forget(2);
    EXPECT_FALSE(times.find(2));
    // As many new keys as the list can hold push out all earlier ones. Key 100 is now the oldest,
    // yet still within the limit.
    for (PuzzleKey k = 100; k < 100 + play_time_entry_limit; ++k) times.put(k, 1);
    EXPECT_EQ(times.entries.size(), play_time_entry_limit);
    EXPECT_FALSE(times.find(1)) << "the oldest is dropped";
    EXPECT_EQ(times.find(100), 1);
}

// Keys are padded to 16 lowercase hex digits and the latest entry is written first, so the order
// in the file carries the age of the entries.
TEST(PlayTimeFile, IsWrittenAsItsFormatSays) {
    PlayTimes times;
    times.put(0x00000000000000ffull, 7);
    times.put(0x0123456789abcdefull, 3600);
    const std::string bytes = compose_play_times(times);
    EXPECT_EQ(bytes, "KALTIS vreme 1\n0123456789abcdef 3600\n00000000000000ff 7\n");
    const auto parsed = parse_play_times(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->times.entries, times.entries);
    EXPECT_EQ(parsed->skipped, 0u);

    // The largest time has nine digits, so a full line takes 16 + 1 + 9 + 1 = 27 bytes after the
    // 15 of the heading. The size limit must equal this sum: any lower, and a full list would be
    // refused when read back.
    PlayTimes full;
    for (PuzzleKey k = 0; k < play_time_entry_limit; ++k) full.put(~k, max_play_seconds);
    EXPECT_EQ(compose_play_times(full).size(), play_time_size_limit) << "the limit is the largest file";
}

// One bad line costs only itself: it is counted as skipped, and the good entry after it is still
// read.
TEST(PlayTimeFile, SkipsEveryLineThatIsNoEntry) {
    const char* const bad_lines[] = {
        "0123456789abcdef",                   // no time
        "0123456789abcdef ",                  // an empty time
        "0123456789ABCDEF 5",                 // capitals
        "0123456789abcde 5",                  // a digit short
        "0123456789abcdefa 5",                // a digit over
        "0123456789abcdef  5",                // two blanks
        "0123456789abcdef -5",
        "0123456789abcdef 1000000000",        // past the largest time
        "0123456789abcdef 5\r",               // a CR LF file
        "",
        "upisano MAR",
    };
    for (const char* line : bad_lines) {
        const auto parsed = parse_play_times(std::string("KALTIS vreme 1\n") + line + "\n00000000000000ff 7\n");
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(parsed->times.entries, (std::vector<PlayTimeEntry>{{0xff, 7}})) << line;
        EXPECT_EQ(parsed->skipped, 1u) << line;
    }
    // Since the latest entry is written first, keeping the first of two equal keys keeps the newer
    // time.
    const auto repeated = parse_play_times("KALTIS vreme 1\n00000000000000ff 7\n00000000000000ff 9\n");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->times.entries, (std::vector<PlayTimeEntry>{{0xff, 7}})) << "the first entry of a key counts";
    // The cut line looks like a whole entry, but its 9 could be the start of a longer number, so
    // it is dropped rather than believed.
    const auto cut = parse_play_times("KALTIS vreme 1\n00000000000000ff 7\n00000000000000fe 9");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->times.entries.size(), 1u) << "a last line without its LF was cut short";
}

// A wrong heading refuses the whole file, unlike a bad entry line. Even a CR at its end is enough,
// while a CR after an entry loses just that entry.
TEST(PlayTimeFile, RefusesAFileNotItsOwnOrTooLarge) {
    EXPECT_EQ(parse_play_times("").error().code, PlayTimeError::Malformed);
    EXPECT_EQ(parse_play_times("KALTIS obnova 1\n").error().code, PlayTimeError::Malformed);
    EXPECT_EQ(parse_play_times("KALTIS vreme 2\n").error().code, PlayTimeError::Malformed);
    EXPECT_EQ(parse_play_times("KALTIS vreme 1\r\n").error().code, PlayTimeError::Malformed);
    // The heading is right and the rest is blank lines, which would merely be skipped, so size
    // alone decides here.
    EXPECT_EQ(parse_play_times("KALTIS vreme 1\n" + std::string(play_time_size_limit, '\n')).error().code,
              PlayTimeError::TooLarge);
}

// Uses lstat so that a link would be reported as itself, not as its target. The mask drops the
// file type but keeps the setuid, setgid and sticky bits, so a comparison with 0600 rules those
// out too.
mode_t mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(PlayTimeFile, IsKeptInTheStateFolderBesideOtherPuzzlesTimes) {
    testing::TempFolder dir;
    const std::string folder = dir.folder() + "state/kaltis/";
    EXPECT_FALSE(read_play_times(folder).problem) << "no file yet is no problem";
    // A store returns its problem, so false means success. The first one also has to create the
    // missing folder, and the second must carry over the entry already in the file.
    EXPECT_FALSE(store_play_time(folder, 0xff, 7));
    EXPECT_FALSE(store_play_time(folder, 0xabc, 3600));
    const fs::path file = folder + "vreme.txt";
    EXPECT_EQ(testing::read_file(file), "KALTIS vreme 1\n0000000000000abc 3600\n00000000000000ff 7\n");
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(folder), 0700u);

    const PlayTimesRead read = read_play_times(folder);
    EXPECT_FALSE(read.problem);
    EXPECT_EQ(read.times.find(0xff), 7);

    EXPECT_FALSE(forget_play_time(folder, 0xabc));
    EXPECT_EQ(testing::read_file(file), "KALTIS vreme 1\n00000000000000ff 7\n");
}

TEST(PlayTimeFile, AFileOfAnotherKindIsReplacedAndOneThatCannotBeReadIsLeftAlone) {
    testing::TempFolder dir;
    const std::string folder = dir.subfolder("kaltis");
    dir.put("kaltis/vreme.txt", "neki drugi fajl\n");
    const PlayTimesRead other = read_play_times(folder);
    // A problem and permission to replace are separate answers: this file could be read but is of
    // another kind, so the next store overwrites it whole.
    EXPECT_TRUE(other.problem);
    EXPECT_TRUE(other.may_replace);
    EXPECT_FALSE(store_play_time(folder, 0xff, 7));
    EXPECT_EQ(testing::read_file(folder + "vreme.txt"), "KALTIS vreme 1\n00000000000000ff 7\n");

    // A link under the name is not followed, read or replaced.
    fs::remove(folder + "vreme.txt");
    // The target holds a valid entry, so an empty result shows that the link was not followed.
    const std::string target = dir.put("elsewhere.txt", "KALTIS vreme 1\n00000000000000ee 5\n");
    fs::create_symlink(target, folder + "vreme.txt");
    const PlayTimesRead linked = read_play_times(folder);
    EXPECT_TRUE(linked.problem);
    EXPECT_TRUE(linked.times.entries.empty());
    EXPECT_FALSE(linked.may_replace);
    // The store must fail without side effects: the link is still a link, not swapped for a new
    // file, and its target keeps its bytes.
    EXPECT_TRUE(store_play_time(folder, 0xff, 8));
    EXPECT_TRUE(fs::is_symlink(folder + "vreme.txt"));
    EXPECT_EQ(testing::read_file(target), "KALTIS vreme 1\n00000000000000ee 5\n");
}

}  // namespace
}  // namespace kaltis
