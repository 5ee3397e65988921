// The options window: its layout, the statistics of the loaded puzzle, the
// four whole-puzzle operations and the script and code-layout choices.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/solving/puzzle_operations.h"
#include "app/solving/script.h"
#include "app/solving/word_entry.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {
namespace {

// 13 x 11. The first across word is [UMA (Šuma), so a change of script shows
// in the entry boxes.
const std::vector<std::string> rows_13_by_11 = {
    "[UMA#KRAVA#DA", "ORAO#SELO#NOS", "KOSA#\\AK#@ABA", "#NEMA#RE^#LUK", "MOST#ZIMA#SIR",
    "LIPA#RUKA#ONI", "#VODA#KIP#MED", "TORTA#NOS#ERA", "STO#SAT#DAN#A", "OKO#ZUB#LET#B",
    "RIBA#PAS#MAK#",
};

// Tallies made from the text rows alone, so the tests have figures that do not come from the
// program. They start at zero because counts_of only adds to them.
struct Counts {
    long black = 0, across = 0, down = 0;
};
// Counts black fields and word starts in one pass over the rows. A field starts an across word
// when there is no letter to its left and one to its right; down words go by the fields above and
// below. A lone letter starts nothing: the last A of STO#SAT#DAN#A has # before it and the border
// after it, so it adds no across word. The first row, [UMA#KRAVA#DA, adds three.
Counts counts_of(const std::vector<std::string>& rows) {
    // Outside the grid counts as no letter, so the border ends a word as a black field does. The
    // range tests must come first, because a negative index cast to size_t would become huge.
    const auto letter = [&rows](int c, int r) {
        return r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 &&
               c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()) &&
               rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#';
    };
    Counts n;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
            if (!letter(c, r)) {
                ++n.black;
                continue;
            }
            if (!letter(c - 1, r) && letter(c + 1, r)) ++n.across;
            if (!letter(c, r - 1) && letter(c, r + 1)) ++n.down;
        }
    }
    return n;
}

// Copies the codes column by column, top to bottom, so in a grid of 11 rows index 11 is field
// (2,1). Two lists taken from the same grid can be compared index by index, and a list stays as it
// was when the model changes later.
std::vector<std::string> all_codes() {
    const PuzzleModel& m = testing::program().game.model();
    std::vector<std::string> codes;
    for (Integer c = 1; c <= m.grid_cols(); ++c)
        for (Integer r = 1; r <= m.grid_rows(); ++r) codes.push_back(m.grid.field_code(c, r));
    return codes;
}

class OptionsTest : public ::testing::Test {
protected:
    // The program object is shared by the tests, so the script and code layout left by an earlier
    // test are put back here. Setting the choices does not change the controls; apply_script does
    // that.
    void SetUp() override {
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        apply_script(testing::program());
    }
    // A test may end with the window open, either by design or after a failed ASSERT, and the main
    // window would then stay disabled for the next one. The choices themselves are left as they
    // are; SetUp resets them.
    void TearDown() override {
        if (testing::program().options_window.isVisible()) close_options(testing::program());
        apply_script(testing::program());
    }

    void write(const std::string& name, const std::string& bytes) { dir_.put(name, bytes); }
    // The ASSERT returns from this helper only. The calling test goes on after a failed load, with
    // its failure already recorded.
    void load(const std::string& chosen, const std::vector<std::string>& names) {
        testing::MessageCatcher catcher;  // a failed load must not wait for a click
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), chosen, names}))
            << catcher.text().toStdString();
    }
    void load_13_by_11() {
        // A puzzle author's tool sets the across mark on each across start
        // and the down mark on each down start.
        testing::FixtureOptions options;
        options.marks = testing::WordMarks::word_starts;
        write("stati.pzm", testing::puzzle_file(rows_13_by_11, options));
        load("stati.pzm", {"stati.pzm"});
    }

    static OptionsWindow& w() { return testing::program().options_window; }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static std::string count_shown() { return w().wrong_count->caption(); }
    // The captions in the order of the expected list: dimensions, all fields, black, remaining,
    // all words, across, down. The indexes do not follow that order, so the two lists must be
    // changed together. caption() gives stored letters, where ^ stands for the Č that text()
    // returns.
    static std::vector<std::string> statistics() {
        std::vector<std::string> shown;
        for (int i : {4, 10, 8, 9, 5, 6, 7}) shown.push_back(w().captions[static_cast<std::size_t>(i)]->caption());
        return shown;
    }

    testing::TempFolder dir_;
};

