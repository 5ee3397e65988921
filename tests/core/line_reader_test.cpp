/*
 * Checks that text is cut into lines at CR, LF or CR LF, and that the ASCII helpers leave other
 * bytes alone. The cases place line ends before, on and after eight-byte boundaries, so a search
 * that works a word at a time is tried at its edges.
 */
#include "core/files/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/ascii_text.h"

namespace kaltis {
namespace {

struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
    bool last_ended;  // the last line had its line end
};

// Copies each view into a string of its own. `last_ended` is written once per line and so keeps
// the answer for the last one; with no lines the caller's value stays.
std::vector<std::string> lines_of(const std::string& bytes, bool* last_ended) {
    std::vector<std::string> lines;
    LineReader reader(bytes);
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
        *last_ended = reader.line_ended();
    }
    return lines;
}

TEST(LineReader, EachKindOfLineEndEndsOneLineWhereverItFallsInAWord) {
    const std::string long_line(21, 'x');  // past two eight-byte words
    // CR LF counts once, but LF CR is two line ends, so "a\n\rb\r" has an empty line in the
    // middle. A line end at the very end adds no empty line.
    const std::vector<LineCase> cases = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\rb", {"a", "b"}, false},
        {"a\n\rb\r", {"a", "", "b"}, true},
        {long_line + "\r\n" + long_line, {long_line, long_line}, false},
        {long_line + "\r" + "\n" + "1234567\n", {long_line, "1234567"}, true},
        {"12345678\r\n", {"12345678"}, true},
        {std::string(8, '\xff') + "\n", {std::string(8, '\xff')}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        bool ended = false;
        EXPECT_EQ(lines_of(c.bytes, &ended), c.lines);
        EXPECT_EQ(ended, c.last_ended);
        // line_views must count the same lines as the reader.
        EXPECT_EQ(line_views(c.bytes).size(), c.lines.size());
    }
}

TEST(LineReader, FindsTheLineEndFromAnyPosition) {
    const std::string bytes = "abcdefghijkl\rmnopqrstuvwxyz";
    // The search includes the starting position and gives the size when no line end follows.
    EXPECT_EQ(LineReader::find_line_end(bytes, 0), 12u);
    EXPECT_EQ(LineReader::find_line_end(bytes, 12), 12u);
    EXPECT_EQ(LineReader::find_line_end(bytes, 13), bytes.size());
}

TEST(AsciiText, OnlyAsciiLettersChangeCaseAndOnlyBlanksAreTrimmed) {
    EXPECT_EQ(lower_ascii("KRSTA001.PZM"), "krsta001.pzm");
    // YU-ASCII letters and bytes beyond ASCII stay as they are.
    EXPECT_EQ(lower_ascii("[^@]\\\xc8"), "[^@]\\\xc8");
    EXPECT_TRUE(equal_ignoring_case("Da.BMP", "da.bmp"));
    // '[' and '{' differ by 0x20, just as 'A' and 'a' do, so folding case by that bit alone would
    // make them equal.
    EXPECT_FALSE(equal_ignoring_case("[a", "{a"));
    EXPECT_FALSE(equal_ignoring_case("a", "ab"));
    EXPECT_EQ(trim_blanks(" \tMala ukr{tenica \t"), "Mala ukr{tenica");
    // A carriage return is not a blank and also shields the space behind it.
    EXPECT_EQ(trim_blanks("\r x\r"), "\r x\r");
    EXPECT_EQ(trim_blanks("   "), "");
}

}  // namespace
}  // namespace kaltis
