#pragma once
// The readable source of a puzzle (UTF-8 text a person writes in any editor)
// and the way between it and the puzzle files.
//
//   read_source     source text -> PuzzleDesign, or every mistake with its line
//   parse_source    the same, with the first mistake only
//   compose_puzzle  PuzzleDesign -> the field records and header lines of every file
//   read_raw_puzzle the files of a puzzle, exactly as they are
//   design_of       those files -> the PuzzleDesign that composes them again
//   write_source    PuzzleDesign -> source text
//
// Numbering, word starts and marks follow from the grid; what a file holds
// beyond that (another header text, other marks, another number) is kept in
// the design as a raw line for that place, so that composing the design of a
// puzzle gives its files back byte for byte. The format is described in
// docs/AUTHORING.md.
//
// Media items are not read here: a design names them, the tool packs them
// (tools/media_pack) and puts the index line into header line 1.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/files/puzzle_format.h"
#include "core/files/puzzle_loader.h"
#include "core/model/puzzle_model.h"
#include "core/result.h"

namespace kaltis {

// What is wrong with a source; the tool says it in Serbian with the line.
enum class SourceProblem {
    none,
    not_utf8,              // the text is not UTF-8
    unknown_line,          // a line that is neither a keyword, a grid row nor a clue
    repeated_keyword,      // detail: the keyword
    bad_value,             // a keyword's value cannot be read; detail: the keyword
    bad_escape,            // a "\" that is not "\xHH"
    bad_letter,            // detail: the character
    bad_digraph,           // "(...)" that is not Lj, Nj or Dž; detail: the text
    no_grid,
    ragged_row,            // detail: fields in this row / in the first row
    overlay_shape,         // an entered-letter or circle row that does not match the grid
    overlay_on_blocked,    // an entered letter or a circle on a blocked field
    too_large,             // detail: what is over the limit
    bad_split,             // the continuations do not divide the grid; detail: the size
    bad_file_name,         // detail: the name
    bad_position,          // a raw line for a field or header line outside the puzzle
    bad_clue_key,          // detail: the key
    clue_without_word,     // detail: the key
    ambiguous_answer,      // detail: the answer
    repeated_clue,         // detail: the word
    clue_with_record,      // a clue for a word whose record is given raw
    word_without_clue,     // detail: direction, number and answer
    dollar_in_clue,
    unsafe_media_name,     // detail: the name
};

struct SourceFault {
    SourceProblem problem = SourceProblem::none;
    int line = 0;  // 1-based line of the source; 0 when no line is concerned
    bool operator==(const SourceFault&) const = default;
};

// Inside a field position or a header position.
using FieldPos = std::pair<Integer, Integer>;  // column, row of the assembled grid
using HeaderPos = std::pair<Integer, int>;     // continuation, header line 1..9

struct SourceClue {
    std::string text;     // the clue text as the record holds it (YU-ASCII bytes)
    bool media = false;   // the text begins with "/" name "/": an item of the archive
    int line = 0;
};

struct MediaName {
    std::string name;
    int line = 0;  // where the source names it
};

struct PuzzleDesign {
    std::string name;              // the file name before ".pzm" (the five-character prefix for continuations)
    bool numbered_files = false;   // the files are name + three digits
    Integer count = 1;             // continuations
    ContinuationLayout layout = ContinuationLayout::None;
    std::string title;             // YU-ASCII bytes
    std::string description;
    Integer cols = 0;              // of the assembled grid
    Integer rows = 0;
    std::vector<char> letter;      // row by row; 0 for a blocked field
    std::vector<char> entered;     // 0 for none
    std::vector<char> circled;     // 1 circled
    // Keyed by the word's first field and direction (1 across, 2 down).
    std::map<std::tuple<Integer, Integer, int>, SourceClue> clues;
    // Raw lines that replace what would be composed.
    std::map<HeaderPos, std::string> header_lines;
    std::map<FieldPos, std::string> field_codes;
    std::map<FieldPos, std::string> clue_records;
    // The archive of a continuation: its items in index order, and the first
    // field of its index, when they are not the composed ones.
    std::map<Integer, std::vector<MediaName>> media_order;
    std::map<Integer, std::string> index_first;
    // Source lines, for the tool's messages.
    int grid_line = 0;
    int name_line = 0;
    std::vector<int> row_lines;

    std::size_t at(Integer c, Integer r) const {
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c - 1);
    }
};

// A word of the grid: two or more letter fields in a row or column.
struct SourceWord {
    Integer col = 0;
    Integer row = 0;
    int direction = 1;     // 1 across, 2 down
    Long number = 0;
    std::string answer;    // its solution letters
};

// Every mistake of a source, and what could be read in spite of them.
struct SourceReading {
    std::optional<PuzzleDesign> design;      // only when there is no mistake
    // The mistakes of the lines in line order (those of no line first),
    // then the words without a clue in their numbering order.
    std::vector<Error<SourceFault>> faults;
    std::vector<MediaName> media;            // the media items the clues name, safe names only
    bool words_known = false;                // the grid could be numbered
    std::vector<SourceWord> words_without_clue;
};

// `default_name`: the name when the source has no "datoteka:" line (the
// source file's own name without its extension). Reading goes on after a
// mistake, so that one run names all of them.
SourceReading read_source(std::string_view text, const std::string& default_name);
// The design, or the first of the mistakes.
Result<PuzzleDesign, SourceFault> parse_source(std::string_view text, const std::string& default_name);

