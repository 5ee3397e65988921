#pragma once
// Reading a puzzle: finds the continuation files of the chosen file, reads
// them into one grid, numbers the words and places the window. The result is
// a complete new model that the window half (`load_puzzle`) swaps in whole, or
// a message; a puzzle that does not load never leaves a half-built model.
//
// Paths are used exactly as given: a continuation is found in the folder
// listing without regard to case, but opened by its name as listed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {

// The bytes of the file at `path`; nothing when it cannot be opened or read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
// Reads the file from disk, in binary.
std::optional<std::string> read_file_bytes(const std::string& path);

// The load's progress line (about 150 one-pixel lines for a whole load).
struct LoadProgress {
    Long progress_done = 0;
    Long progress_step = 0;  // 0 for tiny grids: then every tick draws a line
    Integer progress_x = 0;
    bool line_due = false;   // the last tick moved progress_x: draw a line there

    void tick();
};
// Called after every tick: one per header line and record read, per missing
// field and per field visited by the numbering.
using ProgressTick = std::function<void(const LoadProgress&)>;

struct LoadedPuzzle {
    PuzzleModel model;
    // Numbers whose direction_code is 1 or 3, and 2 or 3: the clue pane
    // scroll bar maxima.
    Long across_word_count = 0;
    Long down_word_count = 0;
    // The smallest word number in the window and its field.
    Long start_number = 250000;
    Integer start_col = 1;
    Integer start_row = 1;
    // What follows the last "/" of puzzle_path, for the window title.
    std::string title_file_name;
};

struct LoadResult {
    std::optional<LoadedPuzzle> puzzle;
    std::string error;  // YU-ASCII, set when there is no puzzle

    bool ok() const { return puzzle.has_value(); }
};

// The messages of a puzzle that cannot be loaded (YU-ASCII).
namespace load_error {
inline constexpr const char* no_extension = "Ime datoteke nema ekstenziju.";
inline constexpr const char* no_continuation = "Nijedan nastavak ukr{tenice nije prona|en.";
inline constexpr const char* unreadable = "Datoteka ukr{tenice ne mo`e da se pro~ita.";
// Followed by the continuation's file name.
inline constexpr const char* continuation_unreadable = "Nastavak ukr{tenice ne mo`e da se pro~ita: ";
inline constexpr const char* incomplete_header = "Zaglavlje datoteke ukr{tenice nije potpuno.";
inline constexpr const char* bad_dimensions = "Dimenzije ukr{tenice u zaglavlju nisu ispravne.";
inline constexpr const char* too_large = "Ukr{tenica je prevelika: najvi{e 16383 polja.";
inline constexpr const char* too_many_words = "Ukr{tenica ima previ{e re~i za svoju veli~inu.";
inline constexpr const char* no_word_in_window = "U prozoru ukr{tenice nema nijedne re~i.";
// The file of the opened block is not in the folder, which is what happens
// when the name has a further "." (the block of "moja.v2.pzm" is read from
// "moja.pzm"): the looked-for name goes between the two parts.
inline constexpr const char* block_file_missing = "Nije prona|ena datoteka ";
inline constexpr const char* block_file_missing_reason = ": ime ukr{tenice se ~ita do prve ta~ke u imenu datoteke.";
}  // namespace load_error

// folder: ends in "/"; chosen_name: the open dialog's file name box;
// file_list: the folder's "*.pzm" names in list order.
LoadResult read_puzzle(const std::string& folder, const std::string& chosen_name,
                       const std::vector<std::string>& file_list,
                       const FileReader& read_file = read_file_bytes,
                       const ProgressTick& progress_tick = {});

}  // namespace kaltis
