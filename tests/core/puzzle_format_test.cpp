/*
 * Checks how puzzle bytes become header values and field records and how they are written back. A
 * file is nine header lines followed by two lines for each field, its code and its clue record.
 * The small tests feed single lines to the reading functions, while the record tests go through
 * read_puzzle with a reader that serves one file from memory, so they see the grid as the loader
 * fills it. The round trips split a fixture into records, write them with write_block and compare
 * the bytes or read them again.
 */
#include "core/files/puzzle_format.h"

#include "core/files/puzzle_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace kaltis {
namespace {

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// A line end closes a line and does not separate two, so "a\r\n" is one line and empty input is
// none. Text after the last line end still counts as a line. CR LF has to be taken as a pair
// first, or each such end would add an empty line and shift the records.
TEST(SplitLines, EachKindOfLineEndEndsOneLine) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},  // lone CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},    // LF CR is two line ends
        {"a\r\n\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(split_lines(c.bytes), c.lines);
    }
}

TEST(SplitLines, KeepsOtherBytesUnchanged) {
    // The length is given because the bytes start with a zero, where a plain C string would end.
    const std::string bytes("\x00\xe8\t;$\r\n", 7);
    EXPECT_EQ(split_lines(bytes), std::vector<std::string>{std::string("\x00\xe8\t;$", 5)});
}

struct HeaderValueCase {
    std::string line;
    bool trim;
    std::string value;
};

