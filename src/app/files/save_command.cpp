#include "app/files/save_command.h"

#include "core/files/puzzle_saver.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"
#include "app/shell/main_window.h"

namespace kaltis {

namespace {

constexpr const char* not_saved_heading = "Nije snimljeno:";

std::string file_name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the user can do something about, in the program's words (YU-ASCII).
std::string reason_text(const SaveFailure& failure) {
    switch (failure.reason) {
        case SaveError::Busy:
            return "datoteku trenutno snima drugi program";
        case SaveError::Vanished:
            return "datoteka vi{e ne postoji";
        case SaveError::NotRegularFile:
            return "nije obi~na datoteka";
        case SaveError::TemporaryNameTaken:
            return "ime privremene datoteke " + file_name_of(temporary_file_name(failure.path)) + " je zauzeto";
        case SaveError::NoFilePermission:
            return "nema dozvole za pisanje u datoteku";
        case SaveError::NoFolderPermission:
            return "nema dozvole za pisanje u fasciklu";
        case SaveError::DiskFull:
            return "disk je pun";
        case SaveError::FileSizeLimit:
            return "prekora~ena je dozvoljena veli~ina datoteke";
        case SaveError::IncompleteHeader:
            return "zaglavlje datoteke je nepotpuno";
        case SaveError::Other:
            break;
    }
    return "gre{ka pri pisanju na disk";
}

}  // namespace

std::string not_saved_message(const std::vector<SaveFailure>& failed) {
    std::string text = not_saved_heading;
    for (const SaveFailure& failure : failed) text += "\n" + file_name_of(failure.path) + " (" + reason_text(failure) + ")";
    return text;
}

void save_progress() {
    if (app_state().no_puzzle_yet == 1) return;
    SaveResult result;
    {
        const platform::BusyPointer busy;
        result = save_progress(puzzle());
    }
    // The normal pointer is back before the message waits for the user.
    if (!result.ok()) platform::show_message(&frm_glavni(), not_saved_message(result.failed));
}

}  // namespace kaltis
