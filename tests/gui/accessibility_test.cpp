// What a screen reader learns of the main window, read through Qt's
// accessibility interfaces in-process: every control's name and role, and
// the texts that follow the play.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/solving/options_window.h"
#include "app/program.h"
#include "app/solving/script.h"
#include "app/view/main_window.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/media_controls.h"
#include "platform/media_player.h"

namespace kaltis {
namespace {

QAccessibleInterface* access_of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
// The interface is used without a null check, so the object must have one; the first test asserts
// that for the main window's named controls.
std::string text_of(QObject* o, QAccessible::Text t) { return access_of(o)->text(t).toStdString(); }
std::string name_of(QObject* o) { return text_of(o, QAccessible::Name); }

class AccessibilityTest : public ::testing::Test {
protected:
    // Writes the puzzle file but does not load it, so that a test can look at the windows before a
    // load, or do without one.
    void SetUp() override { dir_.put("proba.pzm", testing::small_puzzle()); }
    // A failed ASSERT here leaves load() but not the test that called it, which goes on with
    // whatever the window then shows.
    void load() { ASSERT_TRUE(load_puzzle(testing::program(), {dir_.folder(), "proba.pzm", {"proba.pzm"}})); }
    testing::TempFolder dir_;
};

TEST_F(AccessibilityTest, EveryControlHasANameAndARole) {
    built_media_view(testing::program());  // made on first use
    load();
    MainWindow& w = testing::program().main_window;
    std::vector<QWidget*> controls;
    for (QWidget* child : w.findChildren<QWidget*>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) controls.push_back(child);
    // Without a lower bound the loop below would pass on an empty list.
    ASSERT_GT(controls.size(), 50u);
    for (QWidget* c : controls) {
        SCOPED_TRACE(c->objectName().toStdString());
        QAccessibleInterface* a = access_of(c);
        // Must stop the test on null, since the next checks go through the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
        EXPECT_NE(a->role(), QAccessible::NoRole);
        EXPECT_NE(a->role(), QAccessible::Client);  // a plain widget, nothing a reader can tell apart
    }

    struct Named {
        QWidget* control;
        const char* name;
        QAccessible::Role role;
    };
    const MediaViewControls& m = built_media_view(testing::program());
    // The loop above asks for some name, these ask for the exact one. "Slovo 1 od 3" depends on
    // the load, which leaves a word of three letters selected.
    const std::vector<Named> named = {
        {w.grid, "Ukrštenica", QAccessible::Canvas},
        {w.rulers[0], "Brojevi redova", QAccessible::Graphic},
        {w.rulers[1], "Brojevi kolona", QAccessible::Graphic},
        {w.clue_panes[0], "Pojmovi vodoravno", QAccessible::StaticText},
        {w.clue_panes[1], "Pojmovi uspravno", QAccessible::StaticText},
        {w.clue_bars[0], "Pomeranje pojmova vodoravno", QAccessible::ScrollBar},
        {w.row_bar, "Pomeranje ukrštenice po redovima", QAccessible::ScrollBar},
        {w.column_bar, "Pomeranje ukrštenice po kolonama", QAccessible::ScrollBar},
        {w.commands[0], "Učitaj", QAccessible::Button},
        {w.commands[6], "Pomoć", QAccessible::Button},
        {w.entry_boxes[0], "Slovo 1 od 3", QAccessible::EditableText},
        {m.media_area, "Multimedijalni pojam", QAccessible::Pane},
        {m.picture, "Slika ili video", QAccessible::Graphic},
        {m.texts[0], "Tekst pojma", QAccessible::EditableText},
        {m.buttons, "Plejer", QAccessible::ToolBar},
        {m.buttons->play_button(), "Pusti", QAccessible::Button},
        {m.buttons->pause_button(), "Pauza", QAccessible::Button},
        {m.buttons->stop_button(), "Zaustavi", QAccessible::Button},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(name_of(n.control), n.name);
        EXPECT_EQ(access_of(n.control)->role(), n.role);
    }
}

TEST_F(AccessibilityTest, EntryBoxesSayTheirPlaceInTheWordAndTheirLetter) {
    load();
    MainWindow& w = testing::program().main_window;
    // Across 1 is MAR with its R entered.
    const std::vector<std::string> names = {"Slovo 1 od 3", "Slovo 2 od 3", "Slovo 3 od 3", "Slovo 4", "Slovo 15"};
    // Indexes count from 0 and the spoken places from 1, so box 14 is "Slovo 15". Boxes 3 and 14
    // lie outside the word and give no word length.
    const std::vector<int> boxes = {0, 1, 2, 3, 14};
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(name_of(w.entry_boxes[boxes[i]]), names[i]);
    EXPECT_EQ(text_of(w.entry_boxes[0], QAccessible::Value), "_");
    EXPECT_EQ(text_of(w.entry_boxes[2], QAccessible::Value), "R");
    // On this keyboard layout the key q types the letter Lj, which fills one box although its
    // value has two characters.
    QTest::keyClick(w.entry_boxes[0], 'q');
    EXPECT_EQ(text_of(w.entry_boxes[0], QAccessible::Value), "Lj");

    // Down 1, ME, has two letters.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(14, 14));
    // The names below hold for the down word alone, so there is no use going on if the click did
    // not turn the selection.
    ASSERT_EQ(testing::program().game.model().selection_direction, Direction::Down);
    EXPECT_EQ(name_of(w.entry_boxes[0]), "Slovo 1 od 2");
    // The third box was "Slovo 3 od 3" before, so a name left over from the longer word would show
    // here.
    EXPECT_EQ(name_of(w.entry_boxes[2]), "Slovo 3");
}

TEST_F(AccessibilityTest, TheGridDescribesTheSelectedWord) {
    MainWindow& w = testing::program().main_window;
    load();
    // The description gives the number and direction, the clue, then the letters in the grid, with
    // "_" for a field without one.
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "1 vodoravno: MORE; upisano: _ _ R");