// The clue lines of every word without a clue, ready to fill in: under
// "vodoravno:" and "uspravno:", "12 MAR:" (the number and the answer, which
// must name the same word), in numbering order.
std::string clue_skeleton(const SourceReading& reading);

// One file as composed; header line 1 is the raw line the design gives, or
// empty until the tool has packed the archive.
struct ComposedFile {
    std::string name;              // with ".pzm"
    std::string base;              // without it: also the archive's name and the index's first field by default
    HeaderLines header;
    bool index_given = false;      // header line 1 came from the design
    std::string first_field;       // of the media index
    std::vector<MediaName> media;  // the archive's items in index order
    std::vector<Field> records;
};

struct ComposedPuzzle {
    ContinuationLayout layout = ContinuationLayout::None;  // as the loader will read it
    Integer block_cols = 0;
    Integer block_rows = 0;
    std::vector<ComposedFile> files;
};

// The design must be one parse_source accepted or design_of made.
ComposedPuzzle compose_puzzle(const PuzzleDesign& design);

// The words in numbering order (across before down at one field); nothing
// when more fields start a word than the numbering holds.
std::optional<std::vector<SourceWord>> source_words(const PuzzleDesign& design, ContinuationLayout layout);

// Why a puzzle's files cannot be turned into a source.
enum class RawProblem {
    not_loadable,          // the loader refuses it (the load error is given back beside)
    missing_continuation,  // detail: the continuation's file name
    not_exact,             // the file is not nine header lines and its records with CR LF; detail: file name
};

struct RawPuzzle {
    std::string name;
    bool numbered_files = false;
    Integer count = 1;
    ContinuationLayout layout = ContinuationLayout::None;
    Integer block_cols = 0;
    Integer block_rows = 0;
    std::vector<std::string> paths;      // [p-1]: continuation p's file
    std::vector<HeaderLines> headers;    // [p-1]
    Grid grid;                           // the records as the files hold them (";" kept)
};

// Reads the puzzle as the loader does (the chosen file in its folder and its
// continuations) and keeps every file as it is. `load_error` receives why the
// loader refused it (with not_loadable).
Result<RawPuzzle, RawProblem> read_raw_puzzle(const std::string& folder, const std::string& chosen_name,
                                              const std::vector<std::string>& file_list,
                                              const FileReader& read_file = read_puzzle_bytes,
                                              Error<LoadError>* load_error = nullptr);

// What the tool found in the archive of continuation p: the first field and
// the item names of its index, and the index line packing those items again
// gives ("" when it has none).
struct RawMedia {
    std::string first_field;
    std::vector<std::string> names;
    std::string packed_index_line;
};

// A text media item (".txt", either case) as the archive keeps it. A file in
// the stored codes (7-bit) is kept as it is. A UTF-8 file (one with a letter
// beyond ASCII, or beginning with the UTF-8 mark) has its letters converted
// as a source's texts are (Latin and Cyrillic, a Latin Lj, Nj, Dž is one
// letter, "\|" keeps two apart); an ASCII character that the stored codes
// read as a letter ("[", "@", "{", ...) or a character of no Serbian letter
// is refused. Any other file is kept as it is and marked `eight_bit`.
struct TextMediaReading {
    std::string bytes;
    bool converted = false;
    bool eight_bit = false;
    bool not_utf8 = false;        // marked as UTF-8, but it is not
    bool code_character = false;  // `bad` is an ASCII character that is a letter's code
    int line = 0;                 // of the file, where `bad` stands
    std::string bad;              // the character refused

    bool ok() const { return bad.empty() && !not_utf8; }
};
bool is_text_media_name(std::string_view name);
TextMediaReading stored_text_media(std::string_view file);
// The file `source` writes for a stored text item: its letters in UTF-8
// when it holds a letter's code and making it again gives the item back
// (with the UTF-8 mark when its only letters beyond ASCII are Lj, Nj, Dž),
// else the item as it is.
std::string text_media_file(std::string_view stored);

// A name the source can carry as it is: a plain file name of printable ASCII
// without the characters that stand for letters, "$" or ";".
bool is_source_media_name(std::string_view name);

// The design that composes the raw puzzle again; media[p-1] for continuation p.
// `with_entered` false leaves the entered letters out.
PuzzleDesign design_of(const RawPuzzle& raw, const std::vector<RawMedia>& media, bool with_entered = true);

std::string write_source(const PuzzleDesign& design);

// How the source spells a text. A clue text takes a Latin Lj, Nj or Dž ("LJ",
// "Lj", "lj", ...) as the one letter, the stored Q, W, X (q, w, x) are
// written so, and "\|" between two letters keeps them two ("IN\|JEKCIJA").
// The title, the description (shown by the open dialog as they are) and a
// raw line are the file's bytes, letter by letter.
enum class Spelling { text, raw };

// A clue text, title or raw line as the source spells it, and back.
std::string source_spelling(std::string_view bytes, Spelling spelling = Spelling::text);
// Nothing on a bad escape or a character the file cannot hold.
std::optional<std::string> file_spelling(std::string_view source_text, SourceProblem* problem = nullptr,
                                         std::string* bad = nullptr, Spelling spelling = Spelling::text);

}  // namespace kaltis
