// Typing a word into the entry boxes, committing it, and solving and erasing
// the selected word, driven by key events into the main window's boxes.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "../support/model_fixture.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/word_entry.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/controls.h"

namespace kaltis {
namespace {

using platform::EntryBox;

// The marks every letter field of the fixtures carries; they must survive
// every change of an entered letter.
constexpr std::string_view marks = "$1$1$012";

// A field token: "#" blocked, "K" solution K and empty, "KO" solution K with
// O entered.
std::string code_of(std::string_view token) {
    // "KO" becomes "KO$1$1$012", while the blocked field is "$1$" alone, with no solution letter
    // and no marks after it.
    if (token == "#") return "$1$";
    return std::string(token) + std::string(marks);
}

// Rows of blank-separated field tokens.
PuzzleModel grid_of(std::initializer_list<std::string_view> rows) {
    // The grid starts with no letter entered unless a token has a second character. select() later
    // replaces the direction set here with its own.
    PuzzleModel m = testing::model_of_rows(rows, code_of);
    m.selection_direction = Direction::Across;
    return m;
}

// Across KOSA and ARKAN, down KRA and SOK.
//   K O S A #
//   R # O # #
//   A R K A N
PuzzleModel crossing_words() {
    return grid_of({
        "K O S A #",
        "R # O # #",
        "A R K A N",
    });
}

// The tests all work on the one program object that testing::program() hands out, so whatever a
// test alters would leak into the next one. SetUp keeps copies of the model, fonts, box states and
// label visibility, and TearDown puts them back.
class EntryTest : public ::testing::Test {
protected:
    // Saving has to come before the closing use(), because use() sets the display font and the
    // character set, and the copies would otherwise hold the test's own settings.
    void SetUp() override {
        MainWindow& w = testing::program().main_window;
        saved_puzzle_ = testing::program().game.model();
        saved_font_ = testing::program().session.display_font;
        saved_no_puzzle_yet_ = testing::program().places.no_puzzle_yet;
        saved_grid_font_ = w.grid->font;
        // One clue pane for each of the two directions; the saved array has the same size and
        // index.
        for (int d = 0; d < 2; ++d) saved_pane_fonts_[d] = w.clue_panes[d]->font;
        for (std::size_t i = 0; i < boxes; ++i) {
            saved_box_fonts_[i] = w.entry_boxes[i]->font_spec();
            saved_box_enabled_[i] = w.entry_boxes[i]->isEnabled();
            saved_label_visible_[i] = w.entry_positions[i]->isVisible();
        }
        // A test thus begins with Latin script and YU ASCII typing whatever ran before it. Tests
        // about other choices call use() again.
        use(Script::Latin, KeyboardCode::YuAscii);
    }
    // The display font goes back first and the separately saved fonts after it, so that the saved
    // ones stand whatever set_display_font changes on its way.
    void TearDown() override {
        MainWindow& w = testing::program().main_window;
        set_display_font(testing::program(), saved_font_);
        w.grid->font = saved_grid_font_;
        for (int d = 0; d < 2; ++d) w.clue_panes[d]->font = saved_pane_fonts_[d];
        for (std::size_t i = 0; i < boxes; ++i) {
            w.entry_boxes[i]->set_font_spec(saved_box_fonts_[i]);
            // The text of the boxes is not saved, so they are emptied and do not carry letters
            // into the next test.
            w.entry_boxes[i]->set_bytes("");
            w.entry_boxes[i]->setEnabled(saved_box_enabled_[i]);
            w.entry_positions[i]->setVisible(saved_label_visible_[i]);
        }
        // The model is changed through a callback that gets it by reference; assigning the saved
        // copy replaces grid, selection and direction in one go.
        testing::program().game.edit_model([&](PuzzleModel& model) { model = saved_puzzle_; });
        testing::program().places.no_puzzle_yet = saved_no_puzzle_yet_;
    }

