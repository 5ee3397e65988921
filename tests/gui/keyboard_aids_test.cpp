// The keyboard aids of the options window, driven as a player drives them:
// the aids turned on with clicks in Opcije, then only real key events into
// the control that has the keyboard. Typing straight into the grid, choosing
// words from the grid and the clue panes, the Tab order they join, a media
// clue opened and closed from the keyboard, what a screen reader is told,
// and that with the aids off the window looks and tabs as it always did.
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/crossing_puzzle.h"
#include "../support/env_override.h"
#include "../support/files_qt.h"
#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/model/field_rules.h"
#include "core/session.h"
#include "core/shell/settings_file.h"
#include "media_pack.h"
#include "platform/media_controls.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

using platform::PictureBox;
using platform::Rgb;

constexpr Rgb highlighted_white{0xFF, 0xFF, 0x7F};
constexpr Rgb cursor_red{0xD0, 0x00, 0x00};

using testing::crossing_rows;
using testing::crossing_words;

enum Aid : std::size_t { Typing = 0, SkipFilled = 1, Choosing = 2 };

Program& program() { return testing::program(); }
MainWindow& window() { return program().main_window; }
QWidget* focused() { return window().focusWidget(); }
std::string focused_name() { return focused() != nullptr ? focused()->objectName().toStdString() : "nothing"; }

// Keys go to the window that has the keyboard, which hands them to its
// focused control, shortcuts first, as the window system's keys go.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::keyClick(target, k, modifiers);
}
void type(const char* letters) {
    for (const char* c = letters; *c != 0; ++c) {
        QWindow* target = QGuiApplication::focusWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, *c);
    }
}
void activate_main_window() {
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
}

std::string letter_at(Integer c, Integer r) {
    const std::optional<char> l = entered_letter(program().game.model().grid.field_code(c, r));
    return l ? std::string(1, *l) : std::string();
}
std::string entry_row() {
    std::string shown;
    for (std::size_t i = 0; i < program().game.entry().buffer.size(); ++i) shown += window().entry_boxes[i]->bytes();
    return shown;
}

// The middle of grid field (c, r) of the window, in the grid's pixels.
QPoint field_centre(int c, int r) { return QPoint(28 * (c - 1) + 14, 28 * (r - 1) + 14); }

class KeyboardAidsTest : public ::testing::Test {
protected:
    void load(const testing::FixtureOptions& options = {}) {
        dir_.put("proba.pzm", testing::puzzle_file(crossing_rows, options));
        ASSERT_TRUE(load_puzzle(program(), LoadRequest{dir_.folder(), "proba.pzm", {"proba.pzm"}}));
        activate_main_window();
    }
    // Opcije, a click on each aid's box, Dalje: as a player turns them on.
    static void turn_on(std::initializer_list<Aid> aids) {
        QTest::mouseClick(window().command_button(Command::Options), Qt::LeftButton);
        OptionsWindow& o = program().options_window;
        ASSERT_TRUE(o.isVisible());
        for (const Aid a : aids) QTest::mouseClick(o.keyboard_aids[a], Qt::LeftButton);
        QTest::mouseClick(o.option_commands[0], Qt::LeftButton);
        ASSERT_FALSE(o.isVisible());
        activate_main_window();
    }

    testing::TempFolder dir_;
    testing::MessageCatcher messages_;
};

// ------------------------------------------------------------ typing into the grid

