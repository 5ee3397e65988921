#pragma once
// A solved puzzle noticed: the first time every letter field holds its
// solution letter, once per load, with whether help was used.

#include <optional>

#include "core/model/puzzle_model.h"
#include "core/solving/letter_history.h"

namespace kaltis {

// Every letter field holds its solution letter. A grid without a letter
// field is never solved: there was nothing to solve.
bool puzzle_solved(const Grid& grid);

struct SolvedNotice {
    // Reši, a revealed letter or "Reši sve reči" was used since the load,
    // even if its letters have been undone or typed over since.
    bool with_help = false;
    // The letters of the solved grid that came from help.
    Long helped_letters = 0;
};

// Once per load: the game starts a fresh one with the history.
struct SolvedWatch {
    bool noticed = false;
};

// After a change of letters: the notice when the puzzle has just become
// solved for the first time since the load; nothing before that and ever after.
std::optional<SolvedNotice> notice_solved(SolvedWatch& watch, const Grid& grid, const LetterHistory& history);

}  // namespace kaltis
