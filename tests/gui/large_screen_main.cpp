// The window tests that need a screen a zoomed window fits on: one offscreen
// screen of 3840 x 2160 device pixels, at a device pixel ratio of 1, or of
// KALTIS_TEST_SCREEN_DPR (2: a HiDPI screen of 1920 x 1080 logical pixels).
#include <QByteArray>
#include <QFile>

#include <string>

#include "../support/startup_state.h"
#include "../support/temp_folder.h"

int main(int argc, char** argv) {
    const kaltis::testing::TempFolder folder("kaltis_large_screen");
    const QByteArray dpr = qgetenv("KALTIS_TEST_SCREEN_DPR");
    // The screen's size is given in logical pixels.
    const bool hidpi = dpr == "2";
    const std::string config = folder.put(
        "screens.json", std::string(R"({"screens": [{"name": "large", "x": 0, "y": 0, )") +
                            (hidpi ? R"("width": 1920, "height": 1080, "dpr": 2)" : R"("width": 3840, "height": 2160, "dpr": 1)") +
                            R"(, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    const std::string platform = "offscreen:configfile=" + config;
    return kaltis::testing::run_window_tests(argc, argv, platform.c_str());
}
