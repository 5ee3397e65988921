#pragma once
// The ipuz exchange format (JSON, http://ipuz.org/v2, kind crossword#1) and
// the way between it and a PuzzleDesign, so that a puzzle can be played or
// edited in other crossword programs and made from what they write.
//
//   ipuz_text       PuzzleDesign -> ipuz text
//   read_ipuz       ipuz text -> PuzzleDesign, or every mistake found, each
//                   naming its cell or clue
//
// Letters are written in Cyrillic, one letter a cell (Lj, Nj and Dž stay
// one). What a puzzle's files hold beyond what ipuz can say (the file name,
// the continuations, raw header lines, field codes and clue records, the
// media order, bytes that are no letter) goes into the extension key
// "rs.kaltis:puzzle"; a raw value there is used only while what the other
// keys show of that place is still what was written, so that an edit made
// in another program wins over it. Media kinds other than pictures are named
// by the clue's key "rs.kaltis:media". The mapping is described in
// docs/AUTHORING.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/json.h"
#include "core/files/puzzle_source.h"

namespace kaltis {

inline constexpr std::string_view ipuz_extension_key = "rs.kaltis:puzzle";
inline constexpr std::string_view ipuz_media_key = "rs.kaltis:media";

// The design must be one parse_source accepted.
std::string ipuz_text(const PuzzleDesign& design);

enum class IpuzProblem {
    json,               // not JSON; the JsonFault says where
    not_object,
    not_crossword,      // "kind" holds no crossword kind
    bad_version,        // detail: the version
    bad_key,            // a key of the wrong type; detail: the key
    bad_dimensions,
    too_large,          // detail: width x height
    row_count,          // detail: the key (puzzle, solution, saved); number: rows found
    row_length,         // detail: the key; row; number: cells found
    bad_cell,           // a cell that is none of the forms; detail: the key
    omitted_cell,       // null in the puzzle: a field the format cannot leave out
    bad_label,          // a cell label that is no word number
    repeated_label,     // number: the label
    unknown_style,      // detail: the style key
    bad_style,          // detail: the style key and value ("shapebg: star")
    unknown_named_style,// detail: the name
    bad_letter,         // detail: the key and the character(s)
    not_in_charset,     // detail: the letter
    no_solution,        // a field without its solution letter
    block_mismatch,     // detail: the key whose block disagrees with the puzzle's
    unknown_direction,  // detail: the key of the clue list
    bad_clue,           // a clue of none of the forms; direction, number (0: the clue's place in its list)
    clue_number_missing,// no cell carries the clue's number
    not_a_word_start,   // the cell with the clue's number starts no word that way
    repeated_clue,
    word_without_clue,  // col, row: the word's first field; number: its number
    bad_clue_text,      // detail: the character
    dollar_in_text,     // a "$" in a clue text
    bad_media_name,     // detail: the name
    not_a_picture,      // an image that is no .bmp; detail: the name
    bad_text,           // title or notes; detail: the key and the character
    bad_extension,      // detail: what in it
};

struct IpuzFault {
    IpuzProblem problem = IpuzProblem::json;
    Integer col = 0;     // of the cell, 1-based; 0 when no cell is concerned
    Integer row = 0;
    int direction = 0;   // of the clue: 1 across, 2 down; 0 none
    long long number = 0;
    std::string detail;
    JsonFault json;
    bool operator==(const IpuzFault&) const = default;
};

// A media item a clue names, with the clue's direction and number.
struct IpuzMediaUse {
    std::string name;
    int direction = 1;
    long long number = 0;
};

struct IpuzRead {
    PuzzleDesign design;
    std::vector<IpuzMediaUse> media;   // in the order of the clues
    std::vector<IpuzFault> faults;     // the design is good only when there is none
    std::vector<Integer> missing;      // continuations that are not there: no file is made for them
    bool numbers_differ = false;       // the file's cell numbers are not the ones the puzzle gets
    Integer numbers_col = 0;           // the first field where they differ
    Integer numbers_row = 0;

    bool ok() const { return faults.empty(); }
};

// The continuations whose every field is missing ("$2$"): their cells are
// null in the ipuz file and the extension lists them.
std::vector<Integer> missing_continuations(const PuzzleDesign& design);

// At most this many mistakes are given back; the rest are not looked for.
inline constexpr std::size_t ipuz_fault_limit = 50;

// `default_name`: the file name when the extension gives none.
IpuzRead read_ipuz(std::string_view text, const std::string& default_name, const JsonLimits& limits = {});

// The stored text bytes as ipuz letters and back: the letter codes in
// Cyrillic, other printable ASCII as it is, tab kept; a byte that is none of
// these becomes U+FFFD (and `exact` false). Nothing back when the text holds
// a character no stored byte stands for; `bad` receives it.
std::string ipuz_spelling(std::string_view bytes, bool* exact = nullptr);
std::optional<std::string> stored_spelling(std::string_view utf8, std::string* bad = nullptr);

}  // namespace kaltis
