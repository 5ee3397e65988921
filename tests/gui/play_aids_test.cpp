// The play aids as the user reaches them: keys typed into the main window
// (Ctrl+R, Ctrl+U, Ctrl+L, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y), the context menus
// of the grid and of Reši opened by the right button through the window, the
// check box of Opcije, and what the window then shows: the stroke through a
// wrong letter, pixel for pixel, the messages, the solved notice, the title's
// mark and what a screen reader hears.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/files/recovery_file.h"
#include "core/model/field_rules.h"
#include "core/shell/settings_file.h"
#include "core/solving/letters.h"
#include "core/solving/solving_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

constexpr platform::Rgb stroke_red{0xD0, 0x00, 0x00};

Program& p() { return testing::program(); }
MainWindow& w() { return testing::program().main_window; }

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QWidget* box_at_cursor() { return w().entry_boxes[static_cast<std::size_t>(p().game.entry().cursor)]; }

QPoint field(int col, int row) { return {28 * (col - 1) + 14, 28 * (row - 1) + 14}; }

// A click on the field, and a second one when the word through it runs the
// other way.
void select_word(int col, int row, Direction d) {
    QTest::mouseClick(w().grid, Qt::LeftButton, {}, field(col, row));
    if (p().game.selected_direction() != d) QTest::mouseClick(w().grid, Qt::LeftButton, {}, field(col, row));
    ASSERT_EQ(p().game.selected_direction(), d);
}

// The keys that type `letters` in YU ASCII.
std::string keys_for(std::string_view letters) {
    std::string keys;
    for (const char letter : letters)
        for (char32_t key = 0x21; key < 0x7F; ++key) {
            const std::optional<TypedLetter> typed = typed_to_letter(key, p().game.choices());
            if (typed && typed->stored == letter) {
                keys += static_cast<char>(key);
                break;
            }
        }
    EXPECT_EQ(keys.size(), letters.size());
    return keys;
}

// Each key into the box the keyboard is in, then Enter.
void type_and_commit(std::string_view keys) {
    for (const char c : keys) QTest::keyClick(box_at_cursor(), c);
    QTest::keyClick(box_at_cursor(), Qt::Key_Return);
}

// A key with Ctrl (and Shift) into the control that has the keyboard in
// `window` (the main window unless given), made the active window first: the
// offscreen platform gives the activation back to no window after a message
// box, as a window manager would.
void control_key(Qt::Key key, Qt::KeyboardModifiers more = {}, QWidget* window = nullptr) {
    QWidget& in = window != nullptr ? *window : static_cast<QWidget&>(w());
    if (!in.isActiveWindow()) {
        in.activateWindow();
        settle();
    }
    QWidget* target = in.focusWidget() != nullptr ? in.focusWidget() : &in;
    QTest::keyClick(target, key, Qt::ControlModifier | more);
    settle();
}

// How many letters of the grid are wrong.
Long wrong_letters() {
    Long n = 0;
    const Grid& g = p().game.model().grid;
    for (Integer r = 1; r <= g.rows(); ++r)
        for (Integer c = 1; c <= g.cols(); ++c) n += is_wrong_letter(g.field_code(c, r)) ? 1 : 0;
    return n;
}

std::string solution_of_selected() {
    std::string letters;
    for (const FieldRef& f : selected_word_fields(p().game.model()))
        letters += *solution_letter(p().game.model().grid.field_code(f.col, f.row));
    return letters;
}

std::optional<char> entered_at(int col, int row) {
    return entered_letter(p().game.model().grid.field_code(static_cast<Integer>(col), static_cast<Integer>(row)));
}

// The stroke's pixels of window field (col, row) that no letter covers: its
// two ends.
std::vector<platform::Rgb> stroke_ends(int col, int row) {
    const int x0 = 28 * (col - 1);
    const int y0 = 28 * (row - 1);
    return {w().grid->pixel(x0 + 3, y0 + 24), w().grid->pixel(x0 + 5, y0 + 24), w().grid->pixel(x0 + 26, y0 + 3)};
}

