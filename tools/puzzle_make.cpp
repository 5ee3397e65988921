/*
 * Turns a readable puzzle source into .pzm and .pzd files held in memory, and turns existing
 * puzzle files back into such a source. make_puzzle parses and composes the source, fetches the
 * media through a MediaFiles callback, packs an archive for a file that has media, and reads the
 * .pzm files back through the loader before handing them out. puzzle_source goes the other way and
 * then runs make_puzzle on its own result, so a change in making also changes what the reverse
 * direction accepts. Problems are collected as Serbian texts in the result's errors and notes, and
 * a made result with errors carries no files. The disk is written through write_made_files alone,
 * after the caller has looked at the result.
 */
#include "puzzle_make.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/files/messages.h"
#include "core/files/media_archive.h"
#include "core/files/ascii_text.h"
#include "core/files/file_descriptor.h"
#include "core/files/puzzle_format.h"
#include "core/files/puzzle_loader.h"
#include "platform/font_map.h"

namespace kaltis::pack {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) { return "\u201e" + text + "\u201c"; }

// The meaning of fault.detail depends on the problem: a keyword without its colon, a character, a
// word number, a size or a pair of counts. A new SourceProblem needs its own case here, or it
// falls through to the general text at the end.
std::string problem_text(const Error<SourceFault>& fault) {
    const std::string& d = fault.detail;
    switch (fault.code.problem) {
    case SourceProblem::none: break;
    case SourceProblem::not_utf8: return "tekst nije u kodu UTF-8.";
    case SourceProblem::unknown_line:
        return "red nije ni klju\u010dna re\u010d, ni red mre\u017ee, ni pitanje (pitanja stoje posle "
               "\u201evodoravno:\u201c ili \u201euspravno:\u201c).";
    case SourceProblem::repeated_keyword: return quoted(d + ":") + " je ve\u0107 zadato.";
    case SourceProblem::bad_value: return "vrednost posle " + quoted(d + ":") + " ne mo\u017ee da se pro\u010dita.";
    case SourceProblem::bad_escape: return quoted(d) + " nije oznaka bajta (\\xHH, dve heksadecimalne cifre).";
    case SourceProblem::bad_letter: return "znak " + quoted(d) + " nije slovo azbuke.";
    case SourceProblem::bad_digraph: return quoted(d) + " nije (Lj), (Nj) ni (D\u017e).";
    case SourceProblem::no_grid: return "izvor nema mre\u017eu (\u201emre\u017ea:\u201c pa redovi slova).";
    case SourceProblem::ragged_row: {
        const auto slash = d.find('/');
        // The detail is "this row/first row": "9/10" gives "red mreže ima 9 polja, a prvi red 10."
        return "red mre\u017ee ima " + d.substr(0, slash) + " polja, a prvi red " + d.substr(slash + 1) + ".";
    }
    case SourceProblem::overlay_shape: return "redovi se ne poklapaju sa mre\u017eom (isti broj redova i polja).";
    case SourceProblem::overlay_on_blocked: return "upisano slovo ili kru\u017ei\u0107 na crnom polju.";
    case SourceProblem::too_large:
        // The size may be missing from the detail, and then the blank after it is left out too.
        return "mre\u017ea " + (d.empty() ? std::string() : d + " ") +
               "prelazi granice formata: najvi\u0161e 16383 polja, najvi\u0161e 999 kolona i 999 redova u "
               "nastavku, a re\u010di najvi\u0161e polovina polja.";
    case SourceProblem::bad_split: return "nastavci ne dele mre\u017eu " + d + " na jednake delove.";
    case SourceProblem::bad_file_name:
        return "ime datoteke " + quoted(d) +
               " nije dobro: obi\u010dno ime bez ta\u010dke, za nastavke ta\u010dno pet znakova, a za "
               "ukr\u0161tenicu u jednoj datoteci ne sme da se zavr\u0161ava sa tri cifre.";
    case SourceProblem::bad_position: return "mesto je izvan ukr\u0161tenice.";
    case SourceProblem::bad_clue_key: return quoted(d) + " nije broj re\u010di ni odgovor.";
    case SourceProblem::clue_without_word: return "pitanje " + quoted(d) + " nema svoju re\u010d u mre\u017ei.";
    case SourceProblem::ambiguous_answer:
        return "odgovor " + quoted(d) + " se javlja vi\u0161e puta; pitanje navedi brojem re\u010di.";
    case SourceProblem::repeated_clue: return "re\u010d " + quoted(d) + " ve\u0107 ima pitanje.";
    case SourceProblem::clue_with_record: return "zapis re\u010di " + quoted(d) + " je ve\u0107 zadat redom \u201ezapis\u201c.";
    case SourceProblem::word_without_clue: return "re\u010d " + d + " nema pitanje.";
    case SourceProblem::dollar_in_clue: return "tekst pitanja ne sme da sadr\u017ei \u201e$\u201c.";
    case SourceProblem::unsafe_media_name:
        return "ime medija " + quoted(d) +
               " nije dozvoljeno: obi\u010dno ime datoteke iz fascikle izvora, izme\u0111u dve kose crte, bez "
               "\u201e..\u201c, putanje, \u201e$\u201c, \u201e;\u201c i slova sa kva\u010dicama.";
    }
    // Reached for SourceProblem::none and for a value that has no case above.
    return "gre\u0161ka.";
}

