/*
 * Hands the open puzzle, with the script the session shows and a title taken from the model, to
 * the system print dialog, and turns a failed outcome into a message.
 */
#include "app/files/print_command.h"

#include "app/files/messages.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "platform/desktop.h"
#include "platform/print_dialog.h"

namespace kaltis {

void print_puzzle() {
    if (app_state().no_puzzle_yet == 1) return;
    const PuzzleModel& model = puzzle();
    platform::PrintChoices choices;
    choices.script = session().display.choices.script;
    choices.title = platform::puzzle_title(model);
    const platform::PrintOutcome outcome = platform::print_with_dialog(frm_glavni(), model, choices);
    // Other outcomes end without a message.
    if (outcome == platform::PrintOutcome::Failed) platform::show_message(&frm_glavni(), not_printed_message());
}

}  // namespace kaltis
