// The grid window and the main window as a player meets them after playing a
// while: a later load after another puzzle or after scrolling, the word
// caption beside the column ruler, and the window's size when something
// outside the program resizes it. Puzzles are loaded through the open dialog
// and scrolled with the scroll bars' own arrows.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/scroll_bar_parts.h"
#include "../support/files_qt.h"
#include "../support/right_click.h"
#include "../support/startup_state.h"
#include "app/clues/clue_pane.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "app/view/window_geometry.h"
#include "core/files/puzzle_format.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

// Učitaj, the folder, the file, Dalje: what a player does.
void load_through_dialog(const std::string& folder, const std::string& name) {
    QTest::mouseClick(testing::program().main_window.command_button(Command::Load), Qt::LeftButton);
    OpenDialog& d = testing::program().open_dialog;
    ASSERT_TRUE(d.isVisible());
    d.folders->set_path(folder);
    sync_lists(testing::program().open_dialog, ListChange::Folder);
    const std::vector<std::string> names = d.files->names();
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (names[static_cast<std::size_t>(i)] == name) d.files->setCurrentRow(i);
    ASSERT_EQ(d.chosen_name(), name);
    QTest::mouseClick(d.buttons[0], Qt::LeftButton);
    ASSERT_FALSE(d.isVisible());
    ASSERT_TRUE(testing::program().main_window.windowTitle().endsWith(QString::fromStdString(" (" + name + ")")));
}

// Clicks the arrow of a scroll bar that moves it forward.
void click_forward_arrow(platform::ScrollBar& bar) {
    const QRect arrow = testing::part_of(bar, QStyle::SC_ScrollBarAddLine);
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, arrow.center());
}

struct Field {
    Long number;
    int col, row;
    friend bool operator==(const Field&, const Field&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Field& f) {
        return o << f.number << " at (" << f.col << "," << f.row << ")";
    }
};
// The first clue pane `pane` (1 across, 2 down) shows.
Field first_clue(int pane) {
    if (testing::program().session.panes.pane[pane - 1].entry_count == 0) return {0, 0, 0};
    const ClueEntry& e = testing::program().session.panes.pane[pane - 1].entries[0];
    return {e.number, e.column, e.row};
}

struct Extent {
    int c1, r1, c2, r2;
    friend bool operator==(const Extent&, const Extent&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Extent& e) {
        return o << "(" << e.c1 << "," << e.r1 << ")-(" << e.c2 << "," << e.r2 << ")";
    }
};

std::vector<std::pair<int, int>> fields_of(const Extent& e) {
    std::vector<std::pair<int, int>> fields;
    for (int r = e.r1; r <= e.r2; ++r)
        for (int c = e.c1; c <= e.c2; ++c) fields.emplace_back(c, r);
    return fields;
}

// The grid fields the window shows inverted by the highlight pen, row by row:
// a letter field's white, exclusive-or #000080, near its top right corner,
// where neither the word number nor the letter is drawn.
std::vector<std::pair<int, int>> highlighted_fields() {
    const platform::PictureBox& grid = *testing::program().main_window.grid;
    const PuzzleModel& m = testing::program().game.model();
    std::vector<std::pair<int, int>> fields;
    for (int vr = 1; vr <= 15; ++vr)
        for (int vc = 1; vc <= 15; ++vc)
            if (grid.pixel(28 * vc - 4, 28 * (vr - 1) + 3) == platform::Rgb{0xFF, 0xFF, 0x7F})
                fields.emplace_back(m.view_col + vc - 1, m.view_row + vr - 1);
    return fields;
}

// Three stacked continuations of 15 x 13 fields. In each block the even rows
// (from the first) hold across words in columns 1-7 and 9-15, and down words
// run from the block's first row through every odd column.
const std::vector<std::string> stacked_block = [] {
    std::vector<std::string> rows;
    for (int r = 0; r < 13; ++r) rows.push_back(r % 2 == 0 ? "ABCDEFG#HIJKLMN" : "A#A#A#A#A#A#A#A");
    return rows;
}();

class LaterLoad : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.folder();
        for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm"})
            ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR "/") + name, testing::qt_path(dir_, name)));
        for (int p = 1; p <= 3; ++p) {
            testing::FixtureOptions options;
            options.stacked = true;
            options.continuation = p;
            dir_.put("stapa00" + std::to_string(p) + ".pzm", testing::puzzle_file(stacked_block, options));
        }
    }
    void TearDown() override {
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
    }
    testing::TempFolder dir_;
    std::string folder_;
};

