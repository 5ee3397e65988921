/*
 * Checks the rules of the clue panes through GoogleTest without a window or a font, since a fixed
 * width per byte stands in for text measuring. A small letter grid becomes a model. The pane
 * layout, or the whole list of one direction, is built from that model and compared by number,
 * text and media name, and for panes also by field and broken lines. Further tests feed the line
 * breaker plain strings, map pixel heights to entries of a hand-filled pane, and step from word to
 * word as a scroll bar would.
 */
#include "core/clues/clue_pane_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../support/model_fixture.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"

namespace kaltis {
namespace {

// Every byte 7 pixels wide: 20 bytes fit a line of 141 pixels, 21 do not.
constexpr int byte_width = 7;
constexpr int line_width = 141;
const TextWidth seven_per_byte = [](std::string_view text) { return static_cast<int>(text.size()) * byte_width; };

const LetterChoices latin{Script::Latin, KeyboardCode::YuAscii};

// The rows' model (testing::clue_model) with the given across clues.
PuzzleModel model_of(std::vector<std::string> rows, ContinuationLayout layout = ContinuationLayout::None,
                     const std::map<Long, std::string>& across = {}) {
    return testing::clue_model(std::move(rows), layout, across);
}

// What a case compares of one laid out entry. The field is column first, then row, both counted
// from 1.
struct Shown {
    Long number;
    std::pair<Integer, Integer> field;
    std::vector<std::string> lines;
    std::string media = "";

