#pragma once
// The window half of loading: reads the chosen puzzle through the core
// reader, draws the progress line, and on success puts the new puzzle on
// screen. A puzzle that cannot be loaded is reported and leaves the puzzle
// on screen as it was.

#include <string>
#include <vector>

namespace kaltis {

struct LoadRequest {
    std::string folder;                  // ends in "/"
    std::string chosen_name;             // as the file list shows it
    std::vector<std::string> file_list;  // the folder's "*.pzm" names, in list order
};

class Program;

// true when the new puzzle is on screen.
bool load_puzzle(Program& p, const LoadRequest& request);
// The game opened a puzzle: the grid, its rulers and scroll bars, the clue
// panes built from the loader's start field, the controls enabled after the
// first load, the letters in the script chosen. The selection follows.
void show_opened_puzzle(Program& p);

// The main window's title after loading `file_name`.
std::string title_with_file_name(const std::string& title, const std::string& file_name);

}  // namespace kaltis
