/*
 * Builds puzzle files from rows of letters and blocked fields, loads them and checks the assembled
 * grid, the numbering, the word counts, the progress ticks and the errors. The usual path runs
 * from make_puzzle through PuzzleText::bytes into a Folder held in memory, whose load passes its
 * listing and a reading callback to read_puzzle. Changes to a header or a record have to be made
 * before bytes is called, and files have to be put before load. Folder also notes the paths asked
 * for, so tests can check what was read and in which order. The tests on DiskFolder use real files
 * instead, for what depends on file sizes, file kinds and spelled names.
 */
#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/files/puzzle_format.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

// Pads with zeros on the left: 7 gives "007" and 13 gives "013". It serves both the dimension line
// and the numbers in file names. The number must lie in 0 to 999: with four digits the unsigned
// subtraction wraps round and the string constructor throws.
std::string three_digits(int n) {
    const std::string digits = std::to_string(n);
    return std::string(3 - digits.size(), '0') + digits;
}

// One puzzle file made from rows of cells: a capital is a letter field, "#" a
// blocked field. Word starts follow from the letters (an across word starts
// where a letter has no letter to its left and one to its right; down
// likewise), both in the clue record and in the across and down marks of
// the field code.
struct PuzzleText {
    HeaderLines header;
    std::vector<Field> records;  // row by row

    // Writes out the present state at the time of the call, so a test can take a well-formed
    // puzzle, spoil one line or field and then ask for the bytes.
    std::string bytes() const { return write_block(header, records); }
    // Column and row count from 1. The width is passed in because the struct does not keep it, and
    // it must be the one the puzzle was made with: at(1, 3, 3) is record (3 - 1) * 3 + 1 - 1 = 6,
    // the first of the third row.
    Field& at(std::size_t col, std::size_t row, std::size_t cols) { return records[(row - 1) * cols + col - 1]; }
};

// flag_line: 6..9 sets that header line's flag, 0 none.
PuzzleText make_puzzle(const std::vector<std::string>& rows, int flag_line = 0, const std::string& media = "") {
    // The first row sets the width, so there must be at least one row, and the later rows must be
    // no shorter because they are indexed up to that width.
    const int cols = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    PuzzleText text;
    // The title, description and number stay the same from puzzle to puzzle; the media index and
    // the dimensions vary. A grid of 13 by 2 gives "Dimenzije:  013x002", columns first.
    text.header = {media,          "Naziv:Proba", "Dimenzije:  " + three_digits(cols) + "x" + three_digits(height),
                   "Opis:",        "Nastavak broj:1", "Horizontalno:0", "Vertikalno:0", "Horizontalno:0",
                   "Vertikalno:0"};
    if (flag_line != 0) text.header[static_cast<std::size_t>(flag_line - 1)].back() = '1';
    // Takes indexes from 0 and checks the bounds before it looks into the rows. A place outside
    // the grid counts as no letter, so the edge begins and ends a word just as a blocked field
    // does.
    const auto letter = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < cols && r < height && rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#';
    };
    // The records must be added row by row, since both the file and PuzzleText::at rely on that
    // order.
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < cols; ++c) {
            Field field;
            if (!letter(c, r)) {
                // A blocked field keeps its empty clue record, which still takes up a line of its
                // own in the file.
                field.field_code = "$1$";
            } else {
                // A letter standing alone starts nothing. In block_13x2 the N of the second row
                // has the edge on its left but "#" on its right, so no across word starts there,
                // while the O after the "#" starts one.
                const bool across = !letter(c - 1, r) && letter(c + 1, r);
                const bool down = !letter(c, r - 1) && letter(c, r + 1);
                // Column and row within this file, counted from 1. As it goes into the clue text,
                // a test can recognise a record after it has moved to another place in the
                // assembled grid.
                const std::string place = std::to_string(c + 1) + "." + std::to_string(r + 1);
                // A letter that starts both words becomes "A$0$1$100", one that starts none
                // "Y$0$0$000".
                field.field_code = std::string(1, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) + "$0$" +
                                   (across ? "1" : "0") + "$" + (down ? "1" : "0") + "00";
                // A field without a word start gets no clue record. For the across start in column
                // 3, row 2 the record is "$10$7$0$a3.2$$": two start digits, then the across text
                // and an empty down text.
                if (across || down)
                    field.clue_record = std::string("$") + (across ? "1" : "0") + (down ? "1" : "0") + "$7$0$" +
                                        (across ? "a" + place : "") + "$" + (down ? "d" + place : "") + "$";
            }
            text.records.push_back(field);
        }
    }
    return text;
}

// A folder in memory. Names are case-sensitive, as on disk; the listing keeps
// the order in which files were put.
class Folder {
public:
    // Ends in a slash because paths are formed by plain joining of folder and name.
    static constexpr const char* dir = "/ukrstenice/";

    // Makes the file both readable and listed. Putting a name twice replaces its bytes but lists
    // it twice.
    void put(const std::string& name, const std::string& bytes) {
        files_[dir + name] = bytes;
        list_.push_back(name);
    }
    // For a file that can be opened by name although the listing, from which continuations are
    // counted, does not show it.
    void put_unlisted(const std::string& name, const std::string& bytes) { files_[dir + name] = bytes; }
    // The name appears in the listing but has no bytes, so the reading callback answers nullopt,
    // as for a file that cannot be read.
    void list_unreadable(const std::string& name) { list_.push_back(name); }

    // Starts a fresh record of opened paths, so after several loads it describes the last one.
    // Without a tick the callback passed on is an empty function.
    LoadResult load(const std::string& chosen, const ProgressTick& tick = {}) {
        opened.clear();
        return read_puzzle(dir, chosen, list_,
                           [this](const std::string& path) -> std::optional<std::string> {
                               // Noted before the lookup, so an attempt that finds nothing is
                               // recorded as well.
                               opened.push_back(path);
                               const auto found = files_.find(path);
                               if (found == files_.end()) return std::nullopt;
                               return found->second;
                           },
                           tick);
    }

