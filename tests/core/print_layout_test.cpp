#include "core/view/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kaltis {
namespace {

// Every byte 20 tenths of a millimetre wide: a column of 870 holds 43 bytes.
constexpr int byte_width = 20;
const TextWidth twenty_per_byte = [](std::string_view text) { return static_cast<int>(text.size()) * byte_width; };

const PrintGeometry a4{};

TEST(PrintPage, AnA4PageHoldsAPieceOf24By35FieldsAndNoMore) {
    // Across: the row numbers' band and the fields within the margins.
    EXPECT_EQ(fields_across(a4), 24);
    EXPECT_LE(a4.ruler_left + 24 * a4.field, a4.page_width - 2 * a4.margin);
    EXPECT_GT(a4.ruler_left + 25 * a4.field, a4.page_width - 2 * a4.margin);
    // Down: below the first page's title and the column numbers' band.
    EXPECT_EQ(fields_down(a4), 35);
    EXPECT_LE(a4.title_height + a4.ruler_top + 35 * a4.field, a4.page_height - 2 * a4.margin);
    EXPECT_GT(a4.title_height + a4.ruler_top + 36 * a4.field, a4.page_height - 2 * a4.margin);
    // Two columns of clues with their gap fill the width; 59 lines a column.
    EXPECT_EQ(2 * column_width(a4) + a4.column_gap, a4.page_width - 2 * a4.margin);
    EXPECT_EQ(lines_per_column(a4), 59);
}

struct CutCase {
    const char* what;
    int cols, rows;
    std::vector<int> widths;   // of the pieces of one band, left to right
    std::vector<int> heights;  // of the bands, top to bottom
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.what; }

class CutGrid : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutGrid, AsFewPiecesAsFitOfNearlyEqualSizeInReadingOrder) {
    const CutCase& c = GetParam();
    std::vector<GridPiece> expected;
    int row = 1;
    for (int h : c.heights) {
        int col = 1;
        for (int w : c.widths) {
            expected.push_back({col, row, w, h});
            col += w;
        }
        row += h;
    }
    EXPECT_EQ(cut_grid(c.cols, c.rows, 24, 35), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutGrid,
                         ::testing::ValuesIn(std::vector<CutCase>{
                             {"one_page_15_by_15", 15, 15, {15}, {15}},
                             {"exactly_a_page", 24, 35, {24}, {35}},
                             {"one_field_too_wide_halves", 25, 10, {13, 12}, {10}},
                             {"velik_39_by_15", 39, 15, {20, 19}, {15}},
                             {"largest_127_by_129", 127, 129, {22, 21, 21, 21, 21, 21}, {33, 32, 32, 32}},
                             {"one_column", 1, 36, {1}, {18, 18}},
                             {"empty", 0, 0, {}, {}},
                         }),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.what); });

// Where a text lies, for the checks below.
struct Where {
    std::size_t page;
    int x, y;
};

std::map<std::string, Where> texts_of(const std::vector<PrintPage>& pages) {
    std::map<std::string, Where> out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const PlacedText& t : pages[p].texts) out[t.text] = {p, t.x, t.y};
    return out;
}

std::vector<std::string> many(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(std::to_string(k) + ": " + prefix + std::to_string(k));
    return out;
}

TEST(PrintFlow, TheLargestGridTakesAPageAPieceAndEveryFieldOnce) {
    PrintInput in;
    in.grid_cols = 127;
    in.grid_rows = 129;
    in.title = "Naslov";
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, a4);
    // Two bands of 32 rows (2 x (50 + 2240) + 60) do not fit one page.
    ASSERT_EQ(pages.size(), 24u);
    std::set<std::pair<int, int>> fields;
    for (const PrintPage& page : pages) {
        ASSERT_EQ(page.pieces.size(), 1u);
        const PlacedPiece& p = page.pieces[0];
        EXPECT_GE(p.x - a4.ruler_left, a4.margin);
        EXPECT_LE(p.x + p.piece.cols * a4.field, a4.page_width - a4.margin);
        EXPECT_GE(p.y - a4.ruler_top, a4.margin);
        EXPECT_LE(p.y + p.piece.rows * a4.field, a4.page_height - a4.margin);
        for (int c = p.piece.first_col; c < p.piece.first_col + p.piece.cols; ++c)
            for (int r = p.piece.first_row; r < p.piece.first_row + p.piece.rows; ++r)
                EXPECT_TRUE(fields.emplace(c, r).second) << c << ", " << r;
    }
    EXPECT_EQ(fields.size(), 127u * 129u);
    ASSERT_EQ(pages[0].texts.size(), 1u);
    EXPECT_EQ(pages[0].texts[0].kind, PrintedText::Title);
    EXPECT_EQ(pages[0].texts[0].y, a4.margin);
    // The piece below the title.
    EXPECT_EQ(pages[0].pieces[0].y, a4.margin + a4.title_height + a4.ruler_top);
    EXPECT_EQ(pages[1].pieces[0].y, a4.margin + a4.ruler_top);
}

