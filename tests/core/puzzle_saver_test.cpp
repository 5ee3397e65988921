/*
 * Runs save_progress against real puzzle files and compares the bytes on disk with text built
 * independently of the saver. Most tests follow one path: puzzle_lines makes the files,
 * TempFolder::load reads them with the real loader, enter changes letters in the joined grid, and
 * the save must write each continuation's part back to its own file. The expected text is the
 * original passed through as_saved, with single code lines patched by index. The fault tests break
 * one file or occupy the temporary name after loading; the crash tests kill a saving child process
 * at random moments.
 */
#include "../support/temp_folder.h"
#include "core/files/puzzle_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/files/puzzle_format.h"
#include "core/files/puzzle_loader.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Pads with zeros, so 7 becomes "007". The number may have at most three digits: the difference of
// sizes is unsigned and would wrap for 1000.
std::string three_digits(int n) {
    const std::string digits = std::to_string(n);
    return std::string(3 - digits.size(), '0') + digits;
}

// What the saver writes for these lines: each one ended by CR LF.
std::string crlf(const Lines& lines) { return testing::crlf_text(lines); }

// The lines of one puzzle file with a cols x rows block. Every row starts an
// across word whose clue holds ";"; field (2, 2) is blocked; the letters
// depend on `tag` so that blocks differ. No field has an entered letter.
// flag_line: 6..9 sets that header line's flag, 0 none.
Lines puzzle_lines(int cols, int rows, int flag_line = 0, const std::string& media = "", char tag = 'A') {
    Lines lines = {media,          "Naziv:Proba", "Dimenzije:  " + three_digits(cols) + "x" + three_digits(rows),
                   "Opis:",        "Nastavak broj:1", "Horizontalno:0", "Vertikalno:0", "Horizontalno:0",
                   "Vertikalno:0"};
    // flag_line counts from 1, so 6 changes the last character of lines[5]. The tests use 6 for
    // continuations side by side and 7 for stacked ones.
    if (flag_line != 0) lines[static_cast<std::size_t>(flag_line - 1)].back() = '1';
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // A field takes two lines, its code and its clue record. The blocked field needs its
            // empty clue line too, or the lines of later fields would shift by one.
            if (c == 2 && r == 2) {
                lines.push_back("$1$");
                lines.push_back("");
                continue;
            }
            // The remainder keeps the letter within A to Z. With tag 'A', field (1, 1) gets offset
            // 4 and so 'E', and (2, 1) gets 'F'; the literal codes in the tests below rely on
            // this.
            const char letter = static_cast<char>('A' + (tag - 'A' + c + 3 * r) % 26);
            lines.push_back(std::string(1, letter) + "$0$" + (c == 1 ? "1" : "0") + "$000");
            lines.push_back(c == 1 ? "$10$" + std::to_string(r) + "$0$reka; potok " + tag + "$$" : "");
        }
    }
    return lines;
}

// Index of field (c, r)'s code line in a file of a block `cols` wide.
std::size_t code_line(int cols, int c, int r) {
    // cols is the width of the file's own block, not of the joined grid. For a block 4 wide, field
    // (2, 3) has 2 * 4 + 1 = 9 fields before it, so its code line is 18 lines after the header;
    // its clue line is the next one.
    return static_cast<std::size_t>(header_line_count + 2 * ((r - 1) * cols + (c - 1)));
}

// The lines as a save writes them back: ";" read as ",".
Lines as_saved(Lines lines) {
    // Starting one past the header and stepping by two visits clue lines only; header and code
    // lines stay as they are.
    for (std::size_t i = header_line_count + 1; i < lines.size(); i += 2)
        std::replace(lines[i].begin(), lines[i].end(), ';', ',');
    return lines;
}

// A folder of its own under the system's temporary folder.
class TempFolder : public testing::TempFolder {
public:
    // The base class makes the folder; this one adds what the save tests need, reading bytes,
    // comparing whole folders and loading a puzzle.
    TempFolder() : testing::TempFolder("kaltis_save") {}

    std::string dir() const { return root().string(); }
    std::optional<std::string> bytes(const std::string& name) const { return read_file_bytes(path(name)); }

