#pragma once
// The whole-puzzle operations of the options window: erase every entered
// letter, solve the puzzle, count and erase the wrong letters.
//
// Only letter fields are touched; blocked, missing and every other field
// whose code begins with "$" stay exactly as they are.

#include <string_view>

#include "core/model/puzzle_model.h"

namespace kaltis {

enum PuzzleOperation : int {
    operation_erase_all = 0,
    operation_solve_all = 1,
    operation_count_wrong = 2,
    operation_erase_wrong = 3,
};

// A letter field with an entered letter that differs from its solution
// letter. A field without an entered letter is never wrong, whatever its
// marks hold.
bool is_wrong_letter(std::string_view field_code);

// Runs the operation over every field, column by column. Returns the number
// of wrong letters found (count and erase-wrong), 0 otherwise; a mode outside
// 0..3 changes nothing.
Long apply_puzzle_operation(Grid& grid, int mode);

// The operation on the open puzzle, under the busy pointer. The count goes to
// the options window's Label2; the others show the grid again with the
// selection kept and the entry boxes reloaded.
void puzzle_operation(int mode);

}  // namespace kaltis
