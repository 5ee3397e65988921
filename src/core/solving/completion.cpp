/*
 * Scans the grid for a letter field that lacks its solution letter, and uses the watch's flag to
 * report a solved grid just once.
 */
#include "core/solving/completion.h"

#include "core/model/field_rules.h"

namespace kaltis {

bool puzzle_solved(const Grid& grid) {
    bool any = false;
    for (Integer r = 1; r <= grid.rows(); ++r) {
        for (Integer c = 1; c <= grid.cols(); ++c) {
            const std::string& code = grid.field_code(c, r);
            if (!is_letter_field(code)) continue;
            // A one-byte code has no entered letter, so the size test both rejects it and guards
            // the read of code[1].
            if (code.size() < 2 || code[1] != code[0]) return false;
            any = true;
        }
    }
    return any;
}

std::optional<SolvedNotice> notice_solved(SolvedWatch& watch, const Grid& grid, const LetterHistory& history) {
    if (watch.noticed || !puzzle_solved(grid)) return std::nullopt;
    watch.noticed = true;
    return SolvedNotice{history.help_used(), history.helped_count()};
}

}  // namespace kaltis