    // What each entry is and holds, to see that a failed save touched nothing.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const std::string& name : names()) {
            // lstat describes a link itself, so an exchanged link and a changed target show up as
            // different entries.
            struct stat status {};
            ::lstat(path(name).c_str(), &status);
            // The mask keeps the permission bits along with set-user-id, set-group-id and sticky,
            // so a mere change of mode also counts as a change. Only regular files are opened for
            // their content; opening a pipe here could block.
            std::string what = "mode " + std::to_string(status.st_mode & 07777) + " ";
            if (S_ISREG(status.st_mode))
                what += "file " + bytes(name).value_or("(unreadable)");
            else if (S_ISLNK(status.st_mode))
                what += "link to " + fs::read_symlink(path(name)).string();
            else if (S_ISDIR(status.st_mode))
                what += "folder";
            else if (S_ISFIFO(status.st_mode))
                what += "pipe";
            else
                what += "other";
            entries[name] = what;
        }
        return entries;
    }

    // Loads `chosen` through the real reader with the folder's "*.pzm" names.
    PuzzleModel load(const std::string& chosen) const {
        std::vector<std::string> listed;
        for (const std::string& name : names()) {
            std::string lower = name;
            // tolower is undefined for negative values other than EOF, hence the unsigned char
            // parameter.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
            // The size test comes first because the comparison starts at size - 4, which would
            // wrap for a shorter name. A name that is nothing but the extension is not listed.
            if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".pzm") == 0) listed.push_back(name);
        }
        LoadResult result = read_puzzle(folder(), chosen, listed);
        if (!result.ok()) {
            // The failure is recorded without leaving the test, since a function that returns a
            // value cannot use the ASSERT macros; the caller goes on with an empty model.
            ADD_FAILURE() << "load of " << chosen << " failed: " << result.error();
            return PuzzleModel{};
        }
        return std::move(result->model);
    }
};

// Takes coordinates of the joined grid and edits the field code in place. The entered letter sits
// right behind the solution letter: 'X' turns "E$0$1$000" into "EX$0$1$000".
void enter(PuzzleModel& model, Integer c, Integer r, char letter) {
    set_entered_letter(model.grid.field_code(c, r), letter);
}

// Runs the save in a child process whose files may not grow beyond `limit`
// bytes, as on a full disk, and hands back its result.
SaveResult save_with_file_size_limit(const PuzzleModel& model, rlim_t limit) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    // The child works on its own copy of the model, and the limit set below holds for the child
    // alone, so the test process can still write files of any size.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // By default this signal would end the child at the limit. Ignored, it lets the write fail
        // with an error code that the saver can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size_limit{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size_limit);
        const SaveResult result = save_progress(model);
        // The result crosses the pipe as one line per file: "s" and the path, or "f", the error's
        // number, a blank and the detail.
        std::string report;
        for (const std::string& path : result.saved) report += "s" + path + "\n";
        for (const SaveFailure& failure : result.failed)
            report += "f" + std::to_string(static_cast<int>(failure.code)) + " " + failure.detail + "\n";
        // The file-size limit does not apply to a pipe. A short write becomes exit status 1, which
        // the parent reports. _exit skips the exit handlers and the stdio buffers copied from the
        // parent, so no test output is printed twice.
        const ssize_t written = ::write(pipe_ends[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string report;
    char buffer[4096];
    // The read returns 0 only when no process holds the write end any more, which is why the
    // parent closed its own copy before this loop.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would otherwise
    // never exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child did not finish";
    SaveResult result;
    for (const std::string& line : split_lines(report)) {
        if (line[0] == 's') {
            result.saved.push_back(line.substr(1));
        } else {
            // For "f4 /tmp/a b" the first blank is at 2, so the number is the single character at
            // 1 and the detail is all that follows, further blanks included.
            const auto blank = line.find(' ');
            result.failed.push_back({static_cast<SaveError>(std::stoi(line.substr(1, blank - 1))), line.substr(blank + 1)});
        }
    }
    return result;
}

// ---------------------------------------------------------------- saving

struct LineEndCase {
    const char* name;
    std::function<std::string(const std::string&)> rewrite;  // the file's bytes as put on disk
};

TEST(SaveProgress, OneFileKeepsItsHeaderLinesAndGetsTheModelsRecords) {
    Lines lines = puzzle_lines(4, 3, 0, "1/da.bmp/1234/");
    // A name line with outer blanks and no colon shows that header lines are copied as they stand
    // and not rebuilt from the values the loader took from them.
    lines[1] = "  Naziv bez dvota~ke  ";
    // The second letter of a code is the entered one: this field starts out with K entered, and
    // field (4, 1) below with M.
    lines[code_line(4, 2, 1)] = "FK$0$0$000";
    lines[code_line(4, 4, 1)] = "HM$0$0$000";
    const std::string original = crlf(lines);
    const auto replace_all = [](std::string bytes, const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement is not searched again.
        for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size())
            bytes.replace(at, from.size(), to);
        return bytes;
    };
    const std::vector<LineEndCase> cases = {
        {"CR LF", [](const std::string& b) { return b; }},
        {"lone LF", [&](const std::string& b) { return replace_all(b, "\r\n", "\n"); }},
        {"lone CR", [&](const std::string& b) { return replace_all(b, "\r\n", "\r"); }},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string on_disk = c.rewrite(original);
        dir.put("mala.pzm", on_disk);
        PuzzleModel model = dir.load("mala.pzm");
        ASSERT_EQ(model.grid_cols(), 4);
        // The three edits cover the possible changes: a letter into an empty field, removal of a
        // letter, and replacement of M by Q.
        enter(model, 1, 1, 'X');
        clear_entered_letter(model.grid.field_code(2, 1));
        enter(model, 4, 1, 'Q');

        Lines expected = as_saved(lines);
        expected[code_line(4, 1, 1)] = "EX$0$1$000";
        expected[code_line(4, 2, 1)] = "F$0$0$000";
        expected[code_line(4, 4, 1)] = "HQ$0$0$000";
        // Checks the helper itself: without this, an as_saved that changed nothing would be
        // noticed only as a puzzling difference in the whole file.
        ASSERT_EQ(expected[code_line(4, 1, 1) + 1], "$10$1$0$reka, potok A$$");

        const SaveResult result = save_progress(model);
        EXPECT_EQ(result.saved, std::vector<std::string>{dir.path("mala.pzm")});
        EXPECT_TRUE(result.failed.empty());
        // The result has CR LF line ends in all three cases, whatever ends the file had before.
        EXPECT_EQ(dir.bytes("mala.pzm"), crlf(expected));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"mala.pzm"});

        // A second save changes nothing.
        save_progress(model);
        EXPECT_EQ(dir.bytes("mala.pzm"), crlf(expected));

        // Loading again brings back exactly the grid that was saved.
        const PuzzleModel again = dir.load("mala.pzm");
        // The rows are compared first so that the loops below do not ask the reloaded grid for
        // fields it lacks. The clue records can be equal only if the loaded model already holds
        // "," where the file had ";".
        ASSERT_EQ(again.grid_rows(), model.grid_rows());
        for (Integer r = 1; r <= model.grid_rows(); ++r) {
            for (Integer col = 1; col <= model.grid_cols(); ++col) {
                EXPECT_EQ(again.grid.field_code(col, r), model.grid.field_code(col, r));
                EXPECT_EQ(again.grid.clue_record(col, r), model.grid.clue_record(col, r));
            }
        }
    }
}

