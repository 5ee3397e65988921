#include "app/solving/puzzle_operations.h"

#include <string>

#include "app/program.h"
#include "platform/desktop.h"

namespace kaltis {

void puzzle_operation(Program& p, PuzzleOperation operation) {
    const platform::BusyPointer busy;
    const Long wrong = p.game.puzzle_operation(operation);
    if (operation == PuzzleOperation::CountWrong) p.options_window.wrong_count->set_caption(std::to_string(wrong));
}

}  // namespace kaltis
