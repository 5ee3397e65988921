// Selecting words by clicks on the grid and on the clue panes, scrolling the
// grid window, and the main window's geometry. Puzzles go through the real
// loader; clicks go through the widgets; results are read from the model and
// from the pixels of the grid and pane pictures.
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/scroll_bar_parts.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/files/load_puzzle.h"
#include "app/solving/word_entry.h"
#include "app/view/grid_view.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "app/view/window_geometry.h"
#include "core/files/puzzle_format.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

using platform::PictureBox;
using platform::Rgb;

constexpr Rgb marked_white{0xFF, 0xFF, 0x7F};

// A clue text for the word starting at (col, row).
struct Clue {
    int col, row;
    std::string across, down;
};

// Its own writer, not the shared builder: the starts are drawn in the rows
// rather than found from them, so that a file can also claim what no author's
// tool writes (a blocked field starting a word, missing and empty fields).
// Rows of cells: "." a letter field, "#" blocked, "A" an across start, "D" a
// down start, "B" both, "M" a missing field, "E" an empty field code, "X" a
// blocked field that claims to start an across word (bad input). Every
// letter field has solution A and no entered letter. Clues default to "rec".
std::string puzzle_text(const std::vector<std::string>& rows, const std::vector<Clue>& clues) {
    const auto three = [](std::size_t n) { return std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n); };
    std::string s;
    for (const std::string& line : {std::string(), std::string("Naziv:proba"),
                                    "Dimenzije:  " + three(rows.front().size()) + "x" + three(rows.size()),
                                    std::string("Opis:proba"), std::string("Nastavak:1"), std::string("H:0"),
                                    std::string("V:0"), std::string("H:0"), std::string("V:0")})
        s += line + "\r\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char cell = rows[r][c];
            std::string code = "A$0$0$000";
            if (cell == '#' || cell == 'X') code = "$1$";
            if (cell == 'M') code = "$2$";
            if (cell == 'E') code.clear();
            std::string record;
            if (cell == 'A' || cell == 'D' || cell == 'B' || cell == 'X') {
                std::string across = "rec", down = "rec";
                for (const Clue& k : clues)
                    if (k.col == static_cast<int>(c) + 1 && k.row == static_cast<int>(r) + 1) {
                        across = k.across;
                        down = k.down;
                    }
                const char a = cell == 'A' || cell == 'B' || cell == 'X' ? '1' : '0';
                const char d = cell == 'D' || cell == 'B' ? '1' : '0';
                record = std::string("$") + a + d + "$0$0$" + across + "$" + down + "$";
            }
            s += code + "\r\n" + record + "\r\n";
        }
    }
    return s;
}

// Across 1, 3, 5, 6, 7 and down 1, 2, 3, 4, numbered row by row:
//   1 . 2 # 3 . 4
//   . # . # . # .
//   5 . . . . . .
//   . # . # . # .
//   6 . . # 7 . .
// The letters of rows 2 and 4 belong to down words only.
const std::vector<std::string> crossing = {
    "B.D#B.D",
    ".#.#.#.",
    "A......",
    ".#.#.#.",
    "A..#A..",
};

// One across word that fills every entry box: only a word's boxes take Tab.
const std::vector<std::string> full_row = {"A" + std::string(MainWindow::entry_box_count - 1, '.')};

// 40 columns: across 1 in columns 1-5 and across 2 in columns 38-40.
const std::vector<std::string> wide = {
    "A....#" + std::string(31, '#') + "A..",
    std::string(40, '#'),
};

struct Sel {
    int dir, c1, r1, c2, r2;
    friend bool operator==(const Sel&, const Sel&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Sel& s) {
        return o << (s.dir == 1 ? "across " : "down ") << "(" << s.c1 << "," << s.r1 << ")-(" << s.c2 << "," << s.r2
                 << ")";
    }
};
Sel across(int c1, int c2, int r) { return {1, c1, r, c2, r}; }
Sel down(int c, int r1, int r2) { return {2, c, r1, c, r2}; }

Sel selection() {
    const PuzzleModel& m = testing::program().game.model();
    return {direction_number(m.selection_direction), m.selection.col1, m.selection.row1, m.selection.col2, m.selection.row2};
}
Sel recorded_highlight() {
    const PuzzleModel& m = testing::program().game.model();
    return {direction_number(testing::program().game.selection_state().highlight_direction.value_or(Direction::Down)), m.highlight.col1, m.highlight.row1, m.highlight.col2, m.highlight.row2};
}

bool is_grid_line(int x, int y) { return x % field_pitch == field_pitch - 1 || y % field_pitch == field_pitch - 1; }

