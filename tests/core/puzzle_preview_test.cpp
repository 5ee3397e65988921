/*
 * Checks the two steps that lead from a puzzle file to its preview. read_preview_header takes the
 * first nine lines of a file, ends each with CR LF and clips long ones; preview_text turns such a
 * header into labelled items joined by CR. The first is tested on real files in a temporary
 * folder, the second on headers built in memory, so a failure points to one step. Reading must
 * also stay bounded and must not hang on huge files, pipes or devices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../support/temp_folder.h"
#include "core/files/puzzle_format.h"
#include "core/files/puzzle_preview.h"

namespace kaltis {
namespace {

std::string header(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

struct PreviewCase {
    const char* name;
    std::vector<std::string> lines;
    const char* expected;  // items joined by CR
};

const std::vector<PreviewCase> preview_cases = {
    {"no flags: three items",
     {"", "Naziv: Prva ukr{tenica ", "Dimenzije:  013x011", "Opis:Za po~etnike", "Nastavak:1", "H:0", "V:0",
      "H:0", "V:0"},
     "Naziv: Prva ukr{tenica\rDimenzije:  013x011\rOpis: Za po~etnike"},
    {"horizontal flag in line 6",
     {"", "Naziv:Velika", "Dimenzije:  013x015", "Opis:Tri dela", "Nastavak: 2", "H:1", "V:0", "H:0", "V:0"},
     "Naziv: Velika\rDimenzije:  013x015\rUkr{tenica u 'horizontalnim' nastavcima\rNastavak broj: 2\r"
     "Opis: Tri dela"},
    {"vertical flag in line 9",
     {"", "Naziv:Visoka", "Dimenzije:  015x010", "Opis:", "Nastavak:3", "H:0", "V:0", "H:0", "V:1"},
     "Naziv: Visoka\rDimenzije:  015x010\rUkr{tenica u 'vertikalnim' nastavcima\rNastavak broj: 3\rOpis: "},
    // The preview reads the whole value: ten is set here although the
    // loader, which looks at the last character only, sees 0.
    {"value ten is set for the preview",
     {"", "Naziv:X", "Dimenzije:  005x005", "Opis:d", "Nastavak:1", "H:10", "V:0", "H:0", "V:0"},
     "Naziv: X\rDimenzije:  005x005\rUkr{tenica u 'horizontalnim' nastavcima\rNastavak broj: 1\rOpis: d"},
    {"both flags", {"", "N:a", "D:  001x001", "O:b", "K:7", "H:1", "V:1", "H:0", "V:0"},
     "Naziv: a\rDimenzije:  001x001\rUkr{tenica u 'horizontalnim' nastavcima\r"
     "Ukr{tenica u 'vertikalnim' nastavcima\rNastavak broj: 7\rOpis: b"},
    {"header cut after line 4: only the items before the failure",
     {"", "Naziv:Kratka", "Dimenzije:  003x003", "Opis:nema kraja"}, "Naziv: Kratka\rDimenzije:  003x003"},
    {"empty file", {}, ""},
};

TEST(PuzzlePreview, BuildsTheItemsOfTheHeader) {
    for (const PreviewCase& c : preview_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview_text(header(c.lines)), c.expected);
    }
}

class PreviewFile : public ::testing::Test {
protected:
    void SetUp() override { dir_ = temp_.root(); }
    // Each call writes the same file name, so the cases of one test replace each other's bytes.
    std::string write(const std::string& bytes) { return temp_.put("p.pzm", bytes); }
    testing::TempFolder temp_{"kaltis_preview"};
    std::filesystem::path dir_;
};

struct HeaderReadCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

TEST_F(PreviewFile, ReadsNineWholeLinesWhateverTheirEndsAndCutsLongOnes) {
    const std::string limit(preview_line_limit, 'a');
    const std::string nine = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
    const std::vector<HeaderReadCase> cases = {
        {"CR LF, records after the header left unread", nine + "A$0$0$000\r\n\r\n", nine},
        {"lone CR", "1\r2\r3\r4\r5\r6\r7\r8\r9\rA$\r", nine},
        {"lone LF", "1\n2\n3\n4\n5\n6\n7\n8\n9\nA$\n", nine},
        {"empty lines between CR LF", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nx\r\n",
         "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
        {"a CR LF split by the read is one line end", std::string(65535, 'm') + "\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n",
         std::string(preview_line_limit, 'm') + "...\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"},
        {"a line of exactly the limit is whole", limit + "\r\n", limit + "\r\n"},
        {"one byte more is cut", limit + "b\r\n", limit + "...\r\n"},
        {"the file ends inside line 3", "1\r\n2\r\ndrugi", "1\r\n2\r\ndrugi\r\n"},
        {"the file ends inside a long line", "1\r\n" + limit + "ccc", "1\r\n" + limit + "...\r\n"},
        {"empty file", "", ""},
    };
    for (const HeaderReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_preview_header(write(c.bytes)), c.expected);
    }
}

// A sparse file of gigabytes: the preview reads no further than the largest
// puzzle file could reach, so lines placed beyond that are never found, and
// what it keeps stays one clipped line.
TEST_F(PreviewFile, ReadsNoFurtherThanTheLargestPuzzle) {
    const std::string path = write("");
    const std::string beyond = "\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
    for (const std::size_t at : {max_puzzle_file_size - beyond.size(), max_puzzle_file_size + 1}) {
        const bool within = at < max_puzzle_file_size;
        SCOPED_TRACE(within ? "the lines end at the bound" : "the lines begin past the bound");
        // Emptying the file first drops the lines of the previous round; growing it again leaves a
        // hole that reads as zero bytes.
        ASSERT_EQ(::truncate(path.c_str(), 0), 0);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(at)), 0);
        {
            // Opening for reading as well keeps the file's length; an output stream opened for
            // writing alone would truncate it.
            std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(at));
            out << beyond;
        }
        // The factor is an off_t because 2 * 1024 * 1024 * 1024 is 2147483648, one more than a
        // 32-bit int holds.
        ASSERT_EQ(::truncate(path.c_str(), off_t{2} * 1024 * 1024 * 1024), 0);
        const std::string clipped = std::string(preview_line_limit, '\0') + "...\r\n";
        // The clipped first line already ends with CR LF, so the two bytes that open the appended
        // text are left off.
        EXPECT_EQ(read_preview_header(path), within ? clipped + beyond.substr(2) : clipped);
    }
}

TEST_F(PreviewFile, OnlyARegularFileIsRead) {
    EXPECT_EQ(read_preview_header((dir_ / "nema.pzm").string()), "");
    std::filesystem::create_directory(dir_ / "fascikla.pzm");
    EXPECT_EQ(read_preview_header((dir_ / "fascikla.pzm").string()), "");
    // Without a writer, a blocking open of a pipe would never return.
    ASSERT_EQ(::mkfifo((dir_ / "cev.pzm").c_str(), 0600), 0);
    EXPECT_EQ(read_preview_header((dir_ / "cev.pzm").string()), "");
    // A device that delivers zero bytes without end: it opens and reads normally, so only a check
    // of the file's kind gives an empty header here.
    EXPECT_EQ(read_preview_header("/dev/zero"), "");
}

}  // namespace
}  // namespace kaltis
