#pragma once
// Where the program finds its own files and where the user's puzzles are.
//
// Run from its own folder (the build's program/ folder, or any copy of it)
// the program keeps everything beside itself, as it always has: the manual
// in uputstvo/, the sample puzzles, the settings file. That is the case
// whenever the manual lies beside the executable.
//
// Otherwise it counts as installed when the manual lies in the data folder
// the install put beside the executable's (`data_from_program`, for
// <prefix>/bin/kaltis that is ../share/kaltis/): the manual is read there,
// the settings file lives in the user's configuration folder only (the
// prefix is not the user's to write, even when the user could), and the
// samples are copied into the user's data folder, since saving writes into
// the puzzle file. The open dialog starts in that folder.
//
// A program folder with neither (a test program in the build) keeps
// everything beside itself too.

#include <string>
#include <vector>

namespace kaltis {

struct ProgramPlaces {
    bool installed = false;
    std::string manual_folder;    // holds uputstvo/; ends in "/"
    std::string start_folder;     // where the open dialog starts; ends in "/"
    std::string settings_folder;  // the settings file's first place; "" when installed
    // Installed only: the samples as shipped, and the user's puzzle folder
    // ("" without a home).
    std::string samples_folder;
    std::string user_folder;
};

// $XDG_DATA_HOME/kaltis/, or ~/.local/share/kaltis/; "" when the environment
// names no home. Ends in "/". The second form takes the two variables' values
// (nullptr: not set).
std::string user_data_folder();
std::string user_data_folder(const char* xdg_data_home, const char* home);

// program_folder ends in "/"; data_from_program is relative to it.
ProgramPlaces find_program_places(const std::string& program_folder, const std::string& data_from_program,
                                  const std::string& user_folder);

// What giving the user the samples did, for the log.
struct SamplesGiven {
    bool first_start = false;          // the user's folder was made by this call
    bool user_folder_there = false;    // a folder the open dialog can start in
    std::vector<std::string> copied;   // names
    std::vector<std::string> failed;   // name: why
};

// On the first start, when the user's puzzle folder does not exist yet: makes
// it (with its parents, mode 0700) and copies every file of the samples
// folder into it. A folder that is already there is the user's and gets
// nothing; a file of the same name is never replaced. Each copy is made
// whole under a temporary name and then linked in under its own, so it
// appears complete or not at all, and it is the user's to write whatever
// the installed file's mode.
SamplesGiven give_samples(const std::string& samples_folder, const std::string& user_folder);

}  // namespace kaltis
