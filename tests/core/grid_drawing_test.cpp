// The grid's drawing rules through a canvas that writes down what it is
// asked to draw. (The pixels of the screen's grid are checked in the window
// tests, the printed grid's in the print tests.)
#include "core/view/grid_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

class RecordingCanvas final : public GridCanvas {
public:
    std::vector<std::string> calls;

    void fill(int x1, int y1, int x2, int y2, GridColour colour) override {
        calls.push_back("fill " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                        std::to_string(y2) + " " + name(colour));
    }
    void arc(int cx, int cy, int radius, double, double, GridColour colour) override {
        calls.push_back("arc " + std::to_string(cx) + "," + std::to_string(cy) + " r" + std::to_string(radius) + " " +
                        name(colour));
    }
    // Letters 10 pixels a byte, numbers 5.
    int text_width(std::string_view bytes, GridText kind) override {
        // The width feeds the centring: in a 28-pixel field "A" starts (28 - 10) / 2 = 9 pixels
        // in, and "Lj", two bytes and so 20 wide, starts 4 in.
        return static_cast<int>(bytes.size()) * (kind == GridText::Letter ? 10 : 5);
    }
    void text(int x, int y, std::string_view bytes, GridText kind, GridColour colour) override {
        calls.push_back(std::string(kind == GridText::Letter ? "letter " : "number ") + std::string(bytes) + " at " +
                        std::to_string(x) + "," + std::to_string(y) + " " + name(colour));
    }

private:
    static std::string name(GridColour c) {
        switch (c) {
            case GridColour::Foreground: return "fg";
            case GridColour::Grey: return "grey";
            case GridColour::Black: return "black";
            case GridColour::White: return "white";
            case GridColour::Wrong: return "wrong";
        }
        return "?";
    }
};

// With this choice the code byte Q is drawn as the two letters Lj.
const LetterChoices latin{Script::Latin, KeyboardCode::YuAscii};

TEST(GridDrawing, EachFieldKindInItsOrderForTheEnteredLetterOrTheSolution) {
    struct Case {
        const char* what;
        std::string code;
        Long number;
        ShownLetter shown;
        std::vector<std::string> calls;  // for the field at (28, 56)
    };
    // The field's lines lie at x 27 and 55 and at y 55 and 83. In AC$0$1$011 the first byte is the
    // solution, the second the entered letter and the lone 1 the circle. Of the last two digits
    // the former dashes the right (1) or left line, the latter the bottom (1) or top line. A dash
    // is 4 pixels long and repeats every 8, the first one 4 pixels in.
    const std::vector<Case> cases = {
        {"missing field", "$2$", 0, ShownLetter::Solution, {"fill 32,60 50,78 black"}},
        {"blocked field with a number", "$1$", 7, ShownLetter::Entered,
         {"fill 29,56 54,82 grey", "number 7 at 29,56 fg"}},
        {"other non-letter field: blank", "$x$0$0$011", 3, ShownLetter::Solution, {"number 3 at 29,56 fg"}},
        {"letter field, nothing entered", "A$0$0$000", 0, ShownLetter::Entered, {}},
        {"its solution", "A$0$0$000", 0, ShownLetter::Solution, {"letter A at 37,64 fg"}},
        {"entered B over solution A", "AB$0$0$000", 0, ShownLetter::Entered, {"letter B at 37,64 fg"}},
        {"the solution of the same", "AB$0$0$000", 0, ShownLetter::Solution, {"letter A at 37,64 fg"}},
        {"Lj as two letters, centred as one", "Q$0$0$000", 0, ShownLetter::Solution, {"letter Lj at 32,64 fg"}},
        {"arc, then both dashed borders on the right and bottom lines, then letter and number", "AC$0$1$011", 12,
         ShownLetter::Entered,
         {"arc 41,74 r10 fg", "fill 55,60 55,63 white", "fill 55,68 55,71 white", "fill 55,76 55,79 white",
          "fill 32,83 35,83 white", "fill 40,83 43,83 white", "fill 48,83 51,83 white", "letter C at 37,64 fg",
          "number 12 at 29,56 fg"}},
        {"digits 2 to 9 put the dashes on the left and top lines", "A$0$0$092", 0, ShownLetter::Entered,
         {"fill 27,60 27,63 white", "fill 27,68 27,71 white", "fill 27,76 27,79 white", "fill 32,55 35,55 white",
          "fill 40,55 43,55 white", "fill 48,55 51,55 white"}},
        {"a separator is no entered letter", "A$$0$000", 0, ShownLetter::Entered, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCanvas canvas;
        draw_field(canvas, c.code, c.number, 28, 56, latin, c.shown);
        EXPECT_EQ(canvas.calls, c.calls);
    }
}

// On paper the circle sat low: it touched the field's lower line and ran
// into the word number. There it is whole inside the field, and open where
// the number stands.
TEST(GridDrawing, OnPaperTheCircleStaysClearOfTheFieldsLinesAndItsNumber) {
    struct Arc {
        int cx, cy, radius;
        double from, to;
    };
    // Keeps the arc as numbers, since the test has to follow its angles.
    class ArcCanvas final : public GridCanvas {
    public:
        std::vector<Arc> arcs;
        void fill(int, int, int, int, GridColour) override {}
        void arc(int cx, int cy, int radius, double a1, double a2, GridColour) override {
            arcs.push_back({cx, cy, radius, a1, a2});
        }
        int text_width(std::string_view bytes, GridText) override { return static_cast<int>(bytes.size()) * 6; }
        void text(int, int, std::string_view, GridText, GridColour) override {}
    };
    for (const Long number : {0, 7, 12, 123}) {
        SCOPED_TRACE(number);
        ArcCanvas canvas;
        draw_field(canvas, "AC$0$1$000", number, 0, 0, latin, ShownLetter::Entered, FieldLook::Paper);
        ASSERT_EQ(canvas.arcs.size(), 1u);
        const Arc& a = canvas.arcs[0];
        // Inside the field's white, a pixel from the lines at 27 (and -1).
        EXPECT_GE(a.cx - a.radius, 1);
        EXPECT_LE(a.cx + a.radius, 25);
        EXPECT_GE(a.cy - a.radius, 1);
        EXPECT_LE(a.cy + a.radius, 25);
        // For 12 this is 2 * 6 + 1 = 13, the one pixel being the number's inset from the field's
        // left edge. With no number it is -1, which no point of the circle reaches.
        const int number_right = number > 0 ? static_cast<int>(std::to_string(number).size()) * 6 + 1 : -1;
        // Walks the arc in steps of 0.01 radians. The sine is subtracted because angles run
        // counter-clockwise while pixel rows count downwards.
        for (double t = a.from; t <= a.to; t += 0.01) {
            const double x = a.cx + a.radius * std::cos(t);
            const double y = a.cy - a.radius * std::sin(t);
            EXPECT_FALSE(x <= number_right && y <= 10) << "the circle crosses the number at " << x << ", " << y;
        }
        // Without a number nothing has to be left open, so the arc must span the full 2 pi.
        if (number == 0) {
            EXPECT_NEAR(a.to - a.from, 2 * 3.14159265358979, 1e-9) << "a whole circle";
        }
    }
    // On the screen it is drawn as it always was.
    RecordingCanvas screen;
    draw_field(screen, "AC$0$1$000", 12, 0, 0, latin, ShownLetter::Entered);
    // The arc is drawn before the letter and number, so front() holds it. Its centre is (13, 18)
    // from the field's corner, as (41, 74) is from (28, 56) above.
    EXPECT_EQ(screen.calls.front(), "arc 13,18 r10 fg");
}

TEST(GridDrawing, FieldsOffTheGridAreGreyAndTheLinesSpanTheFieldsDrawn) {
    // The model holds one field but two columns are drawn: the second lies outside the grid and
    // comes out as grey as the blocked one, 28 pixels further right.
    PuzzleModel m;
    m.grid = Grid(1, 1);
    m.numbering = Numbering(1, 1);
    m.grid.field_code(1, 1) = "$1$";
    RecordingCanvas canvas;
    draw_fields(canvas, m, 1, 1, 2, 1, latin);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"fill 1,0 26,26 grey", "fill 29,0 54,26 grey"}));

    RecordingCanvas lines;
    // Two fields across and one down: the lines lie at 28n - 1, so at x 27 and 55 and at y 27, and
    // they end where the last field's line does. The left and top edges get none.
    draw_grid_lines(lines, 2, 1);
    EXPECT_EQ(lines.calls,
              (std::vector<std::string>{"fill 27,0 27,27 fg", "fill 55,0 55,27 fg", "fill 0,27 55,27 fg"}));
}

