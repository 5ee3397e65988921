// The main window on a screen of device pixel ratio 2: the pictures are
// drawn at the device's resolution while positions, sizes and clicks stay in
// logical pixels.
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/session.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

using platform::PictureBox;
using platform::Rgb;

class HiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(testing::program().main_window.devicePixelRatioF(), 2.0);
    }
    // 20 x 20: an across word in every row of columns 1-20, a down word in
    // every column, with a blocked field at (3, 2).
    void load() {
        std::vector<std::string> rows(20, std::string(20, 'A'));
        rows[1][2] = '#';
        dir_.put("proba.pzm", testing::puzzle_file(rows));
        ASSERT_TRUE(load_puzzle(testing::program(), {dir_.folder(), "proba.pzm", {"proba.pzm"}}));
    }
    testing::TempFolder dir_;
};

// The top-left device pixel's colour of every 2 x 2 block that is not one
// colour: a picture merely scaled up has none.
int blocks_of_several_colours(const QImage& image) {
    int found = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a) ++found;
        }
    return found;
}

TEST_F(HiDpi, PicturesAreMadeAtTheDeviceResolutionAndKeepTheirLogicalSize) {
    load();
    MainWindow& w = testing::program().main_window;
    struct Case {
        const char* name;
        PictureBox* picture;
        int width, height;  // logical
    };
    const std::vector<Case> cases = {
        {"grid", w.grid, 420, 420},
        {"row ruler", w.rulers[0], 15, 419},
        {"column ruler", w.rulers[1], 421, 15},
        {"across clues", w.clue_panes[0], 161, 210},
        {"down clues", w.clue_panes[1], 161, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picture->size(), QSize(c.width, c.height));
        EXPECT_EQ(c.picture->surface_width(), c.width);
        EXPECT_EQ(c.picture->surface_height(), c.height);
        EXPECT_EQ(c.picture->image().size(), QSize(2 * c.width, 2 * c.height));
        EXPECT_EQ(c.picture->device_ratio(), 2.0);
        // Letters and digits are drawn with the device's pixels.
        EXPECT_GT(blocks_of_several_colours(c.picture->image()), 20);
    }
    EXPECT_EQ(w.grid->image().width(), 840);
}

TEST_F(HiDpi, GridLinesAreTwoDevicePixelsWideAndSharp) {
    load();
    const QImage& grid = testing::program().main_window.grid->image();
    // Row 15 of the window lies inside across 15, whose fields are white
    // apart from letters drawn only where entered (none are).
    const int y = 2 * (field_pitch * 14 + 20);
    for (int x = 0; x < 840; ++x) {
        const bool on_line = (x / 2) % field_pitch == field_pitch - 1;
        EXPECT_EQ(QColor(grid.pixel(x, y)), on_line ? QColor(Qt::black) : QColor(Qt::white)) << x;
    }
}

TEST_F(HiDpi, AClickAtAFieldsLogicalCentreSelectsThatField) {
    struct Case {
        int vc, vr;
        Integer col1, row1, col2, row2;
    };
    // A first click on a field selects its across word; the blocked field at
    // (3, 2) splits row 2.
    const std::vector<Case> cases = {
        {1, 1, 1, 1, 20, 1},
        {15, 15, 1, 15, 20, 15},
        {2, 2, 1, 2, 2, 2},
        {4, 2, 4, 2, 20, 2},
        {8, 9, 1, 9, 20, 9},
    };
    MainWindow& w = testing::program().main_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vc) + "," + std::to_string(c.vr));
        load();
        // Load selects across 1; a field outside it is a fresh click.
        if (c.vr == 1) QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(field_pitch * 5 - 14, field_pitch * 5 - 14));
        QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(field_pitch * c.vc - 14, field_pitch * c.vr - 14));
        const PuzzleModel& m = testing::program().game.model();
        EXPECT_EQ(m.selection_direction, Direction::Across);
        EXPECT_EQ(m.selection.col1, c.col1);
        EXPECT_EQ(m.selection.row1, c.row1);
        EXPECT_EQ(m.selection.col2, c.col2);
        EXPECT_EQ(m.selection.row2, c.row2);
        // The highlight inverts exactly the clicked field's device pixels
        // against the drawn grid.
        PictureBox plain(nullptr, 420, 420);
        PictureBox rows(nullptr, w.rulers[0]->surface_width(), w.rulers[0]->surface_height());
        PictureBox cols(nullptr, w.rulers[1]->surface_width(), w.rulers[1]->surface_height());
        draw_grid(m, GridLook{testing::program().session.display_font, w.grid->font.charset, testing::program().game.choices()}, plain,
                  rows, cols);
        const int x0 = 2 * field_pitch * (c.vc - 1), y0 = 2 * field_pitch * (c.vr - 1);
        for (int y = y0; y < y0 + 54; ++y)
            for (int x = x0; x < x0 + 54; ++x)
                ASSERT_EQ(w.grid->image().pixel(x, y), plain.image().pixel(x, y) ^ 0x000080u) << x << "," << y;
        ASSERT_EQ(w.grid->image().pixel(x0 + 54, y0), plain.image().pixel(x0 + 54, y0));  // the grid line
    }
}

TEST_F(HiDpi, TheHighlightComesOffExactly) {
    load();
    MainWindow& w = testing::program().main_window;
    const QImage highlighted = w.grid->image().copy();
    toggle_highlight(testing::program());
    EXPECT_FALSE(w.grid->image() == highlighted);
    toggle_highlight(testing::program());
    EXPECT_TRUE(w.grid->image() == highlighted);
}

}  // namespace
}  // namespace kaltis