    // Full paths in the order they were asked for. A repeated path stays repeated, which lets a
    // test show that a file was read once.
    std::vector<std::string> opened;

private:
    std::map<std::string, std::string> files_;
    std::vector<std::string> list_;
};

// 13 x 2. Column-wise numbering: 1 (1,1) both, 2 (3,1) down, 3 (3,2) across,
// 4..13 (4..13,1) down; row-wise (3,2) would be 13.
const std::vector<std::string> block_13x2 = {"ABCDEFGHIJKLM", "N#OPQRSTUVWXY"};

// Three side-by-side continuations "krsta001..003"; `present` says which are in the folder.
Folder side_by_side(std::vector<int> present = {1, 2, 3}) {
    // The files share one grid and differ in their media index, "m1" to "m3", which tells
    // afterwards which file went into which block.
    Folder folder;
    for (const int p : present)
        folder.put("krsta" + three_digits(p) + ".pzm", make_puzzle(block_13x2, 6, "m" + std::to_string(p)).bytes());
    return folder;
}

// Three stacked continuations of 3 x 10; continuation p holds only the letter 'A' + p - 1.
Folder stacked() {
    Folder folder;
    for (int p = 1; p <= 3; ++p)
        folder.put("krsta" + three_digits(p) + ".pzm",
                   make_puzzle(std::vector<std::string>(10, std::string(3, static_cast<char>('A' + p - 1))), 7).bytes());
    return folder;
}

// The code is 1 for an across word, 2 for a down word and 3 for both. Column and row are those of
// the assembled grid, not of the block.
void expect_start(const WordStart& start, Long code, Long col, Long row) {
    EXPECT_EQ(start.direction_code, code);
    EXPECT_EQ(start.col, col);
    EXPECT_EQ(start.row, row);
}