// The program's own messages are YU-ASCII; the terminal gets them in UTF-8,
// as the Latin display font shows them.
std::string utf8_message(const std::string& yu) { return platform::shown_utf8(yu, "Kaltis", 0); }

// Cuts at the first dot, not the last, because a puzzle's file name may hold no dot:
// "veli3.stara.txt" gives "veli3". A name that begins with a dot gives an empty stem.
std::string stem_of(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const auto dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string archive_name(const ComposedFile& file) { return file.base + ".pzd"; }

bool same_slot(const MediaSlot& a, const MediaSlot& b) { return a.offset == b.offset && a.size == b.size; }

std::string at_line(int line) { return line > 0 ? "red " + std::to_string(line) + ": " : std::string(); }

std::string missing_media(const MediaName& m) {
    return at_line(m.line) + "medij " + quoted(m.name) + " nije u fascikli izvora (ili nije obi\u010dna datoteka).";
}

// A text media file as the archive keeps it; an error or a note when it
// cannot be converted.
std::optional<std::string> stored_text(const MediaName& m, std::string bytes, MakeResult& result) {
    // Media that are not text go into the archive byte for byte; the conversion below is for text
    // names alone.
    if (!is_text_media_name(m.name)) return bytes;
    const TextMediaReading text = stored_text_media(bytes);
    // Two line numbers meet in this prefix: m.line is where the source names the medium, text.line
    // is the line inside the media file itself.
    const std::string where = at_line(m.line) + "medij " + quoted(m.name) + ", njegov red " + std::to_string(text.line) + ": ";
    if (text.not_utf8) {
        result.errors.push_back(at_line(m.line) + "medij " + quoted(m.name) +
                                " po\u010dinje oznakom UTF-8, a nije u kodu UTF-8.");
        return std::nullopt;
    }
    // Tested before the general check on text.bad, since this case fills the same field but needs
    // the advice to write the letter itself.
    if (text.code_character) {
        result.errors.push_back(where + "znak " + quoted(text.bad) +
                                " u tekstu u UTF-8 ne mo\u017ee da stoji: u kodovima slova je to slovo; napi\u0161i "
                                "samo slovo (\u0160, \u0110, \u010c, \u0106, \u017d, ...).");
        return std::nullopt;
    }
    if (!text.bad.empty()) {
        result.errors.push_back(where + "znak " + quoted(text.bad) + " nije slovo azbuke ni znak ASCII.");
        return std::nullopt;
    }
    // An eight-bit text is a note and not an error, so the medium is still packed and the author
    // decides.
    if (text.eight_bit)
        result.notes.push_back(at_line(m.line) + "medij " + quoted(m.name) +
                               " nije ni u UTF-8 ni u kodovima slova (7 bita); pakuje se kakav jeste, a igra mo\u017eda "
                               "ne\u0107e pokazati njegova slova.");
    return text.bytes;
}

// Every mistake of the source in line order, the media files it names
// and cannot find among them, then the words without a clue; at most
// `most_messages`, and a line saying how many more there are.
constexpr std::size_t most_messages = 100;

// Picks the Serbian plural from the last digit, with 11 to 14 as exceptions: 1 and 21 give
// "greška", 3 and 24 give "greške", while 5, 11 and 112 give "grešaka" (112 % 100 is 12, inside
// the exception).
std::string how_many_more(std::size_t n) {
    const std::size_t last = n % 10;
    const std::size_t tens = n % 100;
    const char* word = last == 1 && tens != 11                               ? "gre\u0161ka"
                       : last >= 2 && last <= 4 && (tens < 12 || tens > 14) ? "gre\u0161ke"
                                                                            : "gre\u0161aka";
    return "... i jo\u0161 " + std::to_string(n) + " " + word + ".";
}

// Calls the media callback for the names the source mentions, so a source that cannot be composed
// still reports its missing media in the same run as its other mistakes.
std::vector<std::string> source_messages(const SourceReading& reading, const MediaFiles& media) {
    std::vector<std::pair<int, std::string>> lined;
    std::vector<std::string> words;
    for (const Error<SourceFault>& f : reading.faults) {
        if (f.code.problem == SourceProblem::word_without_clue) words.push_back(source_message(f));
        else lined.push_back({f.code.line, source_message(f)});
    }
    // A name used by several clues is looked up once, and reported at its first mention.
    std::set<std::string> looked;
    for (const MediaName& m : reading.media)
        if (looked.insert(m.name).second && !media(m.name)) lined.push_back({m.line, missing_media(m)});
    // The sort must be stable and compare the line alone: messages of one line then keep the order
    // in which they were found, with the parser's faults before a missing medium.
    std::stable_sort(lined.begin(), lined.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [line, text] : lined) out.push_back(std::move(text));
    for (std::string& w : words) out.push_back(std::move(w));
    // With 103 messages the first 100 stay and one line "... i još 3 greške." follows, so the list
    // never holds more than 101 entries.
    if (out.size() > most_messages) {
        const std::size_t more = out.size() - most_messages;
        out.resize(most_messages);
        out.push_back(how_many_more(more));
    }
    return out;
}

// "/sub/slika.bmp/..." names the medium "sub" and reads the rest as text: an
// author who meant a path is told so. The clue's start up to the last "/"
// before its first blank, when there is a further "/" there.
std::optional<std::string> path_like_clue(const PuzzleDesign& design, const MediaName& m) {
    // The medium is matched to its clue by source line, because MediaName carries no reference to
    // the clue.
    for (const auto& [where, clue] : design.clues) {
        if (clue.line != m.line || !clue.media) continue;
        const std::string head = clue.text.substr(0, clue.text.find(' '));
        const std::size_t last = head.rfind('/');
        // The slash that closes the name itself lies at m.name.size() + 1, so only a later one
        // points to a path. "/slika.bmp/" has its last slash at 10, which is 9 + 1, and is passed
        // over; "/sub/slika.bmp/" has it at 14, past 3 + 1, and is returned whole.
        if (last == std::string::npos || last <= m.name.size() + 1) continue;
        return head.substr(0, last + 1);
    }
    return std::nullopt;
}

}  // namespace

