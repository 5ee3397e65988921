// The window tests share one QApplication and one main window, as the program
// does.
#include "../support/startup_state.h"

int main(int argc, char** argv) { return kaltis::testing::run_window_tests(argc, argv, "offscreen"); }
