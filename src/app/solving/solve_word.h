#pragma once
// Reši and Briši: the selected word solved or erased in the game, which
// shows the grid and the entry row again through its listener.

namespace kaltis {

class Program;

// Before the first puzzle nothing happens.
void solve_word(Program& p);
void erase_word(Program& p);

}  // namespace kaltis
