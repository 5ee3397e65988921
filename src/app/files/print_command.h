#pragma once
// Ctrl+P: the open puzzle on paper through the system print dialog, drawn as
// the authoring tool's pdf command draws it (the whole grid, its entered
// letters, both clue lists) in the script the player shows.

namespace kaltis {

// Does nothing before the first puzzle is loaded.
class Program;

void print_puzzle(Program& p);

}  // namespace kaltis
