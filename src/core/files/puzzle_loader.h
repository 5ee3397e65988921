#pragma once
// Reading a puzzle: finds the continuation files of the chosen file, reads
// them into one grid, numbers the words and places the window. The result is
// a complete new model that the window half (`load_puzzle`) swaps in whole, or
// an error; a puzzle that does not load never leaves a half-built model.
//
// Paths are used exactly as given: a continuation is found in the folder
// listing without regard to case, but opened by its name as listed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/result.h"

namespace kaltis {

// Why a puzzle cannot be loaded. The detail names the file where one is
// concerned; app/files/messages.h says it in the program's words.
enum class LoadError {
    NoExtension,             // the chosen name has no "."
    NoContinuation,          // a continuation name that finds no continuation
    Unreadable,              // the opened file cannot be read
    ContinuationUnreadable,  // detail: the continuation's file name
    IncompleteHeader,        // fewer than nine header lines
    BadDimensions,
    TooLarge,                // more than 16383 fields
    TooManyWords,            // more numbered fields than word_start holds
    NoWordInWindow,
    // The file of the opened block is not in the folder, which is what
    // happens when the name has a further "." (the block of "moja.v2.pzm" is
    // read from "moja.pzm"). detail: the name looked for.
    BlockFileMissing,
    // Larger than the largest puzzle file (max_puzzle_file_size). detail: the
    // file's name.
    FileTooLarge,
    // A line longer than the format has room for (puzzle_format.h). detail:
    // the file's name, ":" and the line's number.
    LineTooLong,
};

// What a FileReader gives: the file's bytes; nothing when it cannot be
// opened or read, or when reading stopped because it cannot be a puzzle
// (`refused`: FileTooLarge or LineTooLong, without a detail).
struct FileBytes {
    FileBytes(std::optional<std::string> read = std::nullopt) : bytes(std::move(read)) {}
    FileBytes(std::string read) : bytes(std::move(read)) {}
    FileBytes(std::nullopt_t) {}
    static FileBytes refusal(LoadError why) {
        FileBytes refused;
        refused.refused = why;
        return refused;
    }

    std::optional<std::string> bytes;
    std::optional<LoadError> refused;
    int line = 0;  // LineTooLong: the line's number
};
using FileReader = std::function<FileBytes(const std::string& path)>;
// Reads any file from disk, whole, in binary.
std::optional<std::string> read_file_bytes(const std::string& path);
// Reads a puzzle file from disk: a file larger than max_puzzle_file_size is
// refused before anything is read, and one whose header has an overlong
// line as soon as that line is seen, after the first few kilobytes.
FileBytes read_puzzle_bytes(const std::string& path);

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
    // The smallest word number in the window and its field.
    Long start_number = 250000;
    Integer start_col = 1;
    Integer start_row = 1;
    // What follows the last "/" of puzzle_path, for the window title.
    std::string title_file_name;
};


using LoadResult = Result<LoadedPuzzle, LoadError>;

// The name continuation p's file is looked for under in the folder (found
// there without regard to case): the prefix, p in three digits and ".pzm"
// for a puzzle in continuations, else the base name and ".pzm".
std::string block_file_name(const PuzzleModel& model, Integer p);

// folder: ends in "/"; chosen_name: the open dialog's file name box;
// file_list: the folder's "*.pzm" names in list order.
LoadResult read_puzzle(const std::string& folder, const std::string& chosen_name,
                       const std::vector<std::string>& file_list,
                       const FileReader& read_file = read_puzzle_bytes,
                       const ProgressTick& progress_tick = {});

}  // namespace kaltis