TEST(PrintFlow, PiecesThatFitShareAPageCentredAndTheCluesFollowBelow) {
    PrintInput in;
    in.grid_cols = 39;
    in.grid_rows = 15;
    in.across = {"Vodoravno", many("v", 1)};
    in.down = {"Uspravno", many("u", 2)};
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].pieces.size(), 2u);
    const PlacedPiece& first = pages[0].pieces[0];
    const PlacedPiece& second = pages[0].pieces[1];
    // 20 fields and the band: 1480 of 1800, 160 on either side.
    EXPECT_EQ(first.x, a4.margin + 160 + a4.ruler_left);
    EXPECT_EQ(first.y, a4.margin + a4.ruler_top);
    EXPECT_EQ(second.y, first.y + 15 * a4.field + a4.block_gap + a4.ruler_top);
    const int grid_end = second.y + 15 * a4.field + a4.block_gap;
    const std::vector<std::pair<std::string, int>> expected = {
        {"Vodoravno", grid_end},
        {"1: v1", grid_end + a4.heading_height},
        // A blank line, then the second list.
        {"Uspravno", grid_end + a4.heading_height + 2 * a4.line_height},
        {"1: u1", grid_end + 2 * a4.heading_height + 2 * a4.line_height},
    };
    const auto where = texts_of(pages);
    for (const auto& [text, y] : expected) {
        SCOPED_TRACE(text);
        ASSERT_EQ(where.count(text), 1u);
        EXPECT_EQ(where.at(text).x, a4.margin);
        EXPECT_EQ(where.at(text).y, y);
    }
    EXPECT_EQ(pages[0].texts[0].kind, PrintedText::Heading);
    EXPECT_EQ(pages[0].texts[1].kind, PrintedText::Clue);
}

// A page of 1000 x 650: margins 50, one piece of 10 x 5 fields of 70 at most,
// two columns of 420, 11 lines of 50 a column.
PrintGeometry small_page() {
    PrintGeometry g;
    g.page_width = 1000;
    g.page_height = 650;
    g.margin = 50;
    g.ruler_left = 60;
    g.ruler_top = 40;
    g.title_height = 100;
    g.heading_height = 50;
    g.line_height = 50;
    return g;
}

TEST(PrintFlow, CluesFillAColumnThenTheNextThenAPageAndStayWhole) {
    const PrintGeometry g = small_page();
    ASSERT_EQ(column_width(g), 420);
    ASSERT_EQ(lines_per_column(g), 11);
    PrintInput in;
    in.across = {"Vodoravno", many("v", 25)};
    // Four lines of at most 21 bytes.
    in.across.texts[8] = "9: aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
    in.down = {"Uspravno", many("u", 1)};
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, g);
    const int left = g.margin;
    const int right = g.margin + column_width(g) + g.column_gap;
    const std::vector<std::pair<std::string, Where>> expected = {
        {"Vodoravno", {0, left, 50}},
        {"1: v1", {0, left, 100}},
        {"8: v8", {0, left, 450}},
        // Clue 9 does not fit below 8: it goes whole into the next column.
        {"9: aaaa bbbb cccc", {0, right, 50}},
        {"dddd eeee ffff gggg", {0, right, 100}},
        {"hhhh iiii jjjj kkkk", {0, right, 150}},
        {"llll", {0, right, 200}},
        {"10: v10", {0, right, 250}},
        {"16: v16", {0, right, 550}},  // the column's last line
        {"17: v17", {1, left, 50}},
        {"25: v25", {1, left, 450}},
        // Below 25 a blank line, then room for the heading alone: it goes to
        // the next column with its first clue, and without a blank line.
        {"Uspravno", {1, right, 50}},
        {"1: u1", {1, right, 100}},
    };
    const auto where = texts_of(pages);
    for (const auto& [text, w] : expected) {
        SCOPED_TRACE(text);
        ASSERT_EQ(where.count(text), 1u);
        EXPECT_EQ(where.at(text).page, w.page);
        EXPECT_EQ(where.at(text).x, w.x);
        EXPECT_EQ(where.at(text).y, w.y);
    }
    EXPECT_EQ(pages.size(), 2u);
    for (const PrintPage& page : pages)
        for (const PlacedText& t : page.texts) {
            EXPECT_LE(t.y + g.line_height, g.page_height - g.margin) << t.text;
            EXPECT_LE(twenty_per_byte(t.text), column_width(g)) << t.text;
        }
}

