// Two processes saving the same puzzle at once, as two copies of the player
// open on one file would, while a third reads the file as fast as it can.
//
// The suite runs a few hundred saves per process. For a longer run:
//
//   KALTIS_CONCURRENT_SAVES=5000 build/tests/kaltis_core_tests --gtest_filter='ConcurrentSave.*'
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

class Folder : public testing::TempFolder {
public:
    Folder() : TempFolder("kaltis_concurrent") {}

    PuzzleModel load(const std::string& name) const {
        LoadResult result = read_puzzle(folder(), name, {name});
        if (!result.ok()) {
            ADD_FAILURE() << "load failed: " << result.error();
            return PuzzleModel{};
        }
        return std::move(result->model);
    }
};

// The largest grid the model allows, every row an across word with a long
// clue, and a long media index: about 1.5 MB, so that a save takes long
// enough for the other one to start in the middle of it.
std::string large_puzzle() {
    const int cols = 127;
    const int rows = 129;
    std::string bytes = std::string(std::size_t{1} << 20, 'm') + "\r\nNaziv:Istovremeno\r\nDimenzije:  127x129\r\nOpis:\r\n"
                        "Nastavak broj:1\r\nHorizontalno:0\r\nVertikalno:0\r\nHorizontalno:0\r\nVertikalno:0\r\n";
    const std::string clue(300, 'o');
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            bytes += static_cast<char>('A' + (c + 3 * r) % 26);
            bytes += c == 1 ? "$0$1$000\r\n$10$" + std::to_string(r) + "$0$" + clue + "$$\r\n" : "$0$0$000\r\n\r\n";
        }
    }
    return bytes;
}

// Every letter field gets `letter`.
PuzzleModel with_letters(PuzzleModel model, char letter) {
    for (Integer r = 1; r <= model.grid_rows(); ++r)
        for (Integer c = 1; c <= model.grid_cols(); ++c)
            if (is_letter_field(model.grid.field_code(c, r))) set_entered_letter(model.grid.field_code(c, r), letter);
    return model;
}

int save_count() {
    const char* text = std::getenv("KALTIS_CONCURRENT_SAVES");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 150;
}

std::optional<std::string> read_with_mode(const std::string& path, mode_t& mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    ::fstat(fd, &status);
    mode = status.st_mode & 07777;
    std::string bytes;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

struct Saver {
    pid_t pid = -1;
    int report = -1;  // read end: "<failed for another reason> <waited too long>"
};

// A process that saves `model` `count` times, then reports its failures.
Saver start_saving(const PuzzleModel& model, int count) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(pipe_ends[1]);
        return {child, pipe_ends[0]};
    }
    ::close(pipe_ends[0]);
    int other = 0;
    int busy = 0;
    for (int i = 0; i < count; ++i) {
        for (const SaveFailure& failure : save_progress(model).failed) ++(failure.code == SaveError::Busy ? busy : other);
        // On a busy machine a process that has just let go of the lock would
        // often take it again at once, and the two would hardly ever meet.
        ::sched_yield();
    }
    const std::string report = std::to_string(other) + " " + std::to_string(busy);
    const bool sent = ::write(pipe_ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(sent ? 0 : 1);
}

struct Failures {
    int other = -1;
    int busy = -1;
};

Failures finish(const Saver& saver) {
    char buffer[64] = {};
    const ssize_t n = ::read(saver.report, buffer, sizeof buffer - 1);
    ::close(saver.report);
    Failures failures;
    if (n > 0) std::sscanf(buffer, "%d %d", &failures.other, &failures.busy);
    return failures;
}

// The large puzzle with two sets of letters, each saved once: the file holds
// the second.
struct TwoSaves {
    Folder dir;
    const std::string name = "zajedno.pzm";
    PuzzleModel first, second;
    std::string first_bytes, second_bytes;

    TwoSaves() {
        std::ofstream(dir.path(name), std::ios::binary) << large_puzzle();
        EXPECT_EQ(::chmod(dir.path(name).c_str(), 0640), 0);
        const PuzzleModel plain = dir.load(name);
        first = with_letters(plain, 'E');
        second = with_letters(plain, 'Z');
        mode_t mode = 0;
        EXPECT_TRUE(save_progress(first).ok());
        first_bytes = read_with_mode(dir.path(name), mode).value_or("");
        EXPECT_TRUE(save_progress(second).ok());
        second_bytes = read_with_mode(dir.path(name), mode).value_or("");
        EXPECT_NE(first_bytes, second_bytes);
    }
};

