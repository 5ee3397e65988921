// Which word a click on a field chooses, when the direction switches, and a
// clue's place in its list: the selection rules without a window.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "../support/model_fixture.h"
#include "../support/word_extent_print.h"
#include "core/model/puzzle_model.h"
#include "core/view/selection_rules.h"
#include "core/view/view_state.h"

namespace kaltis {
namespace {


// Tokens: "#" a blocked field, "-" an empty one, "a" a letter field; a
// letter field followed by ">" starts an across word, by "v" a down word, by
// "+" both.
PuzzleModel grid_of(std::initializer_list<std::string_view> rows) {
    // The lambda gives the field record for a token. It compares whole tokens, so "a", "a>", "av"
    // and "a+" all give the same letter record, and the word starts have to be added afterwards.
    PuzzleModel m = testing::model_of_rows(rows, [](std::string_view t) -> std::string {
        if (t == "#") return "$1$";
        if (t == "-") return "";
        return "A$0$0$000";
    });
    // A second pass over the same rows adds the word starts. Columns and rows count from 1, as the
    // grid's do.
    Integer r = 1;
    for (std::string_view row : rows) {
        Integer c = 1;
        std::size_t at = 0;
        while (at < row.size()) {
            // After the last token find returns npos, which min cuts down to the row's length, so
            // substr stays inside the row and the loop ends.
            const std::size_t end = std::min(row.find(' ', at), row.size());
            // Two spaces in a row, used to line up the columns, give an empty token with end equal
            // to at. It must not advance c: in "a+ a  a" the third letter is column 3, not 4.
            if (end > at) {
                const std::string_view t = row.substr(at, end - at);
                const char flag = t.size() > 1 ? t[1] : ' ';
                const char a = flag == '>' || flag == '+' ? '1' : '0';
                const char d = flag == 'v' || flag == '+' ? '1' : '0';
                // Only a field that starts a word gets a clue record; "a+" gives "$11$1$0$x$y$"
                // and "av" gives "$01$1$0$x$y$". The leading std::string matters, since adding the
                // two chars first would sum their codes.
                if (a == '1' || d == '1') m.grid.clue_record(c, r) = std::string("$") + a + d + "$1$0$x$y$";
                ++c;
            }
            at = end + 1;
        }
        ++r;
    }
    // With the window's origin at (1,1), a click's window coordinates equal its grid coordinates.
    // Tests of a scrolled window overwrite this.
    m.view_col = 1;
    m.view_row = 1;
    return m;
}

// Takes both columns before the row, whereas WordSpan wants column, row, column, row.
WordSpan across(Integer c1, Integer c2, Integer r) { return {c1, r, c2, r}; }
WordSpan down(Integer c, Integer r1, Integer r2) { return {c, r1, c, r2}; }

WordSpan selected(const PuzzleModel& m) {
    return {m.selection.col1, m.selection.row1, m.selection.col2, m.selection.row2};
}

}  // namespace

namespace {

// Down words start in columns 1 and 5 of row 1; across words at (1,1),
// (3,2), (2,3) and (1,4). Column 3 and the fields (3,4), (4,4) belong to no
// down word; row 4 beyond the block holds no across word.
PuzzleModel sample() {
    // The blocks at (2,4), (4,1) and (4,3) cut words short, and the fields after them start no new
    // one. So (3,4) is a letter field that lies in neither an across nor a down word.
    return grid_of({
        "a+ a  a  #  av",
        "a  #  a> a  a",
        "a  a> a  #  a",
        "a> #  a  a  a",
    });
}

struct FindCase {
    const char* name;
    Integer direction_before;  // as the model keeps it: 1 across, 2 down
    // How many coming searches are to keep the direction rather than switch it; 0 means the search
    // tries the other direction first.
    int held_before;
    Integer view_col, view_row;
    Integer click_col, click_row;  // in the window
    bool found;
    Integer direction_after;
    // Compared only when found is true, so the failing cases leave it as {}.
    WordSpan word;
    int held_after;
};

// Lets a failing test print the case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

class FindWordAt : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindWordAt, ChoosesTheWordAndTheDirection) {
    const FindCase& c = GetParam();
    PuzzleModel m = sample();
    m.view_col = c.view_col;
    m.view_row = c.view_row;
    m.click_col = c.click_col;
    m.click_row = c.click_row;
    m.selection_direction = direction_of(c.direction_before);
    // A span outside the five by four sample, which no search can produce. If a failing search
    // writes to the selection at all, the comparison below shows it.
    const WordSpan before{7, 7, 7, 7};
    m.selection.col1 = before.col1;
    m.selection.row1 = before.row1;
    m.selection.col2 = before.col2;
    m.selection.row2 = before.row2;
    SelectionExtras s;
    s.held_switches = c.held_before;

