// The grid window and its rulers, checked by the pixels drawn into the main
// window's pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../support/model_fixture.h"
#include "../support/startup_state.h"
#include "app/solving/script.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

using platform::FontSpec;
using platform::PictureBox;
using platform::Rgb;

// A letter field with solution A, no entered letter and no marks.
constexpr std::string_view plain = "A$0$0$000";

// Rows of blank-separated field codes; "." is a plain letter field.
PuzzleModel grid_of(std::initializer_list<std::string_view> rows) {
    // A code that is exactly "." is replaced; others go in as written. Codes cannot contain a
    // blank, which separates them.
    return testing::model_of_rows(rows, [](std::string_view code) { return std::string(code == "." ? plain : code); });
}

// Grid and numbering get the same size. No field is numbered, so the tests that use this see no
// digits inside the fields.
PuzzleModel uniform_grid(Integer cols, Integer rows, std::string_view code = plain) {
    PuzzleModel m;
    m.grid = Grid(cols, rows);
    m.numbering = Numbering(cols, rows);
    for (Integer r = 1; r <= rows; ++r)
        for (Integer c = 1; c <= cols; ++c) m.grid.field_code(c, r) = std::string(code);
    return m;
}

// Numbers the fields in the order given: the last one gets the highest number.
void number_fields(PuzzleModel& m, std::initializer_list<std::pair<Integer, Integer>> fields) {
    // A failed assertion leaves this function only, not the test that called it.
    for (auto [c, r] : fields) ASSERT_TRUE(m.numbering.add(c, r, 1));
}

// Bounding box of the pixels in `area` that are not `background`.
struct Ink {
    // The start values are inside out, so the first pixel found sets all four sides. While right
    // is still -1 nothing was found, and the centre and height mean nothing.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
    double centre_x() const { return (left + right) / 2.0; }
    // Both edges count: ink from row 10 to row 19 is 10 high.
    int height() const { return bottom - top + 1; }
};

