/*
 * Carries out the user's save of the open puzzle and reports the paths in SaveResult::failed in a
 * single message; when none failed, no message appears.
 */
#include "files/save_command.h"

#include "files/puzzle_saver.h"
#include "model/puzzle_model.h"
#include "platform/desktop.h"
#include "shell/main_window.h"

namespace kaltis {

namespace {
constexpr const char* not_saved_heading = "Nije snimljeno:";
}  // namespace

std::string not_saved_message(const std::vector<std::string>& failed_paths) {
    std::string text = not_saved_heading;
    for (const std::string& path : failed_paths) {
        const auto slash = path.rfind('/');
        text += '\n';
        // The last slash decides: "/a/b/x" is listed as "x", and a path without a slash is listed
        // whole.
        text += slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return text;
}

void save_progress() {
    if (app_state().no_puzzle_yet == 1) return;
    SaveResult result;
    {
        const platform::BusyPointer busy;
        // Picks the overload that takes the model, so this is no recursion.
        result = save_progress(puzzle());
    }
    // The normal pointer is back before the message waits for the user.
    if (!result.ok()) platform::show_message(&frm_glavni(), not_saved_message(result.failed));
}

}  // namespace kaltis