    // What apply_script gives the boxes for the choices.
    static void use(Script s, KeyboardCode k) {
        // The order matters: display_font_for is given the choices read back from the game, so
        // they must be stored before the font is worked out.
        testing::program().game.set_choices(LetterChoices{s, k});
        set_display_font(testing::program(), display_font_for(testing::program().game.choices()));
        apply_charset(testing::program());
    }
    // Puts the puzzle in place, as a load would, and selects a word as a click
    // would.
    static void select(PuzzleModel m, Integer direction, Integer col1, Integer row1, Integer col2, Integer row2) {
        // Zero here means a puzzle is in place. TearDown restores the former value.
        testing::program().places.no_puzzle_yet = 0;
        m.selection_direction = direction_of(direction);
        m.selection.col1 = col1;
        m.selection.row1 = row1;
        m.selection.col2 = col2;
        m.selection.row2 = row2;
        // The selection has to be complete before this point, since the model is moved into the
        // game here and m is not usable afterwards.
        testing::program().game.edit_model([&](PuzzleModel& model) { model = std::move(m); });
        // The selection shown as the model has it.
        Program& p = testing::program();
        // The word and direction are read back from the game, so highlight, entry row and
        // description follow the model just installed. Doing this before edit_model would show the
        // previous word.
        draw_word_highlight(p, p.game.selected_word(), p.game.selected_direction());
        p.game.reload_entry();
        describe_selected_word(p);
    }
    // Direction 1 is across, and the one row serves as both ends. Columns and rows count from 1:
    // row 3 with columns 1 to 5 of crossing_words() is ARKAN.
    static void select_across(PuzzleModel m, Integer row, Integer col1, Integer col2) {
        select(std::move(m), 1, col1, row, col2, row);
    }
    // Direction 2 is down, and the column is shared: column 1 with rows 1 to 3 of crossing_words()
    // is KRA.
    static void select_down(PuzzleModel m, Integer col, Integer row1, Integer row2) {
        select(std::move(m), 2, col, row1, col, row2);
    }

    // Boxes count from 0 while grid fields count from 1, so box i belongs to the word's field i +
    // 1.
    static EntryBox* box(int i) { return testing::program().main_window.entry_boxes[static_cast<std::size_t>(i)]; }
    // The event goes to the box named here, wherever the focus is. A test can therefore press a
    // key in a box other than the cursor's without clicking it first.
    static void key(int i, Qt::Key k) { QTest::keyClick(box(i), k); }
    static void type(int i, char c) { QTest::keyClick(box(i), c); }
    // A typed character the keyboard layout delivers as Unicode.
    static void type(int i, QChar c) {
        // The key number is 0, so the letter can be recognised by the event's text alone. Only the
        // press is sent, and sendEvent returns after it is handled, which lets the event live on
        // the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box(i), &press);
    }
    // This asks the window which child last took the focus, which works even when the window is
    // not active on the desktop. If that is no entry box the cast gives null, and the comparison
    // fails without a crash.
    static EntryBox* focused() { return dynamic_cast<EntryBox*>(testing::program().main_window.focusWidget()); }
    // Column first, then row: code(3, 1) in crossing_words() is "S$1$1$012".
    static const std::string& code(Integer c, Integer r) { return testing::program().game.model().grid.field_code(c, r); }
    // The bytes of the first n boxes, one string each.
    static std::vector<std::string> row_bytes(int n) {
        // These are bytes in the box's own font and character set, so one stored letter can come
        // back as two characters, as with "Nj".
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(box(i)->bytes());
        return out;
    }