bool struck(int col, int row) {
    for (const platform::Rgb& c : stroke_ends(col, row))
        if (!(c == stroke_red)) return false;
    return true;
}

std::string access_text(QWidget* widget, QAccessible::Text t) {
    return QAccessible::queryAccessibleInterface(widget)->text(t).toStdString();
}

// What a context menu offered: each entry's text and whether it could be chosen.
using MenuSeen = std::vector<std::pair<std::string, bool>>;

// The right button on `target` at `pos`, pressed and released through its
// window as the window system delivers them, and in the menu that opens the
// entry whose caption begins with `caption` clicked ("" chooses nothing).
MenuSeen choose_from_menu(QWidget& target, QPoint pos, const QString& caption) {
    MenuSeen seen;
    bool looked = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        looked = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            seen.emplace_back(a->text().toStdString(), a->isEnabled());
            if (!caption.isEmpty() && a->text().startsWith(caption)) chosen = a;
        }
        if (chosen != nullptr)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    timer.start(60);
    QWindow* window = target.window()->windowHandle();
    const QPoint at = target.mapTo(target.window(), pos);
    QTest::mousePress(window, Qt::RightButton, {}, at);
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&looked] { return looked; }, 2000));
    settle();
    return seen;
}

// ukrstenica, 13 x 11, the whole grid in the window: the down word (7,3)-(7,8)
// is PALATA; the across word (1,1)-(2,1) comes empty.
class PlayAidsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"}) {
            std::error_code error;
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir_.folder()) / name, error);
            ASSERT_FALSE(error) << name;
        }
        ASSERT_TRUE(load_puzzle(p(), LoadRequest{dir_.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
        w().activateWindow();
        settle();
        catcher_.catch_notices();
    }
    void TearDown() override {
        if (p().options_window.isVisible()) close_options(p());
    }

    void select_palata() { select_word(7, 3, Direction::Down); }

    testing::TempFolder dir_;
    testing::MessageCatcher catcher_;
};

TEST_F(PlayAidsWindow, CtrlRStrikesTheWordsWrongLettersUntilTheyChange) {
    select_palata();
    type_and_commit("palaka");
    EXPECT_FALSE(struck(7, 7)) << "nothing is checked until asked";
    control_key(Qt::Key_R);
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("Pogrešnih slova u reči: 1.\nPrecrtana su u ukrštenici."));
    // Under the highlight the stroke is the red turned by the exclusive-or,
    // apart from black and white there too.
    EXPECT_EQ(stroke_ends(7, 7)[0], (platform::Rgb{0xD0, 0x00, 0x80}));
    EXPECT_EQ(stroke_ends(7, 6)[0], (platform::Rgb{0xFF, 0xFF, 0x7F}));
    // What a reader hears: the box of the letter and the grid's word.
    EXPECT_EQ(access_text(w().entry_boxes[4], QAccessible::Name), "Slovo 5 od 6, pogrešno");
    EXPECT_EQ(access_text(w().entry_boxes[3], QAccessible::Name), "Slovo 4 od 6");
    const std::string described = access_text(w().grid, QAccessible::Description);
    EXPECT_EQ(described.substr(described.size() - 20), "; pogrešna slova: 5");

    // Another word selected: the stroke stays, in its own red.
    select_word(1, 1, Direction::Across);
    EXPECT_TRUE(struck(7, 7));
    EXPECT_FALSE(struck(7, 6));
    // The letter typed over: the stroke goes with it.
    select_palata();
    type_and_commit("palata");
    select_word(1, 1, Direction::Across);
    EXPECT_FALSE(struck(7, 7));
    EXPECT_EQ(stroke_ends(7, 7)[0], platform::white);

    select_palata();
    control_key(Qt::Key_R);
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("Reč je tačno rešena."));
    select_word(1, 1, Direction::Across);
    control_key(Qt::Key_R);
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("U reči nema pogrešnih slova.\nPraznih polja: 2."));
    EXPECT_EQ(catcher_.count(), 3);
}

