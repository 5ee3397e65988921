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
    bool first_start = false;          // the user's folder was made, with the samples, by this call
    bool user_folder_there = false;    // a folder the open dialog can start in
    std::vector<std::string> copied;   // names
    std::vector<std::string> failed;   // name: why
};

// On the first start, when the user's puzzle folder does not exist yet: every
// file of the samples folder is written into a new folder beside it (mode
// 0700), which then takes the user's folder's name in one step, never over a
// folder already there; so the folder appears with all the samples or not
// at all, and a start that failed (a full disk) leaves nothing and is tried
// again next time. The copies are the user's to write whatever the installed
// files' mode.
//
// A folder that is already there is the user's. It gets only what completes
// a set of samples (a puzzle with its archive and its continuations) of
// which some files are there and some are missing, and only while every one
// that is there is exactly as installed; a file of the same name is never
// replaced. `copied` then names what was added.
SamplesGiven give_samples(const std::string& samples_folder, const std::string& user_folder);

}  // namespace kaltis
