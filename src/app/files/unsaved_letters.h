#pragma once
// Letters entered since the last load or save: the mark in the main window's
// title, the question before they would be lost, and the recovery file that
// keeps them where no one can be asked (the session ends, the program is
// killed or crashes). The rules and the recovery format are the core's
// (core/files/unsaved_letters.h, core/files/recovery_file.h); the puzzle
// file is written only by Snimi.
//
// Title: "*" before it while letters are unsaved; " - snimljeno" after it
// once a Snimi saved every file, until the next change or load.

#include <optional>
#include <string>

#include "core/files/puzzle_format.h"
#include "core/files/puzzle_saver.h"

class QWidget;

namespace kaltis {

class Program;

// After a change of entered letters (the game's listener): the title and
// the recovery file.
void letters_changed_now(Program& p);

// A newly loaded puzzle is on screen (load_puzzle): what its files hold is
// what is saved. `identity_header` is the header of its identity file
// (core identity_file) as the loader read it; without it no recovery file
// is kept for the puzzle. A recovery file of the puzzle is then offered for
// restoring (a yes/no question, asked over `parent`), or discarded with a
// line in the log when it no longer fits the puzzle.
void take_loaded_letters(Program& p, const std::optional<HeaderLines>& identity_header, QWidget* parent);

// After Snimi: the files that took the letters, the title, the recovery file.
void take_save_result(Program& p, const SaveResult& result);

// Before letters on screen would be lost (Kraj, the close box, loading a
// puzzle): with unsaved letters, asks whether to save them first. true when
// the caller may go on: nothing was unsaved, the save succeeded, or the user
// chose not to save (the recovery file is then removed). false on Prekid or
// a failed save (whose message has been shown): everything stays as it was.
bool settle_unsaved_letters(Program& p, QWidget* parent);

// The recovery file of the letters on screen, written again (or removed when
// nothing is unsaved): after a load that did not replace the puzzle.
void keep_recovery_current(Program& p);

// The main window's title without the marks above.
std::string plain_title(const std::string& title);

}  // namespace kaltis