// The visible fields as rows of "H" (interior inverted by the highlight pen)
// and "." (as the grid draws it); "?" for anything else. A final "lines
// touched" row appears when a pixel outside the field interiors differs.
std::vector<std::string> highlight_map() {
    MainWindow& w = testing::program().main_window;
    const PuzzleModel& m = testing::program().game.model();
    PictureBox plain(nullptr, 420, 420);
    PictureBox rows_ruler(nullptr, w.rulers[0]->surface_width(), w.rulers[0]->surface_height());
    PictureBox cols_ruler(nullptr, w.rulers[1]->surface_width(), w.rulers[1]->surface_height());
    draw_grid(m, GridLook{testing::program().session.display_font, w.grid->font.charset, testing::program().game.choices()}, plain, rows_ruler, cols_ruler);
    const PictureBox& live = *w.grid;

    const int cols = std::min<int>(m.grid_cols(), window_fields);
    const int rows = std::min<int>(m.grid_rows(), window_fields);
    std::vector<std::string> map;
    for (int vr = 0; vr < rows; ++vr) {
        std::string line;
        for (int vc = 0; vc < cols; ++vc) {
            bool same = true, inverted = true;
            for (int y = field_pitch * vr; y < field_pitch * vr + 27; ++y)
                for (int x = field_pitch * vc; x < field_pitch * vc + 27; ++x) {
                    const Rgb a = live.pixel(x, y), p = plain.pixel(x, y);
                    same = same && a == p;
                    inverted = inverted && a == Rgb{p.r, p.g, static_cast<std::uint8_t>(p.b ^ 0x80)};
                }
            line += same ? '.' : inverted ? 'H' : '?';
        }
        map.push_back(line);
    }
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 420; ++x) {
            const bool field = x < field_pitch * cols && y < field_pitch * rows && !is_grid_line(x, y);
            if (!field && live.pixel(x, y) != plain.pixel(x, y)) {
                map.push_back("lines touched");
                return map;
            }
        }
    return map;
}

// The pixel rows of the pane (index 0 or 1) that the clue mark covers, as
// "first-last"; "" when there is none, "broken" when they are not one band.
std::string mark_rows(int index) {
    const PictureBox& p = *testing::program().main_window.clue_panes[index];
    std::vector<int> ys;
    for (int y = 0; y < p.surface_height(); ++y) {
        const bool left = p.pixel(0, y) == marked_white;
        const bool right = p.pixel(p.surface_width() - 1, y) == marked_white;
        if (left != right) return "broken";
        if (left) ys.push_back(y);
    }
    if (ys.empty()) return "";
    if (ys.back() - ys.front() + 1 != static_cast<int>(ys.size())) return "broken";
    return std::to_string(ys.front()) + "-" + std::to_string(ys.back());
}

// The number of the first clue pane d shows; 0 when it is empty.
Long first_entry(int d) {
    const PaneState& pane = testing::program().session.panes.pane[d - 1];
    return pane.entry_count > 0 ? pane.entries[0].number : 0;
}

// The centre of window field (vc, vr) in grid.
QPoint field_centre(int vc, int vr) { return {field_pitch * vc - 14, field_pitch * vr - 14}; }

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_font_ = testing::program().session.display_font;
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        set_display_font(testing::program(), font_kaltis);
    }
    void TearDown() override {
        set_display_font(testing::program(), saved_font_);
    }

    static void load(const std::vector<std::string>& rows, const std::vector<Clue>& clues = {}) {
        testing::TempFolder dir;
        dir.put("proba.pzm", puzzle_text(rows, clues));
        ASSERT_TRUE(load_puzzle(testing::program(), {dir.folder(), "proba.pzm", {"proba.pzm"}}));
    }
    static void click(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(testing::program().main_window.grid, b, {}, at);
    }
    static void click_field(int vc, int vr) { click(field_centre(vc, vr)); }
    static void click_clue(int index, int y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(testing::program().main_window.clue_panes[index], b, {}, QPoint(40, y));
    }
    static platform::ScrollBar& hor() { return *testing::program().main_window.column_bar; }

private:
    std::string saved_font_;
};

// ---------------------------------------------------------------- grid clicks

using SelectWord = SelectionTest;

TEST_F(SelectWord, LoadSelectsTheFirstAcrossWordOfTheWindowAndFillsTheEntryBoxes) {
    load(crossing);
    EXPECT_EQ(selection(), across(1, 3, 1));
    EXPECT_EQ(recorded_highlight(), across(1, 3, 1));
    EXPECT_EQ(highlight_map(), (std::vector<std::string>{"HHH....", ".......", ".......", ".......", "......."}));
    EXPECT_EQ(mark_rows(0), "0-13");
    EXPECT_EQ(mark_rows(1), "");
    EXPECT_EQ(testing::program().game.chosen_clue().number, 1);
    EXPECT_EQ(testing::program().game.chosen_clue().text, "1: REC");
    EXPECT_EQ(testing::program().game.entry().buffer, "___");
    EXPECT_TRUE(testing::program().main_window.entry_boxes[0]->isEnabled());
    // The pick's hold on the direction is used up by the load's own click.
    EXPECT_EQ(testing::program().game.selection_state().held_switches, 0);
}

