#pragma once
// The one place where what did not happen is said in the program's words:
// the core's error codes become the Serbian messages (YU-ASCII) shown in
// message boxes. Plain C++, so the authoring tool says the same.

#include <string>
#include <vector>

#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/result.h"

namespace kaltis {

// Why a puzzle was not loaded.
std::string load_message(const Error<LoadError>& error);
// The same in UTF-8 letters, for the log; the file names as they are.
std::string load_message_utf8(const Error<LoadError>& error);

// Why one file kept its old content, without the file's name.
std::string save_reason(const SaveFailure& failure);
// The same in UTF-8 letters, for the log.
std::string save_reason_utf8(const SaveFailure& failure);
// A heading, then each file's name without its folder and, in parentheses,
// why, one file per line.
std::string not_saved_message(const std::vector<SaveFailure>& failed);

// The printer did not take the pages.
std::string not_printed_message();

}  // namespace kaltis
