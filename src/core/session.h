#pragma once
// What the windows keep beside the game (core/game/game.h holds the play
// itself): the clue marks and what the clue panes show, the media view, the
// display font, the open dialog's mode, the letters the puzzle's files hold
// and the window's saved size. The program owns one.

#include "core/clues/clue_state.h"
#include "core/files/dialog_state.h"
#include "core/files/unsaved_letters.h"
#include "core/solving/letters.h"
#include "core/view/view_state.h"

namespace kaltis {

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
};

}  // namespace kaltis
