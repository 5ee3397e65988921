/*
 * Saves through the core, logs what became of each file, then updates the unsaved-letters state
 * before the user hears of failures.
 */
#include "app/files/save_command.h"

#include "app/files/messages.h"
#include "app/files/unsaved_letters.h"
#include "app/program.h"
#include "core/files/puzzle_saver.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"
#include "platform/log.h"

namespace kaltis {

void save_progress(Program& p) {
    if (p.no_puzzle_yet()) return;
    SaveResult result;
    {
        const platform::BusyPointer busy;
        // The core's overload, taking the model; it is not a recursive call.
        result = save_progress(p.game.model());
    }
    for (const std::string& path : result.saved) platform::log(platform::LogArea::save, "saved " + path);
    for (const SaveFailure& failure : result.failed)
        platform::log(platform::LogArea::save, "not saved " + failure.detail + ": " + save_reason_utf8(failure));
    // Runs after a partial failure too, so the files that were written still count as saved.
    take_save_result(p, result);
    // The normal pointer is back before the message waits for the user.
    if (!result.ok()) platform::show_message(&p.main_window, not_saved_message(result.failed));
}

}  // namespace kaltis
