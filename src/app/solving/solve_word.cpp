/*
 * Hands the solve and erase commands to the game once there is a puzzle.
 */
#include "app/solving/solve_word.h"

#include "app/program.h"

namespace kaltis {

void solve_word(Program& p) {
    if (!p.no_puzzle_yet()) p.game.solve_word();
}

void erase_word(Program& p) {
    if (!p.no_puzzle_yet()) p.game.erase_word();
}

}  // namespace kaltis
