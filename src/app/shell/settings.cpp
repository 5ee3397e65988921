#include "app/shell/settings.h"

#include "app/files/open_dialog.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/shell/settings_file.h"
#include "core/solving/letters.h"
#include "platform/log.h"

namespace kaltis {

namespace {

void move_dialog_to(const std::string& folder) {
    // A relative folder would depend on where the program was started from.
    if (folder.empty() || folder.front() != '/') return;
    OpenDialog& d = frm_ucit_snimi();
    if (!d.Dir1->set_path(folder)) return;
    d.Drive1->set_drive_of(d.Dir1->path());
    sync_lists(1);
}

}  // namespace

void read_settings() {
    const Settings s = read_settings_file(app_state().settings_folder, user_settings_path());
    move_dialog_to(s.folder);
    session().display.choices = s.choices;
}

void write_settings() {
    Settings s;
    s.folder = frm_ucit_snimi().Dir1->path();
    s.choices = session().display.choices;
    // Kept quiet: the program is ending, and the next start falls back on
    // the defaults.
    const auto written = write_settings_file(app_state().settings_folder, user_settings_path(), s);
    if (written)
        platform::log(platform::LogArea::settings, "settings written to " + *written);
    else
        platform::log(platform::LogArea::settings, "settings not written: " + written.error().detail);
}

}  // namespace kaltis