TEST(OptionsLayout, FramesAreStackedUnderEachOtherAndDaljeUnderThem) {
    // The layout's numbers are fifteen to the pixel: tops of 60, 1455 and 3405 become 4, 97 and
    // 227, and 6105 becomes 407 for Dalje. Frame 2 is the uppermost, then frame 0, then frame 1.
    const OptionsLayout layout = layout_options_frames(testing::program().options_window);
    EXPECT_EQ(layout.frame_tops, (std::array<int, 3>{1455, 3405, 60}));
    EXPECT_EQ(layout.dalje_top, 6105);
    EXPECT_EQ(layout.window_height, 6915);
    OptionsWindow& o = testing::program().options_window;
    EXPECT_EQ(o.frames[2]->geometry(), QRect(9, 4, 219, 93));
    EXPECT_EQ(o.frames[0]->geometry(), QRect(9, 97, 220, 126));
    EXPECT_EQ(o.frames[1]->geometry(), QRect(9, 227, 221, 176));
    EXPECT_EQ(o.option_commands[0]->geometry(), QRect(84, 407, 66, 26));
    // Everything fits inside the window.
    for (QWidget* child : {static_cast<QWidget*>(o.frames[1]), static_cast<QWidget*>(o.option_commands[0])})
        EXPECT_LE(child->geometry().bottom(), o.height() - 1);
    // Equal limits keep the user from resizing the window, so the fixed positions checked above
    // stay valid.
    EXPECT_EQ(o.minimumSize(), o.maximumSize());
    EXPECT_EQ(o.windowTitle(), QString("Opcije"));
}

TEST(OptionsLayout, CaptionsReadInSerbianAndTheOperationsShowCheckMarks) {
    OptionsWindow& o = testing::program().options_window;
    EXPECT_EQ(o.script_buttons[0]->text(), QString::fromUtf8(" Ćirilica"));
    EXPECT_EQ(o.script_buttons[1]->text(), QString("Latinica"));
    EXPECT_EQ(o.frames[0]->title(), QString::fromUtf8("Ukrštenica"));
    // Only the first 21 characters, up to the colon, are compared, because the number behind them
    // depends on the puzzle loaded.
    EXPECT_EQ(o.captions[9]->text().left(21), QString::fromUtf8("Čista (ostala) polja:"));
    EXPECT_EQ(o.option_commands[0]->text(), QString("&Dalje"));
    // The indexes of the operations, used by number in the tests below: 2 erases all letters, 3
    // solves all, 4 counts the wrong letters and 5 erases only the wrong ones. Index 0 is Dalje,
    // and 1 is an empty place that must not be clicked.
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(o.option_commands[static_cast<std::size_t>(i)]->text(), QString(QChar(0x2714))) << i;
    EXPECT_EQ(o.option_commands[1], nullptr);
}

TEST_F(OptionsTest, StatisticsDescribeTheGridTheSameOnEveryOpening) {
    load_13_by_11();
    const Counts n = counts_of(rows_13_by_11);
    ASSERT_GT(n.across, 0);
    ASSERT_GT(n.down, 0);
    // For these rows counts_of finds 27 black fields, which leaves 143 - 27 = 116 others.
    const std::vector<std::string> expected = {
        "Dimenzije: X=13 Y=11",
        "Ukupan broj polja: 143",
        "Broj crnih polja: " + std::to_string(n.black),
        "^ista (ostala) polja: " + std::to_string(143 - n.black),
        "Ukupan broj re~i: " + std::to_string(n.across + n.down),
        "Broj vodoravnih re~i: " + std::to_string(n.across),
        "Broj uspravnih re~i: " + std::to_string(n.down),
    };
    // The second pass catches anything left over from the first, above all the "0" that the count
    // button wrote: the count must be blank again on opening.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        run_command(testing::program(), static_cast<int>(Command::Options));
        EXPECT_TRUE(w().isVisible());
        // run_command returns while the window is still open, so the test can click in it; the
        // main window is merely disabled until Dalje.
        EXPECT_FALSE(testing::program().main_window.isEnabled());
        EXPECT_EQ(statistics(), expected);
        EXPECT_EQ(count_shown(), "");
        // The value is shown whole, not cut off at the designed width.
        EXPECT_GE(w().captions[4]->width(), w().captions[4]->sizeHint().width());
        click(w().option_commands[4]);
        // Empty fields are not wrong letters, so a puzzle without entries counts zero.
        EXPECT_EQ(count_shown(), "0");
        click(w().option_commands[0]);
        EXPECT_FALSE(w().isVisible());
        EXPECT_TRUE(testing::program().main_window.isEnabled());
    }
}

