#pragma once
// kaltis-pack make and source: a puzzle's files from its readable source, and
// the source of an existing puzzle. The format logic is the core's
// (core/files/puzzle_source.h); this joins it with the media files and the
// archive writer. Messages are Serbian (UTF-8).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/puzzle_source.h"
#include "media_pack.h"
#include "tool_output.h"

namespace kaltis::pack {

struct MakeResult {
    // Nothing is written when there is any. A source's mistakes come all at
    // once, in line order, then the words without a clue; at most 100 and a
    // line "... i još N grešaka.".
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    std::vector<MadeFile> files;      // the .pzm and .pzd files
    std::vector<std::string> inputs;  // the paths read: the source and its media files

    bool ok() const { return errors.empty(); }
};

// A media item the source names, by its name; nothing when there is none.
using MediaFiles = std::function<std::optional<std::string>(const std::string& name)>;

// The media files of a folder: regular files only, a link is never followed.
MediaFiles media_files_in(const std::string& folder);

// What the source's mistake is, with its line ("red 12: ...").
std::string source_message(const Error<SourceFault>& fault);

// The skeleton of a source's clues: the clue line of every word that has
// none, "12 MAR:", under its direction, to be filled in and added to the
// source. Needs only a grid that can be read; the source's other mistakes
// are notes.
struct SkeletonResult {
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    std::string text;  // "" when every word has its clue

    bool ok() const { return errors.empty(); }
};
SkeletonResult clue_skeleton_file(const std::string& source_path);

// The files of the puzzle the source describes; `default_name` names them
// when the source has no "datoteka:" line.
MakeResult make_puzzle(std::string_view source_text, const std::string& default_name, const MediaFiles& media);

// Reads IZVOR.txt and its media files from its folder.
MakeResult make_puzzle_file(const std::string& source_path);

// Writes the files into the folder, all or none (write_outputs), replacing
// regular files of those names.
bool write_made_files(const std::string& folder, const std::vector<MadeFile>& files, std::vector<std::string>& errors);

// A file of the output folder that the player would count as a continuation
// of the puzzle just made although the puzzle has no such continuation: an
// old "veli3004.pzm" beside a new three-part "veli3". `earlier` when it is
// provably this puzzle's own continuation from an earlier make: its name is
// the prefix, three digits and ".pzm", it is a regular file, and its header
// says it is continuation of that number. `archive`: its ".pzd" beside it, a
// regular file, when there is one.
struct StrayContinuation {
    std::string name;
    Long number = 0;
    bool earlier = false;
    std::string archive;
};
std::vector<StrayContinuation> stray_continuations(const std::string& folder, const std::vector<MadeFile>& files);

struct SourceResult {
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    std::string text;               // the source (UTF-8)
    std::vector<PackItem> media;    // the items of the archives, to lie beside it
    std::vector<std::string> inputs;  // the puzzle's files and archives read

    bool ok() const { return errors.empty(); }
};

// The source of the puzzle file (with its continuations and archives).
// `with_entered` false leaves the entered letters out. The result is made
// again in memory and compared with the files; a difference is an error.
SourceResult puzzle_source(const std::string& puzzle_file, bool with_entered = true);

}  // namespace kaltis::pack