// From the first letter to the solved notice with the keyboard alone:
// Shift+Tab from the entry row into the grid, then letters and Tab.
TEST_F(KeyboardAidsTest, APuzzleIsTypedIntoTheGridFromTheFirstLetterToTheSolvedNotice) {
    load();
    turn_on({Typing});
    messages_.catch_notices();
    ASSERT_EQ(focused(), window().entry_boxes[0]);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window().grid) << focused_name();

    for (const testing::CrossingWord& word : crossing_words) {
        SCOPED_TRACE(word.letters);
        ASSERT_EQ(program().game.selected_word().col1, word.fields.front().col);
        ASSERT_EQ(program().game.selected_word().row1, word.fields.front().row);
        EXPECT_EQ(messages_.notice_count(), 0);  // not before the last letter
        type(word.letters);
        std::string written;
        for (const FieldRef& f : word.fields) written += letter_at(f.col, f.row);
        // Written at once, as typed; the entry row shows the same letters.
        EXPECT_EQ(written, QString(word.letters).toUpper().toStdString());
        EXPECT_EQ(entry_row(), written);
        if (&word != &crossing_words.back()) {
            EXPECT_EQ(focused(), window().grid) << focused_name();
            key(Qt::Key_Tab);
        }
    }
    for (Integer r = 1; r <= 3; ++r) {
        for (Integer c = 1; c <= 5; ++c) {
            const std::string& code = program().game.model().grid.field_code(c, r);
            if (is_letter_field(code)) {
                EXPECT_EQ(entered_letter(code), solution_letter(code)) << c << "," << r;
            }
        }
    }
    // The last letter typed solved the puzzle without help, and said so once.
    messages_.take_notices();
    EXPECT_EQ(messages_.notice_count(), 1);
    EXPECT_TRUE(messages_.notice_text().contains(QString::fromUtf8("Ukrštenica je rešena"))) << messages_.notice_text().toStdString();
    EXPECT_FALSE(messages_.notice_text().contains(QString::fromUtf8("pomoć")));
    EXPECT_EQ(window().windowTitle().left(1), QString("*"));  // unsaved, as after Enter
    // The notice closed, the grid has the keyboard again: Tab wraps to the
    // first across word.
    activate_main_window();
    ASSERT_EQ(focused(), window().grid) << focused_name();
    key(Qt::Key_Tab);
    EXPECT_EQ(program().game.selected_word(), (WordSpan{1, 1, 5, 1}));
    EXPECT_EQ(messages_.notice_count(), 1);
}

// Each key in the grid against what it does to the selection, the cursor
// and the letters; the highlight and the cursor's frame follow on screen.
TEST_F(KeyboardAidsTest, KeysInTheGridMoveTheCursorAndTheSelectionWithIt) {
    load();
    turn_on({Typing});
    // The first click after the load, away from the word's first field,
    // takes the down word (as every click does); the cursor stands where it fell.
    QTest::mouseClick(window().grid, Qt::LeftButton, {}, field_centre(3, 1));
    ASSERT_EQ(focused(), window().grid);
    ASSERT_EQ(program().game.selected_word(), (WordSpan{3, 1, 3, 3}));
    ASSERT_EQ(program().game.grid_cursor(), (view::GridCursor{3, 1, Direction::Down}));

    constexpr Direction A = Direction::Across;
    constexpr Direction D = Direction::Down;
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        view::GridCursor cursor;
        WordSpan word;
        const char* entry;
    };
    const std::vector<Step> steps = {
        {"a letter", Qt::Key_O, {}, {3, 2, D}, {3, 1, 3, 3}, "O__"},
        {"Backspace on an empty field", Qt::Key_Backspace, {}, {3, 1, D}, {3, 1, 3, 3}, "___"},
        {"Right across the word", Qt::Key_Right, {}, {3, 1, A}, {1, 1, 5, 1}, "_____"},
        {"Right along it", Qt::Key_Right, {}, {4, 1, A}, {1, 1, 5, 1}, "_____"},
        {"Space: no down word here", Qt::Key_Space, {}, {4, 1, A}, {1, 1, 5, 1}, "_____"},
        {"Tab", Qt::Key_Tab, {}, {1, 3, A}, {1, 3, 4, 3}, "____"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {1, 1, A}, {1, 1, 5, 1}, "_____"},
        {"Space on a crossing", Qt::Key_Space, {}, {1, 1, D}, {1, 1, 1, 3}, "___"},
        {"Page Down", Qt::Key_PageDown, {}, {1, 3, A}, {1, 3, 4, 3}, "____"},
        {"Shift+Page Up", Qt::Key_PageUp, Qt::ShiftModifier, {5, 1, D}, {5, 1, 5, 2}, "__"},
        {"Down along", Qt::Key_Down, {}, {5, 2, D}, {5, 1, 5, 2}, "__"},
        {"Down at the word's end", Qt::Key_Down, {}, {5, 2, D}, {5, 1, 5, 2}, "__"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        key(s.key, s.modifiers);
        EXPECT_EQ(program().game.grid_cursor(), s.cursor);
        EXPECT_EQ(program().game.selected_word(), s.word);
        EXPECT_EQ(entry_row(), s.entry);
        EXPECT_EQ(focused(), window().grid) << focused_name();
        // The selected word is highlighted, the cursor framed over its field.
        const PictureBox& grid = *window().grid;
        EXPECT_EQ(grid.pixel(28 * (s.word.col1 - 1) + 20, 28 * (s.word.row1 - 1) + 4), highlighted_white);
        ASSERT_TRUE(grid.overlay());
        EXPECT_EQ(grid.overlay()->area, QRect(28 * (s.cursor.col - 1) - 1, 28 * (s.cursor.row - 1) - 1, 29, 29));
    }
    // Ctrl+Tab leaves the grid; its frame goes with the keyboard.
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), window().entry_boxes[0]) << focused_name();
    EXPECT_FALSE(window().grid->overlay());
}