    static constexpr std::size_t boxes = MainWindow::entry_box_count;

private:
    // Full copies, not references, since the tests edit the live model and widgets while these
    // wait for TearDown.
    PuzzleModel saved_puzzle_;
    std::string saved_font_;
    Integer saved_no_puzzle_yet_ = 1;
    platform::FontSpec saved_grid_font_;
    std::array<platform::FontSpec, 2> saved_pane_fonts_;
    std::array<platform::FontSpec, boxes> saved_box_fonts_;
    std::array<bool, boxes> saved_box_enabled_{};
    std::array<bool, boxes> saved_label_visible_{};
};

using Row = std::vector<std::string>;

// Loading covers three things at once: the buffer with stored letters, the boxes with displayed
// ones, and the labels that mark how long the word is.
TEST_F(EntryTest, LoadingShowsTheWordInWordOrderAndOnlyItsLabels) {
    struct Case {
        const char* name;
        Integer direction, col1, row1, col2, row2;
        const char* buffer;
        Row shown;
    };
    // Across, the tokens AA, R, KK, A, NW give their entered letters or "_" for an empty field,
    // hence "A_K_W". The stored W appears in its box as the pair "Nj". Down column 3, SS, O and KK
    // give "S_K".
    const std::vector<Case> cases = {
        {"across", 1, 1, 3, 5, 3, "A_K_W", {"A", "_", "K", "_", "Nj"}},
        {"down", 2, 3, 1, 3, 3, "S_K", {"S", "_", "K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Crossing letters in row 3 and column 3; the Nj was typed wrong.
        select(grid_of({"K O SS A #", "R # O # #", "AA R KK A NW"}), c.direction, c.col1, c.row1, c.col2, c.row2);
        // The number of shown strings is the word's length, 5 across and 3 down, and so also the
        // first box past the word.
        const int n = static_cast<int>(c.shown.size());
        EXPECT_EQ(testing::program().game.entry().buffer, c.buffer);
        EXPECT_EQ(row_bytes(n), c.shown);
        // Boxes past the word stay enabled; what sets them apart is a hidden label and no text at
        // all, whereas an empty field within the word shows "_".
        for (int i = 0; i < MainWindow::entry_box_count; ++i) {
            EXPECT_TRUE(box(i)->isEnabled()) << i;
            EXPECT_EQ(testing::program().main_window.entry_positions[static_cast<std::size_t>(i)]->isVisible(), i < n) << i;
            if (i >= n) {
                EXPECT_TRUE(box(i)->bytes().empty()) << i;
            }
        }
        EXPECT_EQ(testing::program().game.entry().cursor, 0);
        EXPECT_EQ(focused(), box(0));
    }
}

// KOSA has four fields, all empty, so the buffer starts as "____" and box 3 is the last. The word
// ends there, and the cursor may not run past it however many letters follow.
TEST_F(EntryTest, ALetterFillsItsBoxAndMovesToTheNextOneUntilTheLast) {
    select_across(crossing_words(), 1, 1, 4);
    type(0, 'k');
    EXPECT_EQ(testing::program().game.entry().buffer, "K___");
    EXPECT_EQ(box(0)->text(), QString("K"));
    EXPECT_EQ(testing::program().game.entry().cursor, 1);
    EXPECT_EQ(focused(), box(1));

    // The key '~' is stored as '^', and the box shows that stored letter as Č. Buffer and box are
    // checked separately because they differ in this way.
    type(1, '~');  // Č
    type(2, 'y');  // not a letter: nothing moves
    EXPECT_EQ(testing::program().game.entry().buffer, "K^__");
    EXPECT_EQ(box(1)->text(), QString::fromUtf8("Č"));
    EXPECT_EQ(testing::program().game.entry().cursor, 2);

    type(2, 's');
    type(3, 'a');
    EXPECT_EQ(testing::program().game.entry().cursor, 3);
    EXPECT_EQ(focused(), box(3));
    type(3, 'e');  // the last box again: replaced, the cursor stays
    EXPECT_EQ(testing::program().game.entry().buffer, "K^SE");
    EXPECT_EQ(box(3)->bytes(), "E");
    EXPECT_EQ(testing::program().game.entry().cursor, 3);
    EXPECT_EQ(focused(), box(3));
    // Nothing reaches the grid before Enter.
    EXPECT_EQ(code(1, 1), code_of("K"));
}

// Each case starts from the same row with the cursor put on a chosen box, presses one key there,
// and compares cursor, buffer, focus and the boxes' text.
TEST_F(EntryTest, EditingKeysActAtTheCursor) {
    struct Case {
        const char* name;
        int cursor;  // reached by typing letters from box 0
        Qt::Key key;
        int cursor_after;
        const char* buffer_after;
    };
    // The row holds "SOK_" once the cursor is placed (typed letters S O K).
    const std::vector<Case> cases = {
        {"Backspace on box 0 clears it and stays", 0, Qt::Key_Backspace, 0, "_OK_"},
        {"Backspace clears and moves back", 2, Qt::Key_Backspace, 1, "SO__"},
        {"Delete clears and stays", 1, Qt::Key_Delete, 1, "S_K_"},
        {"Space clears and moves on", 1, Qt::Key_Space, 2, "S_K_"},
        {"Space on the last box clears it and stays", 3, Qt::Key_Space, 3, "SOK_"},
        {"Left", 2, Qt::Key_Left, 1, "SOK_"},
        {"Up", 2, Qt::Key_Up, 1, "SOK_"},
        {"Left on box 0", 0, Qt::Key_Left, 0, "SOK_"},
        {"Right", 1, Qt::Key_Right, 2, "SOK_"},
        {"Down", 1, Qt::Key_Down, 2, "SOK_"},
        {"Right on the last box", 3, Qt::Key_Right, 3, "SOK_"},
        {"Home", 2, Qt::Key_Home, 0, "SOK_"},
        {"End", 1, Qt::Key_End, 3, "SOK_"},
        {"Escape does nothing", 2, Qt::Key_Escape, 2, "SOK_"},
        // Characters whose key numbers equal the codes of editing keys.
        {"% is not Left", 2, Qt::Key_Percent, 2, "SOK_"},
        {"$ is not Home", 2, Qt::Key_Dollar, 2, "SOK_"},
        {"# is not End", 1, Qt::Key_NumberSign, 1, "SOK_"},
        {". is not Delete", 1, Qt::Key_Period, 1, "SOK_"},
    };
    // Columns 1 to 4 are selected, so the row has four boxes although the across word has five
    // fields. Three letters leave the cursor on 3, and Left then walks it back: a case with cursor
    // 1 takes two steps, one with cursor 3 takes none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select_across(crossing_words(), 3, 1, 4);
        type(0, 's');
        type(1, 'o');
        type(2, 'k');
        while (testing::program().game.entry().cursor > c.cursor) key(testing::program().game.entry().cursor, Qt::Key_Left);
        // Stopping here keeps a wrong starting place from being reported as a fault of the key
        // under test.
        ASSERT_EQ(testing::program().game.entry().cursor, c.cursor);

        key(c.cursor, c.key);
        EXPECT_EQ(testing::program().game.entry().cursor, c.cursor_after);
        EXPECT_EQ(testing::program().game.entry().buffer, c.buffer_after);
        EXPECT_EQ(focused(), box(c.cursor_after));
        // S, O, K and "_" are each displayed as the same single byte they are stored as, so the
        // buffer can be compared box by box. A letter such as the stored Q, shown as "Lj", would
        // not fit this loop.
        const std::string after = c.buffer_after;
        for (int i = 0; i < 4; ++i) {
            const char ch = after[static_cast<std::size_t>(i)];
            EXPECT_EQ(box(i)->bytes(), std::string(1, ch)) << i;
        }
    }
}

// A click moves the focus but not the entry's cursor. The two come together again with the next
// key that is handled: an editing key pulls the focus back to the cursor, and a letter takes the
// cursor to the clicked box.
TEST_F(EntryTest, InAClickedBoxLettersGoThereWhileEditingKeysStayAtTheCursor) {
    select_across(crossing_words(), 3, 1, 5);
    type(0, 'a');
    type(1, 'r');
    ASSERT_EQ(testing::program().game.entry().cursor, 2);

    QTest::mouseClick(box(4), Qt::LeftButton);
    // Box 2 was already empty, so the buffer stays "AR___" and the visible effect is the cursor
    // stepping from 2 to 1.
    key(4, Qt::Key_Backspace);  // clears box 2, the cursor's
    EXPECT_EQ(testing::program().game.entry().buffer, "AR___");
    EXPECT_EQ(testing::program().game.entry().cursor, 1);
    EXPECT_EQ(focused(), box(1));

    QTest::mouseClick(box(3), Qt::LeftButton);
    key(3, Qt::Key_Delete);  // clears box 1
    EXPECT_EQ(testing::program().game.entry().buffer, "A____");
    EXPECT_EQ(box(1)->bytes(), "_");

    QTest::mouseClick(box(3), Qt::LeftButton);
    // The letter lands in box 3 and the cursor goes on to 4, passing over boxes 1 and 2, which
    // stay empty.
    type(3, 'a');  // the letter goes into the clicked box and the cursor follows it
    EXPECT_EQ(testing::program().game.entry().buffer, "A__A_");
    EXPECT_EQ(box(3)->bytes(), "A");
    EXPECT_EQ(testing::program().game.entry().cursor, 4);
    EXPECT_EQ(focused(), box(4));
}

// KRA fills boxes 0 to 2, so box 5 has no field behind it, and a letter typed there leaves the
// cursor on 1.
TEST_F(EntryTest, BoxesBeyondTheWordIgnoreTypedLetters) {
    select_down(crossing_words(), 1, 1, 3);
    type(0, 'k');
    QTest::mouseClick(box(5), Qt::LeftButton);
    type(5, 'a');
    EXPECT_EQ(testing::program().game.entry().buffer, "K__");
    EXPECT_TRUE(box(5)->bytes().empty());
    EXPECT_EQ(testing::program().game.entry().cursor, 1);
    // End goes from cursor 1 to 2, the word's last box, even though the key was pressed in box 5.
    key(5, Qt::Key_End);  // editing keys still act within the word
    EXPECT_EQ(testing::program().game.entry().cursor, 2);
    EXPECT_EQ(focused(), box(2));
}

// Text may reach a box only from the entry buffer. Paste, undo, middle click and drops are the
// line edit's own ways of changing it, and any of them would leave box and buffer disagreeing.
TEST_F(EntryTest, TheBoxesNeverEditTheirOwnText) {
    select_across(crossing_words(), 1, 1, 4);
    type(0, 'k');
    EntryBox& b = *box(1);
    const QString before = b.text();
    QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&b, Qt::Key_Z, Qt::ControlModifier);
    QTest::mouseClick(&b, Qt::MiddleButton);
    EXPECT_EQ(b.text(), before);
    EXPECT_EQ(testing::program().game.entry().buffer, "K___");
    EXPECT_FALSE(b.acceptDrops());
}

TEST_F(EntryTest, EnterWritesTheRowIntoTheWordAndFocusesBoxZero) {
    // Column 3 already holds an S from the across word and a wrong letter in
    // row 3 from the other one.
    select_down(grid_of({"K O SS A #", "R # O # #", "A R KA A N"}), 3, 1, 3);
    // The entered letters of SS, O and KA are S, none and A.
    ASSERT_EQ(testing::program().game.entry().buffer, "S_A");
    // The cursor is still on 0, but the letter goes into the box that got the key and the cursor
    // follows to 2, where K then replaces the wrong A.
    type(1, 'o');
    type(2, 'k');
    key(2, Qt::Key_Return);
    EXPECT_EQ(code(3, 1), code_of("SS"));
    EXPECT_EQ(code(3, 2), code_of("OO"));
    EXPECT_EQ(code(3, 3), code_of("KK"));
    // The fields left and right of the word in row 3 belong to the across word alone and must come
    // through untouched.
    EXPECT_EQ(code(2, 3), code_of("R"));
    EXPECT_EQ(code(4, 3), code_of("A"));
    EXPECT_EQ(testing::program().game.entry().buffer, "SOK");
    EXPECT_EQ(row_bytes(3), (Row{"S", "O", "K"}));
    EXPECT_EQ(testing::program().game.entry().cursor, 0);
    EXPECT_EQ(focused(), box(0));
}

// Entered letters live in the fields that crossing words share, so committing blanks clears them
// for both words, while fields outside the column stay as they were.
TEST_F(EntryTest, EnterWithEveryBoxEmptyRemovesTheLettersOfCrossingWords) {
    select_down(grid_of({"K O SS AA #", "R # OO # #", "AA RR KK A N"}), 3, 1, 3);
    // Space clears and steps on, so the two presses bring the cursor to box 2, where Delete clears
    // without moving.
    key(0, Qt::Key_Space);
    key(1, Qt::Key_Space);
    key(2, Qt::Key_Delete);
    ASSERT_EQ(testing::program().game.entry().buffer, "___");
    // This is the keypad's Enter; the other tests commit with Return, and both must work.
    key(2, Qt::Key_Enter);
    EXPECT_EQ(code(3, 1), code_of("S"));
    EXPECT_EQ(code(3, 2), code_of("O"));
    EXPECT_EQ(code(3, 3), code_of("K"));
    // The crossing words keep their other letters.
    EXPECT_EQ(code(4, 1), code_of("AA"));
    EXPECT_EQ(code(1, 3), code_of("AA"));
    EXPECT_EQ(code(2, 3), code_of("RR"));
    EXPECT_EQ(row_bytes(3), (Row{"_", "_", "_"}));
    EXPECT_EQ(focused(), box(0));
}

// Before Enter the box shows the typed letter, and after it the letter read back from the grid.
// Both paths have to end in the same bytes and the same text.
TEST_F(EntryTest, ATypedLetterShowsTheSameBeforeAndAfterEnter) {
    struct Case {
        const char* name;
        Script script;
        KeyboardCode keyboard;
        QChar typed;
        char stored;
        const char* bytes;  // in the box's font and character set
        const char* shown;  // UTF-8
    };
    // The stored letter does not depend on the script, but the bytes do: a stored Q is "Lj" in
    // Latin and "Q" in Cyrillic. A stored '[' or '^' likewise gets a byte of its own under Unikod.
    const std::vector<Case> cases = {
        {"Latin Lj", Script::Latin, KeyboardCode::YuAscii, QChar('q'), 'Q', "Lj", "Lj"},
        {"Latin Dž", Script::Latin, KeyboardCode::YuAscii, QChar('x'), 'X', "D`", "Dž"},
        {"Latin Ž", Script::Latin, KeyboardCode::YuAscii, QChar('`'), '@', "@", "Ž"},
        {"Cyrillic Lj", Script::Cyrillic, KeyboardCode::YuAscii, QChar('q'), 'Q', "Q", "Љ"},
        {"Cyrillic Unikod Š", Script::Cyrillic, KeyboardCode::Unikod, QChar(0x0448), '[', "\xD8", "Ш"},
        {"Latin Unikod Lj", Script::Latin, KeyboardCode::Unikod, QChar('q'), 'Q', "Lj", "Lj"},
        {"Latin Unikod č", Script::Latin, KeyboardCode::Unikod, QChar(0x010D), '^', "\xC8", "Č"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choices are set before the word is selected, so the row is filled under the case's
        // own font and character set.
        use(c.script, c.keyboard);
        select_across(crossing_words(), 1, 1, 4);
        type(0, c.typed);
        ASSERT_EQ(testing::program().game.entry().buffer[0], c.stored);
        EXPECT_EQ(box(0)->bytes(), c.bytes);
        EXPECT_EQ(box(0)->text(), QString::fromUtf8(c.shown));

        key(1, Qt::Key_Return);
        // The solution K stays in front and the stored letter follows it: for Lj the field becomes
        // "KQ$1$1$012". The temporary string lives to the end of the statement, long enough for
        // code_of to copy it.
        EXPECT_EQ(code(1, 1), code_of(std::string("K") + c.stored));
        EXPECT_EQ(box(0)->bytes(), c.bytes);
        EXPECT_EQ(box(0)->text(), QString::fromUtf8(c.shown));
    }
}

// The desktop's Serbian Latin and Cyrillic layouts in YU ASCII: the key event
// carries the letter as Unicode, and the box takes it as its stored letter.
TEST_F(EntryTest, TheDesktopsSerbianLayoutsTypeIntoYuAsciiBoxes) {
    struct Case {
        const char* name;
        Script script;
        Qt::Key key;        // as the layout reports the key
        const char* typed;  // the event's text, UTF-8
        char stored;
        const char* shown;  // UTF-8
    };
    // Layout and script need not agree: ć from the Latin layout appears as Ћ in a Cyrillic puzzle,
    // and љ from the Cyrillic layout appears as Lj in a Latin one.
    const std::vector<Case> cases = {
        {"Latin layout š", Script::Latin, Qt::Key_BracketLeft, "š", '[', "Š"},
        {"Latin layout Ž with Shift", Script::Latin, Qt::Key_Backslash, "Ž", '@', "Ž"},
        {"Latin layout ć", Script::Cyrillic, Qt::Key_Apostrophe, "ć", ']', "Ћ"},
        {"Cyrillic layout љ", Script::Latin, static_cast<Qt::Key>(0x0409), "љ", 'Q', "Lj"},
        {"Cyrillic layout Џ", Script::Latin, static_cast<Qt::Key>(0x040F), "Џ", 'X', "Dž"},
        {"Cyrillic layout ш", Script::Cyrillic, static_cast<Qt::Key>(0x0428), "ш", '[', "Ш"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.script, KeyboardCode::YuAscii);
        select_across(crossing_words(), 1, 1, 4);
        // Key number and text are both given, as a real layout does, and they may disagree: š
        // arrives with the number of the bracket key. A click sends the press and then the
        // release.
        QTest::sendKeyEvent(QTest::Click, box(0), c.key, QString::fromUtf8(c.typed), Qt::NoModifier);
        ASSERT_EQ(testing::program().game.entry().buffer, std::string(1, c.stored) + "___");
        EXPECT_EQ(box(0)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(focused(), box(1));
        key(1, Qt::Key_Return);
        EXPECT_EQ(code(1, 1), code_of(std::string("K") + c.stored));
    }
    // A letter of another language's layout still means nothing.
    use(Script::Latin, KeyboardCode::YuAscii);
    // Selecting afresh empties the row, since the cases before it wrote to the grid and left the
    // cursor elsewhere.
    select_across(crossing_words(), 1, 1, 4);
    QTest::sendKeyEvent(QTest::Click, box(0), static_cast<Qt::Key>(0x042F), QString::fromUtf8("я"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, box(0), Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
    EXPECT_EQ(testing::program().game.entry().buffer, "____");
    EXPECT_EQ(focused(), box(0));
}

// There are 15 boxes for 20 fields. The buffer keeps all 20 letters, so that Enter can write back
// the five that have no box, and the cursor stops at 14.
TEST_F(EntryTest, AWordLongerThanTheRowKeepsItsTailAndTheCursorInTheRow) {
    // 20 fields; the last five already hold letters.
    PuzzleModel m = grid_of({"A A A A A A A A A A A A A A A AB AB AB AB AB"});
    select_across(std::move(m), 1, 1, 20);
    EXPECT_EQ(testing::program().game.entry().buffer, std::string(15, '_') + "BBBBB");
    EXPECT_EQ(row_bytes(15), Row(15, "_"));

    key(0, Qt::Key_End);
    EXPECT_EQ(testing::program().game.entry().cursor, 14);
    type(14, 'a');
    EXPECT_EQ(testing::program().game.entry().cursor, 14);
    // Right has nowhere to go from box 14, and Space clears the A there but stays, so the V typed
    // next takes its place.
    key(14, Qt::Key_Right);
    key(14, Qt::Key_Space);
    EXPECT_EQ(testing::program().game.entry().cursor, 14);
    EXPECT_EQ(focused(), box(14));
    type(14, 'v');
    // G goes into box 3 and the cursor moves on to 4, which is where Enter is pressed.
    type(3, 'g');

    key(4, Qt::Key_Return);
    // Box 3 is column 4 and box 14 is column 15; columns 16 to 20 must still hold the B they
    // started with.
    EXPECT_EQ(code(4, 1), code_of("AG"));
    EXPECT_EQ(code(15, 1), code_of("AV"));
    for (Integer c = 16; c <= 20; ++c) EXPECT_EQ(code(c, 1), code_of("AB")) << c;
}

// select() is not used here because it would choose a word. With none chosen the buffer is empty,
// so neither a letter nor End may index into it or move the cursor off 0.
TEST_F(EntryTest, EnterWithoutASelectedWordChangesNothing) {
    PuzzleModel m = crossing_words();
    m.selection_direction = Direction::Across;
    testing::program().game.edit_model([&](PuzzleModel& model) { model = m; });
    // This has to follow edit_model, so that the entry is taken from the new model.
    testing::program().game.reload_entry();
    EXPECT_TRUE(testing::program().game.entry().buffer.empty());
    key(0, Qt::Key_Return);
    key(0, Qt::Key_Delete);
    key(0, Qt::Key_End);
    type(0, 'a');
    EXPECT_EQ(testing::program().game.entry().cursor, 0);
    EXPECT_EQ(testing::program().game.model().grid.field_code(1, 1), code_of("K"));
}

using SolveTest = EntryTest;

// The alias reuses the fixture and gives these tests a suite name of their own.
TEST_F(SolveTest, AWordWithOneWrongLetterChangesOnlyThatField) {
    // Only column 3 is wrong, holding A where the solution is S: "SA" has to become "SS" while the
    // other three keep the letters they have.
    select_across(grid_of({"KK OO SA AA #", "R # O # #", "A R K A N"}), 1, 1, 4);
    type(0, 'm');  // typed, not committed: dropped
    run_command(testing::program(), static_cast<int>(Command::Solve));
    EXPECT_EQ(code(1, 1), code_of("KK"));
    EXPECT_EQ(code(2, 1), code_of("OO"));
    EXPECT_EQ(code(3, 1), code_of("SS"));
    EXPECT_EQ(code(4, 1), code_of("AA"));
    // The O below belongs to the down word SOK and stays empty, since solving stops at the
    // selected word.
    EXPECT_EQ(code(3, 2), code_of("O"));
    EXPECT_EQ(testing::program().game.entry().buffer, "KOSA");
    EXPECT_EQ(row_bytes(4), (Row{"K", "O", "S", "A"}));
    EXPECT_EQ(focused(), box(0));
}

// Solving fills K, R and A down column 1. The first field also belongs to KOSA, which gains its K
// there while its O at column 2 stays empty.
TEST_F(SolveTest, EmptyFieldsGetTheirSolutionAndFillTheCrossingWord) {
    select_down(crossing_words(), 1, 1, 3);
    // The cursor is moved to box 2 first, so that its return to 0 after the command can be seen.
    key(0, Qt::Key_End);
    run_command(testing::program(), static_cast<int>(Command::Solve));
    EXPECT_EQ(code(1, 1), code_of("KK"));
    EXPECT_EQ(code(1, 2), code_of("RR"));
    EXPECT_EQ(code(1, 3), code_of("AA"));
    EXPECT_EQ(code(2, 1), code_of("O"));
    EXPECT_EQ(testing::program().game.entry().cursor, 0);
    EXPECT_EQ(focused(), box(0));
}

using EraseTest = EntryTest;

// Erasing drops the entered letter and keeps the solution, so "SS" becomes "S". The crossing words
// lose just the letter in column 3.
TEST_F(EraseTest, ADownWordLeavesGapsInTheAcrossWords) {
    select_down(grid_of({"KK OO SS AA #", "R # OO # #", "AA RR KK AA NN"}), 3, 1, 3);
    key(0, Qt::Key_End);
    run_command(testing::program(), static_cast<int>(Command::Erase));
    EXPECT_EQ(code(3, 1), code_of("S"));
    EXPECT_EQ(code(3, 2), code_of("O"));
    EXPECT_EQ(code(3, 3), code_of("K"));
    // Column 3 is left out because it was erased. Columns count from 1 and the string from 0:
    // column 4 picks 'A' and expects "AA".
    for (Integer c : {1, 2, 4}) EXPECT_EQ(code(c, 1), code_of(std::string(2, "KOSA"[c - 1]))) << c;
    for (Integer c : {1, 2, 4, 5}) EXPECT_EQ(code(c, 3), code_of(std::string(2, "ARKAN"[c - 1]))) << c;
    EXPECT_EQ(row_bytes(3), (Row{"_", "_", "_"}));
    EXPECT_EQ(testing::program().game.entry().cursor, 0);
    EXPECT_EQ(focused(), box(0));
}

TEST_F(EraseTest, AWordWithoutLettersStaysAsItIs) {
    select_across(crossing_words(), 3, 1, 5);
    // A copy is needed: a reference to the live model would change along with it, and the
    // comparison would prove nothing.
    const PuzzleModel before = testing::program().game.model();
    run_command(testing::program(), static_cast<int>(Command::Erase));
    for (Integer c = 1; c <= 5; ++c) EXPECT_EQ(code(c, 3), before.grid.field_code(c, 3)) << c;
    EXPECT_EQ(row_bytes(5), Row(5, "_"));
}

using EntryThroughTheGridTest = EntryTest;

// The steps build on each other: the wrong K committed here is what Solve later corrects, and the
// letters then in place are what Erase works on.
TEST_F(EntryThroughTheGridTest, ClickTypeCommitSolveAndEraseOnALoadedPuzzle) {
    testing::TempFolder dir;
    dir.put("proba.pzm", testing::small_puzzle());
    ASSERT_TRUE(load_puzzle(testing::program(), {dir.folder(), "proba.pzm", {"proba.pzm"}}));

    // The load selects the first across word, MAR.
    ASSERT_EQ(testing::program().game.entry().buffer, "__R");
    EXPECT_EQ(focused(), box(0));
    type(0, 'm');
    type(1, 'a');
    // This replaces the R that was loaded with the puzzle, giving a field with solution R and
    // entered K.
    type(2, 'k');
    key(2, Qt::Key_Return);
    EXPECT_EQ(code(1, 1), "MM$0$0$000");
    EXPECT_EQ(code(2, 1), "AA$0$0$000");
    EXPECT_EQ(code(3, 1), "RK$0$0$000");
    EXPECT_EQ(focused(), box(0));

    key(0, Qt::Key_End);
    // The button is really clicked, so this also covers its connection to the command and the
    // focus returning to box 0 from outside the row.
    QTest::mouseClick(testing::program().main_window.command_button(Command::Solve), Qt::LeftButton);
    EXPECT_EQ(code(3, 1), "RR$0$0$000");
    EXPECT_EQ(row_bytes(3), (Row{"M", "A", "R"}));
    EXPECT_EQ(focused(), box(0));

    ASSERT_TRUE(on_grid_pressed(testing::program(), 14, 14));  // inside the highlight: the down word ME
    ASSERT_EQ(testing::program().game.model().selection_direction, Direction::Down);
    QTest::mouseClick(testing::program().main_window.command_button(Command::Erase), Qt::LeftButton);
    // MAR and ME share the first field, so its M is erased, while the A beside it belongs to MAR
    // alone and stays.
    EXPECT_EQ(code(1, 1), "M$0$0$000");
    EXPECT_EQ(code(2, 1), "AA$0$0$000");
    EXPECT_EQ(row_bytes(2), (Row{"_", "_"}));
    EXPECT_EQ(focused(), box(0));
}

}  // namespace
}  // namespace kaltis
