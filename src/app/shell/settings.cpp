/*
 * Carries six choices between the settings file and the running program. Reading spreads one
 * Settings value over the open dialog, the game and the session; writing gathers the same values
 * back from those places. Both pass the same two locations to the file code, so the next start
 * looks where this exit stored.
 */
#include "app/shell/settings.h"

#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/keyboard_aids.h"
#include "app/view/window_geometry.h"
#include "core/model/puzzle_model.h"
#include "core/shell/settings_file.h"
#include "core/solving/letters.h"
#include "platform/log.h"

namespace kaltis {

namespace {

void move_dialog_to(Program& p, const std::string& folder) {
    // A relative folder would depend on where the program was started from.
    if (folder.empty() || folder.front() != '/') return;
    OpenDialog& d = p.open_dialog;
    // A folder that cannot be set ends the move here, before the drive and the other lists are
    // touched.
    if (!d.folders->set_path(folder)) return;
    d.drives->set_drive_of(d.folders->path());
    sync_lists(d, ListChange::Folder);
}

}  // namespace

// Has to run after enter_startup_state, which resets these same choices and would undo them if it
// came later.
void read_settings(Program& p) {
    const Settings s = read_settings_file(p.places.settings_folder, user_settings_path());
    move_dialog_to(p, s.folder);
    p.game.set_choices(s.choices);
    p.game.set_check_as_you_type(s.check_as_you_type);
    p.session.show_play_time = s.show_play_time;
    show_at_zoom(p, s.zoom_percent);
    p.session.keyboard = s.keyboard;
    // Works from session.keyboard, so the assignment above must come first.
    apply_keyboard_aids(p);
}

void write_settings(Program& p) {
    Settings s;
    s.folder = p.open_dialog.folders->path();
    s.choices = p.game.choices();
    s.check_as_you_type = p.game.check_as_you_type();
    s.zoom_percent = p.session.zoom_percent;
    s.show_play_time = p.session.show_play_time;
    s.keyboard = p.session.keyboard;
    // Kept quiet: the program is ending, and the next start falls back on
    // the defaults.
    const auto written = write_settings_file(p.places.settings_folder, user_settings_path(), s);
    if (written)
        platform::log(platform::LogArea::settings, "settings written to " + *written);
    else
        platform::log(platform::LogArea::settings, "settings not written: " + written.error().detail);
}

}  // namespace kaltis