TEST_F(KeyboardAidsTest, SkippingFilledFieldsTheCursorPassesOverLetters) {
    load();
    turn_on({Typing, SkipFilled});
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window().grid);
    key(Qt::Key_PageDown);  // SELO
    type("s");
    key(Qt::Key_Right);
    type("l");
    EXPECT_EQ(program().game.grid_cursor(), (view::GridCursor{4, 3, Direction::Across}));
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);  // back on SELO: its first empty field
    EXPECT_EQ(program().game.grid_cursor(), (view::GridCursor{2, 3, Direction::Across}));
    type("e");
    EXPECT_EQ(program().game.grid_cursor(), (view::GridCursor{4, 3, Direction::Across}));
    type("o");
    EXPECT_EQ(entry_row(), "SELO");
}

// The frame is laid over the grid on the screen only: the picture the grid
// draws, and so the highlight by exclusive-or, stay exactly as they were.
TEST_F(KeyboardAidsTest, TheCursorFrameLiesOverThePictureNotInIt) {
    load();
    turn_on({Typing});
    const QImage before = window().grid->image().copy();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window().grid);
    const PictureBox& grid = *window().grid;
    EXPECT_TRUE(grid.image() == before);
    const QImage shown = grid.shown_image();
    // Over field (1,1): its right grid line and the pixel inside it, red; the
    // field's middle as the highlight left it.
    EXPECT_EQ(shown.pixel(27, 14), qRgb(cursor_red.r, cursor_red.g, cursor_red.b));
    EXPECT_EQ(shown.pixel(26, 14), qRgb(cursor_red.r, cursor_red.g, cursor_red.b));
    EXPECT_EQ(shown.pixel(25, 14), before.pixel(25, 14));
    EXPECT_EQ(shown.pixel(14, 1), before.pixel(14, 1));
    EXPECT_EQ(shown.pixel(14, 0), qRgb(cursor_red.r, cursor_red.g, cursor_red.b));
    for (int x = 29; x < 420; x += 7) EXPECT_EQ(shown.pixel(x, 14), before.pixel(x, 14)) << x;
}

// ------------------------------------------------------------ choosing words from the keyboard

TEST_F(KeyboardAidsTest, TabReachesThePanesAndTheGridBetweenTheCommandsAndTheEntryRow) {
    load();
    turn_on({Choosing});
    window().commands[0]->setFocus();
    std::vector<std::string> reached;
    for (int i = 0; i < 7 + 3 + 5 + 1; ++i) {
        key(Qt::Key_Tab);
        reached.push_back(focused_name());
    }
    std::vector<std::string> expected;
    for (const int i : {1, 3, 4, 5, 6, 2}) expected.push_back("cmd_glavni_" + std::to_string(i));
    for (const char* name : {"pic_tekst_0", "pic_tekst_1", "pic_ukr"}) expected.push_back(name);
    for (int i = 0; i < 5; ++i) expected.push_back("txt_rec_" + std::to_string(i));  // KRAVA's boxes
    expected.push_back("cmd_glavni_0");
    expected.push_back("cmd_glavni_1");
    EXPECT_EQ(reached, expected);
    // Shift+Tab from the entry row goes back into the grid.
    window().entry_boxes[0]->setFocus();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), window().grid) << focused_name();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), window().clue_panes[1]) << focused_name();
}