    // A typed letter stays in the entry until the word is committed, and the description follows
    // the grid.
    QTest::keyClick(w.entry_boxes[0], 'm');
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "1 vodoravno: MORE; upisano: _ _ R");  // not yet written
    // Return in the second box also writes the M typed in the first, because the entry is
    // committed as a whole.
    QTest::keyClick(w.entry_boxes[1], Qt::Key_Return);
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "1 vodoravno: MORE; upisano: M _ R");

    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(14, 14));
    // The M written across stands in the field the two words share, so the down word already has
    // it.
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "1 uspravno: MESTO; upisano: M _");

    // In the Cyrillic script the clue and the letters read as they show.
    testing::program().game.set_choices(LetterChoices{Script::Cyrillic, KeyboardCode::YuAscii});
    apply_script(testing::program());
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "1 uspravno: МЕСТО; upisano: М _");
    // The script belongs to the program and not to the fixture, so it is put back by hand. The
    // checks since the change are EXPECTs, which do not leave the test, so a failed one cannot
    // skip this.
    testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
    apply_script(testing::program());
}

TEST_F(AccessibilityTest, CluePanesGiveTheCluesInSightAsTheirValue) {
    load();
    MainWindow& w = testing::program().main_window;
    // One line for each clue in view, its number first.
    EXPECT_EQ(text_of(w.clue_panes[0], QAccessible::Value), "1: MORE\n2: ELA");
    EXPECT_EQ(text_of(w.clue_panes[1], QAccessible::Value), "1: MESTO");
    // After a scroll the pane tells what it shows now.
    w.clue_bars[0]->setValue(2);
    // The first clue has been scrolled out of sight, so it must be gone from the value as well.
    EXPECT_EQ(text_of(w.clue_panes[0], QAccessible::Value), "2: ELA");
}

// Back at the start-up state nothing of the last puzzle is read out.
TEST_F(AccessibilityTest, TheStartUpStateTellsNothingOfTheLastPuzzle) {
    MainWindow& w = testing::program().main_window;
    // Taken before the load as the measure for the end of the test, so the window has to be in its
    // start-up state here.
    const std::string first_box = name_of(w.entry_boxes[0]);
    load();
    // Shows that there is something to clear; otherwise the comparisons with empty text below
    // would prove nothing.
    ASSERT_NE(text_of(w.grid, QAccessible::Description), "");
    reset_to_startup(testing::program());
    EXPECT_EQ(text_of(w.grid, QAccessible::Description), "");
    EXPECT_EQ(text_of(w.clue_panes[0], QAccessible::Value), "");
    EXPECT_EQ(text_of(w.clue_panes[1], QAccessible::Value), "");
    EXPECT_EQ(name_of(w.entry_boxes[0]), first_box);
}

