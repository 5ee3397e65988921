// The window tests that need a screen a zoomed window fits on: one offscreen
// screen of 3840 x 2160 at a device pixel ratio of 1.
#include <QByteArray>
#include <QFile>

#include <string>

#include "../support/startup_state.h"
#include "../support/temp_folder.h"

int main(int argc, char** argv) {
    const kaltis::testing::TempFolder folder("kaltis_large_screen");
    const std::string config = folder.put(
        "screens.json",
        R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3840, "height": 2160,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const std::string platform = "offscreen:configfile=" + config;
    return kaltis::testing::run_window_tests(argc, argv, platform.c_str());
}
