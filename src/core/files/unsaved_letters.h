#pragma once
// Whether the open puzzle holds letters its files do not: the entered
// letters of every field as the files held them at the last load or save,
// against those of the grid now. A change that puts back exactly what was
// saved leaves nothing unsaved, so nothing is asked and nothing kept for
// recovery then.

#include <string>
#include <vector>

#include "core/files/recovery_file.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

// The mark of a field without an entered letter; never an entered letter
// itself, since "$" ends a field's letters.
inline constexpr char no_entered_letter = '$';

// Every field's entered letter, row by row (cols * rows bytes), with
// no_entered_letter where there is none (blocked and missing fields too).
std::string entered_letters(const Grid& grid);

// The open puzzle's share of the session (`session().letters`).
struct UnsavedLetters {
    // entered_letters of the grid as the puzzle's files hold them: set by
    // every load, and for each continuation its file took, by a save.
    std::string saved;
    // What the main window's title shows: the mark of unsaved letters, and
    // after a Snimi that saved every file, that it did, until the next change.
    bool marked = false;
    bool save_confirmed = false;
    // The open puzzle's, which names its recovery file; empty when none can
    // be kept (no puzzle yet, or its file's real path was not found).
    PuzzleIdentity identity;
};

// Letters in the grid that differ from the saved ones.
bool has_unsaved_letters(const PuzzleModel& model, const UnsavedLetters& letters);

// After a save: each continuation whose file is among `saved_paths` (as the
// saver names them, continuation_file) now holds the grid's letters of its
// block; the others keep what they held.
void record_saved(UnsavedLetters& letters, const PuzzleModel& model, const std::vector<std::string>& saved_paths);

}  // namespace kaltis