// The two dialogs: a check mark is named by the operation beside it, not by
// its glyph, and the lists and boxes without a caption say what they hold.
TEST_F(AccessibilityTest, TheDialogsControlsSayWhatTheyAre) {
    OptionsWindow& o = testing::program().options_window;
    OpenDialog& d = testing::program().open_dialog;
    // No puzzle is loaded, as these names do not depend on one.
    const std::vector<std::pair<QWidget*, std::string>> names{
        {o.option_commands[2], "Briši sve reči"},
        {o.option_commands[3], "Reši sve reči"},
        {o.option_commands[4], "Broj pogrešnih slova"},
        {o.option_commands[5], "Briši pogrešna slova"},
        {o.wrong_count, "Broj pogrešnih slova"},
        {o.frames[2], "Pismo i kodni raspored"},
        {d.file_name_box, "Ime datoteke"},
        {d.progress, "Učitavanje"},
        {d.folders, "Fascikle"},
        {d.files, "Ukrštenice"},
    };
    for (const auto& [control, name] : names) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(name_of(control), name);
    }
    // A drop-down list is named after the entry it shows.
    EXPECT_EQ(text_of(d.drives, QAccessible::Description), "Disk");
    for (QWidget* top : std::vector<QWidget*>{&o, &d})
        for (QWidget* c : top->findChildren<QWidget*>()) {
            // The same choice of widgets as for the main window: those with a name of their own.
            if (c->objectName().isEmpty() || c->objectName().startsWith("qt_")) continue;
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_FALSE(name_of(c).empty());
        }
}

// A reader says what a window is, and reads names without the blanks that
// pad some captions on screen.
TEST_F(AccessibilityTest, WindowsSayWhatTheyAreAndNamesCarryNoBlanks) {
    // Built first, so that its controls exist when the widgets are gathered below.
    built_media_view(testing::program());
    load();
    OptionsWindow& o = testing::program().options_window;
    OpenDialog& d = testing::program().open_dialog;
    MainWindow& w = testing::program().main_window;
    EXPECT_EQ(access_of(&w)->role(), QAccessible::Window);  // a frame to AT-SPI
    EXPECT_EQ(access_of(&o)->role(), QAccessible::Dialog);
    EXPECT_EQ(access_of(&d)->role(), QAccessible::Dialog);
    EXPECT_EQ(name_of(o.script_buttons[0]), "Ćirilica");
    EXPECT_EQ(name_of(o.script_buttons[1]), "Latinica");
    for (QWidget* top : std::vector<QWidget*>{&w, &o, &d}) {
        QList<QWidget*> all = top->findChildren<QWidget*>();
        // findChildren gives the descendants but not the window itself, whose title is read out
        // too.
        all.push_back(top);
        for (QWidget* c : all) {
            const QString name = access_of(c)->text(QAccessible::Name);
            // No widget is left out here, since an empty name equals its trimmed form and passes.
            EXPECT_EQ(name, name.trimmed()) << c->objectName().toStdString();
        }
    }
}

// Only the boxes of the selected word can take the keyboard.
TEST_F(AccessibilityTest, OnlyTheWordsEntryBoxesAreFocusable) {
    load();
    MainWindow& w = testing::program().main_window;
    // Across 1 has three letters, down 1 two.
    for (const auto& [length, click] : std::vector<std::pair<int, bool>>{{3, false}, {2, true}}) {
        if (click) QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(14, 14));
        // Ties the expected length to the entry itself, so that the limit used below is the real
        // one.
        ASSERT_EQ(static_cast<int>(testing::program().game.entry().buffer.size()), length);
        for (int i = 0; i < MainWindow::entry_box_count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(access_of(w.entry_boxes[static_cast<std::size_t>(i)])->state().focusable, i < length);
            // Boxes beyond the word refuse the focus but stay enabled, so disabling them is not a
            // way to keep the keyboard out.
            EXPECT_TRUE(w.entry_boxes[static_cast<std::size_t>(i)]->isEnabled());
        }
    }
}

}  // namespace
}  // namespace kaltis