TEST_F(PlayAidsWindow, CtrlUChecksThePuzzleAndTheCountOfOpcijeStaysAsItWas) {
    select_palata();
    type_and_commit("zalaka");
    select_word(1, 1, Direction::Across);
    const Long wrong = wrong_letters();
    ASSERT_GE(wrong, 2);
    control_key(Qt::Key_U);
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("Pogrešnih slova u ukrštenici: ") + QString::number(wrong) +
                                   QString::fromUtf8(".\nPrecrtana su u ukrštenici."));
    EXPECT_TRUE(struck(7, 3));
    EXPECT_TRUE(struck(7, 7));

    // Opcije counts as it did, and a reader hears the count.
    OptionsWindow& o = p().options_window;
    const std::string count = std::to_string(wrong);
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    EXPECT_EQ(access_text(o.wrong_count, QAccessible::Name), "Broj pogrešnih slova");
    QTest::mouseClick(o.option_commands[4], Qt::LeftButton);
    EXPECT_EQ(o.wrong_count->caption(), count);
    EXPECT_EQ(access_text(o.wrong_count, QAccessible::Name), "Broj pogrešnih slova: " + count);
    EXPECT_EQ(access_text(o.option_commands[4], QAccessible::Description), "Broj pogrešnih slova: " + count);
    // Erasing the wrong letters takes their strokes.
    QTest::mouseClick(o.option_commands[5], Qt::LeftButton);
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);
    EXPECT_FALSE(struck(7, 3));
    control_key(Qt::Key_U);
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("U ukrštenici nema pogrešnih slova."));
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    EXPECT_EQ(o.wrong_count->caption(), "");
    EXPECT_EQ(access_text(o.wrong_count, QAccessible::Name), "Broj pogrešnih slova");
}

// The right button presses as the left one does (a press inside the
// highlighted word switches its direction); the menu then acts on the word
// the press selected. Each menu here is opened on PALATA from the down word
// (1,1)-(1,2), so the press selects PALATA.
TEST_F(PlayAidsWindow, TheGridsMenuChecksRevealsAndUndoesTheWordPressed) {
    const auto menu_on_palata = [](const QString& caption) {
        select_word(1, 1, Direction::Down);
        const MenuSeen seen = choose_from_menu(*w().grid, field(7, 5), caption);
        EXPECT_EQ(solution_of_selected(), "PALATA");
        return seen;
    };
    // Nothing to undo yet.
    MenuSeen seen = menu_on_palata("");
    EXPECT_EQ(seen, (MenuSeen{{"Proveri &reč\tCtrl+R", true},
                              {"Proveri &ukrštenicu\tCtrl+U", true},
                              {"&Otkrij slovo\tCtrl+L", true},
                              {"&Poništi\tCtrl+Z", false},
                              {"Po&novi\tCtrl+Y", false}}));
    EXPECT_EQ(QApplication::focusWidget(), w().entry_boxes[0]);

    menu_on_palata("&Otkrij");
    EXPECT_EQ(entered_at(7, 3), 'P');
    EXPECT_EQ(p().game.entry().cursor, 1);
    EXPECT_EQ(QApplication::focusWidget(), w().entry_boxes[1]);

    type_and_commit("x");
    menu_on_palata("Proveri &r");
    EXPECT_EQ(catcher_.text(), QString::fromUtf8("Pogrešnih slova u reči: 1.\nPrecrtana su u ukrštenici."));

    seen = menu_on_palata("&Poni");
    EXPECT_TRUE(seen[3].second);
    EXPECT_FALSE(seen[4].second);
    EXPECT_EQ(entered_at(7, 4), std::nullopt);
    EXPECT_EQ(entered_at(7, 3), 'P');
    seen = menu_on_palata("Po&n");
    EXPECT_TRUE(seen[4].second);
    EXPECT_EQ(entered_at(7, 4), 'X');
}