    // Compares the media name too, so a case that leaves it out demands an empty one.
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints a failed comparison through this operator. The quotes round each line make
// blanks at its end visible.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    out << s.number << " at (" << s.field.first << ", " << s.field.second << ") [";
    for (const std::string& line : s.lines) out << '"' << line << "\" ";
    return out << "] media \"" << s.media << '"';
}

// Reduces a layout to the compared parts and checks two rules for each entry on the way: its
// stored line count equals the number of its broken lines, and its text starts with its own number
// before the first colon. These are EXPECTs, so a breach is reported and the remaining entries are
// still collected.
std::vector<Shown> shown(const PaneLayout& layout) {
    std::vector<Shown> out;
    for (const LaidOutEntry& e : layout.entries) {
        out.push_back({e.entry.number, {e.entry.column, e.entry.row}, e.lines, e.entry.media});
        EXPECT_EQ(e.entry.lines, static_cast<Integer>(e.lines.size())) << "entry " << e.entry.number;
        EXPECT_EQ(e.entry.text.substr(0, e.entry.text.find(':')), std::to_string(e.entry.number));
    }
    return out;
}

struct LayoutCase {
    const char* what;
    std::vector<std::string> rows;
    ContinuationLayout layout;
    // Across clue texts by clue number. A number missing here keeps the fixture's text, V and the
    // number; down clues read U and the number.
    std::map<Long, std::string> across;
    Integer start_col, start_row;
    int direction;  // 1 across, 2 down, as the model numbers them
    std::vector<Shown> expected;
    // Index from 0 of the last line filled, over all entries: five single lines give 4, an empty
    // pane gives -1.
    Integer last_line;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase. It
// makes a failure show the case's description.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class ClueLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ClueLayout, ShowsTheCluesFromTheStartFieldOn) {
    const LayoutCase& c = GetParam();
    const PuzzleModel m = model_of(c.rows, c.layout, c.across);
    const PaneLayout layout =
        lay_out_clue_pane(m, c.start_col, c.start_row, direction_of(c.direction), latin, seven_per_byte, line_width);
    EXPECT_EQ(shown(layout), c.expected);
    EXPECT_EQ(layout.last_line, c.last_line);
}

// Expected entries for a grid of one row in which each field starts an across word, so that the
// number is also the column. Both ends count: 1 to 15 gives fifteen entries, the 13th being "13:
// V13" at (13, 1).
std::vector<Shown> single_lines(Long from, Long to, char prefix) {
    std::vector<Shown> out;
    for (Long n = from; n <= to; ++n)
        out.push_back({n, {static_cast<Integer>(n), 1}, {std::to_string(n) + ": " + prefix + std::to_string(n)}});
    return out;
}

// Replaces the lines of one expected entry. The index counts from 0, so 12 means clue 13.
std::vector<Shown> with_entry(std::vector<Shown> entries, std::size_t k, std::vector<std::string> lines) {
    entries[k].lines = std::move(lines);
    return entries;
}

// The numbers follow the layout: in two rows of three, field (2, 1) is clue 2 row by row but clue
// 3 column by column, as column 1 already took 1 and 2. The height cases show that a new entry
// begins only while the last line index is below 14. With clue 13 on two lines, 12 + 2 + 1 lines
// end at index 14 after clue 14; a two-line clue 15 still begins at 14 and ends at 15.
const std::vector<LayoutCase> layout_cases = {
    {"row by row from the start field", {"AAA", "AAA"}, ContinuationLayout::None, {}, 2, 1, 1,
     {{2, {2, 1}, {"2: V2"}}, {3, {3, 1}, {"3: V3"}}, {4, {1, 2}, {"4: V4"}}, {5, {2, 2}, {"5: V5"}},
      {6, {3, 2}, {"6: V6"}}},
     4},
    {"side by side: column by column", {"AAA", "AAA"}, ContinuationLayout::SideBySide, {}, 2, 1, 1,
     {{3, {2, 1}, {"3: V3"}}, {4, {2, 2}, {"4: V4"}}, {5, {3, 1}, {"5: V5"}}, {6, {3, 2}, {"6: V6"}}},
     3},
    {"down pane: the down clues only", {"BD#A"}, ContinuationLayout::None, {}, 1, 1, 2,
     {{1, {1, 1}, {"1: U1"}}, {2, {2, 1}, {"2: U2"}}},
     1},
    {"start field outside the grid", {"AAA"}, ContinuationLayout::None, {}, 4, 1, 1, {}, -1},
    {"start field before the grid", {"AAA"}, ContinuationLayout::None, {}, 0, 1, 1, {}, -1},
    {"media reference: the icon's name apart, trimmed", {"A"}, ContinuationLayout::None,
     {{1, "/ slika.bmp /pas"}}, 1, 1, 1, {{1, {1, 1}, {"1: PAS"}, "slika.bmp"}}, 0},
    {"a lone slash names nothing", {"A"}, ContinuationLayout::None, {{1, "/slika.bmp"}}, 1, 1, 1,
     {{1, {1, 1}, {"1: /SLIKA.BMP"}}}, 0},
    {"fourteen single lines: the 15th entry on line 15, no 16th", {std::string(20, 'A')},
     ContinuationLayout::None, {}, 1, 1, 1, single_lines(1, 15, 'V'), 14},
    {"a two-line 13th entry fills line 14 with the 14th", {std::string(20, 'A')}, ContinuationLayout::None,
     {{13, "aaaa bbbb cccc dddd"}}, 1, 1, 1,
     with_entry(single_lines(1, 14, 'V'), 12, {"13: AAAA BBBB CCCC", "DDDD"}), 14},
    {"a two-line 15th entry runs on below", {std::string(20, 'A')}, ContinuationLayout::None,
     {{15, "aaaa bbbb cccc dddd"}}, 1, 1, 1,
     with_entry(single_lines(1, 15, 'V'), 14, {"15: AAAA BBBB CCCC", "DDDD"}), 15},
    {"an enormous clue stops at 256 lines and ends the pane", {"AA"}, ContinuationLayout::None,
     {{1, std::string(1000, 'm')}}, 1, 1, 1,
     {{1, {1, 1}, [] {
           std::vector<std::string> lines{"1:"};
           // The break after "1:" leaves 1000 letters without a blank, which go one a line until
           // 20 remain. Uncut that would take 1 + 980 + 1 = 982 lines, so the limit leaves "1:"
           // and 255 single letters, and clue 2 is not reached.
           lines.resize(256, "M");
           return lines;
       }()}},
     255},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClueLayout, ::testing::ValuesIn(layout_cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique, hence the replacement here and the
                             // index in front. The cast matters because isalnum is undefined for
                             // negative char values.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return std::to_string(info.index) + "_" + name;
                         });

// The whole list of a direction, as printed: every entry of the pane's
// scan from the first field, in the pane's own texts.
TEST(AllClueEntries, EveryClueOfADirectionInThePanesOrderAndTexts) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        ContinuationLayout layout;
        Direction direction;
        std::vector<std::pair<Long, std::string>> expected;  // number, text
    };
    // Only the part after the second slash of clue 1 may reach the text. Clue 3 shows the letter
    // conversion, where q, w and x each become two characters. Both are across texts, so the down
    // case still expects U2.
    const std::map<Long, std::string> across = {{1, "/ slika.bmp /pas"}, {3, "qwx; lj"}};
    const std::vector<Case> cases = {
        {"across, row by row, media names apart", {"AB#", "#AA"}, ContinuationLayout::None, Direction::Across,
         {{1, "1: PAS"}, {2, "2: V2"}, {3, "3: LJNJD@, LJ"}, {4, "4: V4"}}},
        {"down only", {"AB#", "#AA"}, ContinuationLayout::None, Direction::Down, {{2, "2: U2"}}},
        {"side by side: column by column", {"AA", "AA"}, ContinuationLayout::SideBySide, Direction::Across,
         {{1, "1: PAS"}, {2, "2: V2"}, {3, "3: LJNJD@, LJ"}, {4, "4: V4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleModel m = model_of(c.rows, c.layout, across);
        // The loader has turned the file's ";" into ",".
        for (Integer r = 1; r <= m.grid_rows(); ++r)
            for (Integer col = 1; col <= m.grid_cols(); ++col)
                for (char& ch : m.grid.clue_record(col, r)) ch = ch == ';' ? ',' : ch;
        std::vector<std::pair<Long, std::string>> got;
        for (const ClueEntry& e : all_clue_entries(m, c.direction, latin)) got.emplace_back(e.number, e.text);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(AllClueEntries, TheSameTextsAPaneShowsFromTheFirstField) {
    // Small enough for the pane to show everything: seven across clues and two down clues, each on
    // one line. A direction that overfilled the pane would be cut there but not in the full list,
    // and the sizes would differ.
    const PuzzleModel m = model_of({"AAAA", "ABDA"}, ContinuationLayout::None, {{2, "/a.wav/zvuk ; i slovo"}});
    for (Direction d : {Direction::Across, Direction::Down}) {
        const PaneLayout pane = lay_out_clue_pane(m, 1, 1, d, latin, seven_per_byte, line_width);
        const std::vector<ClueEntry> all = all_clue_entries(m, d, latin);
        ASSERT_EQ(all.size(), pane.entries.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(all[k].text, pane.entries[k].entry.text);
            EXPECT_EQ(all[k].media, pane.entries[k].entry.media);
        }
    }
}

TEST(ClueLines, BreakAtTheLastBlankThatFitsAndOverlongWordsAfterTheirFirstCharacter) {
    const std::string many_words = [] {
        std::string text = "1:";
        for (int k = 0; k < 200; ++k) text += " ab";
        return text;
    }();
    // "1:" and six times " ab" make 2 + 18 = 20 bytes. The next line starts without its blank, so
    // seven words fit: 14 letters and 6 blanks.
    const std::string many_words_first_line = "1: ab ab ab ab ab ab";  // 20 bytes
    struct Case {
        const char* what;
        std::string text;
        Integer max_lines;
        std::vector<std::string> lines;
    };
    // The limit applies to bytes times 7. In the case with several blanks, the first 17 bytes are
    // followed by four blanks; the break falls on the last of them, at index 20, so the line keeps
    // three and the rest drops its leading blank.
    const std::vector<Case> cases = {
        {"fits", "1: kratko", 256, {"1: kratko"}},
        {"exactly 20 bytes fit", "1: 12345678901234567", 256, {"1: 12345678901234567"}},
        {"21 bytes give up the last word", "1: 123456789 12345678", 256, {"1: 123456789", "12345678"}},
        {"a line keeps the blanks it ends in, the rest loses its own", "1: aaaa bbbb cccc    dddd  ", 256,
         {"1: aaaa bbbb cccc   ", "dddd"}},
        {"an overlong word loses a letter a line", "1: " + std::string(25, 'M'), 256,
         {"1:", "M", "M", "M", "M", "M", std::string(20, 'M')}},
        {"no blank at all", std::string(22, 'M'), 256, {"M", "M", std::string(20, 'M')}},
        {"the line limit cuts the rest off", "1: " + std::string(25, 'M'), 3, {"1:", "M", "M"}},
        {"many words: the search starts from a short prefix", many_words, 2,
         {many_words_first_line, "ab ab ab ab ab ab ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clue_lines(c.text, seven_per_byte, line_width, c.max_lines), c.lines);
    }
}

TEST(ClueLines, LongTextBreaksWhereAWordByWordSearchWould) {
    // What the probing search must agree with: give up words from the end of
    // the whole text until the line fits.
    const auto naive = [](std::string_view text) {
        std::size_t end = text.size();
        while (seven_per_byte(text.substr(0, end)) > line_width) {
            // Each pass ends the line before an earlier blank, so the end shrinks and the loop
            // stops. Index 0 means no blank or only a leading one; the answer is then 1, as a
            // break at 0 would never advance.
            std::size_t i = end - 1;
            while (i > 0 && text[i] != ' ') --i;
            if (i == 0) return std::size_t{1};
            end = i;
        }
        return end;
    };
    // Words of 1, 4, 17 and 26 letters: many to a line, a few, one, and one too long for a line.
    for (const std::string word : {"a", "abcd", "abcdefghijklmnopq", "abcdefghijklmnopqrstuvwxyz"}) {
        std::string text;
        for (int k = 0; k < 300; ++k) text += word + " ";
        // The offsets start the rest at word starts, inside words and on blanks. With 26 letters,
        // offset 5 leaves 21 and breaks after one, while offset 6 leaves 20, which fit.
        for (std::size_t from = 0; from < 40; ++from) {
            const std::string_view rest = std::string_view(text).substr(from);
            EXPECT_EQ(break_clue_line(rest, seven_per_byte, line_width), naive(rest)) << word << " from " << from;
        }
    }
}

TEST(PaneHit, ALineHitsTheEntryWhoseLinesIncludeIt) {
    PaneState pane;
    const std::vector<Integer> lines = {2, 1, 3};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        pane.entries[k].number = static_cast<Long>(10 + k);
        pane.entries[k].lines = lines[k];
    }
    pane.entry_count = 3;
    struct Case {
        int y;
        int line;
        int entry;
    };
    const std::vector<Case> cases = {
        {0, 1, 1},  {14, 1, 1},  {15, 2, 1},   {29, 2, 1},   {30, 3, 2},  {45, 4, 3},
        {89, 6, 3}, {90, 7, 0},  {-1, 1, 1},   {-100, 1, 1}, {209, 14, 0}, {5000, 14, 0},
    };
    for (const Case& c : cases) {
        const PaneHit hit = pane_hit(pane, c.y);
        EXPECT_EQ(hit.line, c.line) << "y " << c.y;
        EXPECT_EQ(hit.entry, c.entry) << "y " << c.y;
    }
    EXPECT_EQ(pane_hit(PaneState{}, 0).entry, 0);

    EXPECT_EQ(entry_last_line(pane, 10), 2);
    EXPECT_EQ(entry_last_line(pane, 11), 3);
    EXPECT_EQ(entry_last_line(pane, 12), 6);
    EXPECT_EQ(entry_last_line(pane, 13), std::nullopt);
    EXPECT_EQ(entry_last_line(pane, 0), std::nullopt);
}

TEST(PanesToBuild, BothOrTheOneNamed) {
    EXPECT_TRUE(builds_pane(PanesToBuild::Both, Direction::Across));
    EXPECT_TRUE(builds_pane(PanesToBuild::Both, Direction::Down));
    EXPECT_TRUE(builds_pane(PanesToBuild::Across, Direction::Across));
    EXPECT_FALSE(builds_pane(PanesToBuild::Across, Direction::Down));
    EXPECT_FALSE(builds_pane(PanesToBuild::Down, Direction::Across));
    EXPECT_TRUE(builds_pane(PanesToBuild::Down, Direction::Down));
    // pane_only is the counterpart of builds_pane: its result builds the given direction and not
    // the other.
    EXPECT_EQ(pane_only(Direction::Across), PanesToBuild::Across);
    EXPECT_EQ(pane_only(Direction::Down), PanesToBuild::Down);
}

}  // namespace
}  // namespace kaltis

namespace kaltis {
namespace {

// Words 1 (both), 2 (across), 3 (down), 4 (across): the across list is 1, 2, 4.
TEST(WordAfterScroll, MovesByWordsOfItsDirectionBackAndForthAndStopsAtTheEnds) {
    const PuzzleModel m = testing::clue_model({"BA.D", "A..."});
    ASSERT_EQ(m.numbered_count(), 4);
    struct Case {
        Long first_shown;
        // The difference of the two values is the number of words to move, counted in the across
        // list: from word 1, a change from 1 to 3 passes 2 and lands on 4. The first shown number
        // may be one past the last word, from where one step back reaches 4.
        int old_value, value;
        std::optional<Long> word;
    };
    const std::vector<Case> cases{
        {1, 1, 2, 2},             // one on
        {1, 1, 3, 4},             // two on, past the down word
        {2, 2, 2, 2},             // unmoved: built again where it stands
        {4, 3, 1, 1},             // two back
        {4, 3, 4, std::nullopt},  // past the end
        {5, 4, 3, 4},             // an empty pane after the last word, one back
        {1, 1, 0, std::nullopt},  // before the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(word_after_scroll(m.numbering, 1, c.first_shown, c.old_value, c.value), c.word)
            << c.first_shown << ": " << c.old_value << " -> " << c.value;
}

}  // namespace
}  // namespace kaltis