TEST(SaveProgress, SideBySideSkipsTheMissingContinuationAndCreatesNoFileForIt) {
    TempFolder dir;
    const Lines first = puzzle_lines(4, 3, 6, "m1", 'A');
    const Lines third = puzzle_lines(4, 3, 6, "m3", 'K');
    dir.put("krsta001.pzm", crlf(first));
    dir.put("krsta003.pzm", crlf(third));
    PuzzleModel model = dir.load("krsta003.pzm");
    // One entry per continuation, -1 for a missing one. The missing block keeps its 4 columns in
    // the joined grid, so continuation 3 starts at column 9.
    ASSERT_EQ(model.continuation_state, (std::vector<Integer>{1, -1, 3}));
    enter(model, 2, 3, 'Z');   // continuation 1, its (2, 3)
    // Column 10 lies in block (10 - 1) / 4 = 2, counted from 0, at its column (10 - 1) % 4 + 1 =
    // 2.
    enter(model, 10, 1, 'W');  // continuation 3, its (2, 1)

    const SaveResult result = save_progress(model);
    EXPECT_EQ(result.saved, (std::vector<std::string>{dir.path("krsta001.pzm"), dir.path("krsta003.pzm")}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"krsta001.pzm", "krsta003.pzm"}));

    Lines first_saved = as_saved(first);
    // Position 1 is right behind the solution letter, where an entered letter belongs.
    first_saved[code_line(4, 2, 3)].insert(1, "Z");
    Lines third_saved = as_saved(third);
    third_saved[code_line(4, 2, 1)].insert(1, "W");
    EXPECT_EQ(dir.bytes("krsta001.pzm"), crlf(first_saved));
    EXPECT_EQ(dir.bytes("krsta003.pzm"), crlf(third_saved));
}