TEST_F(PlayAidsWindow, ResiOffersOneLetterBesideTheWholeWord) {
    select_palata();
    QTest::keyClick(box_at_cursor(), Qt::Key_Right);
    QTest::keyClick(box_at_cursor(), Qt::Key_Right);
    platform::CommandButton& solve = *w().command_button(Command::Solve);
    const MenuSeen seen = choose_from_menu(solve, solve.rect().center(), "&Otkrij");
    EXPECT_EQ(seen, (MenuSeen{{"&Reši reč", true}, {"&Otkrij slovo\tCtrl+L", true}}));
    EXPECT_EQ(p().game.entry().buffer, "__L___");
    EXPECT_EQ(entered_at(7, 5), 'L');
    // And the whole word, as its click gives it.
    choose_from_menu(solve, solve.rect().center(), "&Reši");
    EXPECT_EQ(p().game.entry().buffer, "PALATA");
}

TEST_F(PlayAidsWindow, CtrlLRevealsTheLetterAtTheCursorAndMovesTheKeyboardOn) {
    select_palata();
    QTest::keyClick(box_at_cursor(), 'q');  // Lj, typed and not committed
    control_key(Qt::Key_L);
    EXPECT_EQ(p().game.entry().buffer, "QA____");
    EXPECT_EQ(entered_at(7, 4), 'A');
    EXPECT_EQ(entered_at(7, 3), std::nullopt) << "the letter typed stays in the row";
    EXPECT_EQ(QApplication::focusWidget(), w().entry_boxes[2]);
}

TEST_F(PlayAidsWindow, UndoAndRedoByEveryKeyMarkTheTitleAndKeepTheRecoveryFile) {
    const QString title = w().windowTitle();
    const std::string recovery = recovery_folder() + recovery_file_name(p().session.letters.identity);
    select_palata();
    type_and_commit("palata");
    EXPECT_EQ(w().windowTitle(), "*" + title);
    EXPECT_TRUE(fs::exists(recovery));
    control_key(Qt::Key_Z);
    EXPECT_EQ(p().game.entry().buffer, "______");
    EXPECT_EQ(w().windowTitle(), title) << "back as the file holds it";
    EXPECT_FALSE(fs::exists(recovery));
    control_key(Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(p().game.entry().buffer, "PALATA");
    EXPECT_EQ(w().windowTitle(), "*" + title);
    control_key(Qt::Key_Z);
    control_key(Qt::Key_Y);
    EXPECT_EQ(p().game.entry().buffer, "PALATA");

    // Snimi keeps the history; an undo after it is a change not yet saved.
    QTest::mouseClick(w().command_button(Command::Save), Qt::LeftButton);
    ASSERT_EQ(w().windowTitle(), title + " - snimljeno");
    control_key(Qt::Key_Z);
    EXPECT_EQ(p().game.entry().buffer, "______");
    EXPECT_EQ(w().windowTitle(), "*" + title);
    EXPECT_TRUE(fs::exists(recovery));
}

// Letters and their strokes: the grid is again as it was, pixel for pixel.
TEST_F(PlayAidsWindow, AnUndoInOpcijePutsBackEveryWordThatBrisiSveReciErased) {
    select_palata();
    type_and_commit("palaka");
    control_key(Qt::Key_R);
    ASSERT_TRUE(p().game.wrong_marks().marked(7, 7));
    const QImage before = w().grid->image().copy();
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    OptionsWindow& o = p().options_window;
    o.activateWindow();
    settle();
    QTest::mouseClick(o.option_commands[2], Qt::LeftButton);
    ASSERT_EQ(entered_at(7, 3), std::nullopt);
    ASSERT_EQ(entered_at(1, 2), std::nullopt);
    control_key(Qt::Key_Z, {}, &o);
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(entered_at(7, 7), 'K');
    EXPECT_EQ(entered_at(1, 2), 'U');
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);
    EXPECT_TRUE(w().grid->image() == before);
}

