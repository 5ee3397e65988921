#pragma once
// The window half of "&Snimi": saves the open puzzle's continuation files
// under the busy pointer and names, in one message, any file that kept its
// old content.

#include <string>
#include <vector>

#include "core/files/puzzle_saver.h"

namespace kaltis {

// The message text for files that could not be saved (YU-ASCII): a heading,
// then each file's name without its folder and, in parentheses, why, one
// file per line.
std::string not_saved_message(const std::vector<SaveFailure>& failed);

// Does nothing before the first puzzle is loaded.
void save_progress();

}  // namespace kaltis