TEST(SaveProgress, StackedContinuationTwoGetsTheRowsBelowTheFirstBlock) {
    TempFolder dir;
    // The first file is put on disk in its saved form already. No letter is entered in it, so the
    // save must reproduce it byte for byte.
    const Lines first = as_saved(puzzle_lines(3, 2, 7, "", 'A'));
    const Lines second = puzzle_lines(3, 2, 7, "", 'P');
    dir.put("krsta001.pzm", crlf(first));
    dir.put("krsta002.pzm", crlf(second));
    PuzzleModel model = dir.load("krsta001.pzm");
    ASSERT_EQ(model.grid_rows(), 4);
    // The first block has 2 rows, so joined row 3 is row 1 of continuation 2, and row 4 is its row
    // 2. The '^' shows that an entered character need not be a letter.
    enter(model, 3, 3, 'E');
    enter(model, 1, 4, '^');

    const SaveResult result = save_progress(model);
    EXPECT_EQ(result.saved, (std::vector<std::string>{dir.path("krsta001.pzm"), dir.path("krsta002.pzm")}));
    Lines second_saved = as_saved(second);
    second_saved[code_line(3, 3, 1)].insert(1, "E");
    second_saved[code_line(3, 1, 2)].insert(1, "^");
    EXPECT_EQ(dir.bytes("krsta001.pzm"), crlf(first));
    EXPECT_EQ(dir.bytes("krsta002.pzm"), crlf(second_saved));
}

struct NameCase {
    const char* name;
    std::vector<std::string> files;
    std::string chosen;
    std::vector<std::string> saved;
};

// Names match without regard to case and the opened name may hold a further
// ".": the files written are the ones that were read, as spelled on disk.
TEST(SaveProgress, WritesTheFilesByTheNamesTheyHaveOnDisk) {
    // In the second case the opened name leads to krsta002.pzm, which is the file read and
    // written; krsta002.v2.pzm itself must keep its bytes.
    const std::vector<NameCase> cases = {
        {"mixed case", {"KRSTA002.pzm", "Krsta001.PZM"}, "KRSTA002.pzm", {"Krsta001.PZM", "KRSTA002.pzm"}},
        {"further dot", {"krsta001.pzm", "krsta002.pzm", "krsta002.v2.pzm"}, "krsta002.v2.pzm",
         {"krsta001.pzm", "krsta002.pzm"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        for (const std::string& file : c.files) dir.put(file, crlf(puzzle_lines(3, 2, 7)));
        PuzzleModel model = dir.load(c.chosen);
        enter(model, 1, 1, 'B');
        // Row 3 is row 1 of the second block, so both saved files receive the same change and one
        // expected text serves for both.
        enter(model, 1, 3, 'B');

        const SaveResult result = save_progress(model);
        std::vector<std::string> saved_paths;
        for (const std::string& name : c.saved) saved_paths.push_back(dir.path(name));
        EXPECT_EQ(result.saved, saved_paths);
        EXPECT_TRUE(result.failed.empty());
        std::vector<std::string> files = c.files;
        // names() returns the entries in sorted order, so the expected list has to be sorted as
        // well.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(dir.names(), files);
        Lines saved = as_saved(puzzle_lines(3, 2, 7));
        saved[code_line(3, 1, 1)].insert(1, "B");
        for (const std::string& name : c.files) {
            const bool written = std::find(c.saved.begin(), c.saved.end(), name) != c.saved.end();
            // A file that was not written still has ";" in its clues, which tells it apart from
            // one saved without changes.
            EXPECT_EQ(dir.bytes(name), written ? crlf(saved) : crlf(puzzle_lines(3, 2, 7))) << name;
        }
    }
}

TEST(SaveProgress, ReplacesALeftoverTemporaryFileAndKeepsThePermissions) {
    TempFolder dir;
    dir.put("mala.pzm", crlf(as_saved(puzzle_lines(3, 2))));
    ::chmod(dir.path("mala.pzm").c_str(), 0640);
    PuzzleModel model = dir.load("mala.pzm");
    // The leftover appears only after loading, so it is the save that has to cope with it and
    // clear it away.
    dir.put("mala.pzt", "ostatak prekinutog snimanja");
    enter(model, 1, 1, 'X');

    const SaveResult result = save_progress(model);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"mala.pzm"});
    Lines saved = as_saved(puzzle_lines(3, 2));
    saved[code_line(3, 1, 1)] = "EX$0$1$000";
    EXPECT_EQ(dir.bytes("mala.pzm"), crlf(saved));
    struct stat status {};
    ASSERT_EQ(::stat(dir.path("mala.pzm").c_str(), &status), 0);
    // The mode must survive the exchange of content: a newly created file would otherwise get a
    // mode that depends on the process's umask.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SaveProgress, NothingToSaveBeforeAPuzzleIsLoaded) {
    const SaveResult result = save_progress(PuzzleModel{});
    EXPECT_TRUE(result.saved.empty());
    EXPECT_TRUE(result.failed.empty());
}