TEST_F(SelectWord, ClicksOnOneFieldCycleAcrossDownAcross) {
    load(crossing);
    struct Step {
        Sel word;
        std::vector<std::string> map;
        int marked_pane;  // index of the pane carrying the mark, on its line 1
        Long first_shown;  // the first clue of that pane: the word's own
    };
    const std::vector<Step> steps = {
        {across(1, 7, 3), {".......", ".......", "HHHHHHH", ".......", "......."}, 0, 5},
        {down(3, 1, 5), {"..H....", "..H....", "..H....", "..H....", "..H...."}, 1, 2},
        {across(1, 7, 3), {".......", ".......", "HHHHHHH", ".......", "......."}, 0, 5},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("click " + std::to_string(k + 1));
        click_field(3, 3);
        EXPECT_EQ(selection(), steps[k].word);
        EXPECT_EQ(highlight_map(), steps[k].map);
        EXPECT_EQ(mark_rows(steps[k].marked_pane), "0-13");
        EXPECT_EQ(mark_rows(1 - steps[k].marked_pane), "");
        EXPECT_EQ(first_entry(steps[k].marked_pane + 1), steps[k].first_shown);
        EXPECT_EQ(testing::program().game.chosen_clue().number, steps[k].first_shown);
        EXPECT_EQ(testing::program().game.entry().buffer, std::string(steps[k].word.dir == 1 ? 7 : 5, '_'));
    }
}

TEST_F(SelectWord, ClickOnAnotherWordKeepsTheDirection) {
    struct Case {
        const char* name;
        std::vector<QPoint> before;
        QPoint at;
        Sel word;
    };
    const std::vector<Case> cases = {
        {"across stays across", {}, field_centre(6, 5), across(5, 7, 5)},
        {"down stays down", {field_centre(3, 3), field_centre(3, 3)}, field_centre(5, 3), down(5, 1, 5)},
        {"down word's first field", {field_centre(3, 3), field_centre(3, 3)}, field_centre(7, 1), down(7, 1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(crossing);
        for (QPoint p : c.before) click(p);
        click(c.at);
        EXPECT_EQ(selection(), c.word);
        EXPECT_EQ(recorded_highlight(), c.word);
    }
}

TEST_F(SelectWord, PixelPositionsMapToFieldsAndPastANarrowGridToItsLastColumn) {
    // Every field of the top two rows starts a word: the first field of the
    // selection is the clicked one.
    const std::vector<std::string> starts = {"BBBBBBBBBB", "BBBBBBBBBB", "##########", "##########"};
    struct Case {
        int x, y, col, row;
    };
    const std::vector<Case> cases = {
        {27, 5, 1, 1},   {28, 5, 2, 1},   {5, 27, 1, 1},  {5, 28, 1, 2},
        {279, 5, 10, 1}, {400, 5, 10, 1}, {419, 33, 10, 2}, {0, 1, 1, 1},
    };
    load(starts);
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y));
        click(QPoint(c.x, c.y));
        EXPECT_EQ(testing::program().game.model().click_col, c.col);
        EXPECT_EQ(testing::program().game.model().click_row, c.row);
        EXPECT_EQ(testing::program().game.model().selection.col1, c.col);
        EXPECT_EQ(testing::program().game.model().selection.row1, c.row);
    }
    click(QPoint(400, 5));
    EXPECT_EQ(highlight_map().front().substr(9), "H");
}

TEST_F(SelectWord, ClickOnAFieldWithoutAWordChangesNothing) {
    // (5,1) is a letter field no word runs through; M missing, E empty.
    const std::vector<std::string> grid = {
        "B..#.",
        ".#M##",
        ".#E##",
    };
    struct Case {
        const char* name;
        int vc, vr;
    };
    const std::vector<Case> cases = {
        {"blocked", 2, 2}, {"missing", 3, 2}, {"empty code", 3, 3}, {"letter in no word", 5, 1}};
    load(grid);
    click_field(1, 2);  // down word 1, so that both panes and the grid show something
    MainWindow& w = testing::program().main_window;
    const PuzzleModel before = testing::program().game.model();
    const QImage grid_before = w.grid->image().copy();
    const QImage across_before = w.clue_panes[0]->image().copy();
    const QImage down_before = w.clue_panes[1]->image().copy();
    const std::string entry_before = testing::program().game.entry().buffer;
    w.entry_boxes[0]->set_bytes("x");  // a reload of the boxes would empty it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click_field(c.vc, c.vr);
        const PuzzleModel& m = testing::program().game.model();
        EXPECT_EQ(selection(), (Sel{direction_number(before.selection_direction), before.selection.col1, before.selection.row1,
                                    before.selection.col2, before.selection.row2}));
        EXPECT_EQ(m.click_col, before.click_col);
        EXPECT_EQ(m.click_row, before.click_row);
        EXPECT_EQ(recorded_highlight(), down(1, 1, 3));
        EXPECT_TRUE(w.grid->image() == grid_before);
        EXPECT_TRUE(w.clue_panes[0]->image() == across_before);
        EXPECT_TRUE(w.clue_panes[1]->image() == down_before);
        EXPECT_EQ(testing::program().game.entry().buffer, entry_before);
        EXPECT_EQ(w.entry_boxes[0]->bytes(), "x");
    }
}

