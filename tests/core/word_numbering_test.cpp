/*
 * Checks two things that depend on how continuations are joined: the order in which word starts
 * get their numbers, and which fields each continuation takes up. Small grids written as rows of
 * digits are turned into real field and clue records, number_words fills a Numbering from them,
 * and the result is read both by number and by field. The block tests go from continuation to
 * fields and then from field back to continuation. Columns, rows, numbers and continuations all
 * count from 1.
 */
#include "core/model/word_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaltis {
namespace {

// A grid from rows of direction codes: '.' no word, '1' across, '2' down,
// '3' both.
Grid grid_of(const std::vector<std::string>& rows) {
    // The width comes from the first row alone, so rows must not be empty and its strings must all
    // be equally long.
    Grid grid(static_cast<Integer>(rows.front().size()), static_cast<Integer>(rows.size()));
    for (Integer r = 1; r <= grid.rows(); ++r) {
        for (Integer c = 1; c <= grid.cols(); ++c) {
            const char code = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            // Each field gets the same letter record; only the clue record tells a word start.
            // Code '3' gives "$11$0$0$a$d$", '2' gives "$01$0$0$a$d$", and '.' leaves the clue
            // record as the grid made it.
            grid.field_code(c, r) = "A$0$0$000";
            if (code != '.')
                grid.clue_record(c, r) = std::string("$") + (code == '1' || code == '3' ? "1" : "0") +
                                         (code == '2' || code == '3' ? "1" : "0") + "$0$0$a$d$";
        }
    }
    return grid;
}

struct NumberingCase {
    const char* what;
    ContinuationLayout layout;
    std::vector<WordStart> starts;  // in number order
};

// The starts lie at column 1 row 1, column 3 row 1 and column 1 row 3. Row by row the one at
// column 3 is number 2; column by column it is passed last and becomes 3.
TEST(NumberWords, RowByRowUnlessSideBySideThenColumnByColumn) {
    const std::vector<std::string> rows = {"3.2.", "....", "1..."};
    const std::vector<NumberingCase> cases = {
        {"no flag", ContinuationLayout::None, {{3, 1, 1}, {2, 3, 1}, {1, 1, 3}}},
        {"stacked", ContinuationLayout::Stacked, {{3, 1, 1}, {2, 3, 1}, {1, 1, 3}}},
        {"side by side", ContinuationLayout::SideBySide, {{3, 1, 1}, {1, 1, 3}, {2, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Grid grid = grid_of(rows);
        Numbering numbering(grid.cols(), grid.rows());
        const auto counts = number_words(grid, c.layout, numbering);
        ASSERT_TRUE(counts.has_value());
        // The '3' field counts once across and once down but takes one number, so two and two
        // words share three numbers.
        EXPECT_EQ(counts->across, 2);
        EXPECT_EQ(counts->down, 2);
        // Must hold before the loop, which indexes the expected starts by number.
        ASSERT_EQ(numbering.numbered_count(), static_cast<Long>(c.starts.size()));
        for (Long n = 1; n <= numbering.numbered_count(); ++n) {
            const WordStart& want = c.starts[static_cast<std::size_t>(n - 1)];
            const WordStart& got = numbering.word_start(n);
            SCOPED_TRACE(n);
            EXPECT_EQ(got.direction_code, want.direction_code);
            EXPECT_EQ(got.col, want.col);
            EXPECT_EQ(got.row, want.row);
            EXPECT_EQ(numbering.word_number(static_cast<Integer>(got.col), static_cast<Integer>(got.row)), n);
        }
        EXPECT_EQ(numbering.word_number(2, 1), 0);
    }
}

TEST(NumberWords, MoreStartsThanTheTableHoldsCannotBeNumbered) {
    // Four fields hold at most two numbers.
    const Grid full = grid_of({"11", "1."});
    Numbering numbering(full.cols(), full.rows());
    EXPECT_FALSE(number_words(full, ContinuationLayout::None, numbering).has_value());

    // Two starts fill the table exactly, so the limit itself still succeeds.
    const Grid fits = grid_of({"13", ".."});
    Numbering room(fits.cols(), fits.rows());
    const auto counts = number_words(fits, ContinuationLayout::None, room);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(room.numbered_count(), 2);
    EXPECT_EQ(counts->across, 2);
    EXPECT_EQ(counts->down, 1);
}

TEST(NumberWords, StartCodesMustCoverTheGrid) {
    Numbering numbering(2, 2);
    // A 2 x 2 grid needs four codes; three are refused before any number is given out.
    EXPECT_FALSE(number_words(std::vector<unsigned char>{1, 0, 0}, ContinuationLayout::None, numbering).has_value());
    EXPECT_EQ(numbering.numbered_count(), 0);
}

struct BlockCase {
    const char* what;
    ContinuationLayout layout;
    Long p;
    ContinuationBlock block;
};

// With 13 x 2 fields each, the third block side by side starts at column 2 * 13 + 1 = 27, and the
// second one stacked starts at row 1 * 2 + 1 = 3.
TEST(ContinuationBlock, SideBySideTakesColumnsOtherwiseRows) {
    const std::vector<BlockCase> cases = {
        {"side by side, first", ContinuationLayout::SideBySide, 1, {1, 13, 1, 2}},
        {"side by side, third", ContinuationLayout::SideBySide, 3, {27, 39, 1, 2}},
        {"stacked, second", ContinuationLayout::Stacked, 2, {1, 13, 3, 4}},
        {"no flag stacks too", ContinuationLayout::None, 3, {1, 13, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContinuationBlock b = continuation_block(c.layout, 13, 2, c.p);
        EXPECT_EQ(b.col1, c.block.col1);
        EXPECT_EQ(b.col2, c.block.col2);
        EXPECT_EQ(b.row1, c.block.row1);
        EXPECT_EQ(b.row2, c.block.row2);
    }
}

TEST(ContinuationBlock, TheContinuationAtAFieldIsTheOneWhoseBlockHoldsIt) {
    PuzzleModel model;
    model.continuation_count = 3;
    model.continuation_cols = 13;
    model.continuation_rows = 2;
    model.continuation_layout = ContinuationLayout::SideBySide;
    EXPECT_EQ(continuation_at(model, 1, 2), 1);
    EXPECT_EQ(continuation_at(model, 13, 1), 1);
    EXPECT_EQ(continuation_at(model, 14, 1), 2);
    EXPECT_EQ(continuation_at(model, 39, 2), 3);
    // Three blocks of 13 columns end at column 39, so 40 belongs to none.
    EXPECT_EQ(continuation_at(model, 40, 1), std::nullopt);
    EXPECT_EQ(continuation_at(model, 0, 1), std::nullopt);
    model.continuation_layout = ContinuationLayout::None;
    EXPECT_EQ(continuation_at(model, 13, 3), 2);
    EXPECT_EQ(continuation_at(model, 1, 7), std::nullopt);
    // A model without rows has no block to find, and the lookup must give nothing rather than fail
    // on the zero size.
    model.continuation_rows = 0;
    EXPECT_EQ(continuation_at(model, 1, 1), std::nullopt);
}

}  // namespace
}  // namespace kaltis
