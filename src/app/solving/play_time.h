#pragma once
// Play time: the game's clock runs while the main window is in use (the
// active window, not minimised) and a puzzle is open, and stops whenever it
// is not: another window in front, the open dialog or the options window,
// a question. It is kept per puzzle outside the puzzle file, in vreme.txt of
// the user's state folder (core/files/play_time_file.h), by a key of what
// the puzzle is, so the next opening of the puzzle, also of a copy, goes on
// from there. Shown, when chosen in Opcije, small beside "Vodoravno".
//
// vreme.txt is written when the clock stops, before another puzzle takes
// the place of the open one, at a reset and at the end of the program.

#include <cstdint>
#include <optional>

#include "core/files/puzzle_format.h"

namespace kaltis {

class Program;

// The clock of the open puzzle started or stopped as the main window is in
// use or not; stopped, its time is written. The main window's activity
// change.
void follow_main_window(Program& p);
// Before another puzzle takes the open one's place: its time written, and
// nothing kept for a puzzle until the next one is known.
void leave_play_time(Program& p);
// A puzzle was opened: its key from the header of its identity file (none
// when that could not be read), its earlier time read, the clock run as the
// main window is used, the time shown.
void take_play_time(Program& p, const std::optional<HeaderLines>& identity_header);
// The time written, if it changed since it was last written.
void keep_play_time(Program& p);
// The puzzle was just solved: the clock stops for good (the game counts no
// more of it) and the time it took is written.
void finish_play_time(Program& p);
// Back to nothing played: the puzzle's time in vreme.txt goes too.
void reset_play_time(Program& p);
// The whole seconds played on the open puzzle, for whatever shows them.
std::int64_t played_seconds(Program& p);
// The label shown (a puzzle open and the time chosen) or hidden, with the
// time played.
void show_play_time(Program& p);
// The choice of Opcije: the time shown in the main window or not.
void show_play_time_or_not(Program& p, bool shown);

}  // namespace kaltis
