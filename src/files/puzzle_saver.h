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

#include <string>
#include <vector>

#include "model/puzzle_model.h"

namespace kaltis {

struct SaveResult {
    std::vector<std::string> saved;   // paths, in continuation order
    std::vector<std::string> failed;  // paths that keep their old content

    bool ok() const { return failed.empty(); }
};

// The file a save of `puzzle_file` is written to before it replaces it: the
// same path with its last character replaced by "t".
std::string temporary_file_name(const std::string& puzzle_file);

// Rewrites each continuation p whose continuation_state is not negative; a
// file that cannot be saved does not stop the others. The model is not
// changed.
SaveResult save_progress(const PuzzleModel& model);

}  // namespace kaltis