// Enter or Space on the field cursor is a click there: the same word, the
// same direction switch inside the highlighted word, the same pictures.
TEST_F(KeyboardAidsTest, EnterOnTheFieldCursorSelectsAsAClickDoes) {
    struct Seen {
        WordSpan word;
        QImage grid, across, down;
    };
    const auto seen = [] {
        return Seen{program().game.selected_word(), window().grid->image().copy(),
                    window().clue_panes[0]->image().copy(), window().clue_panes[1]->image().copy()};
    };
    load();
    std::vector<Seen> clicked;
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(window().grid, Qt::LeftButton, {}, field_centre(3, 1));
        clicked.push_back(seen());
    }
    ASSERT_EQ(clicked[0].word, (WordSpan{3, 1, 3, 3}));
    ASSERT_EQ(clicked[1].word, (WordSpan{1, 1, 5, 1}));  // inside the word: switched

    load();
    turn_on({Choosing});
    window().entry_boxes[0]->setFocus();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window().grid);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(program().game.selected_word(), (WordSpan{1, 1, 5, 1}));  // arrows choose nothing yet
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        key(i == 0 ? Qt::Key_Return : Qt::Key_Space);
        const Seen now = seen();
        EXPECT_EQ(now.word, clicked[i].word);
        EXPECT_TRUE(now.grid == clicked[i].grid);
        EXPECT_TRUE(now.across == clicked[i].across);
        EXPECT_TRUE(now.down == clicked[i].down);
        EXPECT_EQ(focused(), window().grid) << focused_name();  // where the next key goes
    }
    key(Qt::Key_Space);  // the down word again
    ASSERT_EQ(program().game.selected_word(), clicked[0].word);
    // Letters are not the grid's without the typing aid; the entry row is a
    // Tab away.
    type("x");
    EXPECT_EQ(letter_at(3, 1), "");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), window().entry_boxes[0]);
    type("aol");
    key(Qt::Key_Return);
    EXPECT_EQ(letter_at(3, 1) + letter_at(3, 2) + letter_at(3, 3), "AOL");
    // A click on the grid keeps taking the keyboard into the entry row.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), window().grid);
    QTest::mouseClick(window().grid, Qt::LeftButton, {}, field_centre(1, 3));
    EXPECT_EQ(focused(), window().entry_boxes[0]) << focused_name();
}

TEST_F(KeyboardAidsTest, ArrowsInAPaneWalkItsCluesAndPageKeysAllWords) {
    load();
    turn_on({Choosing});
    window().commands[2]->setFocus();  // Kraj, the last command
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), window().clue_panes[1]) << focused_name();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Long number;
        Direction direction;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Down, {}, 1, Direction::Down},  // across 1 chosen: the pane starts at its first clue
        {Qt::Key_Down, {}, 2, Direction::Down},   {Qt::Key_Down, {}, 3, Direction::Down},
        {Qt::Key_Down, {}, 3, Direction::Down},  // the last stays
        {Qt::Key_Up, {}, 2, Direction::Down},     {Qt::Key_PageDown, {}, 4, Direction::Across},
        {Qt::Key_PageUp, Qt::ShiftModifier, 3, Direction::Down},
    };
    for (const Step& s : steps) {
        key(s.key, s.modifiers);
        EXPECT_EQ(program().game.chosen_clue().number, s.number);
        EXPECT_EQ(program().game.chosen_clue().direction, s.direction);
        EXPECT_EQ(focused(), window().clue_panes[1]) << focused_name();
    }
    // The pane shows it has the keyboard: a frame round it, over the picture.
    ASSERT_TRUE(window().clue_panes[1]->overlay());
    EXPECT_EQ(window().clue_panes[1]->overlay()->area, QRect(0, 0, 161, 210));
    key(Qt::Key_Tab);
    EXPECT_FALSE(window().clue_panes[1]->overlay());
}