TEST(PrintFlow, AClueTallerThanAColumnIsCutWhereItFitsBelowItsHeading) {
    const PrintGeometry g = small_page();
    PrintInput in;
    std::string huge = "1:";
    for (int k = 0; k < 40; ++k) huge += " abcdefghijklmnopq";  // one word a line
    in.across = {"Vodoravno", {huge, "2: v2"}};
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, g);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> left, right;
    for (const PlacedText& t : pages[0].texts) (t.x == g.margin ? left : right).push_back(t.text);
    // The heading and ten of the forty lines fill the column to its end.
    ASSERT_EQ(left.size(), 11u);
    EXPECT_EQ(left[1], "1: abcdefghijklmnopq");
    EXPECT_EQ(pages[0].texts[10].y + g.line_height, g.page_height - g.margin);
    EXPECT_EQ(right, std::vector<std::string>{"2: v2"});
}

TEST(PrintFlow, NothingForWhatIsNotThere) {
    PrintInput in;  // no grid, no title, no clues
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].texts.empty());
    EXPECT_TRUE(pages[0].pieces.empty());

    in.down = {"Uspravno", many("u", 1)};
    in.across = {"Vodoravno", {}};
    const auto where = texts_of(lay_out_print(in, twenty_per_byte, a4));
    EXPECT_EQ(where.count("Vodoravno"), 0u);
    ASSERT_EQ(where.count("Uspravno"), 1u);
    // The only list starts at the top, without a blank line.
    EXPECT_EQ(where.at("Uspravno").y, a4.margin);
}

// A 39 x 19 grid took two pages at 7 mm: its first piece alone on page 1,
// half of it empty. Smaller fields put the whole grid there, unless the
// author chose the size.
TEST(PrintFlow, AGridThatFitsTheFirstPageWithSmallerFieldsIsPrintedSoThere) {
    PrintInput in;
    in.grid_cols = 39;
    in.grid_rows = 19;
    in.title = "Naslov";
    const std::vector<PrintPage> fitted = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(fitted.size(), 1u);
    ASSERT_EQ(fitted[0].pieces.size(), 2u);
    for (const PlacedPiece& p : fitted[0].pieces) {
        EXPECT_LT(p.field, a4.field);
        EXPECT_GE(p.field, a4.smallest_fitted_field);
        EXPECT_LE(p.y + p.piece.rows * p.field, a4.page_height - a4.margin);
    }
    // Half a millimetre larger would not fit.
    EXPECT_EQ(fitted_field(39, 19, a4, 0, true), fitted[0].pieces[0].field);
    EXPECT_EQ(fitted_field(39, 19, a4, 0, true), 60);

    in.keep_field = true;
    const std::vector<PrintPage> kept = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].pieces.size(), 1u);
    EXPECT_EQ(kept[0].pieces[0].field, a4.field);
    // Neither a grid that fits nor one that cannot fit a page is changed.
    EXPECT_EQ(fitted_field(39, 15, a4, 0, true), a4.field);
    EXPECT_EQ(fitted_field(127, 129, a4, 0, true), a4.field);
}

TEST(PrintFlow, PiecesOfACutGridNameTheirFieldsAndWhereTheGridGoesOn) {
    PrintInput in;
    in.grid_cols = 127;
    in.grid_rows = 129;
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(pages.size(), 24u);
    EXPECT_EQ(pages[0].pieces[0].caption,
              "Deo 1 od 24: kolone 1-22, redovi 1-33. Desno: deo 2 (str. 2). Dole: deo 7 (str. 7).");
    EXPECT_EQ(pages[5].pieces[0].caption, "Deo 6 od 24: kolone 107-127, redovi 1-33. Dole: deo 12 (str. 12).");
    EXPECT_EQ(pages[23].pieces[0].caption, "Deo 24 od 24: kolone 107-127, redovi 98-129.");
    // A grid printed whole says nothing of pieces.
    in.grid_cols = 10;
    in.grid_rows = 10;
    EXPECT_EQ(lay_out_print(in, twenty_per_byte, a4)[0].pieces[0].caption, "");
}

