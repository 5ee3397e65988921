/*
 * Turns the arguments into one action with a puzzle path or a text to print, and leaves the
 * printing to the caller. Arguments are read left to right and the first help, version or unknown
 * option decides the result at once, so "a.pzm b.pzm --help" gives the help, not the complaint
 * about two puzzles.
 */
#include "app/shell/command_line.h"

namespace kaltis {

namespace {

const char* const help =
    "Upotreba: kaltis [UKRSTENICA.pzm]\n"
    "Igra multimedijalnih ukr\u0161tenica.\n"
    "\n"
    "  UKRSTENICA.pzm  u\u010ditava ukr\u0161tenicu pri pokretanju, kao izbor u prozoru\n"
    "                  \u201eU\u010ditavanje ukr\u0161tenice\u201c i \u201eDalje\u201c\n"
    "  -h, --help      ispisuje ovu pomo\u0107 i zavr\u0161ava\n"
    "  --version       ispisuje verziju i zavr\u0161ava\n";

CommandLine wrong(const std::string& why) {
    return {CommandLine::Action::wrong, {}, "kaltis: " + why + "\nZa pomo\u0107: kaltis --help\n"};
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, const std::string& current_folder) {
    std::vector<std::string> files;
    bool options_end = false;
    for (const std::string& arg : args) {
        // A lone "-" or an empty argument is too short for an option and counts as a file.
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--help" || arg == "-h") {
            return {CommandLine::Action::help, {}, help};
        } else if (arg == "--version") {
            return {CommandLine::Action::version, {}, "kaltis " KALTIS_VERSION "\n"};
        } else {
            return wrong("nepoznata opcija \u201e" + arg + "\u201c");
        }
    }
    if (files.size() > 1) return wrong("zadato je vi\u0161e od jedne ukr\u0161tenice");
    CommandLine line;
    if (files.empty() || files[0].empty()) return line;
    line.puzzle = files[0];
    if (line.puzzle.front() != '/') {
        std::string folder = current_folder;
        // A slash is added only where it is missing: "/igre" and "/igre/" both turn "a.pzm" into
        // "/igre/a.pzm".
        if (folder.empty() || folder.back() != '/') folder += '/';
        line.puzzle = folder + line.puzzle;
    }
    return line;
}

}  // namespace kaltis