// The edges of a QRect are inclusive: a rectangle 27 wide at x = 28 covers 28 to 54 and so leaves
// out the field's right line at 55. Parts outside the picture are cut off before any pixel is
// read.
Ink ink_in(const PictureBox& pic, QRect area, Rgb background) {
    area = area.intersected(pic.image().rect());
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pic.pixel(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Looks at the 3 by 3 pixels around the point, which allows a curve to be rounded by one pixel
// either way. Only pure black counts.
bool dark_near(const PictureBox& pic, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pic.pixel(x + dx, y + dy) == platform::black) return true;
    return false;
}

// What a scratch picture of the same size shows after `draw`.
QImage drawn(int w, int h, Rgb background, const std::function<void(PictureBox&)>& draw) {
    // The picture box has no parent and ends with this function, so the result is a copy with
    // pixels of its own.
    PictureBox scratch(nullptr, w, h, background);
    draw(scratch);
    return scratch.image().copy();
}

// The area is not clipped here: it must lie inside both images.
int differing_pixels(const QImage& a, const QImage& b, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// A line of `n` pixels read as '#' black, '.' white, 'g' grey, '?' other.
std::string pattern(const PictureBox& pic, int x, int y, int dx, int dy, int n) {
    // The step (1, 0) reads to the right and (0, 1) reads downwards. A string keeps the order and
    // the position of the pixels, so a failed comparison shows where a line or a fill is off.
    std::string s;
    for (int k = 0; k < n; ++k) {
        const Rgb p = pic.pixel(x + k * dx, y + k * dy);
        s += p == platform::black ? '#' : p == platform::white ? '.' : p == platform::grey ? 'g' : '?';
    }
    return s;
}

// The expected rulers are drawn with this font and compared pixel by pixel, so it has to be the
// very font the rulers use.
const FontSpec ruler_font{"MS Sans Serif", 8, true, false, 0};

// The tests draw into the program's one main window. Its puzzle and fonts are put aside before
// each test and put back after it, so that a test leaves neither changed for the next.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindow& w = testing::program().main_window;
        saved_puzzle_ = testing::program().game.model();
        saved_grid_font_ = w.grid->font;
        for (int d = 0; d < 2; ++d) saved_pane_fonts_[d] = w.clue_panes[d]->font;
        for (int i = 0; i < MainWindow::entry_box_count; ++i) saved_box_fonts_[i] = w.entry_boxes[i]->font_spec();
        // Comes after the fonts are saved, because applying a script changes them. Tests start in
        // this script unless they call use() themselves.
        use(Script::Latin, KeyboardCode::YuAscii);
    }
    void TearDown() override {
        MainWindow& w = testing::program().main_window;
        // Must run before the saved fonts go back, or it would replace them with those of the
        // script in force.
        apply_script(testing::program());
        w.grid->font = saved_grid_font_;
        for (int d = 0; d < 2; ++d) w.clue_panes[d]->font = saved_pane_fonts_[d];
        for (int i = 0; i < MainWindow::entry_box_count; ++i) w.entry_boxes[i]->set_font_spec(saved_box_fonts_[i]);
        testing::program().game.edit_model([&](PuzzleModel& model) { model = saved_puzzle_; });
    }

    // The choices go in first: apply_script is handed only the program and has to find them there.
    static void use(Script s, KeyboardCode k) {
        testing::program().game.set_choices(LetterChoices{s, k});
        apply_script(testing::program());
    }
    // Pixels are read only after this. The model is copied in, so a test can go on to show the
    // same one again under another script.
    static void show(const PuzzleModel& m) {
        testing::program().game.edit_model([&](PuzzleModel& model) { model = m; });
        redraw_grid(testing::program());
    }
    static PictureBox& grid() { return *testing::program().main_window.grid; }
    // The ruler of the rows comes first in the array, that of the columns second.
    static PictureBox& row_ruler() { return *testing::program().main_window.rulers[0]; }
    static PictureBox& col_ruler() { return *testing::program().main_window.rulers[1]; }

private:
    PuzzleModel saved_puzzle_;
    FontSpec saved_grid_font_;
    std::array<FontSpec, 2> saved_pane_fonts_;
    std::array<FontSpec, MainWindow::entry_box_count> saved_box_fonts_;
};

// Fields are 28 pixels apart: 27 of interior, then a line. Column c starts at 28 * (c - 1) and its
// right line is at 28 * c - 1. Ten columns therefore end with the line at 279 and eight rows with
// the one at 223; the strips fill what is left of the 420 pixels.
TEST_F(GridTest, GridNarrowAndShortIsEdgedByGreyStripsCrossedByGridLines) {
    show(uniform_grid(10, 8));
    PictureBox& g = grid();
    // Column strip from x = 280 and row strip from y = 224, both starting one
    // pixel in from the picture's edge.
    EXPECT_EQ(g.pixel(300, 0), platform::white);
    EXPECT_EQ(g.pixel(300, 1), platform::grey);
    EXPECT_EQ(g.pixel(280, 100), platform::grey);
    EXPECT_EQ(g.pixel(0, 230), platform::white);
    EXPECT_EQ(g.pixel(1, 230), platform::grey);
    // The last pixel before the outermost lines, where the two strips meet.
    EXPECT_EQ(g.pixel(418, 418), platform::grey);
    // Grid lines run on through the strips.
    EXPECT_EQ(pattern(g, 307, 0, 0, 1, 420), std::string(420, '#'));
    // 335 is 28 * 12 - 1, the line under row 12, four rows below the grid's last. The column line
    // at 307 likewise belongs to column 11.
    EXPECT_EQ(pattern(g, 0, 335, 1, 0, 420), std::string(420, '#'));
    // The last field of the grid stays white up to its own lines.
    EXPECT_EQ(pattern(g, 252, 210, 1, 0, 29), std::string(27, '.') + "#g");
    // Row 8 starts at 28 * 7 = 196: 27 white pixels, the line at 223, and the strip from 224.
    EXPECT_EQ(pattern(g, 260, 196, 0, 1, 29), std::string(27, '.') + "#g");
}

