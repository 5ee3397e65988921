#pragma once
// The settings file m_kaltis_ini.txt: four CR LF lines naming the open
// dialog's last folder, the script and the code layout, and after them a
// line for each play aid that is not as it starts ("Provera:Pri upisu":
// check as you type). A reader that knows only the four lines skips the
// rest; a line this reader does not know is skipped too, so a file written by
// a later program reads.
//
// Choices added since follow as lines of their own, "Name:value", each
// written only when it differs from its default, so that a file of a user
// who changed none of them is the four lines it always was. They are found
// by their name, wherever they stand after line 4; a line of a name this
// reader does not know is skipped, so that older and newer programs read
// each other's files.
//
// The window's size and the play time shown:
//
//   Velicina:150        the zoom in percent (a step of 100 to 300; 100 when absent)
//   Vreme igre:Da       the play time shown in the main window (hidden when absent)
//
// The keyboard aids, each off when absent:
//
//   Upis u mrezu:Da         letters typed straight into the grid
//   Preskoci popunjena:Da   the grid's cursor passes over filled fields
//   Izbor tastaturom:Da     the grid and the clue panes take the keyboard
//
// It lives in the program's folder. When that folder cannot be written the
// file goes to the user's configuration folder instead, and is read back
// from there, so an installation in a read-only place still remembers.
//
// Only a regular file in a real folder counts as the settings file: a link
// under its name, or a folder that is a link, is someone else's and is
// neither followed, read nor replaced (the other place is used instead). The
// file is written like a puzzle: a new temporary file beside it, synced, then
// renamed over it, so it is never left half-written.

#include <string>
#include <string_view>

#include "core/result.h"
#include "core/shell/keyboard_aids.h"
#include "core/solving/letters.h"

namespace kaltis {

inline constexpr std::string_view settings_file_name = "m_kaltis_ini.txt";

struct Settings {
    std::string folder;  // "" when the file names none
    LetterChoices choices;
    // The play aids' lines, after the four.
    bool check_as_you_type = false;
    // The lines after the four.
    int zoom_percent = 100;
    bool show_play_time = false;
    // The keyboard aids' lines.
    KeyboardAids keyboard;
};

// Lines that are missing count as empty: an empty value is neither
// "Cirilica" nor "Unikod", so a short or absent file gives Latin and YU ASCII.
// A later line whose value is not one of its own (a zoom between steps, a
// word other than "Da") leaves its choice at the default. Of two later lines
// of one name the first counts.
Settings parse_settings(std::string_view bytes);
std::string format_settings(const Settings& settings);

// $XDG_CONFIG_HOME/kaltis/m_kaltis_ini.txt, or under ~/.config; "" when the
// environment names no home.
std::string user_settings_path();

// app_folder ends in "/". user_path may be "" (no fallback).
Settings read_settings_file(const std::string& app_folder, const std::string& user_path);
enum class SettingsError {
    NotWritten,  // neither place took the file; detail: why not, place by place
};
// The path written; an error when neither place could be written, and the
// files already there are then unchanged.
Result<std::string, SettingsError> write_settings_file(const std::string& app_folder, const std::string& user_path,
                                                        const Settings& settings);

}  // namespace kaltis
