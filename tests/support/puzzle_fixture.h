#pragma once
// Puzzle files for tests, made from rows of solution letters ("#" blocked):
// word starts, numbers and clue records follow from the rows, as a puzzle
// author's tool would write them.

#include <map>
#include <string>
#include <vector>

namespace kaltis::testing {

// The statistics marks of the letter fields (the digits after the second and
// third "$" of a field code).
enum class WordMarks {
    none,         // "A$0$0$000"
    word_starts,  // as an author's tool sets them: across on each across start, down on each down start
    every_letter  // across and down on every letter field, whatever it starts
};

struct FixtureOptions {
    std::string title = "proba";
    bool side_by_side = false;  // header line 6 set
    bool stacked = false;       // header line 7 set
    int continuation = 1;       // header line 5
    WordMarks marks = WordMarks::none;
    std::string index_line{};  // header line 1: the media archive's index
    // Clue texts ("vodoravno 1") that reference a media file: the clue is
    // written as "/name/vodoravno 1".
    std::map<std::string, std::string> media{};
};

// The bytes of one .pzm file (CR LF) whose block is `rows`. Clues are
// "vodoravno N" and "uspravno N".
std::string puzzle_file(const std::vector<std::string>& rows, const FixtureOptions& options = {});

// Stacked continuations cut from one assembled grid, `block_rows` rows each,
// header line 5 counting up from 1. Word starts and numbers are those of the
// assembled grid, as an author's tool writes them: a down word running over a
// block edge starts once, in the block above.
std::vector<std::string> stacked_files(const std::vector<std::string>& rows, int block_rows,
                                       FixtureOptions options = {});

// A 3 x 2 puzzle: across MAR (its R already entered) and ELA, down ME from
// the first field, with the clues "more", "mesto" and "ela". `dimensions` is
// header line 3 after "Dimenzije:"; without `words` no field is numbered.
std::string small_puzzle(const std::string& title = "Proba", const std::string& dimensions = "  003x002",
                         bool words = true);

// One of two stacked continuations of 3 x 2 whose letters count up from
// `first_letter`; each row starts an across word with the clue `clue`.
std::string stacked_continuation(char first_letter, const std::string& clue);

// Splits an assembled grid into `count` side-by-side blocks of equal width.
std::vector<std::vector<std::string>> side_by_side_blocks(const std::vector<std::string>& rows, int count);

}  // namespace kaltis::testing