// Fifteen fields of 28 pixels fill the 420 exactly, so the last line, at 28 * 15 - 1 = 419, is
// also the edge of the picture.
TEST_F(GridTest, GridOfExactlyFifteenByFifteenHasNoStripsAndEndsWithLinesAt419) {
    show(uniform_grid(15, 15));
    PictureBox& g = grid();
    EXPECT_EQ(pattern(g, 419, 0, 0, 1, 420), std::string(420, '#'));
    EXPECT_EQ(pattern(g, 0, 419, 1, 0, 420), std::string(420, '#'));
    EXPECT_EQ(pattern(g, 392, 400, 1, 0, 28), std::string(27, '.') + "#");
    // Counted over the whole picture, so a stray strip of a single pixel would show.
    int grey_pixels = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 420; ++x) grey_pixels += g.pixel(x, y) == platform::grey;
    EXPECT_EQ(grey_pixels, 0);
}

// Both digit strings must be 15 characters long, padded with blanks, because they are indexed by
// window slot from 0 to 14.
struct RulerCase {
    const char* name;
    Integer cols, rows, view_col, view_row;
    const char* col_digits;  // per window column, ' ' for none
    const char* row_digits;
};
// Lets a failing test print the case's name instead of its raw bytes.
void PrintTo(const RulerCase& c, std::ostream* os) { *os << c.name; }

class GridRulerTest : public GridTest, public ::testing::WithParamInterface<RulerCase> {};

// The rulers as they should read: each digit in the ruler font at its slot.
QImage expected_ruler(const PictureBox& ruler, std::string_view digits, bool rows) {
    // Row digits are set to the right, 2 pixels short of the edge, and 8 pixels down their slot.
    // Column digits are centred: a digit 6 wide in slot 2 starts at 56 + (28 - 6) / 2 = 67.
    return drawn(ruler.surface_width(), ruler.surface_height(), platform::grey, [&](PictureBox& p) {
        for (int k = 0; k < 15; ++k) {
            if (digits[k] == ' ') continue;
            const std::string d(1, digits[k]);
            const int w = p.text_width(d, ruler_font);
            if (rows) p.draw_text(p.surface_width() - w - 2, 28 * k + 8, d, ruler_font, platform::black);
            else p.draw_text(28 * k + (28 - w) / 2, 2, d, ruler_font, platform::black);
        }
    });
}

TEST_P(GridRulerTest, GridRulersShowTheLastDigitOfEachVisibleRowAndColumn) {
    const RulerCase& c = GetParam();
    PuzzleModel m = uniform_grid(c.cols, c.rows);
    m.view_col = c.view_col;
    m.view_row = c.view_row;
    show(m);
    const QImage cols = expected_ruler(col_ruler(), c.col_digits, false);
    const QImage rows = expected_ruler(row_ruler(), c.row_digits, true);
    // The whole ruler is compared, so a digit left over from an earlier view fails as well as a
    // wrong one.
    EXPECT_EQ(differing_pixels(col_ruler().image(), cols, cols.rect()), 0);
    EXPECT_EQ(differing_pixels(row_ruler().image(), rows, rows.rect()), 0);
    // Every digit leaves ink in its slot, and no slot beyond the grid has any.
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        const bool col_ink = ink_in(col_ruler(), QRect(28 * k, 0, 28, 15), platform::grey).any();
        const bool row_ink = ink_in(row_ruler(), QRect(0, 28 * k, 15, 28), platform::grey).any();
        // The comparison above would also pass if the font drew nothing in either picture. Looking
        // for ink slot by slot rules that out.
        EXPECT_EQ(col_ink, c.col_digits[k] != ' ');
        EXPECT_EQ(row_ink, c.row_digits[k] != ' ');
    }
}