TEST_F(LaterLoad, WindowOpensOnTheOpenedContinuationWhateverThePreviousScroll) {
    struct Case {
        const char* name;
        const char* first;
        int scroll_axis;  // the bar clicked three times after the first load: 0 column_bar, 1 row_bar, -1 none
        const char* second;
        int view_col, view_row;
        Field across, down;
        Extent word;
    };
    // velik: three side-by-side blocks of 13 x 15 fields; the samples' word
    // numbers run column by column.
    const std::vector<Case> cases = {
        {"side by side: last, then middle", "velik003.pzm", -1, "velik002.pzm", 14, 1, {56, 14, 11}, {55, 14, 5},
         {14, 11, 17, 11}},
        {"side by side: first scrolled, then middle", "velik001.pzm", 0, "velik002.pzm", 14, 1, {56, 14, 11},
         {55, 14, 5}, {14, 11, 17, 11}},
        {"side by side: middle, then last", "velik002.pzm", -1, "velik003.pzm", 25, 1, {110, 26, 5}, {106, 25, 2},
         {26, 5, 31, 5}},
        {"side by side: last, then first", "velik003.pzm", -1, "velik001.pzm", 1, 1, {1, 1, 5}, {2, 1, 7},
         {1, 5, 4, 5}},
        {"stacked: last, then middle", "stapa003.pzm", -1, "stapa002.pzm", 1, 14, {21, 1, 14}, {21, 1, 14},
         {1, 14, 7, 14}},
        {"stacked: first scrolled, then middle", "stapa001.pzm", 1, "stapa002.pzm", 1, 14, {21, 1, 14}, {21, 1, 14},
         {1, 14, 7, 14}},
        {"side by side scrolled, then stacked middle", "velik001.pzm", 0, "stapa002.pzm", 1, 14, {21, 1, 14},
         {21, 1, 14}, {1, 14, 7, 14}},
        {"stacked scrolled, then side by side middle", "stapa001.pzm", 1, "velik002.pzm", 14, 1, {56, 14, 11},
         {55, 14, 5}, {14, 11, 17, 11}},
    };
    MainWindow& w = testing::program().main_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_through_dialog(folder_, c.first);
        if (c.scroll_axis >= 0) {
            platform::ScrollBar& bar = c.scroll_axis == 0 ? *w.column_bar : *w.row_bar;
            for (int i = 0; i < 3; ++i) click_forward_arrow(bar);
            ASSERT_EQ(bar.value(), 3);
        }
        load_through_dialog(folder_, c.second);

        const PuzzleModel& m = testing::program().game.model();
        EXPECT_EQ(m.view_col, c.view_col);
        EXPECT_EQ(m.view_row, c.view_row);
        EXPECT_EQ(w.column_bar->value(), c.view_col - 1);
        EXPECT_EQ(w.row_bar->value(), c.view_row - 1);
        EXPECT_EQ(first_clue(1), c.across);
        EXPECT_EQ(first_clue(2), c.down);
        EXPECT_EQ(m.selection_direction, Direction::Across);
        EXPECT_EQ((Extent{m.selection.col1, m.selection.row1, m.selection.col2, m.selection.row2}), c.word);
        EXPECT_EQ((Extent{m.highlight.col1, m.highlight.row1, m.highlight.col2, m.highlight.row2}), c.word);
        EXPECT_EQ(highlighted_fields(), fields_of(c.word));
    }
}

// Every visible control of the window, right-clicked at its middle; the
// names of those that showed a popup.
std::vector<std::string> controls_with_a_menu(QWidget& window) {
    std::vector<std::string> shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->size().isEmpty()) continue;
        const std::string popup = testing::popup_after_right_click(*w, w->rect().center());
        if (!popup.empty())
            shown.push_back(std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + ": " + popup);
        // A right click on a media clue opens the view: it is looked at too.
    }
    return shown;
}

TEST_F(LaterLoad, NoControlOfAnyWindowShowsAMenuOfQtsOwn) {
    load_through_dialog(folder_, "velik001.pzm");
    MainWindow& w = testing::program().main_window;
    EXPECT_EQ(controls_with_a_menu(w), std::vector<std::string>{}) << "main window";

    QTest::mouseClick(w.command_button(Command::Load), Qt::LeftButton);
    ASSERT_TRUE(testing::program().open_dialog.isVisible());
    EXPECT_EQ(controls_with_a_menu(testing::program().open_dialog), std::vector<std::string>{}) << "open dialog";
    dialog_button(testing::program(), 1);

    QTest::mouseClick(w.command_button(Command::Options), Qt::LeftButton);
    ASSERT_TRUE(testing::program().options_window.isVisible());
    EXPECT_EQ(controls_with_a_menu(testing::program().options_window), std::vector<std::string>{}) << "Opcije";
    close_options(testing::program());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// ------------------------------------------------------------ main window

TEST(WordCaption, ShowsBesideAColumnRulerAsWideAsTheGrid) {
    MainWindow& w = testing::program().main_window;
    const QRect ruler = w.rulers[1]->geometry();
    const QRect grid = w.grid->geometry();
    EXPECT_LE(ruler.left(), grid.left());
    EXPECT_LE(ruler.right(), grid.right());
    EXPECT_GE(ruler.right(), grid.right() - 1);

    // Every dark pixel of the caption's letters is dark on screen too; the
    // edges may blend with whatever lies beneath the label.
    const QImage window = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage label = w.word_caption->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w.word_caption->pos();
    int ink = 0, shown = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) {
            if (qGray(label.pixel(x, y)) >= 96) continue;
            ++ink;
            if (qGray(window.pixel(at.x() + x, at.y() + y)) < 96) ++shown;
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(shown, ink);
}

TEST(MainWindowSize, SpringsBackToTheSavedSizeAfterAResizeFromOutside) {
    MainWindow& w = testing::program().main_window;
    const QSize client = w.size();
    ASSERT_EQ(client, QSize(MainWindow::client_width, MainWindow::client_height));
    ASSERT_GT(testing::program().session.saved_size.saved_width, 0);
    struct Case {
        const char* name;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"wider and taller", client.width() + 150, client.height() + 90},
        {"narrower and lower", client.width() - 200, client.height() - 120},
        {"only wider", client.width() + 40, client.height()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As a client without a window manager does: the native window is
        // resized past the widget's own size limits.
        w.windowHandle()->resize(c.width, c.height);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), client) << w.width() << " x " << w.height();
        EXPECT_EQ(w.windowHandle()->size(), client) << w.windowHandle()->width() << " x " << w.windowHandle()->height();
    }
}

}  // namespace
}  // namespace kaltis
