#pragma once
// Writing a media archive and checking a puzzle against its archives: the
// logic of the authoring tool kaltis-pack. Messages are Serbian (UTF-8).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/puzzle_loader.h"

namespace kaltis::pack {

struct PackItem {
    std::string name;   // the media name clues use: the file's own name
    std::string bytes;
};

struct PackedItem {
    std::string name;
    std::uint64_t size = 0;     // as written in the index, padding included
    std::uint64_t padding = 0;  // "0" bytes added after the item's own bytes
};

struct PackResult {
    std::vector<std::string> errors;  // nothing is written when there is any
    std::vector<std::string> notes;
    std::string archive;
    std::string index_line;  // line 1 of the puzzle file
    std::vector<PackedItem> items;

    bool ok() const { return errors.empty(); }
};

// Lays the items out in whole 1000-byte slots filled up with "0". An item must
// not be empty or begin with "0" (the reader skips "0" bytes to find it); one
// that would leave fewer than three "0" bytes before the next slot gets "0"
// bytes appended, which its copy then carries. Names must be plain file names
// a clue can hold (no "$" or ";") and appear once.
PackResult pack_media(const std::string& first_field, const std::vector<PackItem>& items);

// What the player would not show of a media item, judged by its content
// against the kind its name gives: a picture must be a BMP ("BM"), a sound a
// RIFF WAVE or a MIDI file ("MThd"), a video a RIFF AVI, a text page text
// (no NUL or other control bytes but tab, line ends and form feed); another
// ending ("kos.png") is no kind the player shows. Nothing when it would show.
std::optional<std::string> media_content_note(const std::string& name, const std::string& bytes);

// A puzzle file named on the command line: its folder (ending in "/"), its
// name, and the folder's "*.pzm" names in sorted order, as the open dialog
// lists them; `listed` false when the folder cannot be read.
struct PuzzleInFolder {
    std::string folder;
    std::string name;
    std::vector<std::string> listing;
    bool listed = false;
};
PuzzleInFolder puzzle_in_folder(const std::string& puzzle_file);

struct CheckReport {
    std::vector<std::string> errors;
    std::vector<std::string> notes;

    bool ok() const { return errors.empty(); }
};

// The puzzle with its continuations, read as the program reads it from its
// folder; nothing (and the reason in report.errors) when it cannot be read.
std::optional<LoadResult> load_checked_puzzle(const std::string& puzzle_file, CheckReport& report);

// Loads the puzzle (with its continuations) and checks that every media name
// of its clues is in the index of the continuation holding the word's first
// field, and that every indexed item reads back whole from its archive at the
// start of its slot. An item whose name matches the file name of one of
// `item_files` must read back as that file's bytes (plus any "0" padding of
// at most three bytes).
CheckReport check_puzzle_media(const std::string& puzzle_file, const std::vector<std::string>& item_files);

}  // namespace kaltis::pack
