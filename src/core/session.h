#pragma once
// What the windows keep beside the game (core/game/game.h holds the play
// itself): the clue marks and what the clue panes show, the media view, the
// display font, the open dialog's mode, the letters the puzzle's files hold,
// the window's saved size and zoom, and whether the play time is shown. The
// program owns one.

#include "core/clues/clue_state.h"
#include "core/files/dialog_state.h"
#include "core/files/play_time_file.h"
#include "core/files/unsaved_letters.h"
#include "core/shell/keyboard_aids.h"
#include "core/solving/letters.h"
#include "core/view/view_state.h"
#include "core/view/zoom_steps.h"

namespace kaltis {

// The open puzzle's play time as vreme.txt keeps it.
struct KeptPlayTime {
    // The puzzle's key there; none without a puzzle, or for one whose
    // header could not be read.
    std::optional<PuzzleKey> key;
    // The seconds last written for it (or read), so an unchanged time is not
    // written again.
    std::int64_t stored = -1;
};

struct Session {
    ClueMarks clue_marks;
    CluePanes panes;
    MediaViewState media;
    // The font the letter-showing controls get: "Kaltis" until the script
    // is applied from the choices.
    std::string display_font{font_kaltis};
    DialogState dialog;
    UnsavedLetters letters;
    SavedSize saved_size;
    // The zoom the windows are shown at, in percent.
    int zoom_percent = designed_zoom;
    // The play time shown in the main window (it is counted and kept
    // either way).
    bool show_play_time = false;
    KeptPlayTime play_time;
    // The keyboard aids chosen in the options window (the game keeps the
    // one its rules need, skipping filled fields).
    KeyboardAids keyboard;
};

}  // namespace kaltis