TEST_F(KeyboardAidsTest, TheContextMenuKeyOpensAClueMediaAndEscapeClosesIt) {
    const auto cache = std::make_unique<testing::PrivateCache>();
    testing::FixtureOptions options;
    options.media["uspravno 2"] = "slika.bmp";
    const pack::PackResult archive = pack::pack_media("proba", {{"slika.bmp", testing::bitmap(40, 30)}});
    ASSERT_TRUE(archive.ok());
    options.index_line = archive.index_line;
    dir_.put("proba.pzd", archive.archive);
    load(options);
    turn_on({Choosing});
    MediaViewControls& media = built_media_view(program());
    window().commands[2]->setFocus();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), window().clue_panes[1]);
    key(Qt::Key_Down);  // down 1, the first in sight: no media
    key(Qt::Key_Menu);
    EXPECT_FALSE(media.media_area->isVisible());
    key(Qt::Key_Down);  // down 2, the picture
    for (const auto& [k, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}}) {
        key(k, modifiers);
        ASSERT_TRUE(media.media_area->isVisible());
        EXPECT_EQ(media.media_area->geometry().topLeft(), QPoint(5, 268));  // over the down pane
        EXPECT_TRUE(media.picture->isVisible());
        EXPECT_EQ(focused(), window().clue_panes[1]) << focused_name();
        key(Qt::Key_Escape);
        EXPECT_FALSE(media.media_area->isVisible());
        EXPECT_EQ(focused(), window().clue_panes[1]) << focused_name();
    }
    // F10 alone is no menu key.
    key(Qt::Key_F10);
    EXPECT_FALSE(media.media_area->isVisible());
    EXPECT_EQ(messages_.count(), 0);
}

// Escape closes a media clue opened with the mouse too, whatever has the
// keyboard.
TEST_F(KeyboardAidsTest, EscapeClosesAMediaClueOpenedWithTheMouse) {
    const auto cache = std::make_unique<testing::PrivateCache>();
    testing::FixtureOptions options;
    options.media["vodoravno 1"] = "slika.bmp";
    const pack::PackResult archive = pack::pack_media("proba", {{"slika.bmp", testing::bitmap(20, 20)}});
    ASSERT_TRUE(archive.ok());
    options.index_line = archive.index_line;
    dir_.put("proba.pzd", archive.archive);
    load(options);
    MediaViewControls& media = built_media_view(program());
    QTest::mousePress(window().clue_panes[0], Qt::RightButton, {}, QPoint(30, 2));
    ASSERT_TRUE(media.media_area->isVisible());
    const std::string copy = program().session.media.copy.path;
    ASSERT_TRUE(QFile::exists(QString::fromStdString(copy)));
    key(Qt::Key_Escape);
    EXPECT_FALSE(media.media_area->isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_EQ(focused(), window().entry_boxes[0]) << focused_name();
}

// ------------------------------------------------------------ what a screen reader is told

QAccessibleInterface* access_of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
std::string text_of(QAccessibleInterface* a, QAccessible::Text t) { return a->text(t).toStdString(); }

TEST_F(KeyboardAidsTest, ChoosingFromTheKeyboardThePanesAreListsOfTheirClues) {
    testing::FixtureOptions options;
    options.media["uspravno 2"] = "slika.bmp";
    options.media["uspravno 3"] = "zvuk.wav";
    load(options);
    QAccessibleInterface* down = access_of(window().clue_panes[1]);
    // Off, the pane is the text it always was.
    EXPECT_EQ(down->role(), QAccessible::StaticText);
    EXPECT_EQ(down->childCount(), 0);

    turn_on({Choosing});
    EXPECT_EQ(down->role(), QAccessible::List);
    EXPECT_EQ(text_of(down, QAccessible::Value), "1: USPRAVNO 1\n2: USPRAVNO 2\n3: USPRAVNO 3");
    ASSERT_EQ(down->childCount(), 3);
    const std::vector<std::string> names = {"1: USPRAVNO 1", "2: USPRAVNO 2, slika", "3: USPRAVNO 3, zvuk"};
    const std::vector<std::string> descriptions = {"uspravno, 3 slova; upisano: _ _ _", "uspravno, 3 slova; upisano: _ _ _",
                                                   "uspravno, 2 slova; upisano: _ _"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* item = down->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(text_of(item, QAccessible::Name), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(text_of(item, QAccessible::Description), descriptions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(item->parent(), down);
        EXPECT_EQ(down->indexOfChild(item), i);
        EXPECT_FALSE(item->state().selected);  // across 1 is chosen
        EXPECT_EQ(item->rect().height(), 15);
    }
    // The list is where the keyboard is: its chosen clue is the item read.
    window().commands[2]->setFocus();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(focused(), window().clue_panes[1]);
    QAccessibleInterface* item = down->focusChild();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(text_of(item, QAccessible::Name), "2: USPRAVNO 2, slika");
    EXPECT_TRUE(item->state().focused);
    EXPECT_TRUE(item->state().selected);
    // The letters follow what is entered (in the entry row, past the grid).
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), window().entry_boxes[0]) << focused_name();
    type("aol");
    key(Qt::Key_Return);
    EXPECT_EQ(text_of(down->child(1), QAccessible::Description), "uspravno, 3 slova; upisano: A O L");
    // Off again, the pane is text once more.
    QTest::mouseClick(window().command_button(Command::Options), Qt::LeftButton);
    QTest::mouseClick(program().options_window.keyboard_aids[Choosing], Qt::LeftButton);
    QTest::mouseClick(program().options_window.option_commands[0], Qt::LeftButton);
    EXPECT_EQ(down->role(), QAccessible::StaticText);
    EXPECT_EQ(down->childCount(), 0);
}

// After every selection the control that has the keyboard says the word:
// its number, direction, length, clue and letters.
TEST_F(KeyboardAidsTest, TheControlWithTheKeyboardAnnouncesTheNewWord) {
    load();
    MainWindow& w = window();
    QAccessibleInterface* box = access_of(w.entry_boxes[0]);
    EXPECT_EQ(text_of(box, QAccessible::Description), "1 vodoravno, 5 slova: VODORAVNO 1; upisano: _ _ _ _ _");
    key(Qt::Key_PageDown);
    EXPECT_EQ(text_of(box, QAccessible::Description), "4 vodoravno, 4 slova: VODORAVNO 4; upisano: _ _ _ _");
    type("se");
    key(Qt::Key_Return);
    EXPECT_EQ(text_of(box, QAccessible::Description), "4 vodoravno, 4 slova: VODORAVNO 4; upisano: S E _ _");
    EXPECT_EQ(focused(), w.entry_boxes[0]);
    // The grid keeps its description of old while it takes no keyboard.
    EXPECT_EQ(text_of(access_of(w.grid), QAccessible::Description), "4 vodoravno: VODORAVNO 4; upisano: S E _ _");

    turn_on({Typing});
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), w.grid);
    EXPECT_EQ(text_of(access_of(w.grid), QAccessible::Description),
              "kolona 1, red 3: S. 4 vodoravno, 4 slova: VODORAVNO 4; upisano: S E _ _");
    key(Qt::Key_Up);
    EXPECT_EQ(text_of(access_of(w.grid), QAccessible::Description),
              "kolona 1, red 3: S. 1 uspravno, 3 slova: USPRAVNO 1; upisano: _ _ S");
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    type("k");
    EXPECT_EQ(text_of(access_of(w.grid), QAccessible::Description),
              "kolona 1, red 2: prazno. 1 uspravno, 3 slova: USPRAVNO 1; upisano: K _ S");
}

