// Two processes saving the same puzzle at once, as two copies of the player
// open on one file would, while a third reads the file as fast as it can.
//
// The suite runs a few hundred saves per process. For a longer run:
//
//   KALTIS_CONCURRENT_SAVES=5000 build/tests/kaltis_core_tests --gtest_filter='ConcurrentSave.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/puzzle_loader.h"
#include "files/puzzle_saver.h"
#include "model/field_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kaltis_concurrent_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    PuzzleModel load(const std::string& name) const {
        LoadResult result = read_puzzle(path_ + "/", name, {name});
        if (!result.ok()) {
            ADD_FAILURE() << "load failed: " << result.error;
            return PuzzleModel{};
        }
        return std::move(result.puzzle->model);
    }

private:
    std::string path_;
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
    for (int i = 0; i < count; ++i)
        for (const SaveFailure& failure : save_progress(model).failed) ++(failure.reason == SaveError::Busy ? busy : other);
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

TEST(ConcurrentSave, TwoProcessesSavingOnePuzzleLeaveItWholeAtEveryMoment) {
    Folder dir;
    const std::string name = "zajedno.pzm";
    std::ofstream(dir.path(name), std::ios::binary) << large_puzzle();
    ASSERT_EQ(::chmod(dir.path(name).c_str(), 0640), 0);
    const PuzzleModel plain = dir.load(name);
    const PuzzleModel first = with_letters(plain, 'E');
    const PuzzleModel second = with_letters(plain, 'Z');
    mode_t mode = 0;
    ASSERT_TRUE(save_progress(first).ok());
    const std::string first_bytes = read_with_mode(dir.path(name), mode).value_or("");
    ASSERT_TRUE(save_progress(second).ok());
    const std::string second_bytes = read_with_mode(dir.path(name), mode).value_or("");
    ASSERT_NE(first_bytes, second_bytes);

    const int count = save_count();
    const Saver writers[2] = {start_saving(first, count), start_saving(second, count)};
    ASSERT_GT(writers[0].pid, 0);
    ASSERT_GT(writers[1].pid, 0);
    int states = 0;
    int damaged = 0;
    int changes = 0;
    bool running[2] = {true, true};
    bool finished[2] = {false, false};
    std::string last = second_bytes;
    while (running[0] || running[1]) {
        const std::optional<std::string> now = read_with_mode(dir.path(name), mode);
        ++states;
        if (!now || (*now != first_bytes && *now != second_bytes) || mode != 0640) {
            if (damaged < 5)
                ADD_FAILURE() << (now ? "a state holding " + std::to_string(now->size()) + " bytes, mode " +
                                            std::to_string(mode)
                                      : std::string("no file"));
            ++damaged;
        } else if (*now != last) {
            ++changes;
            last = *now;
        }
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (running[w] && ::waitpid(writers[w].pid, &status, WNOHANG) == writers[w].pid) {
                running[w] = false;
                finished[w] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
    }
    const std::optional<std::string> final_bytes = read_with_mode(dir.path(name), mode);
    EXPECT_TRUE(final_bytes == first_bytes || final_bytes == second_bytes);
    EXPECT_EQ(mode, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    EXPECT_EQ(damaged, 0);
    EXPECT_TRUE(finished[0] && finished[1]) << "a saving process did not finish";
    const Failures failures[2] = {finish(writers[0]), finish(writers[1])};
    // One save waits for the other; none may fail for any other reason. A
    // save that waited too long would say so and leave the file alone, as
    // the states above show, but should not happen here.
    EXPECT_EQ(failures[0].other, 0);
    EXPECT_EQ(failures[1].other, 0);
    // Otherwise the two never overlapped and the test saw nothing.
    EXPECT_GT(changes, 2);
    std::printf("[          ] 2 x %d saves, %d states read, %d changes seen, %d damaged; "
                "failed saves: %d + %d, of which waited too long: %d + %d\n",
                count, states, changes, damaged, failures[0].other + failures[0].busy,
                failures[1].other + failures[1].busy, failures[0].busy, failures[1].busy);
}

}  // namespace
}  // namespace kaltis