// ---------------------------------------------------------------- faults

// Three side-by-side continuations; continuation 2 has a long media index, so
// that its file alone outgrows a small size limit.
struct FaultPuzzle {
    TempFolder dir;
    // The lines as first put on disk, indexed by continuation minus 1; saved_bytes derives the
    // expected content from them.
    Lines lines[3];
    PuzzleModel model;

    FaultPuzzle() {
        for (int p = 1; p <= 3; ++p) {
            // With 20000 bytes in its first line, file 2 exceeds the 10000-byte limit used below,
            // while files 1 and 3 stay at a few hundred bytes.
            const std::string media = p == 2 ? std::string(20000, 'm') : "m" + std::to_string(p);
            lines[p - 1] = puzzle_lines(4, 3, 6, media, static_cast<char>('A' + 5 * p));
            dir.put(name(p), crlf(lines[p - 1]));
        }
        model = dir.load(name(2));
        // Joined columns 3, 7 and 11 are column 3 of the three blocks, so each file has one change
        // to save, at its own field (3, 2).
        for (Integer p = 1; p <= 3; ++p) enter(model, static_cast<Integer>(4 * (p - 1) + 3), 2, 'J');
    }
    static std::string name(int p) { return "krsta" + three_digits(p) + ".pzm"; }
    std::string saved_bytes(int p) const {
        Lines saved = as_saved(lines[p - 1]);
        saved[code_line(4, 3, 2)].insert(1, "J");
        return crlf(saved);
    }
};

struct FaultCase {
    const char* name;
    // Called between loading and saving, because a fault present earlier would already stop the
    // loader.
    std::function<void(const TempFolder&)> break_file_2;  // after loading, before saving
    bool full_disk;
    SaveError reason;
};

TEST(SaveProgressFaults, AFileThatCannotBeSavedStaysAsItWasAndTheOthersAreSaved) {
    // Each case names the one error expected for file 2. The link case moves the real content to
    // another name and points the link there, so following the link would find a perfectly
    // readable puzzle; the save has to refuse it for what it is.
    const std::vector<FaultCase> cases = {
        {"read-only file", [](const TempFolder& d) { ::chmod(d.path("krsta002.pzm").c_str(), 0444); }, false,
         SaveError::NoFilePermission},
        {"deleted after loading", [](const TempFolder& d) { fs::remove(d.path("krsta002.pzm")); }, false,
         SaveError::Vanished},
        {"header cut short after loading",
         [](const TempFolder& d) { d.put("krsta002.pzm", "m2\r\nNaziv:Proba\r\nDimenzije:  004x003\r\n"); }, false,
         SaveError::IncompleteHeader},
        {"replaced by a link",
         [](const TempFolder& d) {
             fs::rename(d.path("krsta002.pzm"), d.path("cilj.txt"));
             fs::create_symlink("cilj.txt", d.path("krsta002.pzm"));
         },
         false, SaveError::NotRegularFile},
        {"file-size limit", [](const TempFolder&) {}, true, SaveError::FileSizeLimit},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        FaultPuzzle puzzle;
        const TempFolder& dir = puzzle.dir;
        c.break_file_2(dir);
        // Taken after the damage, so the comparison asks whether the save changed anything, not
        // whether the fault did.
        std::map<std::string, std::string> before = dir.snapshot();

        const SaveResult result = c.full_disk ? save_with_file_size_limit(puzzle.model, 10000) : save_progress(puzzle.model);
        EXPECT_EQ(result.saved, (std::vector<std::string>{dir.path("krsta001.pzm"), dir.path("krsta003.pzm")}));
        // Comparing the whole list also rules out a second report for the same file and a report
        // for its neighbours.
        EXPECT_EQ(result.failed, (std::vector<SaveFailure>{{c.reason, dir.path("krsta002.pzm")}}));
        EXPECT_EQ(dir.bytes("krsta001.pzm"), puzzle.saved_bytes(1));
        EXPECT_EQ(dir.bytes("krsta003.pzm"), puzzle.saved_bytes(3));
        // Everything else, file 2 and whatever sits under its temporary name
        // included, is as it was.
        std::map<std::string, std::string> after = dir.snapshot();
        // Files 1 and 3 were meant to change, so they are dropped from both snapshots before the
        // comparison.
        for (auto* entries : {&before, &after}) {
            entries->erase("krsta001.pzm");
            entries->erase("krsta003.pzm");
        }
        EXPECT_TRUE(before == after) << "entries changed by the failed save";
    }
}

