#pragma once
// The program's command line: one puzzle to open at start-up, or --help or
// --version. Read before any window exists, so that --help needs no display.

#include <string>
#include <vector>

namespace kaltis {

struct CommandLine {
    enum class Action { run, help, version, wrong };
    Action action = Action::run;
    std::string puzzle;  // run: an absolute path, or "" for none
    std::string output;  // help, version: for standard output; wrong: for standard error
};

// `args` without the program's name; `current_folder` is where a relative
// path is taken from. "--" ends the options, so a file may begin with "-".
CommandLine read_command_line(const std::vector<std::string>& args, const std::string& current_folder);

// Exit codes besides 0.
inline constexpr int exit_wrong_usage = 2;

}  // namespace kaltis
