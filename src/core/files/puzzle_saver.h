#pragma once
// Saving progress: every present continuation file is rewritten in place with
// its own nine header lines, as they are on disk now, and its block's records
// from memory.
//
// A file is never opened for writing: a complete temporary file is written
// beside it, synced, and renamed over it in one step, so that a failure or a
// crash at any moment leaves either the old file or the new one, never a
// truncated or headerless one. Files the user made read-only (the file or its
// folder) are left alone.
//
// Two saves of one file never run at once, whichever programs make them: a
// save holds an exclusive advisory lock (flock) on the folder of the puzzle
// file for the whole save, and renames only the temporary file it created
// over the file it read. The lock is not on the puzzle file itself: the
// rename puts a new file under the name, so a save waiting on the old file
// would wake on a file that is no longer the puzzle and start over behind
// the save that just finished, and two saves in a row would shut it out. A
// lock file beside the puzzle would stay in the user's folder for good. The
// folder is never replaced by a save, and leaves nothing behind; saves of
// other puzzles in the same folder wait for each other too, for the few
// milliseconds a save takes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/files/puzzle_format.h"
#include "core/model/puzzle_model.h"
#include "core/result.h"

namespace kaltis {

// Why a file kept its old content.
enum class SaveError {
    Busy,                  // another save of the file held it too long
    Vanished,              // the file is no longer there
    NotRegularFile,        // a link, a pipe, a folder... under the file's name
    TemporaryNameTaken,    // no temporary name could be made (every one tried is taken)
    NoFilePermission,      // the file may not be written (or read)
    NoFolderPermission,    // no file may be created in its folder
    DiskFull,
    FileSizeLimit,         // the process may not write files that large
    IncompleteHeader,      // the file on disk no longer has nine header lines
    Other,                 // any other failure of the system or the model
};

// A file that kept its old content: why, and the file's path as detail.
using SaveFailure = Error<SaveError>;

struct SaveResult {
    std::vector<std::string> saved;   // paths, in continuation order
    std::vector<SaveFailure> failed;  // files that keep their old content

    bool ok() const { return failed.empty(); }
};

// How long a save waits, in all, for other saves into its folders to finish.
inline constexpr std::chrono::milliseconds save_lock_wait{2000};

// The usual name of the file a save of `puzzle_file` is written to before it
// replaces it: the same path with its last character replaced by "t". The
// file is made there exclusively, never through a link; when the name is
// taken by something the program did not leave (a link, a folder, a pipe, a
// file of another user) the save writes to ".NAME.XXXXXX" beside the
// puzzle instead (NAME the puzzle's file name, six letters or digits unique
// to the save), so nothing under either name can block a save. A regular
// file of this user under either name is the leftover of a save that did not
// finish (the program was killed): the next save of the puzzle removes it.
std::string temporary_file_name(const std::string& puzzle_file);

// The bytes a save writes into continuation p's file: `header`, the nine
// header lines the file has now, then the records of p's block from the
// model. Nothing when the model's sizes name no block for p inside the grid.
// The saver writes exactly these; a front end that keeps files elsewhere can
// write them itself.
std::optional<std::string> continuation_bytes(const PuzzleModel& model, Integer p, const HeaderLines& header);

// Rewrites each continuation p whose continuation_state is not negative; a
// file that cannot be saved does not stop the others. The model is not
// changed.
SaveResult save_progress(const PuzzleModel& model, std::chrono::milliseconds lock_wait = save_lock_wait);

}  // namespace kaltis