// Opens the middle file, so that blocks have to be placed on both sides of it: columns 1 to 13, 14
// to 26 and 27 to 39.
TEST(ReadPuzzle, AssemblesSideBySideContinuationsAroundTheOpenedOne) {
    Folder folder = side_by_side();
    const LoadResult result = folder.load("krsta002.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const LoadedPuzzle& loaded = *result;
    const PuzzleModel& m = loaded.model;

    // The name splits into a prefix of five characters and three digits, and the digits give the
    // number of the opened continuation.
    EXPECT_EQ(m.continuation_digits, 3);
    EXPECT_EQ(m.continuation_prefix, "krsta");
    EXPECT_EQ(m.opened_continuation, 2);
    EXPECT_EQ(m.continuation_count, 3);
    EXPECT_EQ(m.continuation_layout, ContinuationLayout::SideBySide);
    EXPECT_EQ(m.continuation_cols, 13);
    EXPECT_EQ(m.continuation_rows, 2);
    EXPECT_EQ(m.grid_cols(), 39);
    EXPECT_EQ(m.grid_rows(), 2);
    // A block that was loaded carries its own number; the tests with missing files expect -1
    // instead.
    EXPECT_EQ(m.continuation_state, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(m.continuation_media_index, (std::vector<std::string>{"m1", "m2", "m3"}));
    // The first column of the second block: (2 - 1) * 13 + 1 = 14.
    EXPECT_EQ(m.view_col, 14);
    EXPECT_EQ(m.view_row, 1);
    EXPECT_EQ(m.puzzle_path, "/ukrstenice/krsta002.pzm");
    EXPECT_EQ(loaded.title_file_name, "krsta002.pzm");

    // Each block lands in its own columns.
    EXPECT_EQ(m.grid.field_code(14, 1), "A$0$1$100");
    EXPECT_EQ(m.grid.field_code(15, 2), "$1$");
    // Column 29 is the third column of the third block, 2 * 13 + 3. The clue still reads a3.2
    // because its text was made within its own file.
    EXPECT_EQ(m.grid.clue_record(29, 2), "$10$7$0$a3.2$$");
    EXPECT_EQ(m.grid.field_code(39, 2), "Y$0$0$000");

    // Numbering runs down the columns.
    ASSERT_EQ(m.numbered_count(), 39);
    // Every block brings 13 numbers: one at its first field, one for the across start in its
    // second row and eleven for the down starts in columns 3 to 13. Hence block 2 begins with
    // number 14. Its first field starts an across word although column 13 beside it holds a
    // letter, since starts come from the clue records and not from the neighbours in the assembled
    // grid.
    expect_start(m.numbering.word_start(1), 3, 1, 1);
    expect_start(m.numbering.word_start(2), 2, 3, 1);
    expect_start(m.numbering.word_start(3), 1, 3, 2);
    expect_start(m.numbering.word_start(14), 3, 14, 1);
    EXPECT_EQ(m.word_number(16, 2), 16);
    EXPECT_EQ(m.across_count, 6);
    EXPECT_EQ(m.down_count, 36);

    // The smallest number within the window, which here begins at column 14, and so not number 1
    // of the grid.
    EXPECT_EQ(loaded.start_number, 14);
    EXPECT_EQ(loaded.start_col, 14);
    EXPECT_EQ(loaded.start_row, 1);

    EXPECT_EQ(m.across_count, 6);
    EXPECT_EQ(m.down_count, 36);
    EXPECT_EQ(m.black_field_count, 3);
}

// Fields count from 1, so a zero in these members points at no field.
TEST(ReadPuzzle, StartsWithAFreshSelection) {
    Folder folder = side_by_side();
    const LoadResult result = folder.load("krsta001.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.selection_direction, Direction::Across);
    for (const Integer value : {m.click_col, m.click_row, m.selection.col1, m.selection.col2, m.selection.row1,
                                m.selection.row2, m.highlight.col1, m.highlight.col2, m.highlight.row1,
                                m.highlight.row2})
        EXPECT_EQ(value, 0);
}

// The count is still 3, because it follows the highest number among the listed names and not how
// many files there are. The gap keeps its 13 columns, so the later blocks stay where they would be
// in a complete puzzle.
TEST(ReadPuzzle, FillsAMissingContinuationWithMissingFields) {
    Folder folder = side_by_side({2, 3});
    const LoadResult result = folder.load("krsta002.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const LoadedPuzzle& loaded = *result;
    const PuzzleModel& m = loaded.model;

    EXPECT_EQ(m.grid_cols(), 39);
    EXPECT_EQ(m.continuation_state, (std::vector<Integer>{-1, 2, 3}));
    EXPECT_EQ(m.continuation_media_index, (std::vector<std::string>{"", "m2", "m3"}));
    // The gap is filled with the code "$2$" and empty clue records, which tells it apart from the
    // "$1$" of a blocked field.
    for (Integer r = 1; r <= 2; ++r) {
        for (Integer c = 1; c <= 13; ++c) {
            EXPECT_EQ(m.grid.field_code(c, r), "$2$") << c << "," << r;
            EXPECT_EQ(m.grid.clue_record(c, r), "");
        }
    }
    EXPECT_EQ(m.grid.field_code(14, 1), "A$0$1$100");
    EXPECT_EQ(m.black_field_count, 2);  // missing fields are not black fields
    // Two across words from each of the two blocks present. The gap takes no numbers, so number 1
    // falls on the first field of block 2.
    EXPECT_EQ(m.across_count, 4);
    expect_start(m.numbering.word_start(1), 3, 14, 1);
    EXPECT_EQ(loaded.start_number, 1);
    // The listing already shows that continuation 1 is absent, so there is no attempt to open it.
    EXPECT_EQ(folder.opened, (std::vector<std::string>{"/ukrstenice/krsta002.pzm", "/ukrstenice/krsta003.pzm"}));
}

// The flag chooses the folder, side by side or stacked; the expected column and row are the
// window's first field.
struct ViewCase {
    const char* chosen;
    bool side_by_side;
    Integer view_col;
    Integer view_row;
};

// The window starts at the first field of the opened block, pulled back so that its 15 fields stay
// within the grid: at most 39 - 14 = 25 across and 30 - 14 = 16 down, and at least 1. Continuation
// 3 side by side would start at 27 and gets 25; stacked it would start at 21 and gets 16.
TEST(ReadPuzzle, PlacesTheWindowOnTheOpenedContinuationWithinTheGrid) {
    const std::vector<ViewCase> cases = {
        {"krsta001.pzm", true, 1, 1},
        {"krsta002.pzm", true, 14, 1},
        {"krsta003.pzm", true, 25, 1},   // 27 would run past column 39
        {"krsta000.pzm", true, 1, 1},    // before the first block
        {"krsta007.pzm", true, 25, 1},   // beyond the last block
        {"krsta001.pzm", false, 1, 1},
        {"krsta002.pzm", false, 1, 11},
        {"krsta003.pzm", false, 1, 16},  // 21 would run past row 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.side_by_side ? " side by side" : " stacked"));
        Folder folder = c.side_by_side ? side_by_side() : stacked();
        // Unlisted, so they do not change the count; the header still comes from them.
        folder.put_unlisted("krsta000.pzm", make_puzzle(block_13x2, 6).bytes());
        // Numbers 0 and 7 lie outside the three blocks that are counted, so they try both ends of
        // the limits. The cases open them in the side-by-side folder.
        folder.put_unlisted("krsta007.pzm", make_puzzle(block_13x2, 6).bytes());
        const LoadResult result = folder.load(c.chosen);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result->model.continuation_count, 3);
        EXPECT_EQ(result->model.view_col, c.view_col);
        EXPECT_EQ(result->model.view_row, c.view_row);
    }
}

TEST(ReadPuzzle, StacksContinuationsAndNumbersRowByRow) {
    Folder folder = stacked();
    const LoadResult result = folder.load("krsta002.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const LoadedPuzzle& loaded = *result;
    const PuzzleModel& m = loaded.model;

    EXPECT_EQ(m.continuation_layout, ContinuationLayout::Stacked);
    EXPECT_EQ(m.grid_cols(), 3);
    EXPECT_EQ(m.grid_rows(), 30);
    for (Integer r = 1; r <= 30; ++r) {
        // Integer division changes the letter after each tenth row: row 10 gives (10 - 1) / 10 = 0
        // and A, row 11 gives 1 and B.
        const char expected = static_cast<char>('A' + (r - 1) / 10);
        EXPECT_EQ(solution_letter(m.grid.field_code(2, r)), expected) << "row " << r;
    }
    // Per block: row 1 gives 1 both, 2 and 3 down; rows 2..10 one across each.
    expect_start(m.numbering.word_start(1), 3, 1, 1);
    expect_start(m.numbering.word_start(2), 2, 2, 1);
    expect_start(m.numbering.word_start(4), 1, 1, 2);
    // The first block uses twelve numbers, three in its first row and nine in the rows below, so
    // the second block starts with 13 at row 11.
    expect_start(m.numbering.word_start(13), 3, 1, 11);
    EXPECT_EQ(loaded.start_number, 13);
    EXPECT_EQ(loaded.start_row, 11);
}

// Without a flag and without digits at the end of the name, the file is a whole puzzle: it counts
// as continuation 1 of 1 and the prefix is its full base name. The grid is smaller than the
// window, so the window stays at field 1, 1.
TEST(ReadPuzzle, ReadsAPuzzleInOneFile) {
    Folder folder;
    folder.put("mala.pzm", make_puzzle({"ABC", "D#E", "FGH"}).bytes());
    const LoadResult result = folder.load("mala.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.continuation_digits, 0);
    EXPECT_EQ(m.continuation_prefix, "mala");
    EXPECT_EQ(m.opened_continuation, 1);
    EXPECT_EQ(m.continuation_count, 1);
    EXPECT_EQ(m.continuation_layout, ContinuationLayout::None);
    EXPECT_EQ(m.continuation_state, (std::vector<Integer>{1}));
    EXPECT_EQ(m.grid_cols(), 3);
    EXPECT_EQ(m.grid_rows(), 3);
    EXPECT_EQ(m.view_col, 1);
    EXPECT_EQ(m.view_row, 1);
    // Row by row: (1,1) both, (3,1) down, (1,3) across.
    ASSERT_EQ(m.numbered_count(), 3);
    expect_start(m.numbering.word_start(2), 2, 3, 1);
    expect_start(m.numbering.word_start(3), 1, 1, 3);
    // The file was read once although two passes look at it.
    EXPECT_EQ(folder.opened, (std::vector<std::string>{"/ukrstenice/mala.pzm"}));
}

struct StartCase {
    std::vector<std::string> block;  // two stacked continuations of 15 rows; continuation 2 opened
    Long start_number;
};

// Across and down words share one sequence, and the load has to find its start word even when one
// direction is absent. Both blocks are 15 rows high, so the second fills the window from row 16
// exactly.
TEST(ReadPuzzle, StartWordIsTheSmallestNumberInTheWindowWhateverItsDirection) {
    std::vector<std::string> across_only;
    // Letters stand in rows 1, 3 and so on to 15, which makes eight across words in a block, so
    // the second block begins with number 9. The blocked rows between them prevent down words. In
    // the other case a block is a single down word, so the second block begins with number 2.
    for (int r = 0; r < 15; ++r) across_only.push_back(r % 2 == 0 ? "AB" : "##");
    const std::vector<StartCase> cases = {
        {across_only, 9},                          // no down words at all
        {std::vector<std::string>(15, "A#"), 2},   // no across words at all
    };
    for (const auto& c : cases) {
        Folder folder;
        folder.put("dugac001.pzm", make_puzzle(c.block, 9).bytes());
        folder.put("dugac002.pzm", make_puzzle(c.block, 9).bytes());
        const LoadResult result = folder.load("dugac002.pzm");
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result->model.view_row, 16);
        EXPECT_EQ(result->start_number, c.start_number);
    }
}

// The files are listed out of order and in mixed case, so neither the order of the listing nor one
// spelling can stand in for the continuation number. The count needs the exact prefix, while the
// later search for a file by its number ignores case.
TEST(ReadPuzzle, FindsContinuationsWithoutRegardToCaseButOpensThemAsListed) {
    Folder folder;
    // The count looks at the exact prefix "Krsta"; "KRSTA004" does not count.
    folder.put("Krsta003.pzm", make_puzzle(block_13x2, 6, "m3").bytes());
    folder.put("KRSTA002.PZM", make_puzzle(block_13x2, 6, "m2").bytes());
    folder.put("Krsta001.pzm", make_puzzle(block_13x2, 6, "m1").bytes());
    folder.put("KRSTA004.pzm", make_puzzle(block_13x2, 6, "m4").bytes());
    const LoadResult result = folder.load("Krsta001.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.continuation_count, 3);
    EXPECT_EQ(m.continuation_state, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(m.continuation_media_index, (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(m.puzzle_path, "/ukrstenice/Krsta001.pzm");
    // The order of reading is by number and not by listing, in which continuation 3 comes first.
    EXPECT_EQ(folder.opened, (std::vector<std::string>{"/ukrstenice/Krsta001.pzm", "/ukrstenice/KRSTA002.PZM",
                                                       "/ukrstenice/Krsta003.pzm"}));
    // Saving writes back to the files that were read, as they are spelled.
    EXPECT_EQ(m.continuation_file, folder.opened);
}

// The file itself can be read, but counting looks for "KRSTA" as it is spelled in the chosen name,
// and the listing has just "krsta". With a count of zero the load stops.
TEST(ReadPuzzle, APrefixInAnotherCaseFindsNoContinuation) {
    Folder folder = side_by_side();
    folder.put_unlisted("KRSTA002.pzm", make_puzzle(block_13x2, 6).bytes());
    const LoadResult result = folder.load("KRSTA002.pzm");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, LoadError::NoContinuation);
}

TEST(ReadPuzzle, AFurtherDotKeepsTheHeaderOfTheOpenedFileButNotItsRecords) {
    // In one file the block is looked for as "moja.pzm", which is not there.
    Folder single;
    // The name of the block file is made from the part before the first dot, so "moja.nova.pzm"
    // leads to "moja.pzm".
    single.put("moja.nova.pzm", make_puzzle({"ABC", "D#E", "FGH"}).bytes());
    const LoadResult missing = single.load("moja.nova.pzm");
    EXPECT_FALSE(missing.ok());
    // The message names the file that was looked for, not the empty window.
    EXPECT_EQ(missing.error(), (Error<LoadError>{LoadError::BlockFileMissing, "moja.pzm"}));
    // The same for a continuation whose own block file is not there.
    Folder lone;
    // The listed name is enough to count as continuation 2, so the load gets past the counting and
    // fails at the missing "krsta002.pzm".
    lone.put("krsta002.v2.pzm", make_puzzle(block_13x2, 6).bytes());
    EXPECT_EQ(lone.load("krsta002.v2.pzm").error(), (Error<LoadError>{LoadError::BlockFileMissing, "krsta002.pzm"}));

    // In continuations the records come from the continuation files.
    Folder folder = side_by_side();
    folder.put("krsta002.stara.pzm", make_puzzle(block_13x2, 7).bytes());  // stacked header
    const LoadResult result = folder.load("krsta002.stara.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.continuation_layout, ContinuationLayout::Stacked);
    // The layout follows the opened file although the three block files have the side-by-side
    // flag: 13 columns, and 3 * 2 = 6 rows.
    EXPECT_EQ(m.grid_cols(), 13);
    EXPECT_EQ(m.grid_rows(), 6);
    EXPECT_EQ(m.continuation_media_index, (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(result->title_file_name, "krsta002.stara.pzm");
}

// The first byte of a field code is the solution and a second byte before the "$" is the letter
// the solver entered: "AR$0$1$100" has solution A and entry R.
TEST(ReadPuzzle, KeepsEnteredLettersAndTurnsSemicolonsOfCluesIntoCommas) {
    PuzzleText text = make_puzzle({"ABC", "D#E", "FGH"});
    text.at(1, 1, 3).field_code = "AR$0$1$100";
    // Bytes outside YU-ASCII, some of them next to CR and LF in value, pass unchanged.
    text.at(1, 1, 3).clue_record = "$11$7$0$Reka; potok \x8d\x8a\xe8$Grad;$";
    // Puts a semicolon where an entered letter stands, to show that the replacement is confined to
    // clue records.
    text.at(3, 3, 3).field_code = "H;$0$0$000";
    Folder folder;
    folder.put("mala.pzm", text.bytes());
    const LoadResult result = folder.load("mala.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const Grid& grid = result->model.grid;
    EXPECT_EQ(entered_letter(grid.field_code(1, 1)), 'R');
    EXPECT_EQ(entered_letter(grid.field_code(2, 1)), std::nullopt);
    EXPECT_EQ(grid.clue_record(1, 1), "$11$7$0$Reka, potok \x8d\x8a\xe8$Grad,$");
    EXPECT_EQ(grid.field_code(3, 3), "H;$0$0$000");  // field codes are taken as they are
}

// The counts are what the one varied field adds to a small fixed puzzle, not the totals of the
// puzzle.
struct StatisticsCase {
    std::string field_code;
    std::string clue_record;
    Long across;
    Long down;
    Long black;
};

// The two digits at the start of the clue record decide, each for its own direction: "$x1$" still
// gives a down word although its first digit is no 1. A code beginning with "$" counts as a black
// field, even a "$2$" that stands in a file, whereas the fields filled in for an absent
// continuation do not. An empty code counts as nothing.
TEST(ReadPuzzle, CountsTheWordsOfTheClueRecordsNotTheFieldCodeMarks) {
    const std::vector<StatisticsCase> cases = {
        // The third and fifth mark positions (the arc of a circled letter) are no words.
        {"B$0$1$100", "", 0, 0, 0},
        {"BB$0$1$100", "$00$7$0$$$", 0, 0, 0},
        {"B$0$0$000", "$10$7$0$b$$", 1, 0, 0},
        {"B$0$0$000", "$01$7$0$$b$", 0, 1, 0},
        {"B$0$1$100", "$11$7$0$b$b$", 1, 1, 0},
        {"B$0$1$100", "$x1$7$0$$b$", 0, 1, 0},
        // A start on a non-letter field is numbered and listed, so it counts too.
        {"$1$", "$01$7$0$$b$", 0, 1, 1},
        {"$1$", "", 0, 0, 1},
        {"$x", "", 0, 0, 1},
        {"$2$", "", 0, 0, 1},
        {"", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field_code + " " + c.clue_record);
        // The first field starts the one across word the load needs; the
        // blocked row makes room for a second number.
        PuzzleText text = make_puzzle({"AB", "##"});
        // Record 1 is the B beside the fixed A. Its code and clue are replaced separately, so they
        // may contradict each other, which shows which of the two is counted.
        text.records[1].field_code = c.field_code;
        text.records[1].clue_record = c.clue_record;
        Folder folder;
        folder.put("jedan.pzm", text.bytes());
        const LoadResult result = folder.load("jedan.pzm");
        ASSERT_TRUE(result.ok()) << result.error();
        const PuzzleModel& m = result->model;
        // The fixed part adds one across word, at the A, and below it two black fields.
        EXPECT_EQ(m.across_count, c.across + 1);
        EXPECT_EQ(m.down_count, c.down);
        EXPECT_EQ(m.black_field_count, c.black + 2);
    }
}

// Cuts the bytes into lines and gives every one of them, the last included, the same new ending.
std::string with_line_ends(const std::string& crlf_bytes, const std::string& eol) {
    std::string bytes;
    for (const std::string& line : split_lines(crlf_bytes)) bytes += line + eol;
    return bytes;
}

TEST(ReadPuzzle, ReadsTheSameGridWhateverTheLineEnds) {
    const std::string crlf = make_puzzle({"ABC", "D#E", "FGH"}).bytes();
    Folder reference;
    reference.put("mala.pzm", crlf);
    // The file with CR LF sets the standard against which the others are compared, field by field,
    // including the fields whose clue record is empty.
    const LoadResult expected = reference.load("mala.pzm");
    ASSERT_TRUE(expected.ok());
    // Mixed too: the file is cut by the same rule as everywhere else. (A lone
    // CR before an empty line ended by LF would read as one CR LF.)
    std::string mixed;
    const auto lines = split_lines(crlf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool lone_cr = i % 2 == 0 && i + 1 < lines.size() && !lines[i + 1].empty();
        // Odd indexes end in LF and even ones in a lone CR where that is allowed. After the nine
        // header lines the first field code has index 9 and ends in LF; its clue record has index
        // 10 and ends in CR, because a field code follows.
        mixed += lines[i] + (lone_cr ? "\r" : i % 2 == 0 ? "\r\n" : "\n");
    }
    for (const std::string& bytes : {with_line_ends(crlf, "\r"), with_line_ends(crlf, "\n"), mixed}) {
        Folder folder;
        folder.put("mala.pzm", bytes);
        const LoadResult result = folder.load("mala.pzm");
        ASSERT_TRUE(result.ok()) << result.error();
        for (Integer r = 1; r <= 3; ++r) {
            for (Integer c = 1; c <= 3; ++c) {
                EXPECT_EQ(result->model.grid.at(c, r).field_code, expected->model.grid.at(c, r).field_code);
                EXPECT_EQ(result->model.grid.at(c, r).clue_record, expected->model.grid.at(c, r).clue_record);
            }
        }
    }
}

TEST(ReadPuzzle, AShortFileLeavesTheRestOfItsBlockEmptyAndExtraRecordsAreIgnored) {
    PuzzleText text = make_puzzle({"ABC", "D#E", "FGH"});
    std::string bytes = text.bytes();
    // Cut after the field code of the second record: its clue line is missing too.
    const auto lines = split_lines(bytes);
    std::string cut;
    // Nine header lines, the two lines of the first record and the code of the second. The first
    // record has to survive, because its word start gives the load a number to begin with.
    for (std::size_t i = 0; i < 9 + 3; ++i) cut += lines[i] + "\r\n";
    Folder folder;
    folder.put("kratka.pzm", cut);
    const LoadResult result = folder.load("kratka.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const Grid& grid = result->model.grid;
    EXPECT_EQ(grid.field_code(2, 1), text.records[1].field_code);
    EXPECT_EQ(grid.clue_record(2, 1), "");
    EXPECT_EQ(grid.field_code(3, 1), "");
    EXPECT_EQ(grid.field_code(3, 3), "");

    Folder longer;
    // The added record claims a start in both directions, so had it been taken into the 3 by 3
    // grid there would be a fourth number.
    longer.put("duga.pzm", bytes + "Z$0$1$100\r\n$11$7$0$x$y$\r\n");
    const LoadResult extra = longer.load("duga.pzm");
    ASSERT_TRUE(extra.ok()) << extra.error();
    EXPECT_EQ(extra->model.numbered_count(), 3);
}

// An absent continuation saves its nine header ticks and no more, because its 26 fields tick as
// they are filled: 27 + 78 + 78 = 183 ticks with three files, 18 + 78 + 78 = 174 with two.
TEST(ReadPuzzle, TicksOncePerHeaderLineRecordMissingFieldAndNumberingVisit) {
    struct Case {
        std::vector<int> present;
        Long step;
        int ticks;
    };
    // 78 fields: step Int(156 / 150) = 1. Ticks: 9 per file read, 26 per
    // block of records or missing fields, 78 numbering visits.
    const std::vector<Case> cases = {
        {{1, 2, 3}, 1, 3 * 9 + 78 + 78},
        {{2, 3}, 1, 2 * 9 + 78 + 78},
    };
    for (const auto& c : cases) {
        Folder folder = side_by_side(c.present);
        int ticks = 0;
        int lines = 0;
        // Begins with a value that no case expects, so a callback that was not called would show
        // in the comparison.
        Long step = -1;
        const LoadResult result = folder.load("krsta002.pzm", [&](const LoadProgress& progress) {
            ++ticks;
            if (progress.line_due) ++lines;
            step = progress.progress_step;
        });
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(lines, c.ticks);  // a step of 1 draws a line at every tick
    }
}

// progress_x advances by one for each line drawn: twenty ticks give 20 at step 1 and 4 at step 5.
// Step 0 behaves like step 1.
TEST(LoadProgress, DrawsALineEveryStepTicksAndAtEveryTickForStepZero) {
    for (const Long step : {0, 1, 5}) {
        LoadProgress progress;
        progress.progress_step = step;
        for (int i = 0; i < 20; ++i) progress.tick();
        EXPECT_EQ(progress.progress_x, step == 0 ? 20 : 20 / step) << "step " << step;
    }
    LoadProgress progress;
    progress.progress_step = 3;
    progress.tick();
    progress.tick();
    EXPECT_FALSE(progress.line_due);
    progress.tick();
    EXPECT_TRUE(progress.line_due);
    // The count of ticks begins again after a line, so the next one comes due after another three
    // ticks.
    EXPECT_EQ(progress.progress_done, 0);
}

// The number in the name alone makes 999 blocks of three columns, 2997 in all, with 998 of them
// filled as absent. The opened block begins at column 2995, and the window is pulled back to 2983
// so that it ends with the grid. No other file is asked for.
TEST(ReadPuzzle, ALoneLastOfNineHundredNinetyNineContinuationsLoads) {
    Folder folder;
    folder.put("abcde999.pzm", make_puzzle({"ABC", "D#E", "FGH"}, 6).bytes());
    const LoadResult result = folder.load("abcde999.pzm");
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.continuation_count, 999);
    EXPECT_EQ(m.grid_cols(), 2997);
    EXPECT_EQ(m.continuation_state.front(), -1);
    EXPECT_EQ(m.continuation_state.back(), 999);
    EXPECT_EQ(m.view_col, 2997 - 14);
    EXPECT_EQ(folder.opened, (std::vector<std::string>{"/ukrstenice/abcde999.pzm"}));
}

struct BadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // listed, readable
    std::vector<std::string> unreadable;                     // listed only
    std::string chosen;
    // Holds the code and, where the message names a file, that name as well.
    Error<LoadError> error;
};

// Replaces the whole third line and leaves the nine records alone, so the dimensions need not
// agree with them. That suits cases which are refused because of the header. The flag is needed
// when several continuations multiply the size.
std::string header_with_dimensions(const std::string& dimensions, int flag_line = 0) {
    PuzzleText text = make_puzzle({"ABC", "D#E", "FGH"}, flag_line);
    text.header[2] = dimensions;
    return text.bytes();
}

// The limits are tried on the assembled grid and not just on one file: 128 * 128 = 16384 fields
// are too many, and so are 999 continuations of 17 by 1, 16983 fields. The last cases concern
// numbering. "AB" over "CD" has three starts in four fields, more than the table for that grid
// holds, while a lone letter makes no word at all.
TEST(ReadPuzzle, RefusesWhatCannotBeLoaded) {
    const std::string good = make_puzzle({"ABC", "D#E", "FGH"}).bytes();
    std::string eight_lines;
    // One line short of a header.
    for (int i = 0; i < 8; ++i) eight_lines += "Naziv:Proba\r\n";
    const std::vector<BadCase> cases = {
        {"name without a dot", {{"mala", good}}, {}, "mala", {LoadError::NoExtension}},
        {"empty name", {}, {}, "", {LoadError::NoExtension}},
        {"prefix not five characters", {{"abc123.pzm", good}}, {}, "abc123.pzm", {LoadError::NoContinuation}},
        {"digits only", {{"123.pzm", good}}, {}, "123.pzm", {LoadError::NoContinuation}},
        {"only continuation 0", {{"krsta000.pzm", good}}, {}, "krsta000.pzm", {LoadError::NoContinuation}},
        {"opened file missing", {}, {}, "mala.pzm", {LoadError::Unreadable}},
        {"opened file unreadable", {}, {"mala.pzm"}, "mala.pzm", {LoadError::Unreadable}},
        {"continuation unreadable",
         {{"krsta001.pzm", make_puzzle({"ABC", "D#E", "FGH"}, 6).bytes()}},
         {"krsta002.pzm"},
         "krsta001.pzm",
         {LoadError::ContinuationUnreadable, "krsta002.pzm"}},
        {"empty file", {{"mala.pzm", ""}}, {}, "mala.pzm", {LoadError::IncompleteHeader}},
        {"eight header lines", {{"mala.pzm", eight_lines}}, {}, "mala.pzm", {LoadError::IncompleteHeader}},
        {"dimension line too short", {{"mala.pzm", header_with_dimensions("Dimenzije:  ")}}, {}, "mala.pzm",
         {LoadError::BadDimensions}},
        {"no dimension digits", {{"mala.pzm", header_with_dimensions("Dimenzije:  abcxdef")}}, {}, "mala.pzm",
         {LoadError::BadDimensions}},
        {"zero columns", {{"mala.pzm", header_with_dimensions("Dimenzije:  000x005")}}, {}, "mala.pzm",
         {LoadError::BadDimensions}},
        {"zero rows", {{"mala.pzm", header_with_dimensions("Dimenzije:  005x000")}}, {}, "mala.pzm",
         {LoadError::BadDimensions}},
        {"one file over the field limit", {{"mala.pzm", header_with_dimensions("Dimenzije:  128x128")}}, {},
         "mala.pzm", {LoadError::TooLarge}},
        {"continuations over the field limit", {{"abcde999.pzm", header_with_dimensions("Dimenzije:  017x001", 6)}},
         {}, "abcde999.pzm", {LoadError::TooLarge}},
        {"continuations beyond 16 bits", {{"abcde999.pzm", header_with_dimensions("Dimenzije:  999x999", 7)}}, {},
         "abcde999.pzm", {LoadError::TooLarge}},
        {"no numbered field", {{"mala.pzm", make_puzzle({"##", "##"}).bytes()}}, {}, "mala.pzm",
         {LoadError::NoWordInWindow}},
        {"more numbers than the table holds", {{"mala.pzm", make_puzzle({"AB", "CD"}).bytes()}}, {}, "mala.pzm",
         {LoadError::TooManyWords}},
        {"a single field", {{"mala.pzm", make_puzzle({"A"}).bytes()}}, {}, "mala.pzm",
         {LoadError::NoWordInWindow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        for (const auto& [name, bytes] : c.files) folder.put(name, bytes);
        for (const auto& name : c.unreadable) folder.list_unreadable(name);
        const LoadResult result = folder.load(c.chosen);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
    }
}

// Each line of the format at the longest it may be loads; one byte more is
// refused, naming the file and the line.
TEST(ReadPuzzle, ALineLongerThanTheFormatHasRoomForIsRefusedByItsNumber) {
    struct Case {
        const char* what;
        // Receives 0 or 1 as the excess over the longest permitted length, so one case covers both
        // sides of the limit.
        std::function<void(PuzzleText&, std::size_t extra)> lengthen;
        Long line;
    };
    const auto pad = [](std::string& line, std::size_t length) { line.resize(length, 'x'); };
    const std::vector<Case> cases = {
        {"the media index", [&](PuzzleText& t, std::size_t e) { pad(t.header[0], max_media_index_line + e); }, 1},
        {"the title", [&](PuzzleText& t, std::size_t e) { pad(t.header[1], max_header_line + e); }, 2},
        {"the description", [&](PuzzleText& t, std::size_t e) { pad(t.header[3], max_header_line + e); }, 4},
        {"the last flag line",
         [&](PuzzleText& t, std::size_t e) {
             // Spaces go in front because the last character of the line is the flag and has to
             // stay in its place.
             t.header[8].insert(0, max_header_line + e - t.header[8].size(), ' ');
         },
         9},
        {"a field code", [&](PuzzleText& t, std::size_t e) { pad(t.at(3, 1, 3).field_code, max_field_code_line + e); },
         14},
        {"a clue record",
         [&](PuzzleText& t, std::size_t e) {
             std::string& clue = t.at(1, 3, 3).clue_record;  // "$10$7$0$a1.3$$"
             // Position 8 is just behind "$10$7$0$", so the across text grows while the separators
             // and start digits stay intact. The record remains well formed at its greatest
             // length.
             clue.insert(8, max_clue_record_line + e - clue.size(), 'k');
         },
         23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t extra : {0, 1}) {
            PuzzleText text = make_puzzle({"ABC", "D#E", "FGH"});
            c.lengthen(text, extra);
            Folder folder;
            folder.put("mala.pzm", text.bytes());
            const LoadResult result = folder.load("mala.pzm");
            if (extra == 0) {
                EXPECT_TRUE(result.ok()) << result.error();
            } else {
                ASSERT_FALSE(result.ok());
                EXPECT_EQ(result.error(), (Error<LoadError>{LoadError::LineTooLong, "mala.pzm:" + std::to_string(c.line)}));
            }
        }
    }
}

TEST(ReadPuzzle, AFileLargerThanTheLargestPuzzleIsRefusedAlsoAsAContinuation) {
    PuzzleText text = make_puzzle({"ABC", "D#E", "FGH"}, 6);
    const std::string good = text.bytes();
    // Well-formed up to its end, but followed by more than any puzzle holds.
    const std::string huge = good + std::string(max_puzzle_file_size + 1 - good.size(), '\n');
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "the opened file" : "another continuation");
        Folder folder;
        folder.put("krsta001.pzm", opened ? huge : good);
        folder.put("krsta002.pzm", opened ? good : huge);
        const LoadResult result = folder.load(opened ? "krsta001.pzm" : "krsta002.pzm");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), (Error<LoadError>{LoadError::FileTooLarge, opened ? "krsta001.pzm" : "krsta002.pzm"}));
    }
}

TEST(PuzzleLimits, TheLargestFileHoldsTheLargestPuzzleOfTheLongestLines) {
    // Sixteen thousand fields, each with a clue record as long as it may be,
    // and the longest index and header lines: exactly the bound.
    const std::size_t header = max_media_index_line + 2 + 8 * (max_header_line + 2);
    // The 4 covers the CR LF after the field code and the one after the clue record. A change to a
    // line limit has to be carried into max_puzzle_file_size, or this equality fails.
    const std::size_t records = static_cast<std::size_t>(max_field_count) * (max_field_code_line + max_clue_record_line + 4);
    EXPECT_EQ(max_puzzle_file_size, header + records);
    EXPECT_LT(max_puzzle_file_size, std::size_t{46} * 1000 * 1000);
    // Every item of the index can be one of the longest names: a media
    // reference fits in a clue text.
    EXPECT_GE(max_clue_text, 1 + 255 + 1);
}

// The second block covers rows 16 to 30, exactly the window, so the words of the first block lie
// wholly above it. The grid has numbers, but none from which the view could start.
TEST(ReadPuzzle, AWindowWithoutWordsIsRefusedEvenWhenOtherContinuationsHaveSome) {
    Folder folder;
    folder.put("krsta001.pzm", make_puzzle(std::vector<std::string>(15, "AB"), 7).bytes());
    folder.put("krsta002.pzm", make_puzzle(std::vector<std::string>(15, "##"), 7).bytes());
    const LoadResult result = folder.load("krsta002.pzm");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, LoadError::NoWordInWindow);
}

// The test framework makes a new fixture object for each test, so each has its own TempFolder
// object. The root is copied in SetUp for the calls that need a path object; folder() gives the
// text to which a file name is joined.
class DiskFolder : public ::testing::Test {
protected:
    void SetUp() override { dir_ = temp_.root(); }
    void write(const std::string& name, const std::string& bytes) { temp_.put(name, bytes); }
    std::string folder() const { return temp_.folder(); }

    testing::TempFolder temp_{"kaltis_loader"};
    std::filesystem::path dir_;
};

TEST_F(DiskFolder, ReadsFilesAsBytesAndRefusesWhatIsNotAFile) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. CR, LF and a byte above 127 are there to show that reading translates nothing.
    const std::string bytes("a\r\nb\rc\x00\xe8", 8);
    write("bajtovi.pzm", bytes);
    EXPECT_EQ(read_file_bytes(folder() + "bajtovi.pzm"), bytes);
    EXPECT_EQ(read_file_bytes(folder() + "nema.pzm"), std::nullopt);
    std::filesystem::create_directory(dir_ / "fascikla.pzm");
    EXPECT_EQ(read_file_bytes(folder() + "fascikla.pzm"), std::nullopt);
    write("prazna.pzm", "");
    // An empty file is a successful read of no bytes, to be told apart from the nullopt for
    // something that cannot be read.
    EXPECT_EQ(read_file_bytes(folder() + "prazna.pzm"), std::string());
    // Opening a pipe would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((dir_ / "cev.pzm").c_str(), 0600), 0);
    EXPECT_EQ(read_file_bytes(folder() + "cev.pzm"), std::nullopt);
}

// A sparse file of two gigabytes costs no more to refuse than a real puzzle
// costs to read: its size alone refuses it. A giant title in a file of
// allowed size is refused from the first kilobytes.
TEST_F(DiskFolder, HostileSizesAreRefusedFromDiskBeforeTheFileIsRead) {
    const std::string good = make_puzzle({"ABC", "D#E", "FGH"}).bytes();
    struct Case {
        const char* what;
        off_t size;               // made sparse up to this size; 0 leaves the bytes as they are
        std::string bytes;
        Error<LoadError> error;
    };
    PuzzleText long_title = make_puzzle({"ABC", "D#E", "FGH"});
    // About 30 million bytes, which stays below the file size limit, so the length of the line has
    // to be what refuses it.
    long_title.header[1] = "Naziv:" + std::string(30 * 1000 * 1000, 'n');
    const std::vector<Case> cases = {
        {"a sparse file of 2 GB", off_t{2} * 1024 * 1024 * 1024, "", {LoadError::FileTooLarge, "golema.pzm"}},
        {"a real puzzle followed by a sparse 2 GB", off_t{2} * 1024 * 1024 * 1024, good,
         {LoadError::FileTooLarge, "golema.pzm"}},
        {"one byte over the largest puzzle", static_cast<off_t>(max_puzzle_file_size) + 1, good,
         {LoadError::FileTooLarge, "golema.pzm"}},
        {"a title of 30 MB", 0, long_title.bytes(), {LoadError::LineTooLong, "golema.pzm:2"}},
        {"zeros up to the largest puzzle: no line end at all", static_cast<off_t>(max_puzzle_file_size), "",
         {LoadError::LineTooLong, "golema.pzm:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("golema.pzm", c.bytes);
        if (c.size > 0) {
            // Growing a file with truncate keeps what was written and reads as zero bytes after
            // it, without storing them. The last case uses this to reach the permitted size
            // without a single line end.
            ASSERT_EQ(::truncate((dir_ / "golema.pzm").c_str(), c.size), 0);
        }
        // Given no reading callback, read_puzzle goes to the disk itself.
        const LoadResult result = read_puzzle(folder(), "golema.pzm", {"golema.pzm"});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
        // Reading the bytes directly gives the same code and no content, so the refusal comes from
        // the reading step and not from the later parsing.
        const FileBytes read = read_puzzle_bytes(folder() + "golema.pzm");
        EXPECT_FALSE(read.bytes.has_value());
        EXPECT_EQ(read.refused, c.error.code);
    }
    // At the bound itself a puzzle is still read.
    write("golema.pzm", good + std::string(max_puzzle_file_size - good.size(), '\n'));
    // The line ends that fill the file come after the last record of the grid, where further lines
    // are ignored.
    EXPECT_TRUE(read_puzzle(folder(), "golema.pzm", {"golema.pzm"}).ok());
}

// The first file has its extension in capitals. On a file system that distinguishes case it is
// found only under its listed spelling, so a name put together from prefix, number and ".pzm"
// would leave block 1 empty.
TEST_F(DiskFolder, LoadsContinuationsFromDiskByTheirListedNames) {
    write("krsta001.PZM", make_puzzle(block_13x2, 6, "m1").bytes());
    write("krsta002.pzm", make_puzzle(block_13x2, 6, "m2").bytes());
    const LoadResult result = read_puzzle(folder(), "krsta002.pzm", {"krsta001.PZM", "krsta002.pzm"});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->model.continuation_state, (std::vector<Integer>{1, 2}));
    EXPECT_EQ(result->model.continuation_media_index, (std::vector<std::string>{"m1", "m2"}));
}

}  // namespace
}  // namespace kaltis