TEST_F(SelectWord, LetterFieldOutsideEveryWordOfTheDirectionSelectsItsWordOfTheOther) {
    // Rows 2 and 4 of the crossing grid hold letters of down words only.
    struct Case {
        const char* name;
        std::vector<QPoint> before;
        QPoint at;
        Sel word;
    };
    const std::vector<Case> cases = {
        {"from across", {}, field_centre(3, 2), down(3, 1, 5)},
        {"from across, first column", {}, field_centre(1, 4), down(1, 1, 5)},
        {"inside the down word", {field_centre(3, 2)}, field_centre(3, 4), down(3, 1, 5)},
        {"from another down word", {field_centre(3, 2)}, field_centre(7, 4), down(7, 1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(crossing);
        for (QPoint p : c.before) click(p);
        click(c.at);
        EXPECT_EQ(selection(), c.word);
        EXPECT_EQ(recorded_highlight(), c.word);
        EXPECT_EQ(testing::program().game.entry().buffer, "_____");
    }
}

TEST_F(SelectWord, AnyMouseButtonOnTheGridSelects) {
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        load(crossing);
        click(field_centre(6, 5), b);
        EXPECT_EQ(selection(), across(5, 7, 5));
    }
}

TEST_F(SelectWord, WordToTheRightEdgeEndsThereAndShowsOnlyItsVisibleFields) {
    // Across 2 runs from column 11 to the last column, 20; the window shows 1-15.
    load({"A........#A.........", std::string(20, '#')});
    click_field(12, 1);
    EXPECT_EQ(selection(), across(11, 20, 1));
    EXPECT_EQ(highlight_map().front(), "..........HHHHH");
    EXPECT_EQ(highlight_map().size(), 2U);  // no "lines touched"
    EXPECT_EQ(testing::program().game.entry().buffer, std::string(10, '_'));
}

TEST_F(SelectWord, SelectedWordsClueComesFirstAlsoInAPaneOutOfStepWithItsBar) {
    // The window first shows columns 1-15, where only down word 2 starts: the
    // across pane starts empty with its bar at 1, the position of across 1.
    load({"###############A....", "D###################"});
    ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 0);
    ASSERT_EQ(testing::program().main_window.clue_bars[0]->value(), 1);
    hor().setValue(5);
    click_field(11, 1);
    EXPECT_EQ(selection(), across(16, 20, 1));
    EXPECT_EQ(first_entry(1), 1);
    EXPECT_EQ(mark_rows(0), "0-13");
    EXPECT_EQ(testing::program().main_window.clue_bars[0]->value(), 1);
}

// ------------------------------------------------------------ page keys

using PageKeys = SelectionTest;