std::string source_message(const Error<SourceFault>& fault) {
    const std::string text = problem_text(fault);
    return fault.code.line > 0 ? "red " + std::to_string(fault.code.line) + ": " + text : text;
}

// The returned function holds its own copy of the folder name, so it may outlive the argument. An
// empty folder stands for the current one.
MediaFiles media_files_in(const std::string& folder) {
    return [folder](const std::string& name) -> std::optional<std::string> {
        // The name is a plain one (the parser checked it), so the file is in
        // the folder itself; a link there could still lead out of it.
        const fs::path path = fs::path(folder.empty() ? "." : folder) / name;
        std::error_code error;
        // symlink_status looks at the link and not at its target, so a link is not a regular file
        // here and is refused. With plain status() a link could bring in a file from outside the
        // folder. A missing file or a failed query ends in the same way, as a medium that does not
        // exist.
        if (!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
        return read_file_bytes(path.string());
    };
}

// Works in a fixed order: parse, compose, media and archives, .pzm blocks, then the trial load.
// Errors in the media are gathered over all files before it gives up, so the author sees them
// together. The inputs field is left empty for the caller to fill.
MakeResult make_puzzle(std::string_view source_text, const std::string& default_name, const MediaFiles& media) {
    MakeResult result;
    SourceReading reading = read_source(source_text, default_name);
    if (!reading.design) {
        result.errors = source_messages(reading, media);
        return result;
    }
    ComposedPuzzle composed = compose_puzzle(*reading.design);
    std::vector<MadeFile> archives;
    for (ComposedFile& file : composed.files) {
        std::vector<PackItem> items;
        for (const MediaName& m : file.media) {
            const std::string at = m.line > 0 ? "red " + std::to_string(m.line) + ": " : std::string();
            std::optional<std::string> bytes = media(m.name);
            if (!bytes) {
                if (const std::optional<std::string> path = path_like_clue(*reading.design, m))
                    result.errors.push_back(at + quoted(*path) + " je putanja, a ime medija je obi\u010dno ime datoteke iz "
                                            "fascikle izvora, bez \u201e/\u201c.");
                else
                    result.errors.push_back(missing_media(m));
                continue;
            }
            // Converted before the checks below, so that they look at the bytes the archive will
            // hold and not at the file as it lies in the folder.
            bytes = stored_text(m, std::move(*bytes), result);
            if (!bytes) continue;
            // Said here with the source line; the archive writer would refuse
            // them without it.
            if (bytes->empty()) {
                result.errors.push_back(at + "medij " + quoted(m.name) + " je prazna datoteka.");
                continue;
            }
            // A leading "0" would be taken for padding, and the item would then seem to start
            // later than its slot. puzzle_source relies on the same rule when it compares
            // data_start with the slot's offset.
            if (bytes->front() == '0') {
                result.errors.push_back(at + "medij " + quoted(m.name) + " po\u010dinje bajtom \u201e0\u201c; "
                                        "\u010dita\u010d bi ga presko\u010dio kao punjenje.");
                continue;
            }
            if (const std::optional<std::string> note = media_content_note(m.name, *bytes))
                result.notes.push_back(at + *note);
            items.push_back({m.name, std::move(*bytes)});
        }
        // With one medium refused the archive is not packed at all: the offsets of the items after
        // it would be wrong, and its own error is already in the list.
        if (items.size() != file.media.size()) continue;
        // A file without media gets no archive, and its first header line stays as compose_puzzle
        // made it.
        if (items.empty()) continue;
        const PackResult packed = pack_media(file.first_field, items);
        for (const std::string& e : packed.errors) result.errors.push_back(archive_name(file) + ": " + e);
        for (const std::string& n : packed.notes) result.notes.push_back(archive_name(file) + ": " + n);
        if (!packed.ok()) continue;
        // An index line the source gives itself is kept as it stands and only checked against the
        // packed archive; otherwise the packer's line replaces the composed one.
        if (file.index_given) {
            // A raw index line must still find every item where it lies.
            std::uint64_t offset = 0;
            for (const PackedItem& item : packed.items) {
                const std::optional<MediaSlot> slot = find_media_slot(file.header[0], item.name);
                // Both offset and size must agree. Items lie one after another from 0, so the
                // second is expected at media_slot_size of the first one's size, and so on.
                if (!slot || !same_slot(*slot, MediaSlot{offset, item.size}))
                    result.errors.push_back(file.name + ": prvi red ne nalazi medij " + quoted(item.name) +
                                            " tamo gde ga arhiva dr\u017ei.");
                offset += media_slot_size(item.size);
            }
        } else {
            file.header[0] = packed.index_line;
        }
        archives.push_back({archive_name(file), packed.archive});
    }
    // The archives are still in their own list here, so a failed result leaves with no files.
    if (!result.ok()) return result;
    // The header may be written out only now, because the loop above can still replace its first
    // line with the packer's index.
    for (const ComposedFile& file : composed.files) result.files.push_back({file.name, write_block(file.header, file.records)});
    // The player must be able to open it: read it back as the loader does.
    {
        // The map keeps pointers to the bytes inside result.files, so that vector must not grow or
        // change while the reader is in use. This is one reason the archives are appended only
        // after the trial load.
        std::map<std::string, const std::string*> by_path;
        std::vector<std::string> listing;
        for (const MadeFile& f : result.files) {
            by_path["made/" + f.name] = &f.bytes;
            listing.push_back(f.name);
        }
        const FileReader reader = [&by_path](const std::string& path) -> std::optional<std::string> {
            const auto it = by_path.find(path);
            if (it == by_path.end()) return std::nullopt;
            return *it->second;
        };
        // "made/" is no real folder, just the prefix the map's keys share with the path given
        // here. The loader sees the .pzm names alone in the listing, and the first made file is
        // the one opened.
        const LoadResult loaded = read_puzzle("made/", result.files.front().name, listing, reader);
        if (!loaded.ok()) {
            result.errors.push_back(result.files.front().name + ": " + utf8_message(load_message(loaded.error())));
            // The files are dropped so that a caller cannot write a puzzle the loader refused.
            result.files.clear();
            return result;
        }
    }
    for (MadeFile& a : archives) result.files.push_back(std::move(a));
    return result;
}

// A folder given as the source gets the same message as a file that cannot be read.
MakeResult make_puzzle_file(const std::string& source_path) {
    const std::optional<std::string> text = read_file_bytes(source_path);
    std::error_code error;
    if (!text || fs::is_directory(source_path, error)) {
        MakeResult result;
        result.errors.push_back(source_path + ": datoteka ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    const std::string folder = fs::path(source_path).parent_path().string();
    std::vector<std::string> read{source_path};
    const MediaFiles in_folder = media_files_in(folder);
    // The wrapper notes each path that make_puzzle asks for, also one that turns out to be missing
    // and one asked for twice. The list thus covers whatever the command may have read, and an
    // output can be checked against it.
    MakeResult result = make_puzzle(*text, stem_of(source_path), [&](const std::string& name) {
        read.push_back((fs::path(folder.empty() ? "." : folder) / name).string());
        return in_folder(name);
    });
    // Moved only after make_puzzle has returned, since the callback above appends to the list by
    // reference.
    result.inputs = std::move(read);
    return result;
}

// The empty list means that no file is removed along with the writing. The check against existing
// files, check_outputs, is not made here.
bool write_made_files(const std::string& folder, const std::vector<MadeFile>& files, std::vector<std::string>& errors) {
    return write_outputs(folder, files, {}, errors);
}

// Works from the made names alone: the continuations among them give the prefix and the highest
// number, and the folder is then searched for names with the same prefix and a higher number.
std::vector<StrayContinuation> stray_continuations(const std::string& folder, const std::vector<MadeFile>& files) {
    // The loader counts a puzzle's continuations by the largest number after
    // the prefix among the folder's "*.pzm" names (puzzle_loader.cpp).
    std::string prefix;
    Long count = 0;
    for (const MadeFile& f : files) {
        // A continuation is recognised by its shape, five characters, three digits and ".pzm", 12
        // in all: "veli3002.pzm" gives the prefix "veli3" and the number 2. A puzzle in one file
        // cannot match, because its name may not end in three digits. The length is tested first,
        // which keeps the substr and the iterators in range.
        if (f.name.size() != 12 || lower_ascii(f.name.substr(8)) != ".pzm" ||
            !std::all_of(f.name.begin() + 5, f.name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        prefix = f.name.substr(0, 5);
        count = std::max(count, numeric_value(f.name.substr(5, 3)));
    }
    std::vector<StrayContinuation> strays;
    if (prefix.empty()) return strays;  // a puzzle in one file: it has no continuations to count
    // puzzle_in_folder expects the path of a file; "x" is a dummy name, as only the folder and its
    // listing are used.
    const PuzzleInFolder place = puzzle_in_folder((fs::path(folder.empty() ? "." : folder) / "x").string());
    for (const std::string& entry : place.listing) {
        if (entry.size() < 5 || entry.compare(0, 5, prefix) != 0) continue;
        const Long number = numeric_value(std::string_view(entry).substr(5, 3));
        // After a three-part puzzle the count is 3, so "veli3002.pzm" is passed over and
        // "veli3004.pzm" is a stray.
        if (number <= count) continue;
        StrayContinuation stray{entry, number, false, {}};
        const fs::path path = fs::path(place.folder) / entry;
        // Capped at 999 before the narrowing to Integer. The canonical name built from it is
        // compared with the entry below, so a name the loader would count but this tool would not
        // have written is not taken for an earlier make.
        const std::string exact = prefix + continuation_number_text(static_cast<Integer>(std::min<Long>(number, 999)));
        std::error_code error;
        if (entry == exact + ".pzm" && fs::is_regular_file(fs::symlink_status(path, error))) {
            const std::optional<std::string> bytes = read_file_bytes(path.string());
            bool complete = false;
            const HeaderLines header = bytes ? parse_header(*bytes, &complete) : HeaderLines{};
            // The number must also stand in the fifth header line, and the header must be
            // complete. For a file that cannot be read `complete` stays false, so `earlier` does
            // too.
            stray.earlier = complete && numeric_value(read_header_value(header[4])) == number;
            const fs::path archive = fs::path(place.folder) / (exact + ".pzd");
            // Set independently of `earlier`: a stray may have an archive beside it and still not
            // be proven to belong to this puzzle, so a caller that removes files must look at
            // `earlier` first.
            if (fs::is_regular_file(fs::symlink_status(archive, error))) stray.archive = exact + ".pzd";
        }
        // An entry that fails the tests above is still reported, with `earlier` false and no
        // archive.
        strays.push_back(std::move(stray));
    }
    return strays;
}

SkeletonResult clue_skeleton_file(const std::string& source_path) {
    SkeletonResult result;
    const std::optional<std::string> text = read_file_bytes(source_path);
    std::error_code error;
    if (!text || fs::is_directory(source_path, error)) {
        result.errors.push_back(source_path + ": datoteka ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    const SourceReading reading = read_source(*text, stem_of(source_path));
    // A missing clue is what the skeleton is there to fill, so those faults are taken out of a
    // copy before the messages are made. The full reading is kept for clue_skeleton below.
    SourceReading others = reading;
    others.faults.erase(std::remove_if(others.faults.begin(), others.faults.end(),
                                       [](const Error<SourceFault>& f) {
                                           return f.code.problem == SourceProblem::word_without_clue;
                                       }),
                        others.faults.end());
    const std::vector<std::string> messages =
        source_messages(others, media_files_in(fs::path(source_path).parent_path().string()));
    // Without a readable grid there are no words to list, so the same messages that would be notes
    // become errors.
    if (!reading.words_known) {
        result.errors = messages;
        // Keeps the failure visible: with an empty list ok() would be true although no skeleton
        // was made.
        if (result.errors.empty()) result.errors.push_back("mre\u017ea ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    result.notes = messages;
    const std::string lines = clue_skeleton(reading);
    // An empty text with ok() true means there is nothing left to fill in; the note tells the
    // author so.
    if (lines.empty()) {
        result.notes.push_back("svaka re\u010d ve\u0107 ima pitanje.");
        return result;
    }
    // Starts with a line break so that the text can be added to the end of a source without
    // running into its last line.
    result.text = "\n// Re\u010di bez pitanja (broj i odgovor): posle dvota\u010dke upi\u0161i pitanje.\n" + lines;
    return result;
}

// Reads the raw files, takes the items out of the archives, writes the source and then makes the
// puzzle from it again as a check. An error in one archive does not stop the reading of the
// others, so their problems come out together.
SourceResult puzzle_source(const std::string& puzzle_file, bool with_entered) {
    SourceResult result;
    const PuzzleInFolder place = puzzle_in_folder(puzzle_file);
    if (!place.listed) {
        result.errors.push_back(place.folder + ": fascikla ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    // Filled by read_raw_puzzle for the not_loadable case, where the loader's own reason is shown
    // instead of the general one.
    Error<LoadError> load_error;
    Result<RawPuzzle, RawProblem> raw =
        read_raw_puzzle(place.folder, place.name, place.listing, read_puzzle_bytes, &load_error);
    if (!raw) {
        switch (raw.error().code) {
        case RawProblem::not_loadable:
            result.errors.push_back(puzzle_file + ": " + utf8_message(load_message(load_error)));
            break;
        case RawProblem::missing_continuation:
            result.errors.push_back(raw.error().detail + ": nastavak nedostaje; izvor se pravi samo od cele ukr\u0161tenice.");
            break;
        case RawProblem::not_exact:
            result.errors.push_back(raw.error().detail +
                                    ": datoteka nije samo devet redova zaglavlja i zapisi polja sa CR LF; "
                                    "izvor ne bi mogao da je ponovi.");
            break;
        }
        return result;
    }
    result.inputs = raw->paths;
    // The archives: every item of each index, read from the start of its slot.
    PuzzleModel where;  // enough of a model to find each continuation's archive
    where.continuation_file = raw->paths;
    std::vector<RawMedia> media(raw->paths.size());
    std::map<std::string, std::string> archives;  // made name -> bytes as found
    std::set<std::string> names;
    for (std::size_t k = 0; k < raw->paths.size(); ++k) {
        const std::string& index = raw->headers[k][0];
        RawMedia& m = media[k];
        // The part of the index before its first "/", or the whole line when it has none. It is
        // given back to pack_media so that the new index begins as the old one did.
        m.first_field = index.substr(0, index.find('/'));
        std::vector<PackItem> items;
        for (const MediaIndexItem& item : media_index_items(index)) {
            if (item.name.empty()) continue;
            m.names.push_back(item.name);
        }
        if (m.names.empty()) continue;
        // Continuations are counted from 1, the vectors here from 0.
        const std::optional<std::string> archive_path = media_archive_path(where, static_cast<Integer>(k + 1));
        if (!archive_path) {
            // The index is carried as it is; its clues stay plain texts.
            result.notes.push_back(raw->paths[k] + ": arhiva medija nije prona\u0111ena; prvi red se prenosi "
                                   "kakav jeste, a pitanja bez medija.");
            // Cleared so that design_of does not tie clues to media that could not be taken out.
            m.names.clear();
            continue;
        }
        result.inputs.push_back(*archive_path);
        for (const MediaIndexItem& item : media_index_items(index)) {
            if (item.name.empty()) continue;
            if (!is_source_media_name(item.name)) {
                result.errors.push_back(*archive_path + ": ime medija " + quoted(item.name) +
                                        " izvor ne mo\u017ee da nosi.");
                continue;
            }
            std::ifstream in(*archive_path, std::ios::binary);
            std::ostringstream copy;
            const MediaRead read = read_media_item(in, item.slot, copy);
            // An item that starts later than its slot says had leading bytes skipped as padding;
            // packed again it would lie elsewhere, so it is refused like a truncated one.
            if (!read.found || read.truncated || read.data_start != item.slot.offset) {
                result.errors.push_back(*archive_path + ": medij " + quoted(item.name) + " ne \u010dita se ceo.");
                continue;
            }
            items.push_back({item.name, copy.str()});
        }
        if (!result.ok()) continue;
        // Packed from the items exactly as the archive holds them, so this has to come before
        // their texts are turned into UTF-8 below. The resulting index line goes to design_of
        // beside the raw header.
        const PackResult packed = pack_media(m.first_field, items);
        if (!packed.ok()) {
            for (const std::string& e : packed.errors) result.errors.push_back(*archive_path + ": " + e);
            continue;
        }
        m.packed_index_line = packed.index_line;
        if (const std::optional<std::string> bytes = read_file_bytes(*archive_path))
            archives[fs::path(*archive_path).filename().string()] = *bytes;
        // A text item lies beside the source with its letters in UTF-8
        // where making it again gives the same item.
        for (PackItem& item : items)
            if (is_text_media_name(item.name)) item.bytes = text_media_file(item.bytes);
        for (PackItem& item : items) {
            if (!names.insert(item.name).second) {
                // Continuations may share a medium, but beside the source there is one folder for
                // all: the same name with the same bytes is kept once, while different bytes are
                // an error.
                const auto same = std::find_if(result.media.begin(), result.media.end(),
                                               [&item](const PackItem& m) { return m.name == item.name; });
                if (same != result.media.end() && same->bytes == item.bytes) continue;
                result.errors.push_back(item.name + ": vi\u0161e nastavaka ima medij istog imena; izvor ih dr\u017ei "
                                        "u jednoj fascikli.");
                continue;
            }
            result.media.push_back(std::move(item));
        }
    }
    if (!result.ok()) return result;
    const PuzzleDesign design = design_of(*raw, media, with_entered);
    result.text = write_source(design);

    // Made again, it must give the same files.
    std::map<std::string, const std::string*> items;
    for (const PackItem& item : result.media) items[item.name] = &item.bytes;
    // Uses the media from memory, as they would lie beside the source, so the check also covers
    // the conversion of texts to UTF-8 and back. The map's pointers stay valid because
    // result.media no longer changes.
    const MakeResult made = make_puzzle(result.text, design.name, [&items](const std::string& n) -> std::optional<std::string> {
        const auto it = items.find(n);
        if (it == items.end()) return std::nullopt;
        return *it->second;
    });
    if (!made.ok()) {
        for (const std::string& e : made.errors) result.errors.push_back("izvor ne daje ukr\u0161tenicu: " + e);
        return result;
    }
    for (const MadeFile& f : made.files) {
        const bool archive = f.name.size() > 4 && f.name.substr(f.name.size() - 4) == ".pzd";
        std::optional<std::string> original;
        if (archive) {
            for (const auto& [n, bytes] : archives)
                if (equal_ignoring_case(n, f.name)) original = bytes;
        } else {
            for (std::size_t k = 0; k < raw->paths.size(); ++k)
                if (equal_ignoring_case(fs::path(raw->paths[k]).filename().string(), f.name))
                    original = read_file_bytes(raw->paths[k]);
        }
        // Without the entered letters a .pzm file may rightly differ from the one read, so then
        // only the archives are compared.
        if (!with_entered && !archive) continue;
        // A difference, or a made file with no counterpart, adds a note and leaves ok() true: the
        // source is still given, and it does make a puzzle that loads.
        if (!original || *original != f.bytes)
            result.notes.push_back(f.name + ": od izvora bi nastala druga\u010dija datoteka (" +
                                   (archive ? "arhiva nije u obliku koji kaltis-pack pravi" : "ne poklapa se bajt po bajt") + ").");
    }
    return result;
}

}  // namespace kaltis::pack
