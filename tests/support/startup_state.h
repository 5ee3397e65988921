#pragma once
// The window tests: each test gets a program of its own, made as a user's
// start makes it, so that the tests pass in any order and none sees what
// another left behind.

#include <gtest/gtest.h>

#include <memory>

#include "app/program.h"

namespace kaltis::testing {

// The program of the test that runs: made before the test's fixture, with
// no recovery file in the run's state folder and its main window shown;
// destroyed after the test. The settings files are not touched.
Program& program();

// The current program replaced by a fresh one, as at the start of a test.
Program& fresh_program();

// Installed once by the test program's main.
class FreshProgramForEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
};

// The main of a window-test program: one QApplication on `platform`, the
// process prepared as the program's main prepares it, with neither the
// settings beside the tests nor the user's own steering the run, and a state
// folder of the run's own for recovery files; then every test, each with a
// fresh program.
int run_window_tests(int argc, char** argv, const char* platform);

}  // namespace kaltis::testing
