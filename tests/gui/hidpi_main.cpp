// The window tests that run on a screen of device pixel ratio 2, as on a
// HiDPI desktop with QT_SCALE_FACTOR=2.
#include <QByteArray>

#include "../support/startup_state.h"

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", QByteArray("2"));
    return kaltis::testing::run_window_tests(argc, argv, "offscreen");
}