// With column 16 first, the fifteen slots show columns 16 to 30, so the digits run from 6 round to
// 0. From row 20 they run from 0 and reach 4 at row 34.
INSTANTIATE_TEST_SUITE_P(
    GridViews, GridRulerTest,
    ::testing::Values(RulerCase{"TenByEight", 10, 8, 1, 1, "1234567890     ", "12345678       "},
                      RulerCase{"FifteenSquare", 15, 15, 1, 1, "123456789012345", "123456789012345"},
                      RulerCase{"ThirtyWideAtColumn16", 30, 15, 16, 1, "678901234567890", "123456789012345"},
                      RulerCase{"TallAtRow20", 4, 40, 1, 20, "1234           ", "012345678901234"}),
    [](const ::testing::TestParamInfo<RulerCase>& i) { return std::string(i.param.name); });

// Column 15, just left of the view, is blocked and column 16 is missing. A view that started one
// column too early would show grey where black is expected.
TEST_F(GridTest, GridScrolledToColumn16ShowsThatColumnFirst) {
    PuzzleModel m = uniform_grid(30, 15);
    m.grid.field_code(15, 1) = "$1$";
    m.grid.field_code(16, 1) = "$2$";
    m.grid.field_code(30, 1) = "$1$";
    m.view_col = 16;
    show(m);
    EXPECT_EQ(grid().pixel(10, 10), platform::black);         // column 16: missing field
    // Slot 15 starts at 28 * 14 = 392 and holds column 16 + 14 = 30.
    EXPECT_EQ(grid().pixel(28 * 14 + 10, 10), platform::grey);  // column 30: blocked
    EXPECT_EQ(grid().pixel(28 + 10, 10), platform::white);      // column 17: plain
}

// The leftmost interior column stays white here, unlike in the strips beside a narrow grid, which
// are grey from their first pixel.
TEST_F(GridTest, GridBlockedFieldIsGreyButForItsLeftColumnAndStillShowsItsNumber) {
    PuzzleModel m = grid_of({". . . . .", ". $1$ . . .", ". . . . .", ". . . . .", ". . . . ."});
    // Numbers follow the order of the list, not the position, so the blocked field is put last to
    // get the 9.
    number_fields(m, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {3, 2}, {4, 2}, {2, 2}});  // 9 at (2, 2)
    show(m);
    PictureBox& g = grid();
    const int x0 = 28, y0 = 28;
    EXPECT_EQ(pattern(g, x0, y0, 0, 1, 27), std::string(27, '.'));  // leftmost interior column
    // Starts 10 pixels in, to the right of the number drawn in the corner.
    EXPECT_EQ(pattern(g, x0 + 10, y0, 1, 0, 17), std::string(17, 'g'));  // top row is grey
    EXPECT_EQ(g.pixel(x0 + 26, y0 + 26), platform::grey);
    const QImage expected = drawn(420, 420, platform::white, [&](PictureBox& p) {
        // Both corners are included in the fill, so it ends at the last interior pixel and leaves
        // the grid lines alone.
        p.fill_rect(x0 + 1, y0, x0 + 26, y0 + 26, platform::grey);
        p.draw_text(x0 + 1, y0, "9", FontSpec{"Kaltis", 8, false, false, 0}, platform::black);
    });
    EXPECT_EQ(differing_pixels(g.image(), expected, QRect(x0, y0, 27, 27)), 0);
}

