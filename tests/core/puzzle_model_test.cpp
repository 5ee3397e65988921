/*
 * Checks the puzzle model's value types and range helpers against numbers worked out by hand. A
 * grid addresses its fields by column and row, both counted from 1. A numbering hands the fields
 * passed to add the numbers 1, 2, 3 and so on, up to a capacity fixed by the grid's size, and
 * answers 0 for a field without a number. The product helpers return an empty optional for a
 * result out of range, which the tables compare directly with the expected value. The tests share
 * no state.
 */
#include "core/model/puzzle_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kaltis {
namespace {

// All fields are written before one is read, so two fields sharing a slot show up as the later
// text in the earlier field. Unequal sides matter: with the row count 2 as stride, (3, 1) and (1,
// 2) would both land on offset 2.
TEST(Grid, EveryFieldIsItsOwnSlotInANonSquareGrid) {
    Grid grid(3, 2);
    for (Integer r = 1; r <= 2; ++r)
        for (Integer c = 1; c <= 3; ++c) grid.field_code(c, r) = std::to_string(c) + "," + std::to_string(r);
    for (Integer r = 1; r <= 2; ++r)
        for (Integer c = 1; c <= 3; ++c) {
            EXPECT_EQ(grid.field_code(c, r), std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(grid.clue_record(c, r), "");
        }
}

TEST(Grid, ContainsOnlyOneBasedCoordinatesInsideTheGrid) {
    const Grid grid(3, 2);
    EXPECT_TRUE(grid.contains(1, 1));
    EXPECT_TRUE(grid.contains(3, 2));
    EXPECT_FALSE(grid.contains(0, 1));
    EXPECT_FALSE(grid.contains(1, 0));
    EXPECT_FALSE(grid.contains(4, 2));
    EXPECT_FALSE(grid.contains(3, 3));
    const Grid empty(0, 0);
    EXPECT_FALSE(empty.contains(1, 1));
}

// An odd field count loses its half: 3 x 3 gives 9 / 2 = 4, and 127 x 129 gives 16383 / 2 = 8191.
TEST(Numbering, CapacityIsHalfTheFieldsRoundedDown) {
    const std::vector<std::pair<std::pair<Integer, Integer>, Long>> cases = {
        {{3, 2}, 3}, {{3, 3}, 4}, {{1, 1}, 0}, {{0, 5}, 0}, {{127, 129}, 8191}};
    for (const auto& [size, capacity] : cases) {
        EXPECT_EQ(Numbering(size.first, size.second).capacity(), capacity)
            << size.first << " x " << size.second;
    }
}

TEST(Numbering, NumbersFieldsInTheOrderGivenWithoutGaps) {
    Numbering numbering(3, 2);
    EXPECT_TRUE(numbering.add(1, 1, 1));
    EXPECT_TRUE(numbering.add(3, 1, 3));
    EXPECT_TRUE(numbering.add(2, 2, 2));
    EXPECT_EQ(numbering.numbered_count(), 3);
    EXPECT_EQ(numbering.word_number(1, 1), 1);
    EXPECT_EQ(numbering.word_number(3, 1), 2);
    EXPECT_EQ(numbering.word_number(2, 2), 3);
    EXPECT_EQ(numbering.word_number(2, 1), 0);
    const WordStart& second = numbering.word_start(2);
    EXPECT_EQ(second.direction_code, 3);
    EXPECT_EQ(second.col, 3);
    EXPECT_EQ(second.row, 1);
}

TEST(Numbering, FullTableRefusesFurtherNumbersInsteadOfReusingThem) {
    Numbering numbering(3, 2);  // room for 3 numbers
    ASSERT_TRUE(numbering.add(1, 1, 1));
    ASSERT_TRUE(numbering.add(2, 1, 1));
    ASSERT_TRUE(numbering.add(3, 1, 1));
    // Field (1, 2) is inside the grid and still free, so only the full table can be the ground for
    // the refusal, which must leave the count and the field's 0 as they were.
    EXPECT_FALSE(numbering.add(1, 2, 2));
    EXPECT_EQ(numbering.numbered_count(), 3);
    EXPECT_EQ(numbering.word_number(1, 2), 0);
    EXPECT_EQ(numbering.word_number(1, 1), 1);

    Numbering single(1, 1);  // a one-field grid holds no number at all
    EXPECT_FALSE(single.add(1, 1, 1));
    EXPECT_EQ(single.numbered_count(), 0);
}

TEST(Numbering, FieldsOutsideTheGridHaveNoNumberAndCannotBeNumbered) {
    Numbering numbering(3, 2);
    EXPECT_FALSE(numbering.add(0, 1, 1));
    EXPECT_FALSE(numbering.add(4, 1, 1));
    EXPECT_FALSE(numbering.add(1, 3, 1));
    EXPECT_EQ(numbering.numbered_count(), 0);
    EXPECT_EQ(numbering.word_number(0, 0), 0);
    EXPECT_EQ(numbering.word_number(4, 2), 0);
    EXPECT_EQ(Numbering().word_number(1, 1), 0);
}

struct ProductCase {
    Long a;
    Long b;
    std::optional<Integer> product;
};

TEST(Limits, CheckedProductReportsLeavingTheSixteenBitRange) {
    const std::vector<ProductCase> cases = {
        {13, 3, 39},
        {128, 128, 16384},
        {181, 181, 32761},
        {2, 16383, 32766},     // twice the largest grid still fits
        {2, 16384, std::nullopt},
        {182, 181, std::nullopt},
        {-1, 32768, -32768},
        {-2, 16385, std::nullopt},
        {65536, 65536, std::nullopt},  // wraps to 0 in 32 bits
        {0, 2147483647, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checked_product(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

// The bound is tighter than for a plain product: 128 x 128 = 16384 fits sixteen bits but is
// refused here. Two negative sides are refused too, although their product is 1.
TEST(Limits, FieldCountBeyond16383IsReported) {
    const std::vector<ProductCase> cases = {
        {3, 2, 6},
        {127, 129, 16383},
        {128, 128, std::nullopt},
        {13, 1261, std::nullopt},
        {999, 999, std::nullopt},
        {0, 999, 0},
        {-1, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checked_field_count(c.a, c.b), c.product) << c.a << " x " << c.b;
    }
}

TEST(ContinuationNumberText, PadsToThreeDigits) {
    const std::vector<std::pair<Integer, std::string>> cases = {
        {0, "000"}, {1, "001"}, {12, "012"}, {123, "123"}, {999, "999"}, {1000, "1000"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(continuation_number_text(n), text) << n;
}

}  // namespace
}  // namespace kaltis
