#pragma once
// Play time kept per puzzle outside the puzzle file: one state file,
// vreme.txt in the user's state folder (the recovery file's folder,
// $XDG_STATE_HOME/kaltis/), holding the seconds played of each puzzle by the
// puzzle's key.
//
// The key is FNV-1a (64 bits) of what a puzzle is and a save leaves alone:
// its nine header lines, each followed by LF (of the first present
// continuation's file, as the recovery file takes them), then "cols rows"
// and LF, then the solution letter of every field row by row ("$" for a
// field that has none). Entered letters are not in it, so the key stays
// the same across saves; a copy of the puzzle elsewhere has the same key
// and its time.
//
// Format (every line ended by LF, most recently stored first, at most
// play_time_entry_limit entries; the oldest are dropped):
//
//   KALTIS vreme 1
//   <16 hexadecimal digits: the key> <seconds played, decimal>
//
// The file is outside input when read: it is read only as a regular file of
// the user's own and at most play_time_size_limit bytes; a line that is not
// an entry, a second entry of a key or a time past the largest is skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/puzzle_format.h"
#include "core/model/puzzle_model.h"
#include "core/result.h"

namespace kaltis {

inline constexpr std::string_view play_time_file_name = "vreme.txt";
inline constexpr std::size_t play_time_entry_limit = 1000;
// A little over 31 years: nine digits.
inline constexpr std::int64_t max_play_seconds = 999'999'999;
inline constexpr std::string_view play_time_magic_line = "KALTIS vreme 1";
// The magic line, then the longest entries.
inline constexpr std::size_t play_time_size_limit =
    play_time_magic_line.size() + 1 + play_time_entry_limit * (16 + 1 + 9 + 1);

using PuzzleKey = std::uint64_t;
PuzzleKey play_time_key(const HeaderLines& header, const Grid& grid);

struct PlayTimeEntry {
    PuzzleKey key = 0;
    std::int64_t seconds = 0;
    bool operator==(const PlayTimeEntry&) const = default;
};

struct PlayTimes {
    std::vector<PlayTimeEntry> entries;  // most recently stored first

    std::optional<std::int64_t> find(PuzzleKey key) const;
    // The key's time, now the most recent; seconds kept within 0 .. max_play_seconds.
    void put(PuzzleKey key, std::int64_t seconds);
    // The reset: the key has no time any more.
    void forget(PuzzleKey key);
};

std::string compose_play_times(const PlayTimes& times);

enum class PlayTimeError {
    Malformed,  // no magic line: not this program's play time file
    TooLarge,
};
struct ParsedPlayTimes {
    PlayTimes times;
    std::size_t skipped = 0;  // lines that were no entry, or one too many
};
Result<ParsedPlayTimes, PlayTimeError> parse_play_times(std::string_view bytes);

// The file in `folder` (recovery_folder()): what could be read, and what was
// wrong in a few words for the log. A missing file is an empty one and no
// problem; a file that cannot be read gives no times.
struct PlayTimesRead {
    PlayTimes times;
    std::optional<std::string> problem;
    // False when the file is there but could not be read (not a file of the
    // user's own, a read error): writing would lose what it holds.
    bool may_replace = true;
};
PlayTimesRead read_play_times(const std::string& folder);
// Reads the file again, puts or forgets the one key, and writes it the way
// the recovery file is written (a temporary file of its own, synced, renamed
// over the file; the folder made 0700 and used only when it is the user's
// own), so another running program's times of other puzzles are kept. A
// file that is not a play time file is replaced; one that could not be read
// is left alone. What went wrong, or nothing.
std::optional<std::string> store_play_time(const std::string& folder, PuzzleKey key, std::int64_t seconds);
std::optional<std::string> forget_play_time(const std::string& folder, PuzzleKey key);

}  // namespace kaltis