// 4 white, 19 black and 4 white pixels make up the 27 of the interior. Rows 4 and 22 are the first
// and last of the square, 13 is its middle, and rows 3 and 23 must still be white.
TEST_F(GridTest, GridMissingFieldIsABlackSquareOf19PixelsInAWhiteField) {
    show(grid_of({". . .", ". $2$ .", ". . ."}));
    PictureBox& g = grid();
    const int x0 = 28, y0 = 28;
    const std::string row_through = "...." + std::string(19, '#') + "....";
    for (int dy : {4, 13, 22}) EXPECT_EQ(pattern(g, x0, y0 + dy, 1, 0, 27), row_through) << dy;
    EXPECT_EQ(pattern(g, x0, y0 + 3, 1, 0, 27), std::string(27, '.'));
    EXPECT_EQ(pattern(g, x0, y0 + 23, 1, 0, 27), std::string(27, '.'));
    EXPECT_EQ(pattern(g, x0 + 13, y0, 0, 1, 27), row_through);
}

// A code without a solution letter that is neither blocked nor missing draws nothing, and neither
// does an empty one; the field between its lines stays white.
TEST_F(GridTest, GridOtherNonLetterFieldsAndEmptyCodesStayBlank) {
    PuzzleModel m = grid_of({". $7$x1 .", ". . ."});
    m.grid.field_code(2, 2).clear();  // a record the file did not have
    show(m);
    EXPECT_FALSE(ink_in(grid(), QRect(28, 0, 27, 27), platform::white).any());
    EXPECT_FALSE(ink_in(grid(), QRect(28, 28, 27, 27), platform::white).any());
}

// The two characters are read apart: the first decides between left and right, the second between
// top and bottom.
struct DashCase {
    const char* digits;  // last two characters of the marks
    char dashed;         // 'L', 'R', 'T', 'B' or '-' for none
};
// "Marks10DashRight", "Marksx0DashNone".
std::string name_of(const DashCase& c) {
    const char* side = c.dashed == 'L'   ? "Left"
                       : c.dashed == 'R' ? "Right"
                       : c.dashed == 'T' ? "Top"
                       : c.dashed == 'B' ? "Bottom"
                                         : "None";
    return std::string("Marks") + c.digits + "Dash" + side;
}
// Uses the same name as the test itself, so the output and the list of tests agree.
void PrintTo(const DashCase& c, std::ostream* os) { *os << name_of(c); }

class GridDashTest : public GridTest, public ::testing::WithParamInterface<DashCase> {};

// The field at (2, 2) has its neighbours' lines on the left at 27 and on top at 27, and its own at
// 55. All four are checked, so a dash on the wrong side fails twice.
TEST_P(GridDashTest, GridMarkDigitsDashOneBorderOfTheField) {
    const DashCase& c = GetParam();
    // The digits "10" give the code A$0$0$010, whose first mark stays 0.
    const std::string code = std::string("A$0$0$0") + c.digits;
    show(grid_of({". . .", std::string(". ") + code + " .", ". . ."}));
    PictureBox& g = grid();
    const int x0 = 28, y0 = 28;
    const std::string solid(27, '#');
    // Four black and four white pixels in turn, counted from the field's first pixel; the 27th
    // falls inside the fourth run of black, which is cut to three.
    const std::string dashed = "####....####....####....###";
    EXPECT_EQ(pattern(g, x0 - 1, y0, 0, 1, 27), c.dashed == 'L' ? dashed : solid) << "left";
    EXPECT_EQ(pattern(g, x0 + 27, y0, 0, 1, 27), c.dashed == 'R' ? dashed : solid) << "right";
    EXPECT_EQ(pattern(g, x0, y0 - 1, 1, 0, 27), c.dashed == 'T' ? dashed : solid) << "top";
    EXPECT_EQ(pattern(g, x0, y0 + 27, 1, 0, 27), c.dashed == 'B' ? dashed : solid) << "bottom";
}

// A 1 dashes the far side, right or bottom. The other non-zero digits tried, 2, 7 and 9, dash the
// near side. A 0 or a character that is no digit dashes nothing.
INSTANTIATE_TEST_SUITE_P(GridMarks, GridDashTest,
                         ::testing::Values(DashCase{"00", '-'}, DashCase{"10", 'R'}, DashCase{"20", 'L'},
                                           DashCase{"90", 'L'}, DashCase{"01", 'B'}, DashCase{"02", 'T'},
                                           DashCase{"07", 'T'}, DashCase{"x0", '-'}, DashCase{"0x", '-'}),
                         [](const ::testing::TestParamInfo<DashCase>& i) { return name_of(i.param); });