// Whatever lies under the usual temporary name without being a leftover of
// ours is left as it is, and the save goes on beside it under a name of its
// own, which it does not leave behind.
TEST(SaveProgressFaults, WhatIsNotOursUnderTheTemporaryNameNeitherBlocksASaveNorIsTouched) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> put;
    };
    // Each entry sits at krsta002.pzt, the usual temporary name for file 2, while files 1 and 3
    // find theirs free. A pipe there has no reader, so a plain blocking open for writing would
    // hang the save.
    std::vector<Case> cases = {
        {"a link to a file",
         [](const TempFolder& d) {
             d.put("cilj.txt", "tu");
             fs::create_symlink("cilj.txt", d.path("krsta002.pzt"));
         }},
        {"a link to nowhere", [](const TempFolder& d) { fs::create_symlink("nema.txt", d.path("krsta002.pzt")); }},
        {"a link to a folder",
         [](const TempFolder& d) {
             fs::create_directory(d.path("fascikla"));
             fs::create_symlink("fascikla", d.path("krsta002.pzt"));
         }},
        {"a folder", [](const TempFolder& d) { fs::create_directory(d.path("krsta002.pzt")); }},
        {"a pipe", [](const TempFolder& d) { ::mkfifo(d.path("krsta002.pzt").c_str(), 0600); }},
    };
    if (::geteuid() == 0) {
        // Only the superuser can give a file away.
        cases.push_back({"a file of another user", [](const TempFolder& d) {
                             d.put("krsta002.pzt", "tudje");
                             // ASSERT_EQ leaves only this lambda, not the test, but the failure is
                             // still recorded.
                             ASSERT_EQ(::chown(d.path("krsta002.pzt").c_str(), 65534, 65534), 0);
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultPuzzle puzzle;
        const TempFolder& dir = puzzle.dir;
        c.put(dir);
        std::map<std::string, std::string> before = dir.snapshot();

        const SaveResult result = save_progress(puzzle.model);
        EXPECT_TRUE(result.ok()) << result.failed.size();
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(dir.bytes(FaultPuzzle::name(p)), puzzle.saved_bytes(p)) << p;
        // The thing under the name, and a link's target, are as they were;
        // no temporary file is left.
        std::map<std::string, std::string> after = dir.snapshot();
        for (auto* entries : {&before, &after})
            for (int p = 1; p <= 3; ++p) entries->erase(FaultPuzzle::name(p));
        EXPECT_TRUE(before == after) << "entries changed by the save";
        // A snapshot describes a folder by kind and mode alone, so a file written through the link
        // into the folder would go unnoticed without this check. The other cases have no such
        // folder.
        if (fs::exists(dir.path("fascikla"))) {
            EXPECT_TRUE(fs::is_empty(dir.path("fascikla")));
        }
    }
}

// A save the program did not finish (it was killed) leaves its temporary
// file; the next save of the puzzle removes it, under either name, and only
// when it is a regular file of this user.
TEST(SaveProgress, TheNextSaveRemovesTheLeftoversOfAnUnfinishedOneAndNothingElse) {
    TempFolder dir;
    dir.put("mala.pzm", crlf(as_saved(puzzle_lines(3, 2))));
    dir.put("druga.pzm", crlf(as_saved(puzzle_lines(3, 2))));
    PuzzleModel model = dir.load("mala.pzm");
    dir.put("mala.pzt", "ostatak");
    // This name fits the pattern: a dot, the puzzle's file name, another dot and six letters or
    // digits. The names below differ in one point each: a link instead of a file, a hyphen among
    // the six, five characters only, or another puzzle's name.
    dir.put(".mala.pzm.Ab12Cd", "ostatak");
    dir.put("cilj.txt", "tu");
    fs::create_symlink("cilj.txt", dir.path(".mala.pzm.Zz99Zz"));
    // Not the pattern, or another puzzle's.
    dir.put(".mala.pzm.ne-moj", "korisnikovo");
    dir.put(".mala.pzm.Ab12C", "korisnikovo");
    dir.put(".druga.pzm.Ab12Cd", "ostatak druge");
    enter(model, 1, 1, 'X');

    ASSERT_TRUE(save_progress(model).ok());
    // Of the nine entries, only mala.pzt and .mala.pzm.Ab12Cd are gone; the link is still there,
    // and so is its target.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".druga.pzm.Ab12Cd", ".mala.pzm.Ab12C", ".mala.pzm.Zz99Zz",
                                                     ".mala.pzm.ne-moj", "cilj.txt", "druga.pzm", "mala.pzm"}));
    EXPECT_EQ(dir.bytes("cilj.txt"), "tu");
}

