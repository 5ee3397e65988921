#pragma once
// The recovery file: letters entered since the last save, kept where no one
// can be asked about them (the session ends, the program is killed or
// crashes), never in the puzzle. One file per puzzle in the user's state
// folder ($XDG_STATE_HOME/kaltis/, by default ~/.local/state/kaltis/),
// named after the real path of the puzzle's first present continuation
// file, written whole after every change of letters and removed once
// nothing is unsaved.
//
// The file is outside input when read: its size is bounded before it is
// read, every line is checked, and a letter is restored only where the
// program could have entered it.
//
// Format (8-bit text, every line ended by LF; the letter lines hold exactly
// cols * rows bytes, one per field row by row, "$" where there is none, and
// are read by their length):
//
//   KALTIS obnova 1
//   putanja <the real path, as hexadecimal bytes>
//   zaglavlje <16 hexadecimal digits: the hash of that file's nine header lines>
//   mreza <cols> <rows>
//   snimljeno <the letters the puzzle's files held when it was written>
//   upisano <the letters to restore>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/puzzle_format.h"
#include "core/model/puzzle_model.h"
#include "core/result.h"

namespace kaltis {

// Which puzzle a recovery file belongs to.
struct PuzzleIdentity {
    std::string real_path;          // of the first present continuation's file
    std::uint64_t header_hash = 0;  // of that file's nine header lines as loaded
    Integer cols = 0;               // the assembled grid
    Integer rows = 0;

    bool empty() const { return real_path.empty(); }
    bool operator==(const PuzzleIdentity&) const = default;
};

// FNV-1a (64 bits) of the bytes.
std::uint64_t fnv1a(std::string_view bytes);
// The hash of the nine header lines, each line's bytes followed by LF.
std::uint64_t header_hash(const HeaderLines& header);

// The path whose real path names the puzzle: the first present
// continuation's file ("" when the model has none).
std::string identity_file(const PuzzleModel& model);
// The identity of a loaded puzzle from the header its identity file was
// read with; nothing when that file's real path cannot be found.
std::optional<PuzzleIdentity> puzzle_identity(const PuzzleModel& model, const HeaderLines& identity_file_header);

// The recovery file's name in the folder: "obnova-", 16 hexadecimal digits
// of the hash of the real path, ".txt".
std::string recovery_file_name(const PuzzleIdentity& identity);

struct Recovery {
    PuzzleIdentity identity;
    std::string saved;    // entered_letters the puzzle's files held
    std::string entered;  // entered_letters to restore
};

// The most a recovery file can hold: the longest path, the largest grid twice.
inline constexpr std::size_t recovery_size_limit = 128 * 1024;

std::string compose_recovery(const Recovery& recovery);

enum class RecoveryError {
    Malformed,      // not a recovery file of this program, or cut short
    OtherPuzzle,    // written for another path (the name's hash met another)
    HeaderChanged,  // the puzzle's header is not the one it was written for
    SizeChanged,    // the puzzle's grid has another size
    SavedSince,     // the puzzle's files hold other letters than it was written on
    NothingToRestore,
    BadLetter,      // a letter the program could not have entered there
};
// In a few words, for the log.
std::string_view recovery_error_text(RecoveryError error);

Result<Recovery, RecoveryError> parse_recovery(std::string_view bytes);

// Whether the recovery can be put into the loaded puzzle: the same identity,
// the files holding the letters it was written on, something to restore, and
// every letter to restore one the program could have entered in its field
// (a letter of the alphabet or the field's solution letter, or the letter it
// holds now); a field that is not a letter field gets none.
std::optional<RecoveryError> recovery_fault(const Recovery& recovery, const PuzzleModel& model,
                                           const PuzzleIdentity& identity);

// Puts the recovered letters into the grid; call only when recovery_fault
// found nothing.
void restore_letters(Grid& grid, const std::string& entered);

// $XDG_STATE_HOME/kaltis/, or ~/.local/state/kaltis/; "" when the
// environment names no home. Ends in "/". The second form takes the two
// variables' values (nullptr: not set).
std::string recovery_folder();
std::string recovery_folder(const char* xdg_state_home, const char* home);

// The file I/O, all relative to the folder's handle. The folder (and its
// missing parents) is made with mode 0700 and used only when it is a real
// folder of the user's own; its mode is brought back to 0700 when it was
// found open to others. Each returns what went wrong in a few words, or
// nothing.
//
// Writes the bytes as `name`: a temporary file of its own name made
// exclusively (mode 0600), synced, renamed over `name`, the folder synced.
std::optional<std::string> write_recovery(const std::string& folder, const std::string& name, std::string_view bytes);
// Reads `name`: only a regular file of the user's own, at most
// recovery_size_limit bytes. `found` is false when there is none (and no
// error).
std::optional<std::string> read_recovery(const std::string& folder, const std::string& name, std::string& bytes,
                                         bool& found);
// Removes `name` when it is there.
std::optional<std::string> remove_recovery(const std::string& folder, const std::string& name);

}  // namespace kaltis
