#include "app/solving/puzzle_operations.h"

#include <string>

#include "app/program.h"
#include "app/view/accessible_texts.h"
#include "platform/accessibility.h"
#include "platform/desktop.h"

namespace kaltis {

void puzzle_operation(Program& p, PuzzleOperation operation) {
    const platform::BusyPointer busy;
    const Long wrong = p.game.puzzle_operation(operation);
    if (operation != PuzzleOperation::CountWrong) return;
    OptionsWindow& w = p.options_window;
    w.wrong_count->set_caption(std::to_string(wrong));
    // A reader hears the count by the label's name, and on the check mark
    // that the keyboard is on.
    platform::set_access_name(*w.wrong_count, access::wrong_letter_count_shown(wrong));
    platform::set_access_description(*w.option_commands[4], access::wrong_letter_count_shown(wrong));
}

}  // namespace kaltis
