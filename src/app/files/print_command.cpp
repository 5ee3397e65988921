/*
 * Hands the open puzzle to the print dialog, in the player's script and titled from the model, and
 * reports only a failure.
 */
#include "app/files/print_command.h"

#include "app/files/messages.h"
#include "app/program.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"
#include "platform/print_dialog.h"

namespace kaltis {

void print_puzzle(Program& p) {
    if (p.no_puzzle_yet()) return;
    const PuzzleModel& model = p.game.model();
    platform::PrintChoices choices;
    choices.script = p.game.choices().script;
    choices.title = platform::puzzle_title(model);
    const platform::PrintOutcome outcome = platform::print_with_dialog(p.main_window, model, choices);
    // Any outcome other than Failed ends here without a message.
    if (outcome == platform::PrintOutcome::Failed) platform::show_message(&p.main_window, not_printed_message());
}

}  // namespace kaltis
