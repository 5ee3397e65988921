#pragma once
// The window half of "&Snimi": saves the open puzzle's continuation files
// under the busy pointer and names, in one message, any file that kept its
// old content.

#include <string>
#include <vector>

namespace kaltis {

// The message text for files that could not be saved (YU-ASCII): a heading,
// then each file's name without its folder, one per line.
std::string not_saved_message(const std::vector<std::string>& failed_paths);

// Does nothing before the first puzzle is loaded.
void save_progress();

}  // namespace kaltis
