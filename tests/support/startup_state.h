#pragma once
// The window tests share one program, as a user's run does; each test starts
// from the state the program's start-up leaves, whatever the test before it
// did, so that the tests pass in any order.

#include <gtest/gtest.h>

namespace kaltis::testing {

// A fresh puzzle model and session (the letter choices no settings file has
// steered) and the windows as start-up leaves them, and no recovery file in
// the run's state folder. The settings files are not touched.
void return_to_startup_state();

// Installed once by the test program's main: the reset runs before each
// test's fixture is made.
class StartupStateBeforeEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { return_to_startup_state(); }
};

// The main of a window-test program: one QApplication on `platform` and the
// program started as a user starts it, with neither the settings beside the
// tests nor the user's own steering the run, and a state folder of the run's
// own for recovery files; then every test, each from the start-up state.
int run_window_tests(int argc, char** argv, const char* platform);

}  // namespace kaltis::testing
