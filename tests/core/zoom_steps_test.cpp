// The steps a window is shown at: lengths at a step, the keys' next step
// and the largest step a screen holds, and the step as the settings file
// writes it.
#include "core/view/zoom_steps.h"

#include <gtest/gtest.h>

namespace kaltis {
namespace {

TEST(ZoomSteps, LengthsRoundToTheNearestPixelAndFieldsStayWhole) {
    struct Case {
        int design, percent, shown;
    };
    // Halves go up: 483 at 150 is 724.5 and shows as 725, while 17 at 125 is 21.25 and shows as
    // 21.
    for (const Case& c : {Case{640, 100, 640}, Case{640, 125, 800}, Case{483, 150, 725}, Case{17, 125, 21},
                          Case{17, 175, 30}, Case{-1, 300, -3}, Case{1, 150, 2}, Case{0, 300, 0}})
        EXPECT_EQ(zoomed(c.design, c.percent), c.shown) << c.design << " at " << c.percent;
    // A field and the grid are whole pixels at every step.
    for (int percent = designed_zoom; percent <= largest_zoom; percent += zoom_step) {
        // A field of 28 grows by 7 pixels with each step of 25, for example to 35 at 125.
        EXPECT_EQ(28 * percent % 100, 0) << percent;
        // The grid is 15 fields long, 420 = 15 x 28. Were the two rounded apart, the fields would
        // no longer fill the grid exactly.
        EXPECT_EQ(zoomed(420, percent), 15 * zoomed(28, percent)) << percent;
    }
}

TEST(ZoomSteps, TheKeysGoOneStepAndStopAtTheEnds) {
    struct Case {
        const char* name;
        int from;
        ZoomChange change;
        int largest;
        int to;
    };
    // From between two steps a key goes to the neighbouring step, 130 to 150 or 125, not 25
    // further. The screen's limit applies after the step: 300 made smaller under a limit of 150
    // gives 150, not 125. The design size is the floor, even under a limit of 50, and a start of
    // 40 counts as 100, so larger gives 125.
    const Case cases[] = {
        {"larger", 100, ZoomChange::Larger, 300, 125},
        {"larger at the top", 300, ZoomChange::Larger, 300, 300},
        {"larger than the screen holds", 200, ZoomChange::Larger, 200, 200},
        {"smaller", 150, ZoomChange::Smaller, 300, 125},
        {"smaller at the design", 100, ZoomChange::Smaller, 300, 100},
        {"designed", 275, ZoomChange::Designed, 300, 100},
        {"between steps, larger", 130, ZoomChange::Larger, 300, 150},
        {"between steps, smaller", 130, ZoomChange::Smaller, 300, 125},
        {"a screen grown smaller", 300, ZoomChange::Smaller, 150, 150},
        {"a largest below the design", 100, ZoomChange::Larger, 50, 100},
        {"below the design", 40, ZoomChange::Larger, 300, 125},
    };
    for (const Case& c : cases) EXPECT_EQ(changed_zoom(c.from, c.change, c.largest), c.to) << c.name;
}

TEST(ZoomSteps, TheLargestStepIsTheLargestAtWhichTheFramedWindowFits) {
    // The main window, 640 x 483, with a frame of 8 x 30.
    const ZoomedWindow main{640, 483, 8, 30};
    struct Case {
        int width, height, largest;
    };
    // The frame keeps its size at every step. At 150 the window needs 968 x 755, which fits 1024 x
    // 768 but not 1024 x 740, where 125 is left. A screen too small even for the design size still
    // gets 100.
    for (const Case& c : {Case{3840, 2160, 300}, Case{2560, 1440, 275}, Case{1920, 1080, 200}, Case{1920, 1050, 200},
                          Case{1920, 1040, 200}, Case{1366, 768, 150}, Case{1024, 768, 150}, Case{1024, 740, 125},
                          Case{800, 600, 100}, Case{640, 480, 100}, Case{0, 0, 100}})
        EXPECT_EQ(largest_fitting_zoom(main, c.width, c.height), c.largest) << c.width << " x " << c.height;
    EXPECT_EQ(zoom_steps_up_to(150), (std::vector<int>{100, 125, 150}));
    EXPECT_EQ(zoom_steps_up_to(100), (std::vector<int>{100}));
    // A limit above the largest step adds no steps.
    EXPECT_EQ(zoom_steps_up_to(400).back(), 300);
}

TEST(ZoomSteps, TextIsAStepOrNothing) {
    for (int percent = 0; percent <= 400; ++percent)
        EXPECT_EQ(is_zoom_step(percent), percent >= 100 && percent <= 300 && percent % 25 == 0) << percent;
    EXPECT_EQ(zoom_text(150), "150%");
    struct Case {
        const char* text;
        std::optional<int> percent;
    };
    // The whole text must be a step, with or without one percent sign. A blank, a sign or a
    // leading zero makes it nothing, and a number between steps is refused, not moved to the
    // nearest one.
    for (const Case& c : {Case{"150", 150}, Case{"150%", 150}, Case{"100", 100}, Case{"300", 300}, Case{"275", 275},
                          Case{"130", std::nullopt}, Case{"325", std::nullopt}, Case{"75", std::nullopt},
                          Case{"", std::nullopt}, Case{"%", std::nullopt}, Case{" 150", std::nullopt},
                          Case{"1500", std::nullopt}, Case{"-100", std::nullopt}, Case{"0150", std::nullopt}})
        EXPECT_EQ(zoom_from_text(c.text), c.percent) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kaltis