    // The search works in place on m and s, so it must run before the checks that read the
    // direction, the span and the held count.
    EXPECT_EQ(view::find_word_at(m, s), c.found);
    EXPECT_EQ(direction_number(m.selection_direction), c.direction_after);
    EXPECT_EQ(selected(m), c.found ? c.word : before);
    EXPECT_EQ(s.held_switches, c.held_after);
}

// Without a hold, a click on (2,1) while down turns to across and selects columns 1 to 3. With a
// hold of 2 and across set, the same click stays across and leaves 1. At (1,3) the held across has
// no word, so down is taken and the hold still drops to 1; at (3,4) nothing is found and it stays
// 2. With the origin at (3,2), window field (1,1) is grid field 3+1-1, 2+1-1, again (3,2).
INSTANTIATE_TEST_SUITE_P(
    Cases, FindWordAt,
    ::testing::Values(
        FindCase{"SwitchesFromDownToAcross", 2, 0, 1, 1, 2, 1, true, 1, across(1, 3, 1), 0},
        FindCase{"SwitchesFromAcrossToDown", 1, 0, 1, 1, 1, 3, true, 2, down(1, 1, 4), 0},
        FindCase{"StartFlagOnTheClickedField", 1, 0, 1, 1, 1, 1, true, 2, down(1, 1, 4), 0},
        FindCase{"WordRunsToTheRightEdge", 2, 0, 1, 1, 4, 2, true, 1, across(3, 5, 2), 0},
        FindCase{"NoDownWordTakesTheAcrossWord", 1, 0, 1, 1, 2, 3, true, 1, across(2, 3, 3), 0},
        FindCase{"NoAcrossWordTakesTheDownWord", 2, 0, 1, 1, 5, 4, true, 2, down(5, 1, 4), 0},
        FindCase{"NeitherDirectionChangesNothing", 2, 0, 1, 1, 3, 4, false, 2, {}, 0},
        FindCase{"AnAcrossWordBeforeABlockIsNotTheWordAfterIt", 1, 0, 1, 1, 4, 4, false, 1, {}, 0},
        FindCase{"FirstHeldSwitchKeepsTheDirection", 1, 2, 1, 1, 2, 1, true, 1, across(1, 3, 1), 1},
        FindCase{"LastHeldSwitchKeepsTheDirection", 1, 1, 1, 1, 2, 1, true, 1, across(1, 3, 1), 0},
        FindCase{"HeldDirectionWithoutAWordTakesTheOther", 1, 2, 1, 1, 1, 3, true, 2, down(1, 1, 4), 1},
        FindCase{"NoWordLeavesTheHoldAsItWas", 2, 2, 1, 1, 3, 4, false, 2, {}, 2},
        FindCase{"TheWindowsOriginMovesTheClickedField", 2, 0, 3, 2, 1, 1, true, 1, across(3, 5, 2), 0},
        FindCase{"AClickBeyondTheGridFindsNothing", 2, 0, 1, 1, 6, 1, false, 2, {}, 0}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(ChooseClickedWord, ANonLetterFieldLeavesTheClickAndSelectionAsTheyWere) {
    // Both rows hold an across word in columns 1 and 2, and differ only in the field at column 3,
    // which is the one clicked.
    for (const auto& [row, name] : {std::pair{"a> a  #", "blocked"}, std::pair{"a> a  -", "empty"}}) {
        SCOPED_TRACE(name);
        PuzzleModel m = grid_of({row});
        m.click_col = 1;
        m.click_row = 1;
        m.selection.col1 = 1;
        m.selection.row1 = 1;
        m.selection.col2 = 2;
        m.selection.row2 = 1;
        m.selection_direction = Direction::Across;
        SelectionExtras s;
        // A refused click must return before it stores anything, so the earlier click, span and
        // direction are all compared afterwards.
        EXPECT_FALSE(view::choose_clicked_word(m, s, 3, 1));
        EXPECT_EQ(m.click_col, 1);
        EXPECT_EQ(m.click_row, 1);
        EXPECT_EQ(selected(m), across(1, 2, 1));
        EXPECT_EQ(m.selection_direction, Direction::Across);
    }
}

// A whole click as the window runs it, without the drawing: the word is
// chosen, the direction corrected against the recorded highlight, and the
// new highlight recorded.
bool click(PuzzleModel& m, SelectionExtras& s, Integer c, Integer r) {
    // A refused click ends here, so the highlight of the last successful one stays for the next
    // click to be compared with.
    if (!view::choose_clicked_word(m, s, c, r)) return false;
    // Must come before record_highlight: it needs the highlight of the previous click, which the
    // next call overwrites.
    view::correct_direction(m, s);
    view::record_highlight(m, s);
    return true;
}

// A clue pick: the pane's direction, two held switches, then a click on the
// word's first field.
void pick(PuzzleModel& m, SelectionExtras& s, Integer direction, Integer c, Integer r) {
    m.selection_direction = direction_of(direction);
    // The hold protects the direction set above. Without it, the search could turn a picked down
    // clue to across on a field that lies in both words.
    s.held_switches = 2;
    // The result is dropped, so a pick that finds no word shows only in the comparisons after the
    // last step.
    click(m, s, c, r);
}

struct Step {
    bool is_pick;
    Integer direction;  // of a pick
    Integer col, row;
};
// The direction is a filler 0, as it is read only when is_pick is true.
Step click_on(Integer c, Integer r) { return {false, 0, c, r}; }
Step pick_of(Integer direction, Integer c, Integer r) { return {true, direction, c, r}; }

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    Integer direction;
    WordSpan word;
};

std::ostream& operator<<(std::ostream& os, const SequenceCase& c) { return os << c.name; }

class ClickSequence : public ::testing::TestWithParam<SequenceCase> {};

// Every field a letter: across words in rows 1 to 3, down words in columns
// 1 to 3.
TEST_P(ClickSequence, SelectsTheWordAUserExpects) {
    const SequenceCase& c = GetParam();
    PuzzleModel m = grid_of({
        "a+ av av",
        "a> a  a",
        "a> a  a",
    });
    m.selection_direction = Direction::Across;  // as a load leaves it
    // Lives through all the steps of a case, because the highlight direction and the holds left by
    // one step decide the next.
    SelectionExtras s;
    for (const Step& step : c.steps) {
        // A failed click ends the case at once, since later steps would build on a state the case
        // does not describe.
        if (step.is_pick)
            pick(m, s, step.direction, step.col, step.row);
        else
            ASSERT_TRUE(click(m, s, step.col, step.row));
    }
    EXPECT_EQ(direction_number(m.selection_direction), c.direction);
    EXPECT_EQ(selected(m), c.word);
    // What the click leaves recorded is what it selected.
    EXPECT_EQ(s.highlight_direction, direction_of(c.direction));
    // The highlight is kept in two places, its span in the model and its direction in the extras,
    // so both are compared.
    EXPECT_EQ((WordSpan{m.highlight.col1, m.highlight.row1, m.highlight.col2, m.highlight.row2}), c.word);
}

// A click on (2,2) selects row 2. Then (3,2) lies inside that word and turns to down column 3, and
// (3,3) lies inside that one and turns back to across row 3. Straight after (2,2), however, (3,3)
// is outside the word and across stays. A pick differs: after picking down column 2, clicking its
// first field (2,1) keeps down, while (3,2) outside it gives across.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickSequence,
    ::testing::Values(
        SequenceCase{"FirstClickAfterALoadSelectsAcross", {click_on(2, 2)}, 1, across(1, 3, 2)},
        SequenceCase{"ClickInsideTheAcrossWordSelectsDown", {click_on(2, 2), click_on(3, 2)}, 2, down(3, 1, 3)},
        SequenceCase{"ClickInsideThatDownWordSelectsAcrossAgain",
                     {click_on(2, 2), click_on(3, 2), click_on(3, 3)},
                     1,
                     across(1, 3, 3)},
        SequenceCase{"ClickOnAnotherWordKeepsTheDirection", {click_on(2, 2), click_on(3, 3)}, 1, across(1, 3, 3)},
        SequenceCase{"ClickOnAnotherDownWordKeepsDown",
                     {click_on(2, 2), click_on(3, 2), click_on(1, 1)},
                     2,
                     down(1, 1, 3)},
        SequenceCase{"PickOfADownClueInTheHighlightedAcrossWord", {click_on(3, 1), pick_of(2, 2, 1)}, 2, down(2, 1, 3)},
        SequenceCase{"AfterThePickAnotherFieldSelectsAcross",
                     {click_on(3, 1), pick_of(2, 2, 1), click_on(3, 2)},
                     1,
                     across(1, 3, 2)},
        SequenceCase{"AfterThePickItsFirstFieldKeepsDown",
                     {click_on(3, 1), pick_of(2, 2, 1), click_on(2, 1)},
                     2,
                     down(2, 1, 3)}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// Words 1 (both directions), 2 (across), 3 (down), 4 (both).
PuzzleModel four_numbered_words() {
    PuzzleModel m = grid_of({"a+ a> av a+", "a  a  a  a"});
    // The last argument is 1 for across, 2 for down and their sum 3 for both. It must agree with
    // the flags in the grid, as the two are set separately. The across list is thus 1, 2, 4 and
    // the down list 1, 3, 4.
    m.numbering.add(1, 1, 3);
    m.numbering.add(2, 1, 1);
    m.numbering.add(3, 1, 2);
    m.numbering.add(4, 1, 3);
    return m;
}

TEST(CluePosition, CountsTheWordsOfTheDirectionUpToTheNumber) {
    const PuzzleModel m = four_numbered_words();
    struct Case {
        Long n;
        Direction d;
        Long position;
    };
    // A number without a word in the direction still gets a place: 2 in the down list counts only
    // word 1 and gives 1. Number 0 gives 0, and 9, past the end, gives the list's full length of
    // 3.
    for (const Case& c : {Case{0, Direction::Across, 0}, Case{1, Direction::Down, 1}, Case{2, Direction::Across, 2},
                          Case{2, Direction::Down, 1}, Case{4, Direction::Across, 3}, Case{4, Direction::Down, 3},
                          Case{9, Direction::Across, 3}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(view::clue_position(m.numbering, c.n, c.d), c.position);
    }
}

TEST(NeighbourWord, StepsThroughTheCluesOfOneDirection) {
    const PuzzleModel m = four_numbered_words();
    struct Case {
        const char* name;
        Long n;
        Direction d;
        int step;
        // Empty when the step leads off either end of the list, or when the step is 0.
        std::optional<Long> word;
    };
    // The start need not be in the list. From 3, a down word, one step back among across 1, 2, 4
    // gives 2; from 9 it gives 4; from 0 one step on gives the first word. A step of 2 from across
    // 1 passes 2 and reaches 4.
    const std::vector<Case> cases = {
        {"next across skips a down word", 2, Direction::Across, 1, 4},
        {"next down skips an across word", 1, Direction::Down, 1, 3},
        {"previous across", 4, Direction::Across, -1, 2},
        {"previous down", 4, Direction::Down, -1, 3},
        {"two on", 1, Direction::Across, 2, 4},
        {"after the last", 4, Direction::Across, 1, std::nullopt},
        {"before the first", 1, Direction::Down, -1, std::nullopt},
        {"from no word, the first", 0, Direction::Down, 1, 1},
        {"from no word, nothing before", 0, Direction::Down, -1, std::nullopt},
        {"a word of the other direction counts at its place", 3, Direction::Across, -1, 2},
        {"a number past the list", 9, Direction::Across, -1, 4},
        {"no step", 2, Direction::Across, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view::neighbour_word(m.numbering, c.n, c.d, c.step), c.word);
    }
}

}  // namespace
}  // namespace kaltis