TEST_F(OptionsTest, MissingFieldsAreRemainingFieldsAndNoOperationTouchesThem) {
    // Three side-by-side continuations of 5 x 11; the middle one is missing.
    std::vector<std::string> rows;
    // Ten columns, a black one and the first four again make 15, which divide into three blocks of
    // 5.
    for (const std::string& r : rows_13_by_11) rows.push_back(r.substr(0, 10) + "#" + r.substr(0, 4));
    const auto blocks = testing::side_by_side_blocks(rows, 3);
    for (int p : {0, 2}) {
        testing::FixtureOptions o;
        o.side_by_side = true;
        o.continuation = p + 1;
        write("rupaa00" + std::to_string(p + 1) + ".pzm", testing::puzzle_file(blocks[static_cast<std::size_t>(p)], o));
    }
    // Only continuations 1 and 3 are named. The grid must still be 15 wide, with columns 6 to 10
    // held by placeholder codes such as $2$.
    load("rupaa001.pzm", {"rupaa001.pzm", "rupaa003.pzm"});
    ASSERT_EQ(testing::program().game.model().grid_cols(), 15);
    ASSERT_EQ(testing::program().game.model().grid.field_code(6, 1), "$2$");
    // Black fields come from the two blocks present, 10 + 15 = 25. The remaining count is then 165
    // - 25 = 140: 85 letter fields and the 55 missing ones.
    const long black = counts_of(blocks[0]).black + counts_of(blocks[2]).black;

    run_command(testing::program(), static_cast<int>(Command::Options));
    EXPECT_EQ(w().captions[10]->caption(), "Ukupan broj polja: 165");
    EXPECT_EQ(w().captions[8]->caption(), "Broj crnih polja: " + std::to_string(black));
    EXPECT_EQ(w().captions[9]->caption(), "^ista (ostala) polja: " + std::to_string(165 - black));

    const std::vector<std::string> before = all_codes();
    // Solves, erases the wrong letters, erases all, counts, then solves and erases again, so that
    // each operation also meets the grid as another one left it.
    for (int button : {3, 5, 2, 4, 3, 2}) {
        click(w().option_commands[static_cast<std::size_t>(button)]);
        const std::vector<std::string> after = all_codes();
        for (std::size_t i = 0; i < after.size(); ++i) {
            // The code from before the clicks decides which fields are checked. Asking the new
            // code would let a black or missing field turned into a letter field slip through.
            if (!is_letter_field(before[i])) {
                EXPECT_EQ(after[i], before[i]) << "button " << button << ", field " << i;
            }
        }
    }
}

