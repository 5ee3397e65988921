/*
 * Checks the reading and editing of three kinds of plain text: field codes, clue records and media
 * references. A field code keeps its letters before the first dollar and its marks after it, and
 * the set and clear functions change that string in place. A clue record is a run of parts between
 * dollars, from which the start flags, the direction and both clue texts are taken. A clue text
 * may itself be a media reference, which the last test splits into a file name and the text to
 * show. Tests share no state: each walks its own table of literals.
 */
#include "core/model/field_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kaltis {
namespace {

struct FieldCodeCase {
    std::string code;
    bool letter_field;
    // An empty optional means no such letter, which differs from a blank: "A " has the entered
    // letter ' ', while "A" has none.
    std::optional<char> solution;
    std::optional<char> entered;
    std::string marks;
};

TEST(FieldCodeReading, GivesLetterFieldSolutionEnteredLetterAndMarks) {
    const std::vector<FieldCodeCase> cases = {
        {"$1$", false, std::nullopt, std::nullopt, "1$"},
        {"$2$", false, std::nullopt, std::nullopt, "2$"},
        {"$0$0$000", false, std::nullopt, std::nullopt, "0$0$000"},
        {"$", false, std::nullopt, std::nullopt, ""},
        {"", false, std::nullopt, std::nullopt, ""},
        {"A$0$0$000", true, 'A', std::nullopt, "0$0$000"},
        {"AB$0$1$100", true, 'A', 'B', "0$1$100"},
        {"^[$0$0$000", true, '^', '[', "0$0$000"},
        {"A", true, 'A', std::nullopt, ""},
        {"AB", true, 'A', 'B', ""},
        // Nothing is trimmed: a blank is a letter code like any other.
        {" $0$0$000", true, ' ', std::nullopt, "0$0$000"},
        {"A $0$0$000", true, 'A', ' ', "0$0$000"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since a failed EXPECT lets the loop go on to the
        // next row.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(is_letter_field(c.code), c.letter_field);
        EXPECT_EQ(solution_letter(c.code), c.solution);
        EXPECT_EQ(entered_letter(c.code), c.entered);
        EXPECT_EQ(field_marks(c.code), c.marks);
    }
}

TEST(FieldCodeReading, MarksAreReadAtFixedPositionsAfterTheFirstDollar) {
    // With or without an entered letter the marks sit at the same positions.
    for (const std::string code : {"A$0$1$110", "AB$0$1$110"}) {
        SCOPED_TRACE(code);
        const std::string_view marks = field_marks(code);
        // Stops here on a shorter text, because the indexes below would read past its end.
        // "0$1$110" has the across mark at 2, the down mark at 4 and the borders from 5.
        ASSERT_EQ(marks.size(), 7u);
        EXPECT_EQ(marks[2], '1');  // across word, arc
        EXPECT_EQ(marks[4], '1');  // down word
        EXPECT_EQ(marks.substr(5), "10");  // dashed borders
    }
    EXPECT_EQ(field_marks("$1$"), "1$");
    EXPECT_EQ(field_marks("A"), "");
    EXPECT_EQ(field_marks(""), "");
}

// Both results start from the same code in before; the clear is not applied to the result of the
// set.
struct EntryCase {
    std::string before;
    char letter;
    std::string after_set;
    std::string after_clear;
};

TEST(EnteredLetter, SetReplacesOrInsertsAndClearRemovesOnlyTheEnteredLetter) {
    const std::vector<EntryCase> cases = {
        {"A$0$0$000", 'B', "AB$0$0$000", "A$0$0$000"},
        {"AC$0$1$100", 'B', "AB$0$1$100", "A$0$1$100"},
        // Solving an already entered field keeps its length.
        {"AA$0$0$000", 'A', "AA$0$0$000", "A$0$0$000"},
        {"A", 'B', "AB", "A"},
        // Non-letter fields are never touched.
        {"$1$", 'B', "$1$", "$1$"},
        {"$2$", 'B', "$2$", "$2$"},
        {"", 'B', "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string code = c.before;
        set_entered_letter(code, c.letter);
        EXPECT_EQ(code, c.after_set);
        // Starts again from the original code, so that the clear also meets fields without an
        // entered letter.
        code = c.before;
        clear_entered_letter(code);
        EXPECT_EQ(code, c.after_clear);
    }
}

TEST(EnteredLetter, SettingTwiceKeepsOneEnteredLetter) {
    std::string code = "A$0$0$000";
    set_entered_letter(code, 'B');
    set_entered_letter(code, 'C');
    // The second set overwrites B at the second position; inserting again would give
    // "ACB$0$0$000".
    EXPECT_EQ(code, "AC$0$0$000");
    clear_entered_letter(code);
    // The second clear finds a dollar right after the solution letter and must leave the code
    // alone, or the solution would be lost.
    clear_entered_letter(code);
    EXPECT_EQ(code, "A$0$0$000");
}

struct ClueRecordCase {
    std::string record;
    bool across;
    bool down;
    // The sum of 1 for an across start and 2 for a down start: 0 is no word, 3 is both.
    int direction;
    std::string across_clue;
    std::string down_clue;
};

TEST(ClueRecordReading, GivesStartFlagsDirectionAndClueTexts) {
    const std::vector<ClueRecordCase> cases = {
        {"", false, false, 0, "", ""},
        {"$", false, false, 0, "", ""},
        {"$1", true, false, 1, "", ""},
        {"$10$1$0$Reka$$", true, false, 1, "Reka", ""},
        {"$01$2$0$$Grad$", false, true, 2, "", "Grad"},
        {"$11$3$0$/slika.bmp/Reka$Grad$", true, true, 3, "/slika.bmp/Reka", "Grad"},
        {"$00$4$0$$$", false, false, 0, "", ""},
        // Only "1" starts a word.
        {"$21$5$0$x$y$", false, true, 2, "x", "y"},
        {"$1 $6$0$x$$", true, false, 1, "x", ""},
        // Clue texts keep their blanks.
        {"$10$7$0$ Reka, potok $$", true, false, 1, " Reka, potok ", ""},
        // The closing "$" lost: the down clue runs to the end of the record.
        {"$11$8$0$a$b", true, true, 3, "a", "b"},
        {"$10$9$0$a", true, false, 1, "a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(across_start(c.record), c.across);
        EXPECT_EQ(down_start(c.record), c.down);
        EXPECT_EQ(direction_code(c.record), c.direction);
        // Index 1 is the across text and 2 the down text, the fifth and sixth parts of the record.
        // In "$01$2$0$$Grad$" the fifth is empty and the sixth is "Grad".
        EXPECT_EQ(clue_text(c.record, 1), c.across_clue);
        EXPECT_EQ(clue_text(c.record, 2), c.down_clue);
    }
}

TEST(ClueRecordReading, PartsCountTheEmptyTextBeforeTheLeadingDollar) {
    const std::string record = "$11$12$x7$Reka$Grad$";
    const std::vector<std::string> parts = {"", "11", "12", "x7", "Reka", "Grad", ""};
    // Part numbers start at 1, so part n is compared with element n - 1.
    for (int n = 1; n <= static_cast<int>(parts.size()); ++n) {
        EXPECT_EQ(clue_part(record, n), parts[static_cast<std::size_t>(n - 1)]) << "part " << n;
    }
    // Numbers outside the record give an empty text, the same answer as for a part that is there
    // but empty, such as 1 or 7 here.
    EXPECT_EQ(clue_part(record, 8), "");
    EXPECT_EQ(clue_part(record, 0), "");
    EXPECT_EQ(clue_part(record, -1), "");
    EXPECT_EQ(clue_text(record, 3), "");
}

struct MediaCase {
    std::string text;
    // No value means the text is no reference at all; "//Reka" is one, with an empty name. For
    // rows without a name, shown is not compared.
    std::optional<std::string> name;
    std::string shown;
};

TEST(MediaReference, SplitsAtTheFirstTwoSlashesOnly) {
    const std::vector<MediaCase> cases = {
        {"/slika.bmp/Reka", "slika.bmp", "Reka"},
        {"/pesma.wav/Reka u gradu", "pesma.wav", "Reka u gradu"},
        {"/slika.bmp/", "slika.bmp", ""},
        {"//Reka", "", "Reka"},
        {"/slika.bmp/Reka/potok", "slika.bmp", "Reka/potok"},
        {"/ slika.bmp /Reka", " slika.bmp ", "Reka"},
        {"Reka", std::nullopt, ""},
        {"Reka/slika.bmp/", std::nullopt, ""},
        {" /slika.bmp/Reka", std::nullopt, ""},
        {"/slika.bmp", std::nullopt, ""},
        {"/", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ref = media_reference(c.text);
        // Has to stop the test on a mismatch, because the name is dereferenced below whenever a
        // reference was found.
        ASSERT_EQ(ref.has_value(), c.name.has_value());
        if (ref) {
            EXPECT_EQ(ref->name, *c.name);
            EXPECT_EQ(ref->text, c.shown);
        }
    }
}

}  // namespace
}  // namespace kaltis