// Later colons belong to the value, as in "10:30", and a line without a colon is a value as a
// whole. Blanks at the ends stay unless trimming is asked for.
TEST(HeaderValue, IsEverythingAfterTheFirstColon) {
    const std::vector<HeaderValueCase> cases = {
        {"Naziv:Mala ukr{tenica", true, "Mala ukr{tenica"},
        {"Naziv:  Mala ukr{tenica  ", true, "Mala ukr{tenica"},
        {"Naziv:  Mala ukr{tenica  ", false, "  Mala ukr{tenica  "},
        {"Vreme: 10:30", true, "10:30"},
        {"bez dvota~ke", true, "bez dvota~ke"},
        {"Naziv:", true, ""},
        {":", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(read_header_value(c.line, c.trim), c.value);
    }
}

// Blanks go first, also those between digits, so " 1 3 " reads as 13. Reading then stops at the
// first character that is not a digit, which makes "12ab3" 12 and "-5" 0. A number too large gives
// the largest Long instead of wrapping around.
TEST(NumericValue, ReadsLeadingDigitsAfterRemovingBlanks) {
    const std::vector<std::pair<std::string, Long>> cases = {
        {"013", 13},
        {" 1 3 ", 13},
        {"\t7", 7},
        {"12ab3", 12},
        {"x11", 0},
        {"-5", 0},
        {"", 0},
        {"   ", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<Long>::max()},
        {"99999999999999999999999", std::numeric_limits<Long>::max()},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(numeric_value(text), value) << '"' << text << '"';
}

struct DimensionCase {
    std::string line;
    Long cols;
    Long rows;
};

// After the label, two characters are skipped; the first three of the rest are the columns and the
// last three the rows. For "Dimenzije:013x011" the rest is "3x011", so the columns come from "3x0"
// and are 3, and the rows are 11. For "13x11" after two blanks the row slot is "x11", which starts
// with no digit and gives 0.
TEST(Dimensions, ColumnsAndRowsComeFromTheSlotsAfterTheFirstTwoCharacters) {
    const std::vector<DimensionCase> cases = {
        {"Dimenzije:  013x011", 13, 11},
        {"Dimenzije:  003x002", 3, 2},
        {"Dimenzije:  013011", 13, 11},
        {"Dimenzije:  13 x 11", 13, 11},
        {"Dimenzije:xx015*020", 15, 20},
        {"  013x011", 13, 11},  // no label
        {"Dimenzije:  13:x011", 13, 11},  // only the first ":" ends the label
        // The value is not trimmed: one blank too few shifts the slots.
        {"Dimenzije: 013x011", 13, 11},
        {"Dimenzije:013x011", 3, 11},
        {"Dimenzije:  013x011 ", 13, 11},
        {"Dimenzije:  013x0112", 13, 112},
        {"Dimenzije:  abcxdef", 0, 0},
        {"Dimenzije:  013xabc", 13, 0},
        // Fewer than six characters left: the slots overlap.
        {"Dimenzije:  5x5", 5, 5},
        {"Dimenzije:  13x11", 13, 0},
        {"Dimenzije:  12", 12, 12},
        {"Dimenzije:  ", 0, 0},
        {"Dimenzije: ", 0, 0},
        {"Dimenzije:", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Dimensions d = read_dimensions(c.line);
        EXPECT_EQ(d.cols, c.cols);
        EXPECT_EQ(d.rows, c.rows);
    }
}

// The last character sets the flag when it is a digit other than 0. Thus "10" is off and "01" is
// on, and a blank after the 1 turns it off.
TEST(Flags, OnlyTheLastCharacterOfTheLineCounts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Horizontalno:1", true},
        {"Horizontalno:9", true},
        {"Horizontalno:0", false},
        {"Horizontalno:10", false},
        {"Horizontalno:01", true},
        {"Horizontalno:1 ", false},
        {"Horizontalno:x", false},
        {"Horizontalno:", false},
        {"1", true},
        {"", false},
    };
    for (const auto& [line, set] : cases) EXPECT_EQ(read_flag(line), set) << '"' << line << '"';
}

struct LayoutCase {
    std::array<std::string, 4> lines_6_to_9;
    ContinuationLayout layout;
};

TEST(Flags, TheLastSetLineDecidesTheLayout) {
    using L = ContinuationLayout;
    const std::vector<LayoutCase> cases = {
        {{"H:0", "V:0", "H:0", "V:0"}, L::None},
        {{"", "", "", ""}, L::None},
        {{"H:1", "V:0", "H:0", "V:0"}, L::SideBySide},
        {{"H:0", "V:1", "H:0", "V:0"}, L::Stacked},
        {{"H:1", "V:1", "H:0", "V:0"}, L::Stacked},
        {{"H:0", "V:1", "H:1", "V:0"}, L::SideBySide},
        {{"H:0", "V:0", "H:0", "V:1"}, L::Stacked},
        {{"H:1", "V:0", "H:0", "V:1"}, L::Stacked},
        {{"H:0", "V:0", "H:1", "V:0"}, L::SideBySide},
        {{"H:10", "V:0", "H:0", "V:0"}, L::None},
    };
    for (const auto& c : cases) {
        HeaderLines header;
        std::copy(c.lines_6_to_9.begin(), c.lines_6_to_9.end(), header.begin() + 5);
        EXPECT_EQ(read_layout(header), c.layout) << testing::PrintToString(c.lines_6_to_9);
    }
}

// One character replaces another, so the length and the "$" separators of the record do not move.
TEST(ClueLine, EverySemicolonBecomesAComma) {
    EXPECT_EQ(read_clue_line("$10$1$0$Reka; potok$$"), "$10$1$0$Reka, potok$$");
    EXPECT_EQ(read_clue_line(";;a;"), ",,a,");
    EXPECT_EQ(read_clue_line("$01$2$0$$Grad$"), "$01$2$0$$Grad$");
    EXPECT_EQ(read_clue_line(""), "");
}

// A 2 x 1 block: header, then two records.
std::string small_file(const std::string& eol) {
    // The last entry of the list is empty, so the bytes end with two line ends: one closes the
    // code "$1$", the other is its empty clue record.
    std::string bytes;
    for (const char* line : {"", "Naziv:Test", "Dimenzije:  002x001", "Opis:", "Nastavak broj:1",
                             "Horizontalno:0", "Vertikalno:0", "Horizontalno:0", "Vertikalno:0",
                             "AB$0$1$000", "$10$1$0$Reka; potok$$", "$1$", ""})
        bytes += std::string(line) + eol;
    return bytes;
}

// The file's records as the loader puts them into the grid: a folder that
// holds only "mala.pzm" with these bytes.
LoadResult load_file(const std::string& bytes) {
    // The reader answers for the folder and name joined and for no other path, so a test fails if
    // the loader asks for the file in any other way.
    return read_puzzle("/d/", "mala.pzm", {"mala.pzm"},
                       [&bytes](const std::string& path) -> std::optional<std::string> {
                           if (path != "/d/mala.pzm") return std::nullopt;
                           return bytes;
                       });
}

// Columns and rows count from 1, and the column comes first.
void expect_field(const Grid& grid, Integer c, Integer r, const std::string& code, const std::string& clue) {
    SCOPED_TRACE(testing::Message() << "field " << c << "," << r);
    EXPECT_EQ(grid.field_code(c, r), code);
    EXPECT_EQ(grid.clue_record(c, r), clue);
}

TEST(ReadRecords, TheSameRecordsWhateverTheLineEnds) {
    for (const std::string eol : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        const LoadResult result = load_file(small_file(eol));
        ASSERT_TRUE(result.ok()) << result.error();
        const PuzzleModel& m = result->model;
        EXPECT_EQ(m.continuation_media_index, std::vector<std::string>{""});
        EXPECT_EQ(m.grid_cols(), 2);
        EXPECT_EQ(m.grid_rows(), 1);
        expect_field(m.grid, 1, 1, "AB$0$1$000", "$10$1$0$Reka, potok$$");
        expect_field(m.grid, 2, 1, "$1$", "");
    }
}

TEST(ReadRecords, MixedLineEndsInOneFile) {
    const std::string bytes =
        "idx\rNaziv:T\nDimenzije:  002x001\r\n4\r5\n6\r\n7\r8\n9\rA$0$0$000\n$10$1$0$a;b$$\r$1$\r\n";
    const LoadResult result = load_file(bytes);
    ASSERT_TRUE(result.ok()) << result.error();
    const PuzzleModel& m = result->model;
    EXPECT_EQ(m.continuation_media_index, std::vector<std::string>{"idx"});
    EXPECT_EQ(m.continuation_layout, ContinuationLayout::Stacked);  // line 9 is "9"
    expect_field(m.grid, 1, 1, "A$0$0$000", "$10$1$0$a,b$$");
    expect_field(m.grid, 2, 1, "$1$", "");
}

TEST(ReadRecords, AShortFileLeavesTheRestOfTheBlockEmpty) {
    std::string bytes = small_file("\r\n");
    // The search includes the line end before "$1$", because the same three characters also occur
    // inside the first record. Adding 2 keeps that line end, so the first clue line stays
    // complete.
    bytes.resize(bytes.find("\r\n$1$\r\n") + 2);  // the second record is gone
    const LoadResult result = load_file(bytes);
    ASSERT_TRUE(result.ok()) << result.error();
    expect_field(result->model.grid, 1, 1, "AB$0$1$000", "$10$1$0$Reka, potok$$");
    expect_field(result->model.grid, 2, 1, "", "");
    EXPECT_EQ(result->model.black_field_count, 0);
}

TEST(ReadRecords, ARecordCutAfterItsFieldCodeKeepsTheCode) {
    std::string bytes = small_file("\r\n");
    bytes.replace(bytes.find("002x001"), 7, "003x001");
    // The five replaced characters include the old code's line end. The line end of the empty clue
    // line then closes the new code, and no clue line remains.
    bytes.replace(bytes.find("$1$\r\n"), 5, "C$0$0$000");  // the file ends with this code
    const LoadResult result = load_file(bytes);
    ASSERT_TRUE(result.ok()) << result.error();
    expect_field(result->model.grid, 2, 1, "C$0$0$000", "");
    expect_field(result->model.grid, 3, 1, "", "");
}

TEST(ReadRecords, RecordsBeyondTheBlockAreNotRead) {
    // The added record would be a second black field, so a count of 1 shows that it was neither
    // placed nor counted.
    const LoadResult result = load_file(small_file("\r\n") + "$1$\r\n\r\n");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->model.grid_cols(), 2);
    EXPECT_EQ(result->model.black_field_count, 1);
    expect_field(result->model.grid, 2, 1, "$1$", "");
}

// The second and third inputs have eight lines, with and without a final line end, one short of a
// header. The check goes by the number of lines, not by what they say.
TEST(ReadRecords, FewerThanNineLinesIsAnIncompleteHeader) {
    for (const std::string bytes :
         {"", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh", "\r\n\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const LoadResult result = load_file(bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, LoadError::IncompleteHeader);
    }
}

TEST(ParseHeader, GivesOnlyTheNineHeaderLines) {
    bool complete = false;
    const HeaderLines header = parse_header(small_file("\r"), &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(header[0], "");
    EXPECT_EQ(header[2], "Dimenzije:  002x001");
    EXPECT_EQ(header[8], "Vertikalno:0");

    // The flag is still true from the call before, so this also shows that a short header sets it
    // back to false. The lines that were there are given all the same, and the missing ones are
    // empty.
    const HeaderLines partial = parse_header("idx\r\nNaziv:Test\r\n", &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(partial[1], "Naziv:Test");
    EXPECT_EQ(partial[2], "");
    // Exactly nine lines without a final line end is still a whole header.
    parse_header("1\n2\n3\n4\n5\n6\n7\n8\n9", &complete);
    EXPECT_TRUE(complete);
}

TEST(WriteBlock, WritesNineHeaderLinesThenTheRecordsEachEndedByCrLf) {
    HeaderLines header;
    for (std::size_t i = 0; i < header.size(); ++i) header[i] = "h" + std::to_string(i + 1);
    // An empty header line must still be written as a bare line end. Leaving it out would move the
    // lines after it up, and they are found by position.
    header[3] = "";
    const std::vector<Field> records = {{"AB$0$1$000", "$10$1$0$Reka, potok$$"}, {"$1$", ""}};
    EXPECT_EQ(write_block(header, records),
              "h1\r\nh2\r\nh3\r\n\r\nh5\r\nh6\r\nh7\r\nh8\r\nh9\r\n"
              "AB$0$1$000\r\n$10$1$0$Reka, potok$$\r\n$1$\r\n\r\n");
    // Without records the output ends after the header, with no extra line end.
    EXPECT_EQ(write_block(header, {}), "h1\r\nh2\r\nh3\r\n\r\nh5\r\nh6\r\nh7\r\nh8\r\nh9\r\n");
}

std::string read_fixture(const std::string& name) {
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(std::string(KALTIS_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records after the header, cut by the format's pieces: lines, and the
// clue line as it enters the model.
std::vector<Field> records_of(const std::string& bytes) {
    const std::vector<std::string> lines = split_lines(bytes);
    std::vector<Field> records;
    // Records are taken in pairs of lines from the tenth line on. A last code without a clue line
    // is dropped here, whereas the loader keeps it.
    for (std::size_t i = header_line_count; i + 1 < lines.size(); i += 2)
        records.push_back({lines[i], read_clue_line(lines[i + 1])});
    return records;
}

TEST(RoundTrip, ReadingAndWritingAFileKeepsEveryByteButTurnsSemicolonsIntoCommas) {
    const std::string original = read_fixture("round_trip.pzm");
    ASSERT_FALSE(original.empty()) << "missing fixture round_trip.pzm";
    // The fixture must keep its CR LF line ends for the comparison to mean anything.
    ASSERT_NE(original.find("\r\n"), std::string::npos);
    // Without a semicolon in the fixture the replacement below would change nothing and the test
    // would not show the conversion.
    ASSERT_NE(original.find(';'), std::string::npos);

    const HeaderLines header = parse_header(original);
    const Dimensions size = read_dimensions(header[2]);
    ASSERT_EQ(size.cols, 3);
    ASSERT_EQ(size.rows, 2);
    EXPECT_EQ(read_layout(header), ContinuationLayout::None);
    const std::vector<Field> records = records_of(original);
    EXPECT_EQ(records.size(), 6u);

    std::string expected = original;
    // The replacement covers the whole file, while the conversion on reading touches clue lines
    // alone. The fixture's semicolons therefore have to be in clue lines; one in the header would
    // make the comparison fail.
    std::replace(expected.begin(), expected.end(), ';', ',');
    EXPECT_EQ(write_block(header, records), expected);
}

TEST(RoundTrip, EnteredLettersWrittenBackAreReadAgain) {
    const std::string original = read_fixture("round_trip.pzm");
    std::vector<Field> records = records_of(original);
    ASSERT_EQ(records[0].field_code, "S$0$1$000");
    // The entered letter goes before the first "$", which makes the line one byte longer. Records
    // are found by their line ends, so the later ones must still read the same, as the check of
    // record 4 shows.
    records[0].field_code = "SX$0$1$000";
    const std::vector<Field> again = records_of(write_block(parse_header(original), records));
    EXPECT_EQ(again[0].field_code, "SX$0$1$000");
    EXPECT_EQ(again[0].clue_record, "$10$1$0$Snevanje, sanak$$");
    EXPECT_EQ(again[4].field_code, "D$0$1$001");
    EXPECT_EQ(again[4].clue_record, "$10$4$0$/da.bmp/Potvrdna re~$$");
}

}  // namespace
}  // namespace kaltis
