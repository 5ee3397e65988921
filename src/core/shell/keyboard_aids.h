#pragma once
// Playing the grid from the keyboard: the options window's choices, each
// off until the player turns it on, kept in the settings file.

namespace kaltis {

struct KeyboardAids {
    // Letters typed while the grid has the keyboard go straight into it.
    bool grid_typing = false;
    // The grid's cursor passes over fields that already hold a letter.
    bool skip_filled = false;
    // The grid and the clue panes take the keyboard (Tab reaches them), and
    // the panes are read as lists of their clues.
    bool keyboard_choice = false;
    friend bool operator==(const KeyboardAids&, const KeyboardAids&) = default;
};

}  // namespace kaltis