TEST_F(GridTest, GridDashesAtThePictureEdgeDoNotDisturbTheField) {
    // The left and top lines of the first field lie outside the picture.
    show(grid_of({"A$0$0$022 .", ". ."}));
    EXPECT_FALSE(ink_in(grid(), QRect(0, 0, 27, 27), platform::white).any());
    // The right line of the same field is not marked and so stays solid.
    EXPECT_EQ(pattern(grid(), 27, 0, 0, 1, 27), std::string(27, '#'));
}

TEST_F(GridTest, GridArcIsARingOpenAtTheBottomAndNeedsNoEnteredLetter) {
    // Solution letter only: the arc, the number and the dash are drawn, no letter.
    PuzzleModel m = grid_of({". . .", ". A$0$1$010 .", ". . ."});
    // The first field numbered gets 1, so a single digit stands in the corner.
    number_fields(m, {{2, 2}});
    show(m);
    PictureBox& g = grid();
    // The ring has radius 10 around a point 18 pixels down the field, so its lowest point would be
    // at y0 + 28, past the line at y0 + 27. Points on the diagonals lie about 7 pixels off the
    // centre each way, as 10 * 0.707 is 7.07.
    const int x0 = 28, y0 = 28, cx = x0 + 13, cy = y0 + 18;
    EXPECT_TRUE(dark_near(g, cx, cy - 10)) << "top";
    EXPECT_TRUE(dark_near(g, cx - 10, cy)) << "left";
    EXPECT_TRUE(dark_near(g, cx + 10, cy)) << "right";
    EXPECT_TRUE(dark_near(g, cx - 7, cy - 7)) << "upper left";
    EXPECT_TRUE(dark_near(g, cx + 7, cy - 7)) << "upper right";
    EXPECT_TRUE(dark_near(g, cx - 6, cy + 7)) << "lower left, near the end at 252 degrees";
    EXPECT_TRUE(dark_near(g, cx + 7, cy + 7)) << "lower right, near the start at 306 degrees";
    // The gap: the bottom of the circle, which reaches into the field below.
    EXPECT_EQ(pattern(g, cx - 4, cy + 10, 1, 0, 9), std::string(9, '.'));
    // Inside the ring: no letter.
    EXPECT_FALSE(ink_in(g, QRect(cx - 6, cy - 7, 13, 14), platform::white).any());
    // Only this field has an arc.
    EXPECT_FALSE(ink_in(g, QRect(1, 1, 25, 25), platform::white).any());
    // The 8 by 8 corner lies clear of the ring. Ink must begin at x0 + 1 or further right, so the
    // field's first column stays free.
    const Ink number = ink_in(g, QRect(x0, y0, 8, 8), platform::white);
    EXPECT_TRUE(number.any());
    EXPECT_GE(number.left, x0 + 1);
    EXPECT_EQ(pattern(g, x0 + 27, y0, 0, 1, 27), "####....####....####....###");
}

// The code ends before the part that would ask for an arc, and the field must then be drawn
// without one.
TEST_F(GridTest, GridMarksTooShortForTheArcCarryNone) {
    show(grid_of({". A$01 ."}));
    EXPECT_FALSE(ink_in(grid(), QRect(29, 1, 25, 25), platform::white).any());
}

// The stored character is what the grid holds; the shown bytes are what must reach the screen,
// which can be another byte or even two.
struct LetterCase {
    const char* name;
    Script script;
    KeyboardCode code;
    char stored;
    FontSpec font;     // what the letter must be drawn in
    const char* shown;  // bytes in that font
};
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class GridLetterTest : public GridTest, public ::testing::WithParamInterface<LetterCase> {};