// Reads the file as often as it is asked to: every state must be one of the
// two saves, with the file's own mode.
struct Reader {
    const TwoSaves& saves;
    int states = 0;
    int damaged = 0;
    int changes = 0;
    std::string last = saves.second_bytes;

    void check() {
        mode_t mode = 0;
        const std::optional<std::string> now = read_with_mode(saves.dir.path(saves.name), mode);
        ++states;
        if (!now || (*now != saves.first_bytes && *now != saves.second_bytes) || mode != 0640) {
            if (damaged < 5)
                ADD_FAILURE() << (now ? "a state holding " + std::to_string(now->size()) + " bytes, mode " +
                                            std::to_string(mode)
                                      : std::string("no file"));
            ++damaged;
        } else if (*now != last) {
            ++changes;
            last = *now;
        }
    }
};

// Whether the process has ended; `finished` tells whether it ended well.
bool ended(pid_t pid, bool& finished) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) return false;
    finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

TEST(ConcurrentSave, TwoProcessesSavingOnePuzzleLeaveItWholeAtEveryMoment) {
    const TwoSaves saves;
    const int count = save_count();
    const Saver writers[2] = {start_saving(saves.first, count), start_saving(saves.second, count)};
    ASSERT_GT(writers[0].pid, 0);
    ASSERT_GT(writers[1].pid, 0);
    Reader reader{saves};
    bool running[2] = {true, true};
    bool finished[2] = {false, false};
    while (running[0] || running[1]) {
        reader.check();
        for (int w = 0; w < 2; ++w)
            if (running[w] && ended(writers[w].pid, finished[w])) running[w] = false;
    }
    reader.check();
    EXPECT_EQ(saves.dir.names(), std::vector<std::string>{saves.name});
    EXPECT_EQ(reader.damaged, 0);
    EXPECT_TRUE(finished[0] && finished[1]) << "a saving process did not finish";
    const Failures failures[2] = {finish(writers[0]), finish(writers[1])};
    // One save waits for the other; none may fail for any other reason. A
    // save that waited too long would say so and leave the file alone, as
    // the states above show, but should not happen here.
    EXPECT_EQ(failures[0].other, 0);
    EXPECT_EQ(failures[1].other, 0);
    // Otherwise the two never overlapped and the test saw nothing.
    EXPECT_GT(reader.changes, 2);
    std::printf("[          ] 2 x %d saves, %d states read, %d changes seen, %d damaged; "
                "failed saves: %d + %d, of which waited too long: %d + %d\n",
                count, reader.states, reader.changes, reader.damaged, failures[0].other + failures[0].busy,
                failures[1].other + failures[1].busy, failures[0].busy, failures[1].busy);
}

// While one process saves, another one saving the same puzzle is killed at
// random moments, lock held or not, over and over. The file stays whole, the
// first process's saves all succeed, and its next save removes whatever
// temporary file a killed one left.
TEST(ConcurrentSave, ASaverKilledAtAnyMomentHarmsNeitherTheFileNorTheOtherSaver) {
    const TwoSaves saves;
    const int count = save_count();
    const Saver steady = start_saving(saves.first, count);
    ASSERT_GT(steady.pid, 0);
    Reader reader{saves};
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> lifetime_us(0, 40000);
    int kills = 0;
    bool finished = false;
    while (!ended(steady.pid, finished)) {
        const Saver victim = start_saving(saves.second, 1 << 30);
        ASSERT_GT(victim.pid, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(lifetime_us(random));
        do reader.check();
        while (std::chrono::steady_clock::now() < until);
        ::kill(victim.pid, SIGKILL);
        ::waitpid(victim.pid, nullptr, 0);
        ::close(victim.report);
        ++kills;
    }
    reader.check();
    EXPECT_TRUE(finished) << "the saving process did not finish";
    const Failures failures = finish(steady);
    EXPECT_EQ(failures.other, 0);
    EXPECT_EQ(reader.damaged, 0);
    EXPECT_TRUE(save_progress(saves.first).ok());
    EXPECT_EQ(saves.dir.names(), std::vector<std::string>{saves.name});
    std::printf("[          ] %d saves beside %d killed savers, %d states read, %d changes seen, %d damaged; "
                "failed saves: %d, of which waited too long: %d\n",
                count, kills, reader.states, reader.changes, reader.damaged, failures.other + failures.busy,
                failures.busy);
}

}  // namespace
}  // namespace kaltis
