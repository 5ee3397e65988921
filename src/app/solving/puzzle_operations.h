#pragma once
// The options window's operations on the whole puzzle.

#include "core/solving/solving_rules.h"

namespace kaltis {

class Program;

// Runs `operation` in the game; CountWrong shows the wrong letters found in
// the options window, the others show through the game's listener.
void puzzle_operation(Program& p, PuzzleOperation operation);

}  // namespace kaltis