// The expected picture is drawn on its own with the font and bytes of the case. Only the 27 by 27
// interior is compared, because it has no grid lines.
TEST_P(GridLetterTest, GridLetterIsDrawnInTheDisplayFontCentredInItsField) {
    const LetterCase& c = GetParam();
    use(c.script, c.code);
    std::string code = "AA$0$0$000";
    // The second character of a code is the entered letter; the first is the solution.
    code[1] = c.stored;
    show(grid_of({". . .", ". " + code + " .", ". . ."}));
    const int x0 = 28, y0 = 28;
    const QImage expected = drawn(420, 420, platform::white, [&](PictureBox& p) {
        // Centred over the full 28 pixels, line included: a letter 12 wide starts 8 pixels into
        // the field.
        const int w = p.text_width(c.shown, c.font);
        p.draw_text(x0 + (28 - w) / 2, y0 + 8, c.shown, c.font, platform::black);
    });
    // The expected letter must leave ink in the field, or two blank fields would count as a match.
    EXPECT_GT(differing_pixels(expected, drawn(420, 420, platform::white, [](PictureBox&) {}),
                               QRect(x0, y0, 27, 27)),
              0);
    EXPECT_EQ(differing_pixels(grid().image(), expected, QRect(x0, y0, 27, 27)), 0);
}

// Both Unikod cases expect the byte 8A in Arial 12 and differ in charset, 238 against 204. The
// digraph case stores one character and expects two.
INSTANTIATE_TEST_SUITE_P(
    GridScripts, GridLetterTest,
    ::testing::Values(
        LetterCase{"LatinYuAscii", Script::Latin, KeyboardCode::YuAscii, '^', {"Kaltis", 14, true, false, 0}, "^"},
        LetterCase{"CyrillicYuAscii", Script::Cyrillic, KeyboardCode::YuAscii, 'Q',
                   {"C_Kaltis", 14, true, false, 0}, "Q"},
        LetterCase{"LatinUnikod", Script::Latin, KeyboardCode::Unikod, '[', {"Arial", 12, true, false, 238},
                   "\x8A"},
        LetterCase{"CyrillicUnikod", Script::Cyrillic, KeyboardCode::Unikod, 'Q',
                   {"Arial", 12, true, false, 204}, "\x8A"},
        LetterCase{"LatinDigraph", Script::Latin, KeyboardCode::YuAscii, 'X', {"Kaltis", 14, true, false, 0},
                   "D`"}),
    [](const ::testing::TestParamInfo<LetterCase>& i) { return std::string(i.param.name); });

// Q is stored as one character but shown in Latin as a pair starting with L. The ink must be wider
// than an L alone, which shows that the second letter was drawn too.
TEST_F(GridTest, GridLatinDigraphIsCentredAsAWhole) {
    show(grid_of({". . .", ". AQ$0$0$000 .", ". . ."}));
    const int x0 = 28, y0 = 28;
    const Ink lj = ink_in(grid(), QRect(x0, y0, 27, 27), platform::white);
    ASSERT_TRUE(lj.any());
    const FontSpec letter{"Kaltis", 14, true, false, 0};
    // Both letters are there, and the pair's middle is the field's middle.
    EXPECT_GT(lj.right - lj.left + 1, platform::text_width("L", letter) + 2);
    // The middle of 28 pixels starting at x0 is x0 + 13.5. The tolerance covers rounding and the
    // uneven white space around the letters.
    EXPECT_NEAR(lj.centre_x(), x0 + 13.5, 1.5);
}

TEST_F(GridTest, GridLettersAreSmallerInArialThanInTheDisplayFonts) {
    const PuzzleModel m = grid_of({"AA$0$0$000"});
    show(m);
    const int kaltis_height = ink_in(grid(), QRect(0, 0, 27, 27), platform::white).height();
    // The model has to be shown again after the switch, so that the second height is measured in
    // Arial.
    use(Script::Latin, KeyboardCode::Unikod);
    show(m);
    const int arial_height = ink_in(grid(), QRect(0, 0, 27, 27), platform::white).height();
    EXPECT_LT(arial_height, kaltis_height);
    // Needed beside the test above: a field without ink has a hugely negative height, which would
    // pass as smaller.
    EXPECT_GE(arial_height, 10);
}