TEST_F(OptionsTest, WrongLettersAreCountedErasedAloneAndGoneAfterSolvingAll) {
    load_13_by_11();
    const PuzzleModel& m = testing::program().game.model();
    // Right letters in column 1, wrong ones (solution shifted) in column 2.
    int wrong = 0;
    // Black fields have no solution letter and are skipped. The wrong letter is A, or B where the
    // solution is A, so it always differs from the right one. Column 2 has letters in all 11 rows,
    // which makes 11 wrong letters.
    testing::program().game.edit_model([&wrong](PuzzleModel& model) {
        for (Integer r = 1; r <= model.grid_rows(); ++r) {
            std::string& right = model.grid.field_code(1, r);
            if (const auto s = solution_letter(right)) set_entered_letter(right, *s);
            std::string& bad = model.grid.field_code(2, r);
            if (const auto s = solution_letter(bad)) {
                set_entered_letter(bad, *s == 'A' ? 'B' : 'A');
                ++wrong;
            }
        }
    });
    ASSERT_GT(wrong, 0);
    const std::vector<std::string> with_letters = all_codes();

    run_command(testing::program(), static_cast<int>(Command::Options));
    click(w().option_commands[4]);
    EXPECT_EQ(count_shown(), std::to_string(wrong));
    EXPECT_EQ(all_codes(), with_letters);  // counting changes nothing

    click(w().option_commands[5]);
    // m refers to the live model, so these reads see the result of the click. The right letters of
    // column 1 must survive while column 2 is emptied.
    for (Integer r = 1; r <= m.grid_rows(); ++r) {
        if (is_letter_field(m.grid.field_code(1, r))) {
            EXPECT_EQ(entered_letter(m.grid.field_code(1, r)), solution_letter(m.grid.field_code(1, r))) << r;
        }
        EXPECT_FALSE(entered_letter(m.grid.field_code(2, r))) << r;
    }
    EXPECT_EQ(count_shown(), std::to_string(wrong));  // erasing does not show a count
    click(w().option_commands[4]);
    EXPECT_EQ(count_shown(), "0");

    // Field (3,1) is the M of [UMA, so X is wrong there. Solving all must replace a wrong letter,
    // not just fill the empty fields.
    testing::program().game.edit_model([](PuzzleModel& model) { set_entered_letter(model.grid.field_code(3, 1), 'X'); });
    click(w().option_commands[3]);
    click(w().option_commands[4]);
    EXPECT_EQ(count_shown(), "0");
    for (const std::string& code : all_codes()) {
        if (is_letter_field(code)) {
            EXPECT_EQ(entered_letter(code), solution_letter(code)) << code;
        }
    }
    // Override cursors stay on a stack for the whole application until restored, so an operation
    // that sets one must also take it away.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OptionsTest, ErasingAllKeepsTheSelectedWordWithEmptyBoxes) {
    load_13_by_11();
    const PuzzleModel& m = testing::program().game.model();
    // Direction, then the corners of the selection and of the highlight, as one list that can be
    // compared whole. Each call reads the model afresh, so the later comparison sees the state
    // after erasing.
    const auto selection = [&m] {
        return std::vector<int>{direction_number(m.selection_direction), m.selection.col1, m.selection.row1, m.selection.col2,
                                m.selection.row2, m.highlight.col1, m.highlight.row1, m.highlight.col2,
                                m.highlight.row2};
    };
    const std::vector<int> selected = selection();
    // Loading alone has selected the first across word, fields (1,1) to (4,1), without a click.
    ASSERT_EQ(selected, (std::vector<int>{1, 1, 1, 4, 1, 1, 1, 4, 1}));  // [UMA

    run_command(testing::program(), static_cast<int>(Command::Options));
    click(w().option_commands[3]);
    EXPECT_EQ(testing::program().game.entry().buffer, "[UMA");
    // Solving first gives the erasing something to remove. The deep copy keeps these pixels
    // whatever is drawn later.
    const QImage solved = testing::program().main_window.grid->image().copy();
    click(w().option_commands[2]);
    EXPECT_EQ(selection(), selected);
    EXPECT_EQ(testing::program().game.entry().buffer, "____");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(testing::program().main_window.entry_boxes[static_cast<std::size_t>(i)]->bytes(), "_") << i;
    // The word has four letters, so the fifth box lies beyond it and holds nothing, not even the
    // underscore of an empty field.
    EXPECT_TRUE(testing::program().main_window.entry_boxes[4]->bytes().empty());
    EXPECT_NE(testing::program().main_window.grid->image(), solved);
    for (const std::string& code : all_codes()) EXPECT_FALSE(entered_letter(code)) << code;
}