// A wrong letter is struck through after it is drawn, from the interior's
// lower left to its upper right, and its number stays on top; only a field
// the marks name gets the stroke, and only over a letter shown.
TEST(GridDrawing, AWrongLetterIsStruckThroughUnderItsNumber) {
    std::vector<std::string> stroke;
    for (int k = 0; k < wrong_mark_length; ++k)
        stroke.push_back("fill " + std::to_string(28 + 3 + k) + "," + std::to_string(56 + 24 - k) + " " +
                         std::to_string(28 + 5 + k) + "," + std::to_string(56 + 24 - k) + " wrong");
    ASSERT_EQ(stroke.back(), "fill 52,59 54,59 wrong");  // inside the interior, clear of the lines

    RecordingCanvas canvas;
    draw_field(canvas, "AB$0$0$000", 12, 28, 56, latin, ShownLetter::Entered, FieldLook::Screen, FieldMark::Wrong);
    std::vector<std::string> expected{"letter B at 37,64 fg"};
    expected.insert(expected.end(), stroke.begin(), stroke.end());
    expected.push_back("number 12 at 29,56 fg");
    EXPECT_EQ(canvas.calls, expected);

    RecordingCanvas empty;
    draw_field(empty, "A$0$0$000", 0, 28, 56, latin, ShownLetter::Entered, FieldLook::Screen, FieldMark::Wrong);
    EXPECT_TRUE(empty.calls.empty());

    // Two wrong letters side by side, the second one marked.
    PuzzleModel m;
    m.grid = Grid(2, 1);
    m.numbering = Numbering(2, 1);
    m.grid.field_code(1, 1) = "AB$0$0$000";
    m.grid.field_code(2, 1) = "AB$0$0$000";
    WrongMarks marks;
    marks.mark_wrong(m.grid, {{2, 1}});
    RecordingCanvas two;
    draw_fields(two, m, 1, 1, 2, 1, latin, ShownLetter::Entered, FieldLook::Screen, &marks);
    ASSERT_EQ(two.calls.size(), 2u + stroke.size());
    EXPECT_EQ(two.calls[0], "letter B at 9,8 fg");
    EXPECT_EQ(two.calls[1], "letter B at 37,8 fg");
    EXPECT_EQ(two.calls[2], "fill 31,24 33,24 wrong");
}

}  // namespace
}  // namespace kaltis