// A notice (a solved puzzle) is read out by whatever has the keyboard.
TEST_F(KeyboardAidsTest, ANoticeIsToldThroughTheControlWithTheKeyboard) {
    load();
    turn_on({Choosing});
    for (QWidget* control : {static_cast<QWidget*>(window().entry_boxes[0]), static_cast<QWidget*>(window().grid),
                             static_cast<QWidget*>(window().clue_panes[0])}) {
        control->setFocus();
        ASSERT_EQ(focused(), control);
        announce_to_reader(program(), "Ukrštenica je rešena.");
        EXPECT_EQ(text_of(access_of(control), QAccessible::Description), "Ukrštenica je rešena.")
            << control->objectName().toStdString();
    }
}

// ------------------------------------------------------------ off, as before

// The window as the screen shows it once the events have gone through.
QImage shown_window() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return window().grab().toImage();
}

// With the aids off the window shows exactly what it showed, and an aid that
// is on changes nothing on screen until the grid or a pane has the keyboard.
TEST_F(KeyboardAidsTest, OffOrWithoutTheKeyboardTheWindowLooksAsItAlwaysDid) {
    // A steady text cursor in the entry box, so that pictures taken at
    // different moments can be compared.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    load();
    MainWindow& w = window();
    const QImage off = shown_window();
    EXPECT_EQ(w.grid->focusPolicy(), Qt::NoFocus);
    for (auto* pane : w.clue_panes) EXPECT_EQ(pane->focusPolicy(), Qt::NoFocus);

    turn_on({Typing, SkipFilled, Choosing});
    w.entry_boxes[0]->setFocus();
    EXPECT_TRUE(shown_window() == off);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), w.grid);
    EXPECT_FALSE(shown_window() == off);  // the cursor's frame
    key(Qt::Key_Tab, Qt::ControlModifier);
    // The frame goes with the keyboard (Tab into the entry row selects the
    // box's text, as it always did, so the row is not compared here).
    ASSERT_EQ(focused(), w.entry_boxes[0]);
    EXPECT_TRUE(w.grid->shown_image() == w.grid->image());

    // Turned off while the grid has the keyboard: the entry row takes it.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), w.grid);
    turn_on({Typing, SkipFilled, Choosing});  // each box clicked again: off
    EXPECT_EQ(program().session.keyboard, KeyboardAids{});
    EXPECT_EQ(focused(), w.entry_boxes[0]) << focused_name();
    EXPECT_EQ(w.grid->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(shown_window() == off);
    QApplication::setCursorFlashTime(flash);
}