// A child saves over and over while a link holds the usual temporary name,
// so every save writes under a name of its own, and is killed at random
// moments: the file holds one save or the other, and the next save leaves
// nothing behind but the puzzle and the link, whose target is untouched.
TEST(SaveProgressCrash, KilledWhileALinkHoldsTheUsualNameTheNextSaveCleansUpItsOwnName) {
    TempFolder dir;
    const Lines lines = puzzle_lines(127, 129);  // 16383 fields: a save long enough to be caught in
    dir.put("srednja.pzm", crlf(lines));
    dir.put("cilj.txt", "tu");
    fs::create_symlink("cilj.txt", dir.path("srednja.pzt"));
    const PuzzleModel plain = dir.load("srednja.pzm");
    PuzzleModel solved = plain;
    // Entering each field's own solution letter makes the two saves differ in nearly every field,
    // so a mixture of both could not pass for either one.
    for (Integer r = 1; r <= solved.grid_rows(); ++r)
        for (Integer c = 1; c <= solved.grid_cols(); ++c)
            if (is_letter_field(solved.grid.field_code(c, r))) enter(solved, c, r, solved.grid.field_code(c, r)[0]);
    const auto start = std::chrono::steady_clock::now();
    // Besides giving the time of one save, this brings the file into saved form, so the bytes read
    // next are what a later plain save must produce.
    ASSERT_TRUE(save_progress(plain).ok());
    const auto save_time = std::chrono::steady_clock::now() - start;
    const std::string plain_bytes = *dir.bytes("srednja.pzm");
    ASSERT_TRUE(save_progress(solved).ok());
    const std::string solved_bytes = *dir.bytes("srednja.pzm");
    const std::vector<std::string> clean = {"cilj.txt", "srednja.pzm", "srednja.pzt"};
    ASSERT_EQ(dir.names(), clean);

    // The fixed seed repeats the same sequence of random draws, though the range depends on the
    // measured time and the moment of each kill on the scheduler.
    std::mt19937 random(20250101);
    // The wait runs up to three saves plus 200 microseconds, so it covers a solved save, a plain
    // one and the start of the next. A save of 5 ms gives a range of 0 to 15200.
    std::uniform_int_distribution<long> wait(
        0, std::chrono::duration_cast<std::chrono::microseconds>(save_time * 3).count() + 200);
    int leftovers = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves this loop only through the kill, so it never runs the rest of the
            // test or the destructors of its copies.
            for (;;) {
                save_progress(solved);
                save_progress(plain);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        // SIGKILL takes effect asynchronously. Once waitpid has returned, the child can no longer
        // write, and the checks below see a settled folder.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::optional<std::string> now = dir.bytes("srednja.pzm");
        ASSERT_TRUE(now == plain_bytes || now == solved_bytes) << "the puzzle file holds neither save";
        // Any difference from the clean list counts as a leftover; its random name cannot be known
        // here.
        if (dir.names() != clean) ++leftovers;
        // This both cleans up and puts the plain version back, so each round starts from the same
        // state.
        ASSERT_TRUE(save_progress(plain).ok());
        ASSERT_EQ(dir.names(), clean);
        ASSERT_EQ(dir.bytes("cilj.txt"), "tu");
    }
    // Without a single leftover the cleanup above was never put to work, and the test would pass
    // without proving anything.
    EXPECT_GT(leftovers, 0) << "the kills missed the moments that matter";
    std::printf("[          ] 60 kills: %d left a temporary file\n", leftovers);
}

TEST(SaveProgressFaults, ReadOnlyFolderKeepsEveryFile) {
    // The superuser could write here anyway; a folder without any write
    // permission is still left alone.
    FaultPuzzle puzzle;
    const TempFolder& dir = puzzle.dir;
    const std::map<std::string, std::string> before = dir.snapshot();
    // Mode 0555 still allows listing and reading, so the snapshot after the save can be taken.
    ASSERT_EQ(::chmod(dir.dir().c_str(), 0555), 0);

    const SaveResult result = save_progress(puzzle.model);
    ::chmod(dir.dir().c_str(), 0700);
    // The mode was restored before the first check, because a failing ASSERT would leave the test
    // with a folder that cannot be emptied.
    EXPECT_TRUE(result.saved.empty());
    // Each of the three files needs its own failure entry, although they share one cause.
    ASSERT_EQ(result.failed.size(), 3u);
    for (const SaveFailure& failure : result.failed) EXPECT_EQ(failure.code, SaveError::NoFolderPermission);
    EXPECT_TRUE(dir.snapshot() == before);
}

