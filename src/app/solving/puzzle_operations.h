#pragma once
// The whole-puzzle operations of the options window: erase every entered
// letter, solve the puzzle, count and erase the wrong letters. The rules are
// the core's (apply_puzzle_operation); this shows their outcome.

#include "core/solving/solving_rules.h"

namespace kaltis {

// The operation on the open puzzle, under the busy pointer. The count goes to
// the options window's Label2; the others show the grid again with the
// selection kept and the entry boxes reloaded.
void puzzle_operation(PuzzleOperation operation);

}  // namespace kaltis
