#pragma once
// The play state that is not the puzzle model, in one place: what is
// selected and highlighted, what the clue panes show, the clue chosen, the
// entry boxes' buffer, the media view, the display choices, the open
// dialog's mode, the letters the puzzle's files hold and the window's saved
// size. The program owns one (`session()`); a test starts from a fresh one
// (`reset_session()`), so no test depends on what another left behind.

#include "core/clues/clue_state.h"
#include "core/files/dialog_state.h"
#include "core/files/unsaved_letters.h"
#include "core/solving/entry_state.h"
#include "core/view/view_state.h"

namespace kaltis {

struct Session {
    SelectionExtras selection;
    ClueMarks clue_marks;
    CluePanes panes;
    ClueChoice clue;
    MediaViewState media;
    EntryState entry;
    DisplayState display;
    DialogState dialog;
    UnsavedLetters letters;
    SavedSize saved_size;
};

// The program's session.
Session& session();
// Replaces the program's session by a fresh one.
void reset_session();

}  // namespace kaltis