TEST_F(OptionsTest, ChoicesTakeEffectOnDaljeOrTheCloseBox) {
    struct Case {
        const char* name;
        int script_button, layout_button;
        bool close_box;
        const char* font;
        int charset;
        const char* first_box;  // Š as the boxes show it
    };
    // Latin with YU ASCII is missing because every case starts from it. Under Unikod both scripts
    // use Arial, so there the charset and the letter shown tell them apart, not the font name.
    const std::vector<Case> cases = {
        {"Cyrillic YU ASCII by Dalje", 0, 0, false, "C_Kaltis", 0, "Ш"},
        {"Latin Unikod by the close box", 1, 1, true, "Arial", 238, "Š"},
        {"Cyrillic Unikod by Dalje", 0, 1, false, "Arial", 204, "Ш"},
    };
    load_13_by_11();
    MainWindow& main = testing::program().main_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a case would start in the font of the one before, and the check that
        // the font is still Kaltis after the clicks would fail.
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        apply_script(testing::program());
        run_command(testing::program(), static_cast<int>(Command::Options));
        click(w().option_commands[3]);  // solve all, so the boxes show letters
        ASSERT_EQ(main.entry_boxes[0]->text(), QString::fromUtf8("Š"));
        const QImage grid = main.grid->image().copy();
        const QImage pane = main.clue_panes[0]->image().copy();

        click(w().script_buttons[static_cast<std::size_t>(c.script_button)]);
        click(w().layout_buttons[static_cast<std::size_t>(c.layout_button)]);
        // The choice is made at once; the controls follow only on leaving.
        EXPECT_EQ(testing::program().game.choices().script, c.script_button == 0 ? Script::Cyrillic : Script::Latin);
        EXPECT_EQ(testing::program().game.choices().keyboard_code, c.layout_button == 0 ? KeyboardCode::YuAscii : KeyboardCode::Unikod);
        EXPECT_EQ(testing::program().session.display_font, "Kaltis");

        // close() sends the window the same close event as its close box, so both ways out must
        // apply the choices and enable the main window.
        if (c.close_box) w().close();
        else click(w().option_commands[0]);
        EXPECT_FALSE(w().isVisible());
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(testing::program().session.display_font, c.font);
        EXPECT_EQ(main.grid->font.name, c.font);
        EXPECT_EQ(main.clue_panes[0]->font.name, c.font);
        EXPECT_EQ(main.entry_boxes[0]->font_spec().name, c.font);
        EXPECT_EQ(main.entry_boxes[0]->font_spec().charset, c.charset);
        EXPECT_EQ(main.entry_boxes[0]->text(), QString::fromUtf8(c.first_box));
        // Pictures are compared only where the script changes; the Latin case rests on the font,
        // charset and text checks above.
        if (c.script_button == 0) {
            EXPECT_NE(main.grid->image(), grid);
            EXPECT_NE(main.clue_panes[0]->image(), pane);
        }
    }
}

TEST_F(OptionsTest, OpcijeBeforeAnyPuzzleLeavesTheMainWindowUsable) {
    const Integer saved = testing::program().places.no_puzzle_yet;
    // This flag belongs to the shared program and must be put back at the end. The checks between
    // are EXPECTs, which do not return early, so the restoring line is reached even when one
    // fails.
    testing::program().places.no_puzzle_yet = 1;
    run_command(testing::program(), static_cast<int>(Command::Options));
    EXPECT_FALSE(w().isVisible());
    // Opening normally disables the main window, so a command that opens nothing must not leave it
    // disabled.
    EXPECT_TRUE(testing::program().main_window.isEnabled());
    testing::program().places.no_puzzle_yet = saved;
}

TEST_F(OptionsTest, OpeningSelectsTheButtonsOfTheCurrentChoices) {
    load_13_by_11();
    // apply_script is not called, so the buttons must follow the stored choices, not the font the
    // controls still have.
    testing::program().game.set_choices(LetterChoices{Script::Cyrillic, KeyboardCode::Unikod});
    run_command(testing::program(), static_cast<int>(Command::Options));
    EXPECT_TRUE(w().script_buttons[0]->isChecked());
    EXPECT_FALSE(w().script_buttons[1]->isChecked());
    EXPECT_FALSE(w().layout_buttons[0]->isChecked());
    EXPECT_TRUE(w().layout_buttons[1]->isChecked());
    click(w().option_commands[0]);
    testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
    // Opening again with the opposite choices shows that the buttons are set anew each time. The
    // window stays open here, and TearDown closes it.
    run_command(testing::program(), static_cast<int>(Command::Options));
    EXPECT_TRUE(w().script_buttons[1]->isChecked());
    EXPECT_TRUE(w().layout_buttons[0]->isChecked());
}

}  // namespace
}  // namespace kaltis
