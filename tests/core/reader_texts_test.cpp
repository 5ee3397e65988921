// What a screen reader is told of the play, as both front ends tell it: the
// words of the texts, through a game on a small crossing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../support/model_fixture.h"
#include "core/game/game.h"
#include "core/view/reader_texts.h"

namespace kaltis::read_aloud {
namespace {

// The display's bytes read as they are: the tests' letters are plain ASCII.
std::string as_is(std::string_view bytes) { return std::string(bytes); }

TEST(ReaderTexts, CountLettersAsSerbianDoes) {
    const std::pair<int, const char*> cases[] = {{1, "1 slovo"},   {2, "2 slova"},   {5, "5 slova"},
                                                 {11, "11 slova"}, {21, "21 slovo"}, {101, "101 slovo"},
                                                 {111, "111 slova"}};
    for (const auto& [n, wanted] : cases) EXPECT_EQ(letter_count(n), wanted) << n;
}

TEST(ReaderTexts, TellTheSelectedWordItsLettersTheCursorAndTheWrongOnes) {
    Game game;
    game.edit_model([](PuzzleModel& m) { m = testing::clue_model({"B..#D", ".#A..", "A...."}); });
    const LetterChoices& choices = game.choices();
    EXPECT_EQ(word_announcement(game.model(), choices, as_is), "") << "nothing selected";
    EXPECT_EQ(selected_word(game.model(), choices, as_is), "");

    ASSERT_TRUE(game.press_clue(Direction::Across, 1));
    ASSERT_TRUE(game.type_in_grid(U'm'));
    EXPECT_EQ(word_announcement(game.model(), choices, as_is), "1 vodoravno, 3 slova: V1; upisano: M _ _");
    EXPECT_EQ(selected_word(game.model(), choices, as_is), "1 vodoravno: V1; upisano: M _ _");
    ASSERT_TRUE(game.grid_cursor());
    EXPECT_EQ(cursor_field(game.model(), *game.grid_cursor(), choices, as_is), "kolona 2, red 1: prazno");
    EXPECT_EQ(cursor_field(game.model(), view::GridCursor{1, 1, Direction::Down}, choices, as_is), "kolona 1, red 1: M");

    // The word's clue as a list item of the down pane, and of one without it.
    EXPECT_EQ(clue_item_word(game.model(), 1, Direction::Down, choices, as_is), "uspravno, 3 slova; upisano: M _ _");
    EXPECT_EQ(clue_item_word(game.model(), 2, Direction::Across, choices, as_is), "") << "2 starts a down word only";

    // Struck through after a check: M is wrong (every solution here is A).
    EXPECT_EQ(wrong_positions(wrong_places(game.model(), game.wrong_marks())), "");
    ASSERT_TRUE(game.check_word());
    EXPECT_EQ(wrong_places(game.model(), game.wrong_marks()), (std::vector<int>{1}));
    EXPECT_EQ(wrong_positions({2, 5}), "; pogrešna slova: 2, 5");
}

TEST(ReaderTexts, NameAClueWithItsMediaKind) {
    EXPECT_EQ(clue_item("6: KOS", 0), "6: KOS, slika");
    EXPECT_EQ(clue_item("6: KOS", 3), "6: KOS, video");
    EXPECT_EQ(clue_item("6: KOS", std::nullopt), "6: KOS");
    EXPECT_EQ(clue_item("6: KOS", 9), "6: KOS") << "no icon of that number";
}

}  // namespace
}  // namespace kaltis::read_aloud