// ---------------------------------------------------------------- crashes

// A child saves the largest puzzle over and over, alternating two sets of
// letters, and is killed at random moments. The file must then hold one of
// the two saves exactly; a temporary file left behind must go with the next
// save.
TEST(SaveProgressCrash, KilledMidSaveLeavesTheOldOrTheNewFileAndTheNextSaveCleansUp) {
    TempFolder dir;
    const Lines lines = puzzle_lines(127, 129);  // 16383 fields
    dir.put("velika.pzm", crlf(lines));
    const PuzzleModel plain = dir.load("velika.pzm");
    // Guards the claim that this is the largest puzzle: 127 x 129 must equal the limit.
    ASSERT_EQ(plain.grid_cols() * plain.grid_rows(), max_field_count);
    PuzzleModel solved = plain;
    // The expected solved file is built from text alone, in step with the model but without the
    // saver, so the first comparison does not rest on the saver's own output.
    Lines solved_lines = as_saved(lines);
    for (Integer r = 1; r <= solved.grid_rows(); ++r) {
        for (Integer c = 1; c <= solved.grid_cols(); ++c) {
            std::string& code = solved.grid.field_code(c, r);
            // code refers to the grid's string, but its first character is passed by value, so
            // changing the string inside enter does no harm.
            if (is_letter_field(code)) enter(solved, c, r, code[0]);
            std::string& line = solved_lines[code_line(127, c, r)];
            // Doubles the solution letter, "E$0$1$000" becoming "EE$0$1$000"; the line of a
            // blocked field starts with "$" and stays as it is.
            if (line[0] != '$') line.insert(1, 1, line[0]);
        }
    }
    const std::string plain_bytes = crlf(as_saved(lines));
    const std::string solved_bytes = crlf(solved_lines);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(save_progress(plain).ok());
    const auto save_time = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(dir.bytes("velika.pzm"), plain_bytes);

    std::mt19937 random(20240611);
    // The bound covers three saves, so kills fall into the solved save, the plain one and the next
    // solved one. The extra 200 microseconds keep a usable range when a save is very quick.
    const auto longest_wait = std::chrono::duration_cast<std::chrono::microseconds>(save_time * 3).count() + 200;
    std::uniform_int_distribution<long> wait(0, longest_wait);
    int leftovers = 0;
    int saw_solved = 0;
    const int kills = 200;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Solved comes first, so the earliest complete save of a round differs from the plain
            // file in place at the start.
            for (;;) {
                save_progress(solved);
                save_progress(plain);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        // Reaping the child makes sure it is gone before the file is read, and avoids piling up
        // 200 dead processes.
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::optional<std::string> now = dir.bytes("velika.pzm");
        ASSERT_TRUE(now == plain_bytes || now == solved_bytes) << "the puzzle file holds neither save";
        if (now == solved_bytes) ++saw_solved;
        const std::vector<std::string> names = dir.names();
        // Two entries mean that the kill struck while the temporary file existed. Nothing else
        // holds the usual name here, so the leftover must be velika.pzt.
        if (names.size() == 2) {
            ASSERT_EQ(names, (std::vector<std::string>{"velika.pzm", "velika.pzt"}));
            ++leftovers;
            // Only rounds with a leftover are followed by a save; otherwise the next child starts
            // from whichever version is in place, which the check above accepts.
            ASSERT_TRUE(save_progress(plain).ok());
            ASSERT_EQ(dir.names(), std::vector<std::string>{"velika.pzm"});
            ASSERT_EQ(dir.bytes("velika.pzm"), plain_bytes);
        } else {
            ASSERT_EQ(names, std::vector<std::string>{"velika.pzm"});
        }
    }
    // Otherwise the kills missed the moments that matter.
    EXPECT_GT(leftovers, 0);
    // At least one kill must find the solved version, or the runs would not show that a finished
    // save really replaces the file.
    EXPECT_GT(saw_solved, 0);
    std::printf("[          ] %d kills: %d left a temporary file, %d found the other save in place\n", kills,
                leftovers, saw_solved);
}

}  // namespace
}  // namespace kaltis