// ------------------------------------------------------------ kept in the settings

TEST_F(KeyboardAidsTest, TheAidsAreKeptInTheSettingsAndComeBackOnTheNextStart) {
    testing::TempFolder program_folder;
    const testing::EnvOverride config("XDG_CONFIG_HOME", program_folder.subfolder("config").c_str());
    const AppState saved_places = program().places;
    program().places.run_from(program_folder.folder());
    load();
    turn_on({Typing, Choosing});
    write_settings(program());
    const std::string file = testing::read_file(program_folder.path("m_kaltis_ini.txt"));
    EXPECT_NE(file.find("\r\nTastatura:YU ASCII\r\nUpis u mrezu:Da\r\nIzbor tastaturom:Da\r\n"), std::string::npos) << file;

    reset_to_startup(program());
    EXPECT_EQ(program().session.keyboard, KeyboardAids{});
    read_settings(program());
    EXPECT_EQ(program().session.keyboard, (KeyboardAids{true, false, true}));
    EXPECT_EQ(window().grid->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(window().clue_panes[0]->focusPolicy(), Qt::TabFocus);
    QTest::mouseClick(window().command_button(Command::Options), Qt::LeftButton);
    OptionsWindow& o = program().options_window;
    EXPECT_TRUE(o.keyboard_aids[Typing]->isChecked());
    EXPECT_FALSE(o.keyboard_aids[SkipFilled]->isChecked());
    EXPECT_TRUE(o.keyboard_aids[Choosing]->isChecked());
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);
    program().places = saved_places;
}

// The options window holds the keyboard aids in a frame of their own in the
// column beside the designed frames, which keep their places.
TEST(KeyboardAidsLayout, TheAidsStandBesideTheDesignedFrames) {
    OptionsWindow& o = program().options_window;
    EXPECT_EQ(o.keyboard_frame->title(), QString("Tastatura"));
    const std::vector<QString> captions = {QString::fromUtf8("&Upis slova u mrežu"),
                                           QString::fromUtf8("&Preskakanje popunjenih polja"),
                                           QString::fromUtf8("&Izbor reči tastaturom")};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(o.keyboard_aids[i]->text(), captions[i]);
        EXPECT_FALSE(o.keyboard_aids[i]->isChecked());
        EXPECT_EQ(access_of(o.keyboard_aids[i])->text(QAccessible::Name), QString(captions[i]).remove('&'));
        // Inside its frame, and the caption shown whole.
        EXPECT_LE(o.keyboard_aids[i]->geometry().right(), o.keyboard_frame->width() - 1);
        EXPECT_LE(o.keyboard_aids[i]->sizeHint().width(), o.keyboard_aids[i]->width());
    }
    for (QWidget* designed : {static_cast<QWidget*>(o.frames[0]), static_cast<QWidget*>(o.frames[1]),
                              static_cast<QWidget*>(o.frames[2])})
        EXPECT_FALSE(designed->geometry().intersects(o.keyboard_frame->geometry()));
    EXPECT_LE(o.keyboard_frame->geometry().right(), o.width() - 1);
    // Under the play aids' frame, as wide.
    EXPECT_GT(o.keyboard_frame->geometry().top(), o.aids_frame->geometry().bottom());
    EXPECT_EQ(o.keyboard_frame->geometry().left(), o.aids_frame->geometry().left());
    EXPECT_EQ(o.keyboard_frame->width(), o.aids_frame->width());
}

}  // namespace
}  // namespace kaltis