// The window's first row asks for row 0 and its twelfth column for 10 + 11 = 21 of 20. Such fields
// look like blocked ones, down to the white column at their left.
TEST_F(GridTest, GridViewOriginOffTheGridShowsGreyFields) {
    // Not a state the program makes; drawing must still stay inside the tables.
    PuzzleModel m = uniform_grid(20, 20);
    m.view_col = 10;
    m.view_row = 0;
    show(m);
    EXPECT_EQ(grid().pixel(28 * 5 + 10, 10), platform::grey);   // row 0
    EXPECT_EQ(grid().pixel(28 * 5 + 10, 38), platform::white);  // column 15, row 1
    EXPECT_EQ(grid().pixel(28 * 11 + 10, 38), platform::grey);  // column 21
    EXPECT_EQ(grid().pixel(28 * 11, 38), platform::white);      // its left interior column too
}

// The smallest case: a model with no columns and no rows still has to draw, with the strips over
// the whole picture and both rulers empty.
TEST_F(GridTest, GridWithoutFieldsIsAllGrey) {
    show(PuzzleModel{});
    EXPECT_EQ(grid().pixel(10, 10), platform::grey);
    EXPECT_EQ(grid().pixel(0, 0), platform::white);
    EXPECT_FALSE(ink_in(col_ruler(), QRect(0, 0, col_ruler().surface_width(), 15), platform::grey).any());
    EXPECT_FALSE(ink_in(row_ruler(), QRect(0, 0, 15, row_ruler().surface_height()), platform::grey).any());
}

// The same scene is drawn once call by call and once inside two batches on one picture, the second
// opened while the first is still open. It needs only scratch pictures, not the main window.
TEST(GridPaintBatch, GridPaintBatchDrawsTheSamePixelsAsSingleCalls) {
    const FontSpec big{"Kaltis", 14, true, false, 0};
    const FontSpec small{"Kaltis", 8, false, false, 0};
    const auto scene = [&](PictureBox& p) {
        p.clear();
        p.fill_rect(2, 2, 40, 30, platform::grey);
        // An exclusive-or depends on the pixels already there, so drawing it out of order with the
        // fills around it would change the result.
        p.xor_rect(10, 10, 60, 50);
        p.fill_rect(50, 0, 70, 20, platform::grey);  // after the exclusive-or: plain again
        p.line(0, 45, 79, 45, platform::black);
        p.line(79, 0, 0, 79, platform::black);
        for (int at : {40, 3, 76})  // inside, and clipped at either edge
            p.arc(at, at, 10, 1.7 * 3.14, 1.4 * 3.14, platform::black);
        p.arc(60, 20, 6, 0.5, 6.0, platform::grey);
        p.draw_text(5, 5, "Lj", big, platform::black);
        // The measured width is drawn as text, so a width that came out differently inside a batch
        // would show in the pixels.
        p.draw_text(30, 0, std::to_string(p.text_width("Lj", big)), small, platform::black);
        p.draw_text(5, 50, "Lj", big, platform::black);
    };
    const QImage single = drawn(80, 80, platform::white, scene);
    const QImage batched = drawn(80, 80, platform::white, [&](PictureBox& p) {
        // Both batches end when this function returns, the later one first. That is before drawn()
        // copies the image, so whatever they held back must be in the picture by then.
        platform::PaintBatch batch(p);
        platform::PaintBatch joined(p);
        scene(p);
    });
    EXPECT_EQ(differing_pixels(single, batched, single.rect()), 0);
}

}  // namespace
}  // namespace kaltis