// Page Down and Page Up in an entry box walk the words of the selected
// direction in clue order, each selected as a click on its clue would.
TEST_F(PageKeys, WalkTheWordsOfTheSelectedDirectionAndStopAtTheEnds) {
    struct Step {
        Qt::Key key;
        Sel word;
        std::string mark;     // the pane rows its clue's mark covers
        Long top;             // the first clue of the pane
        bool at_end = false;  // nothing happens, the typed letter stays
    };
    struct Case {
        const char* name;
        std::optional<QPoint> start;  // a field clicked after the load, which selects across 1
        int pane;
        std::vector<Step> steps;
    };
    // Across 1 3 5 6 7 and, after the click on down 2, down 2 3 4 are in
    // sight (one line each): as a click on a clue in sight, the key leaves the
    // pane where it is and marks the clue there. Down 1 comes back through
    // the scroll bar.
    const std::vector<Case> cases = {
        {"across", std::nullopt, 0,
         {{Qt::Key_PageDown, across(5, 7, 1), "13-28", 1},
          {Qt::Key_PageDown, across(1, 7, 3), "28-43", 1},
          {Qt::Key_PageDown, across(1, 3, 5), "43-58", 1},
          {Qt::Key_PageDown, across(5, 7, 5), "58-73", 1},
          {Qt::Key_PageDown, across(5, 7, 5), "58-73", 1, true},
          {Qt::Key_PageUp, across(1, 3, 5), "43-58", 1}}},
        {"down", field_centre(3, 2), 1,
         {{Qt::Key_PageDown, down(5, 1, 5), "13-28", 2},
          {Qt::Key_PageUp, down(3, 1, 5), "0-13", 2},
          {Qt::Key_PageUp, down(1, 1, 5), "0-13", 1},
          {Qt::Key_PageUp, down(1, 1, 5), "0-13", 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(crossing);
        if (c.start) click(*c.start);
        MainWindow& w = testing::program().main_window;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(::testing::PrintToString(step.word));
            // Letters typed and not committed are dropped with the word.
            QTest::keyClick(w.entry_boxes[0], 'k');
            QTest::keyClick(w.focusWidget(), step.key);
            EXPECT_EQ(selection(), step.word);
            EXPECT_EQ(mark_rows(c.pane), step.mark);
            EXPECT_EQ(mark_rows(1 - c.pane), "");
            EXPECT_EQ(first_entry(c.pane + 1), step.top);
            EXPECT_EQ(testing::program().game.entry().buffer.find('K') == 0, step.at_end);
            EXPECT_EQ(w.focusWidget(), w.entry_boxes[step.at_end ? 1 : 0]);
        }
    }
}

TEST_F(PageKeys, AClueOutOfSightComesToTheTopThroughItsScrollBar) {
    // 20 across words of one row each; the pane shows 14 of them.
    load(std::vector<std::string>(20, "A.."));
    MainWindow& w = testing::program().main_window;
    for (int i = 0; i < 13; ++i) QTest::keyClick(w.focusWidget(), Qt::Key_PageDown);
    ASSERT_EQ(selection(), across(1, 3, 14));
    ASSERT_EQ(first_entry(1), 1);
    QTest::keyClick(w.focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(selection(), across(1, 3, 15));
    EXPECT_EQ(first_entry(1), 15);
    EXPECT_EQ(w.clue_bars[0]->value(), 15);
    EXPECT_EQ(mark_rows(0), "0-13");
    EXPECT_EQ(testing::program().game.model().view_row, 1);
    QTest::keyClick(w.focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(selection(), across(1, 3, 16));
    // Its clue is in sight below; the window moves as far as the grid allows.
    EXPECT_EQ(first_entry(1), 15);
    EXPECT_EQ(mark_rows(0), "13-28");
    EXPECT_EQ(testing::program().game.model().view_row, 6);
    EXPECT_EQ(w.row_bar->value(), 5);
    EXPECT_EQ(highlight_map()[10], "HHH");
}

TEST_F(PageKeys, TheGridWindowFollowsAsAfterAClueClick) {
    load(wide);
    MainWindow& w = testing::program().main_window;
    QTest::keyClick(w.entry_boxes[0], Qt::Key_PageDown);
    EXPECT_EQ(selection(), across(38, 40, 1));
    EXPECT_EQ(testing::program().game.model().view_col, 26);
    EXPECT_EQ(hor().value(), 25);
    EXPECT_EQ(highlight_map().front(), "............HHH");
    const QImage grid_by_key = w.grid->image().copy();
    const QImage pane_by_key = w.clue_panes[0]->image().copy();

    QTest::keyClick(w.entry_boxes[0], Qt::Key_PageUp);
    EXPECT_EQ(selection(), across(1, 5, 1));
    EXPECT_EQ(testing::program().game.model().view_col, 1);
    EXPECT_EQ(highlight_map().front(), "HHHHH..........");

    // The click on the clue of across 2 leaves the same pictures.
    load(wide);
    click_clue(0, 16);
    EXPECT_TRUE(w.grid->image() == grid_by_key);
    EXPECT_TRUE(w.clue_panes[0]->image() == pane_by_key);
}

// Tab walks the main window's controls as they stand on screen: the commands
// left to right, the entry boxes (of a word that fills them all), then the
// scroll bars; Shift+Tab walks back.
TEST_F(PageKeys, TabFollowsTheControlsInTheirVisualOrder) {
    load(full_row);
    MainWindow& w = testing::program().main_window;
    std::vector<std::string> expected;
    for (const int i : {0, 1, 3, 4, 5, 6, 2}) expected.push_back("cmd_glavni_" + std::to_string(i));
    for (int i = 0; i < MainWindow::entry_box_count; ++i) expected.push_back("txt_rec_" + std::to_string(i));
    for (QWidget* bar : {static_cast<QWidget*>(w.clue_bars[0]), static_cast<QWidget*>(w.clue_bars[1]),
                         static_cast<QWidget*>(w.row_bar), static_cast<QWidget*>(w.column_bar)})
        if (bar->focusPolicy() & Qt::TabFocus) expected.push_back(bar->objectName().toStdString());
    // The order is the screen's: left to right along the top row.
    for (int i = 1; i < 7 + MainWindow::entry_box_count; ++i) {
        const QWidget* before = w.findChild<QWidget*>(QString::fromStdString(expected[i - 1]));
        const QWidget* after = w.findChild<QWidget*>(QString::fromStdString(expected[i]));
        EXPECT_LT(before->x(), after->x()) << expected[i];
    }

    w.commands[0]->setFocus();
    std::vector<std::string> reached{w.focusWidget()->objectName().toStdString()};
    for (std::size_t i = 1; i < expected.size() + 1; ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        reached.push_back(w.focusWidget()->objectName().toStdString());
    }
    std::vector<std::string> round = expected;
    round.push_back(expected.front());  // and round again
    EXPECT_EQ(reached, round);

    // Shift+Tab walks back. In an entry box the Shift key alone already
    // brings the focus to the cursor's box, as every key there does, so the
    // walk back from a box leaves the row at its cursor box (box 0 here).
    w.commands[0]->setFocus();
    std::vector<std::string> back;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(w.focusWidget()->objectName().toStdString());
    }
    const std::vector<std::string> expected_back = {"txt_rec_14", "cmd_glavni_2", "cmd_glavni_6", "cmd_glavni_5", "cmd_glavni_4",
                                                    "cmd_glavni_3", "cmd_glavni_1", "cmd_glavni_0", "txt_rec_14"};
    EXPECT_EQ(back, expected_back);
}

// ------------------------------------------------------------------ scrolling

using ScrollGrid = SelectionTest;

TEST_F(ScrollGrid, HighlightMovesWithTheWindow) {
    load({"A........#A.........", std::string(20, '#')});
    click_field(12, 1);
    hor().setValue(5);
    EXPECT_EQ(testing::program().game.model().view_col, 6);
    EXPECT_EQ(highlight_map().front(), ".....HHHHHHHHHH");
    hor().setValue(1);
    EXPECT_EQ(testing::program().game.model().view_col, 2);
    EXPECT_EQ(highlight_map().front(), ".........HHHHHH");
    EXPECT_EQ(selection(), across(11, 20, 1));
}

TEST_F(ScrollGrid, WordScrolledOutOfViewStaysSelectedAndInTheEntryBoxes) {
    load(wide);
    ASSERT_EQ(selection(), across(1, 5, 1));
    MainWindow& w = testing::program().main_window;
    w.entry_boxes[0]->set_bytes("x");
    hor().setValue(25);
    EXPECT_EQ(testing::program().game.model().view_col, 26);
    EXPECT_EQ(highlight_map().front(), "...............");
    EXPECT_EQ(selection(), across(1, 5, 1));
    EXPECT_EQ(w.entry_boxes[0]->bytes(), "_");  // reloaded from the same word
    EXPECT_EQ(testing::program().game.entry().buffer, "_____");
    hor().setValue(0);
    EXPECT_EQ(highlight_map().front(), "HHHHH..........");
}

TEST_F(ScrollGrid, GridOfFifteenColumnsOrFewerNeverMoves) {
    load(crossing);
    EXPECT_EQ(hor().maximum(), 0);
    EXPECT_EQ(testing::program().main_window.row_bar->maximum(), 0);
    hor().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(testing::program().game.model().view_col, 1);
    EXPECT_EQ(highlight_map().front(), "HHH....");
}

TEST_F(ScrollGrid, ArrowMovesOneFieldAndTroughFourteen) {
    load(wide);
    ASSERT_EQ(hor().maximum(), 25);
    struct Case {
        QStyle::SubControl part;
        int view_col;
    };
    const std::vector<Case> cases = {
        {QStyle::SC_ScrollBarAddLine, 2},  {QStyle::SC_ScrollBarAddLine, 3}, {QStyle::SC_ScrollBarSubLine, 2},
        {QStyle::SC_ScrollBarAddPage, 16}, {QStyle::SC_ScrollBarAddPage, 26}, {QStyle::SC_ScrollBarSubPage, 12},
    };
    for (const Case& c : cases) {
        const QRect r = testing::part_of(hor(), c.part);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(&hor(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(testing::program().game.model().view_col, c.view_col);
        EXPECT_EQ(hor().value(), testing::program().game.model().view_col - 1);
    }
}

// A wheel turn over a widget: angle in eighths of a degree, 120 a notch,
// positive away from the user (up) or to the left.
void wheel(QWidget* w, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// 40 x 40, an across word in every row and a down word in every column.
std::vector<std::string> big_square() {
    std::vector<std::string> rows(40, "D" + std::string(39, '.'));
    rows[0] = std::string(40, 'B');
    for (std::size_t r = 1; r < rows.size(); ++r) rows[r][0] = 'B';
    return rows;
}

TEST_F(ScrollGrid, TheWheelOverTheGridMovesItsScrollBarsAsTheBarsThemselvesDo) {
    struct Case {
        const char* name;
        std::vector<QPoint> turns;
        Qt::KeyboardModifiers modifiers;
        int hor_value, ver_value;
    };
    const std::vector<Case> cases = {
        {"a notch down: rows", {{0, -120}}, Qt::NoModifier, 0, 3},
        {"two notches down", {{0, -240}}, Qt::NoModifier, 0, 6},
        {"up at the top stays", {{0, 120}}, Qt::NoModifier, 0, 0},
        {"half notches come together", {{0, -60}, {0, -60}}, Qt::NoModifier, 0, 3},
        {"half a notch does nothing yet", {{0, -60}}, Qt::NoModifier, 0, 0},
        {"Shift: columns", {{0, -120}}, Qt::ShiftModifier, 3, 0},
        {"a sideways wheel: columns", {{-120, 0}}, Qt::NoModifier, 3, 0},
        {"far down stops at the last window", {{0, -120 * 20}}, Qt::NoModifier, 0, 25},
    };
    MainWindow& w = testing::program().main_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(big_square());
        for (const QPoint turn : c.turns) wheel(w.grid, turn, c.modifiers);
        EXPECT_EQ(hor().value(), c.hor_value);
        EXPECT_EQ(w.row_bar->value(), c.ver_value);
        // The change events ran: the window shows what the bars say.
        EXPECT_EQ(testing::program().game.model().view_col, c.hor_value + 1);
        EXPECT_EQ(testing::program().game.model().view_row, c.ver_value + 1);
        EXPECT_EQ(highlight_map().size(), 15u);  // the highlight laid over the new window, no stray marks
    }
    // Half a notch over one puzzle and half over the next is no notch (the
    // table's cases have left half a notch over their puzzles too).
    load(big_square());
    wheel(w.grid, {0, -60}, Qt::NoModifier);
    EXPECT_EQ(w.row_bar->value(), 0);
    load(big_square());
    wheel(w.grid, {0, -60}, Qt::NoModifier);
    EXPECT_EQ(w.row_bar->value(), 0);
    // The same turn over the bar itself moves it as far.
    for (platform::ScrollBar* bar : {w.row_bar, w.column_bar}) {
        load(big_square());
        wheel(bar, {0, -120});
        EXPECT_EQ(bar->value(), 3) << bar->objectName().toStdString();
    }
}

TEST_F(ScrollGrid, TheWheelOverACluePaneScrollsItByClues) {
    MainWindow& w = testing::program().main_window;
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        load(big_square());
        ASSERT_EQ(first_entry(index + 1), 1);
        const int start = w.clue_bars[index]->value();
        wheel(w.clue_panes[index], {0, -120});
        EXPECT_EQ(w.clue_bars[index]->value(), start + 3);
        EXPECT_EQ(first_entry(index + 1), 4);  // every word has a clue of both directions
        wheel(w.clue_panes[index], {0, 120});
        EXPECT_EQ(w.clue_bars[index]->value(), start);
        EXPECT_EQ(first_entry(index + 1), 1);
        // The bar itself, turned the same, shows the same pane.
        wheel(w.clue_panes[index], {0, -120});
        const QImage by_pane = w.clue_panes[index]->image().copy();
        load(big_square());
        wheel(w.clue_bars[index], {0, -120});
        EXPECT_TRUE(w.clue_panes[index]->image() == by_pane);
    }
}

TEST_F(ScrollGrid, ThumbDragMovesTheWindowOnlyWhenReleased) {
    load(wide);
    const QImage before = testing::program().main_window.grid->image().copy();
    const QPoint from = testing::part_of(hor(), QStyle::SC_ScrollBarSlider).center();
    const QPoint to = from + QPoint(120, 0);
    QTest::mousePress(&hor(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&hor(), to);
    ASSERT_NE(hor().sliderPosition(), 0);
    EXPECT_EQ(hor().value(), 0);
    EXPECT_EQ(testing::program().game.model().view_col, 1);
    EXPECT_TRUE(testing::program().main_window.grid->image() == before);
    QTest::mouseRelease(&hor(), Qt::LeftButton, {}, to);
    EXPECT_GT(hor().value(), 0);
    EXPECT_EQ(testing::program().game.model().view_col, hor().value() + 1);
}

// ---------------------------------------------------------------- clue picks

using PickClue = SelectionTest;

TEST_F(PickClue, DownClueStartingInTheHighlightedAcrossWordHoldsTheDirectionForOneClick) {
    struct Case {
        const char* name;
        bool picked;  // down 2 chosen by its clue, else by two grid clicks
        int vc, vr;
        Sel word;
    };
    const std::vector<Case> cases = {
        {"picked, its first field", true, 3, 1, down(3, 1, 5)},
        {"picked, a crossing field", true, 3, 3, across(1, 7, 3)},
        {"picked, another word", true, 5, 5, across(5, 7, 5)},
        {"clicked, its first field", false, 3, 1, across(1, 3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(crossing);
        if (c.picked) {
            click_clue(1, 20);  // down pane, line 2: clue 2
            EXPECT_EQ(selection(), down(3, 1, 5));
            EXPECT_EQ(highlight_map(), (std::vector<std::string>{"..H....", "..H....", "..H....", "..H....", "..H...."}));
            EXPECT_EQ(mark_rows(1), "13-28");
            EXPECT_EQ(mark_rows(0), "");
            EXPECT_EQ(first_entry(2), 1);  // a pick does not scroll its pane
            EXPECT_EQ(testing::program().game.chosen_clue().number, 2);
            EXPECT_EQ(testing::program().game.selection_state().held_switches, 1);
        } else {
            click_field(3, 4);
            ASSERT_EQ(selection(), down(3, 1, 5));
        }
        click_field(c.vc, c.vr);
        EXPECT_EQ(selection(), c.word);
        EXPECT_EQ(testing::program().game.selection_state().held_switches, 0);
    }
}

TEST_F(PickClue, AcrossClueSelectsTheAcrossWordWhereADownWordStartsToo) {
    load(crossing);
    click_clue(1, 1);  // down clue 1
    ASSERT_EQ(selection(), down(1, 1, 5));
    click_clue(0, 1);  // across clue 1, same first field
    EXPECT_EQ(selection(), across(1, 3, 1));
    EXPECT_EQ(highlight_map().front(), "HHH....");
    EXPECT_EQ(mark_rows(0), "0-13");
    EXPECT_EQ(mark_rows(1), "");
}

TEST_F(PickClue, WordOutsideTheWindowIsBroughtIntoView) {
    struct Case {
        const char* name;
        int scroll_first;
        int clue_y;
        int view_col;
        Sel word;
        std::string first_row;
    };
    const std::vector<Case> cases = {
        {"column 1 from columns 11-25", 10, 1, 1, across(1, 5, 1), "HHHHH.........."},
        {"column 38 from columns 1-15", 0, 16, 26, across(38, 40, 1), "............HHH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(wide);
        hor().setValue(c.scroll_first);
        click_clue(0, c.clue_y);
        EXPECT_EQ(testing::program().game.model().view_col, c.view_col);
        EXPECT_EQ(hor().value(), c.view_col - 1);
        EXPECT_EQ(selection(), c.word);
        EXPECT_EQ(highlight_map().front(), c.first_row);
    }
}

TEST_F(PickClue, WordInsideTheWindowIsPickedWithoutARedraw) {
    load(crossing);
    click_field(3, 3);  // across 5
    PictureBox& grid = *testing::program().main_window.grid;
    // Inside a blocked field: only a redraw would paint over it.
    grid.fill_rect(30, 40, 30, 40, Rgb{255, 0, 0});
    click_clue(0, 20);  // across pane now starts at 5: line 2 is clue 6
    EXPECT_EQ(selection(), across(1, 3, 5));
    EXPECT_EQ(grid.pixel(30, 40), (Rgb{255, 0, 0}));
    EXPECT_EQ(testing::program().game.model().view_col, 1);
    EXPECT_EQ(hor().value(), 0);
}

TEST_F(PickClue, SecondLineOfATwoLineClueSelectsItsWordAndTheMarkCoversBoth) {
    load(crossing, {{5, 1, "dug opis u dva reda", "rec"}});
    ASSERT_EQ(first_entry(1), 1);
    ASSERT_EQ(testing::program().session.panes.pane[0].entries[1].lines, 2);
    click_clue(0, 40);  // line 3: the second line of clue 3
    EXPECT_EQ(selection(), across(5, 7, 1));
    EXPECT_EQ(mark_rows(0), "13-43");
    EXPECT_EQ(testing::program().game.chosen_clue().number, 3);
}

TEST_F(PickClue, ClickBelowTheLastClueOnlyFocusesTheFirstEntryBox) {
    load(crossing);
    click_field(3, 4);  // down 2
    MainWindow& w = testing::program().main_window;
    w.entry_boxes[2]->setFocus();
    ASSERT_EQ(w.focusWidget(), w.entry_boxes[2]);
    const QImage grid_before = w.grid->image().copy();
    const QImage across_before = w.clue_panes[0]->image().copy();
    const QImage down_before = w.clue_panes[1]->image().copy();
    click_clue(1, 100);  // the down pane shows clues 2, 3, 4 on lines 1-3
    EXPECT_EQ(selection(), down(3, 1, 5));
    EXPECT_EQ(testing::program().game.chosen_clue().number, 2);
    EXPECT_EQ(testing::program().game.chosen_clue().text, "0");
    EXPECT_TRUE(w.grid->image() == grid_before);
    EXPECT_TRUE(w.clue_panes[0]->image() == across_before);
    EXPECT_TRUE(w.clue_panes[1]->image() == down_before);
    EXPECT_EQ(w.focusWidget(), w.entry_boxes[0]);
}

TEST_F(PickClue, EmptyPaneHitsNothing) {
    load(wide);  // no down words
    click_clue(1, 1);
    EXPECT_EQ(selection(), across(1, 5, 1));
    EXPECT_EQ(testing::program().game.chosen_clue().text, "0");
}

TEST_F(PickClue, EveryButtonSelectsTheWordOfAClueWithOrWithoutMedia) {
    struct Case {
        Qt::MouseButton button;
        int clue_y;  // down pane: line 1 clue 1, line 4 clue 4 with media
        Sel word;
        std::string media;
    };
    const std::vector<Case> cases = {
        {Qt::LeftButton, 50, down(7, 1, 5), "slika.bmp"},  {Qt::RightButton, 50, down(7, 1, 5), "slika.bmp"},
        {Qt::MiddleButton, 50, down(7, 1, 5), "slika.bmp"}, {Qt::RightButton, 1, down(1, 1, 5), ""},
    };
    for (const Case& c : cases) {
        load(crossing, {{7, 1, "", "/slika.bmp/opis"}});
        click_clue(1, c.clue_y, c.button);
        EXPECT_EQ(selection(), c.word);
        EXPECT_EQ(testing::program().game.chosen_clue().media_name, c.media);
    }
}

TEST_F(PickClue, ClueOfABlockedFieldSelectsNothing) {
    load({"A..#X", "#####"});
    ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 2);
    click_clue(0, 16);
    EXPECT_EQ(selection(), across(1, 3, 1));
    EXPECT_EQ(highlight_map(), (std::vector<std::string>{"HHH..", "....."}));
    EXPECT_EQ(mark_rows(0), "0-13");
    EXPECT_EQ(testing::program().game.chosen_clue().number, 1);
    EXPECT_EQ(testing::program().game.selection_state().held_switches, 0);
    click_field(2, 1);  // an ordinary click afterwards
    EXPECT_EQ(selection(), across(1, 3, 1));
}

// ------------------------------------------------------------ window geometry

TEST(ScrollWindowGeometry, MainWindowKeepsItsSizeWhenResized) {
    MainWindow& w = testing::program().main_window;
    const QSize before = w.size();
    w.resize(before.width() + 100, before.height() + 80);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), before);
}

TEST(ScrollWindowGeometry, WindowTallerThanTheScreenLosesItsCaptionAndGrows300Twips) {
    const platform::ScreenSize screen = platform::screen_size();
    platform::Window tall(300, screen.height + 10);
    tall.setWindowTitle("naslov");
    apply_startup_geometry(tall);
    EXPECT_TRUE(tall.windowTitle().isEmpty());
    EXPECT_EQ(tall.height(), screen.height + 10 + 20);

    platform::Window low(300, 200);
    low.setWindowTitle("naslov");
    apply_startup_geometry(low);
    EXPECT_EQ(low.windowTitle(), QString("naslov"));
    EXPECT_EQ(low.height(), 200);
    // Centred: whatever the frame adds, the client area sits in the middle
    // give or take the frame.
    const int frame = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_LE(std::abs(low.x() + 150 - screen.width / 2), frame + 1);
    EXPECT_LE(std::abs(low.y() + 100 - screen.height / 2), title + frame + 1);
}

}  // namespace
}  // namespace kaltis