TEST_F(PlayAidsWindow, CheckAsYouTypeInOpcijeStrikesEachCommittedWordAndIsKept) {
    OptionsWindow& o = p().options_window;
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    ASSERT_EQ(o.aid_choices.size(), 1u);
    platform::CheckBox& box = *o.aid_choices[0];
    EXPECT_EQ(box.text(), QString("Proveravaj pri upisu"));
    EXPECT_FALSE(box.isChecked()) << "off until chosen";
    EXPECT_TRUE(box.geometry().translated(o.aids_frame->pos()).intersects(o.rect()));
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(p().game.check_as_you_type());
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);

    select_palata();
    type_and_commit("palaka");
    EXPECT_EQ(catcher_.count(), 0) << "no message as one types";
    select_word(1, 1, Direction::Across);
    EXPECT_TRUE(struck(7, 7));
    EXPECT_FALSE(struck(7, 6));

    // Kept in the settings: a line after the four, read back at the next start.
    AppState kept = p().places;
    p().places.run_from(dir_.folder());
    write_settings(p());
    const std::string bytes = testing::read_file(dir_.path(std::string(settings_file_name)));
    EXPECT_EQ(bytes.substr(bytes.find("Tastatura:")), "Tastatura:YU ASCII\r\nProvera:Pri upisu\r\n");
    p().game.set_check_as_you_type(false);
    read_settings(p());
    EXPECT_TRUE(p().game.check_as_you_type());
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);
    write_settings(p());
    EXPECT_EQ(testing::read_file(dir_.path(std::string(settings_file_name))).find("Provera"), std::string::npos);
    p().places = kept;
}

TEST_F(PlayAidsWindow, APuzzlePlayedToTheEndIsNoticedOnce) {
    const Numbering& n = p().game.model().numbering;
    for (const Direction d : {Direction::Across, Direction::Down})
        for (Long k = 1; k <= p().game.model().numbered_count(); ++k) {
            const Long code = n.word_start(k).direction_code;
            if (!(d == Direction::Across ? (code == 1 || code == 3) : (code == 2 || code == 3))) continue;
            select_word(static_cast<int>(n.word_start(k).col), static_cast<int>(n.word_start(k).row), d);
            type_and_commit(keys_for(solution_of_selected()));
        }
    settle();
    ASSERT_EQ(catcher_.notice_count(), 1);
    // With the time played, as the play clock counted it.
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Čestitamo! Ukrštenica je rešena\\.\nVreme igre: \\d+:\\d\\d\\.$"))
                    .match(catcher_.notice_text())
                    .hasMatch())
        << catcher_.notice_text().toStdString();
    EXPECT_EQ(catcher_.count(), 0) << "the notice keeps nobody waiting";
    // Undone and done again, erased and solved again: once is enough.
    control_key(Qt::Key_Z);
    control_key(Qt::Key_Y);
    QTest::mouseClick(w().command_button(Command::Erase), Qt::LeftButton);
    QTest::mouseClick(w().command_button(Command::Solve), Qt::LeftButton);
    settle();
    EXPECT_EQ(catcher_.notice_count(), 1);
}

TEST_F(PlayAidsWindow, ResiSveReciSaysThePuzzleWasSolvedWithHelp) {
    Long missing = 0;
    const Grid& g = p().game.model().grid;
    for (Integer r = 1; r <= g.rows(); ++r)
        for (Integer c = 1; c <= g.cols(); ++c)
            if (is_letter_field(g.field_code(c, r)) && entered_letter(g.field_code(c, r)) != solution_letter(g.field_code(c, r)))
                ++missing;
    QTest::mouseClick(w().command_button(Command::Options), Qt::LeftButton);
    QTest::mouseClick(p().options_window.option_commands[3], Qt::LeftButton);
    catcher_.take_notices();
    ASSERT_EQ(catcher_.notice_count(), 1);
    EXPECT_TRUE(catcher_.notice_text().startsWith(QString::fromUtf8("Ukrštenica je rešena uz pomoć.\nSlova dobijena pomoću: ") +
                                                  QString::number(missing) + ".\nVreme igre: "))
        << catcher_.notice_text().toStdString();
}

}  // namespace
}  // namespace kaltis