TEST(PrintFlow, TheSolutionFollowsTheCluesAsASmallGridBelowItsHeading) {
    PrintInput in;
    in.grid_cols = 15;
    in.grid_rows = 15;
    in.title = "Naslov";
    in.subtitles = {"Opis", "Autor"};
    in.across = {"Vodoravno", many("v", 4)};
    in.solution_heading = "Re{enje";
    const std::vector<PrintPage> pages = lay_out_print(in, twenty_per_byte, a4);
    ASSERT_EQ(pages.size(), 1u);
    const auto where = texts_of(pages);
    EXPECT_EQ(where.at("Opis").y, a4.margin + a4.title_height);
    EXPECT_EQ(where.at("Autor").y, a4.margin + a4.title_height + a4.subtitle_height);
    EXPECT_EQ(pages[0].pieces[0].y, a4.margin + a4.title_height + 2 * a4.subtitle_height + a4.ruler_top);
    ASSERT_EQ(pages[0].pieces.size(), 2u);
    const PlacedPiece& solution = pages[0].pieces[1];
    EXPECT_EQ(solution.kind, PieceKind::Solution);
    EXPECT_EQ(solution.field, a4.solution_field);
    EXPECT_EQ(solution.piece, (GridPiece{1, 1, 15, 15}));
    // Below the last clue and a blank line, under its heading.
    const int heading = where.at("Re{enje").y;
    EXPECT_EQ(heading, where.at("4: v4").y + 2 * a4.line_height);
    EXPECT_GT(solution.y, heading + a4.heading_height);
    // A grid too wide for the page at 4 mm gets smaller fields, then pieces.
    in.grid_cols = 127;
    in.grid_rows = 20;
    const std::vector<PrintPage> wide = lay_out_print(in, twenty_per_byte, a4);
    for (const PlacedPiece& p : wide.back().pieces)
        if (p.kind == PieceKind::Solution) {
            EXPECT_EQ(p.field, a4.smallest_solution_field);
            EXPECT_LE(p.x + p.piece.cols * p.field, a4.page_width - a4.margin);
        }
}

// Counts what it measures, 20 a byte.
struct CountingWidth {
    std::map<std::string, int> asked;
    TextWidth width() {
        return [this](std::string_view text) {
            ++asked[std::string(text)];
            return static_cast<int>(text.size()) * byte_width;
        };
    }
};

// Breaking the clues took half the time of a PDF: every line was measured
// again as it grew. Now each word of the lists is measured once.
TEST(PrintFlow, EachWordOfTheCluesIsMeasuredOnce) {
    CountingWidth counting;
    PrintInput in;
    in.across = {"Vodoravno", {"12: aaa bbb  ccc aaa ddddd", "13: aaa bbb"}};
    const std::vector<PrintPage> pages = lay_out_print(in, counting.width(), a4);
    for (const auto& [text, times] : counting.asked) {
        EXPECT_EQ(times, 1) << '"' << text << '"';
        EXPECT_TRUE(text == " " || text.find(' ') == std::string::npos) << "measured whole: " << text;
    }
    // 200 a line: ten bytes.
    EXPECT_EQ(print_lines("12: aaa bbb  ccc aaa ddddd", twenty_per_byte, 200, 10),
              (std::vector<std::string>{"12: aaa", "bbb ccc", "aaa ddddd"}));
}

// A word wider than the column went one letter a line (a clue of 70 letters
// took about 30 lines), and Dz was cut between its D and its z.
TEST(PrintLines, AWordWiderThanTheLineIsHyphenatedBetweenLetters) {
    struct Case {
        const char* what;
        std::string text;
        int max_lines;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"cut where the hyphen still fits", "1: ABCDEFGHIJKLMNOPQRSTUVWXY", 10,
         {"1:", "ABCDEFGHI-", "JKLMNOPQR-", "STUVWXY"}},
        {"never inside Dz, Lj or Nj", "ABCDEFGHD`IJ KLMNOPQRLjNjS", 10, {"ABCDEFGH-", "D`IJ", "KLMNOPQR-", "LjNjS"}},
        {"a short line after the word", "ABCDEFGHIJKLM x", 10, {"ABCDEFGHI-", "JKLM x"}},
        {"cut after the lines allowed", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, {"ABCDEFGHI-", "JKLMNOPQR-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = print_lines(c.text, twenty_per_byte, 200, c.max_lines);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(twenty_per_byte(line), 200) << line;
    }
}

}  // namespace
}  // namespace kaltis
