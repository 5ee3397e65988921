/*
 * Builds a media archive with its index line in memory, and checks a puzzle's clue references and
 * archives by reading them back. Packing tests the whole input first and lays out bytes only when
 * no error was found. Checking loads the puzzle through its folder listing, looks up the clues'
 * media names in the indexes, then walks the continuations one by one, passing a shared report and
 * a shared set of matched file names down the helpers. Problems are collected as messages in the
 * result rather than thrown; errors make ok() false, notes do not.
 */
#include "media_pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/files/messages.h"
#include "core/files/media_archive.h"
#include "core/files/ascii_text.h"
#include "core/files/puzzle_loader.h"
#include "core/model/field_rules.h"
#include "platform/font_map.h"

namespace kaltis::pack {

namespace {

namespace fs = std::filesystem;

// Counts the character "0" (not NUL bytes) backwards from the end, stopping at at_most. The size
// test keeps the subtraction in the subscript from wrapping on an empty string or one made only of
// "0".
std::uint64_t trailing_zeros(const std::string& bytes, std::uint64_t at_most) {
    std::uint64_t n = 0;
    while (n < at_most && n < bytes.size() && bytes[bytes.size() - 1 - n] == '0') ++n;
    return n;
}

// The reader looks for the next item from three bytes before its slot; those
// three bytes must be "0", whether filler or the item's own last bytes.
bool ends_in_three_zeros(std::uint64_t size, std::uint64_t own_trailing_zeros) {
    // With 1000-byte slots an item of 998 bytes leaves 2 filler bytes, so it must itself end in at
    // least one "0". The filler >= 3 test has to come first, because 3 - filler is unsigned and
    // would wrap for larger filler.
    const std::uint64_t filler = media_slot_size(size) - size;
    return filler >= 3 || own_trailing_zeros >= 3 - filler;
}

// Two forms are enough because the callers pass only 1 to 3, the range of the padding; five bytes
// would need another word form.
std::string bytes_word(std::uint64_t n) {
    return n == 1 ? "bajt" : "bajta";
}

bool has_control_byte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // letters would count as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

PackResult pack_media(const std::string& first_field, const std::vector<PackItem>& items) {
    PackResult result;
    // The index line is split at "/", so a slash here would shift the names and sizes after it,
    // and a line break would end the line early.
    if (first_field.find('/') != std::string::npos || has_control_byte(first_field))
        result.errors.push_back("Prvo polje indeksa ne sme da sadr\u017ei \u201e/\u201c ni kontrolne znake.");
    if (items.empty()) result.errors.push_back("Nije zadata nijedna medijska datoteka.");
    // Only names that pass the two tests before the insert get in here, so a refused name given
    // twice is reported for its own fault both times, not as a repeat.
    std::set<std::string> seen;
    for (const PackItem& item : items) {
        if (!is_safe_media_name(item.name)) {
            result.errors.push_back(item.name + ": ime nije obi\u010dno ime datoteke.");
        } else if (item.name.find_first_of("$;") != std::string::npos) {
            // A clue text cannot hold "$", and the loader reads ";" as ",".
            result.errors.push_back(item.name + ": ime ne sme da sadr\u017ei \u201e$\u201c ni \u201e;\u201c.");
        } else if (!seen.insert(item.name).second) {
            result.errors.push_back(item.name + ": ime se ponavlja; pronalazi se samo prvo.");
        }
        // The empty test must stay ahead of front(), which is undefined on an empty string.
        if (item.bytes.empty()) {
            result.errors.push_back(item.name + ": datoteka je prazna.");
        } else if (item.bytes.front() == '0') {
            result.errors.push_back(item.name +
                                    ": prvi bajt je \u201e0\u201c; \u010dita\u010d bi ga presko\u010dio kao punjenje.");
        }
    }
    // The loop above does not stop at the first mistake, so one run reports the faults of every
    // item. On this return the archive, the index line and the item list are still empty.
    if (!result.ok()) return result;

    result.index_line = first_field;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PackItem& item = items[i];
        PackedItem packed{item.name, item.bytes.size(), 0};
        // The last item has no slot after it whose start must be preceded by three "0" bytes, so
        // it is never padded.
        if (i + 1 < items.size()) {
            // Three is as many as the rule can ask for. Each added "0" lengthens both the item and
            // its run of closing zeros, so the loop ends after three additions at the latest;
            // compare_with_given accepts the same limit.
            const std::uint64_t own = trailing_zeros(item.bytes, 3);
            while (!ends_in_three_zeros(packed.size + packed.padding, std::min<std::uint64_t>(3, own + packed.padding)))
                ++packed.padding;
        }
        // From here the size includes the padding. The index must give this size, since it also
        // decides the slot length and so where the next item starts.
        packed.size += packed.padding;
        if (packed.padding > 0) {
            result.notes.push_back(item.name + ": dopunjena sa " + std::to_string(packed.padding) + " " +
                                   bytes_word(packed.padding) +
                                   " \u201e0\u201c da bi ispred slede\u0107e stavke bila tri bajta punjenja; "
                                   "kopija ih sadr\u017ei.");
        }
        result.archive += item.bytes;
        result.archive.append(packed.padding, '0');
        // Filler is outside the indexed size, unlike the padding appended just before it. An item
        // indexed as 1200 bytes takes 2000 bytes of archive, the last 800 being filler.
        result.archive.append(media_slot_size(packed.size) - packed.size, '0');
        // Only name and size are written, no offset: "x" with a 1200-byte a.bmp and a 50-byte
        // b.txt gives "x/a.bmp/1200/b.txt/50". Item order in the archive must therefore match the
        // order here.
        result.index_line += "/" + item.name + "/" + std::to_string(packed.size);
        result.items.push_back(std::move(packed));
    }
    return result;
}

std::optional<std::string> media_content_note(const std::string& name, const std::string& bytes) {
    const auto starts = [&bytes](std::string_view head, std::size_t at = 0) {
        // The length test comes first because compare throws when its start position lies past the
        // end of the string.
        return bytes.size() >= at + head.size() && bytes.compare(at, head.size(), head) == 0;
    };
    // A RIFF file has its tag in bytes 0 to 3, a length in 4 to 7 and the form type at byte 8.
    // Sound and video share the tag, so both cases below must also test offset 8.
    const bool riff = starts("RIFF");
    const std::string q = "\u201e" + name + "\u201c";
    const std::string unshown = "; program ga ne\u0107e prikazati.";
    switch (media_kind(name)) {
    case MediaKind::Picture:
        if (starts("BM") && bytes.size() >= 26) return std::nullopt;
        return q + " nije slika BMP (ne po\u010dinje sa \u201eBM\u201c)" + unshown;
    case MediaKind::Wave:
        if (riff && starts("WAVE", 8)) return std::nullopt;
        return q + " nije zvuk WAV (RIFF WAVE)" + unshown;
    case MediaKind::Midi:
        if (starts("MThd")) return std::nullopt;
        return q + " nije MIDI datoteka (ne po\u010dinje sa \u201eMThd\u201c)" + unshown;
    case MediaKind::Video:
        if (riff && starts("AVI ", 8)) return std::nullopt;
        return q + " nije video AVI (RIFF AVI)" + unshown;
    case MediaKind::Text: {
        // Bytes from 0x80 up pass, so text in any encoding that uses them for its letters is
        // accepted. Empty content passes too, since none_of is true for an empty range.
        const bool text = std::none_of(bytes.begin(), bytes.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7f;
        });
        if (text) return std::nullopt;
        return q + " nije tekst (ima bajt NUL ili druge kontrolne znake)" + unshown;
    }
    // Both kinds leave the switch for the general message, whatever the bytes contain.
    case MediaKind::None:
    case MediaKind::Other: break;
    }
    return q + ": program prikazuje samo slike .bmp, tekstove .txt, zvuke .wav i .mid i video .avi; ovaj medij "
               "ne\u0107e prikazati.";
}

PuzzleInFolder puzzle_in_folder(const std::string& puzzle_file) {
    const auto slash = puzzle_file.rfind('/');
    // The folder keeps its closing slash, so a file name can be appended directly: "igre/a.pzm"
    // gives "igre/" and "a.pzm", while a bare "a.pzm" gives "./".
    const std::string folder = slash == std::string::npos ? "./" : puzzle_file.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? puzzle_file : puzzle_file.substr(slash + 1);
    std::vector<std::string> listing;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an end iterator instead of an
    // exception: the loop is skipped and `listed` becomes false.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string entry_name = entry.path().filename().string();
        // The size test keeps size() - 4 from wrapping on names shorter than the ending.
        if (entry_name.size() >= 4 && lower_ascii(entry_name.substr(entry_name.size() - 4)) == ".pzm")
            listing.push_back(entry_name);
    }
    // Directory iteration has no defined order; sorting makes the listing the same on every run.
    std::sort(listing.begin(), listing.end());
    return PuzzleInFolder{folder, name, std::move(listing), !error};
}

std::optional<LoadResult> load_checked_puzzle(const std::string& puzzle_file, CheckReport& report) {
    const PuzzleInFolder place = puzzle_in_folder(puzzle_file);
    if (!place.listed) {
        report.errors.push_back(place.folder + ": fascikla ne mo\u017ee da se pro\u010dita.");
        return std::nullopt;
    }
    LoadResult loaded = read_puzzle(place.folder, place.name, place.listing);
    if (!loaded.ok()) {
        report.errors.push_back(puzzle_file + ": " + platform::shown_utf8(load_message(loaded.error()), "Kaltis", 0));
        return std::nullopt;
    }
    return loaded;
}

namespace {

// The given item files by their file names (media name -> path).
std::map<std::string, std::string> given_items(const std::vector<std::string>& item_files, CheckReport& report) {
    std::map<std::string, std::string> given;
    for (const std::string& file : item_files) {
        const std::string base = fs::path(file).filename().string();
        // emplace keeps the first path for a name and leaves the map unchanged for a later one.
        // Items are matched by bare file name, so two files from different folders collide here.
        if (!given.emplace(base, file).second)
            report.errors.push_back(file + ": vi\u0161e zadatih datoteka ima isto ime.");
    }
    return given;
}

// Every media name of a clue must be a plain file name in the index of the
// continuation that holds the word's first field.
void check_clue_references(const PuzzleModel& model, CheckReport& report) {
    for (Integer r = 1; r <= model.grid_rows(); ++r) {
        for (Integer c = 1; c <= model.grid_cols(); ++c) {
            const std::string& record = model.grid.clue_record(c, r);
            for (int direction = 1; direction <= 2; ++direction) {
                // A field may start an across word, a down word, both or neither; only the
                // directions that start a word have a clue to examine.
                if (!(direction == 1 ? across_start(record) : down_start(record))) continue;
                const std::optional<MediaReference> reference = media_reference(clue_text(record, direction));
                if (!reference) continue;
                const std::string where = "polje (" + std::to_string(c) + ", " + std::to_string(r) + "), " +
                                          (direction == 1 ? "vodoravno" : "uspravno");
                if (!is_safe_media_name(reference->name)) {
                    report.errors.push_back(where + ": \u201e" + reference->name +
                                            "\u201c nije obi\u010dno ime datoteke; program ga odbija.");
                    continue;
                }
                const std::optional<Integer> k = media_continuation(model, c, r);
                // Continuations are numbered from 1 and the vector from 0, hence the - 1. The !k
                // test must come first, as *k is undefined when no continuation holds the field;
                // the message then shows 0.
                if (!k || !find_media_slot(model.continuation_media_index[static_cast<std::size_t>(*k - 1)],
                                           reference->name)) {
                    report.errors.push_back(where + ": \u201e" + reference->name + "\u201c nije u indeksu nastavka " +
                                            std::to_string(k ? *k : 0) + ".");
                }
            }
        }
    }
}

// The copy read back matches the given file: the same bytes, or those with
// at most three "0" bytes of padding after them.
void compare_with_given(const std::string& at, const std::string& got, const std::string& file, CheckReport& report) {
    const std::optional<std::string> expected = read_file_bytes(file);
    if (!expected) {
        report.errors.push_back(file + ": datoteka ne mo\u017ee da se pro\u010dita.");
        return;
    }
    // The size comparison guards the unsigned subtraction after it. A 998-byte file read back as
    // 1000 bytes counts as padded only if the first 998 agree and the last two are "0".
    const bool padded = got.size() > expected->size() && got.size() - expected->size() <= 3 &&
                        got.compare(0, expected->size(), *expected) == 0 &&
                        got.find_first_not_of('0', expected->size()) == std::string::npos;
    if (got == *expected) {
        report.notes.push_back(at + "isto kao " + file + ".");
    } else if (padded) {
        report.notes.push_back(at + "isto kao " + file + ", uz " + std::to_string(got.size() - expected->size()) +
                               " " + bytes_word(got.size() - expected->size()) + " dopune \u201e0\u201c.");
    } else {
        report.errors.push_back(at + "razlikuje se od " + file + ".");
    }
}

// One indexed item reads back whole from the start of its slot; the copy
// read, when it did.
std::optional<std::string> read_back_item(const std::string& at, const std::string& archive_path,
                                          const MediaIndexItem& item, CheckReport& report) {
    std::ifstream archive(archive_path, std::ios::binary);
    std::ostringstream copy;
    // The copy goes to memory, so checking writes no files. The tests below run from the item not
    // being found, to a wrong start, to a short copy, and only the first that applies is reported.
    const MediaRead read = read_media_item(archive, item.slot, copy);
    if (!read.found) {
        report.errors.push_back(at + "indeks pokazuje iza kraja arhive.");
        return std::nullopt;
    }
    // The reader searches for the data instead of trusting the offset, so it can succeed at
    // another position; that counts as an error here even if the bytes were copied.
    if (read.data_start != item.slot.offset) {
        report.errors.push_back(at + "podaci po\u010dinju na " + std::to_string(read.data_start) + " umesto na " +
                                std::to_string(item.slot.offset) + ".");
        return std::nullopt;
    }
    if (read.truncated) {
        report.errors.push_back(at + "arhiva se zavr\u0161ava pre kraja stavke (" + std::to_string(read.copied) +
                                " od " + std::to_string(item.slot.size) + " bajtova).");
        return std::nullopt;
    }
    return copy.str();
}

// The items of continuation p's index, each read back from its archive and
// compared with the given file of its name; the names matched are added to
// `matched`.
void check_continuation_archive(const PuzzleModel& model, Integer p, const std::map<std::string, std::string>& given,
                                std::set<std::string>& matched, CheckReport& report) {
    const auto index = static_cast<std::size_t>(p - 1);
    // A continuation counts as present only when its state entry equals its own number. A missing
    // one is a note, so it does not by itself make the check fail.
    if (model.continuation_state[index] != p) {
        report.notes.push_back("Nastavak " + std::to_string(p) + " nedostaje.");
        return;
    }
    std::vector<MediaIndexItem> items = media_index_items(model.continuation_media_index[index]);
    // A "/" after the last size leaves an empty name behind.
    if (!items.empty() && items.back().name.empty() && items.back().slot.size == 0) items.pop_back();
    // This precedes the archive lookup, so a continuation without media needs no .pzd file.
    if (items.empty()) return;
    const std::string label = "nastavak " + std::to_string(p) + ", ";
    const std::optional<std::string> archive_path = media_archive_path(model, p);
    if (!archive_path) {
        report.errors.push_back(label + "arhiva .pzd nije prona\u0111ena uz " + model.continuation_file[index] + ".");
        return;
    }
    std::set<std::string> names;
    for (const MediaIndexItem& item : items) {
        const std::string at = label + item.name + ": ";
        if (!names.insert(item.name).second) {
            report.errors.push_back(at + "ime se ponavlja u indeksu; pronalazi se samo prvo.");
            continue;
        }
        if (!is_safe_media_name(item.name)) {
            report.errors.push_back(at + "nije obi\u010dno ime datoteke; program ga odbija.");
            continue;
        }
        const std::optional<std::string> copy = read_back_item(at, *archive_path, item, report);
        if (!copy) continue;
        const auto file = given.find(item.name);
        if (file == given.end()) continue;
        // Recorded before the comparison, so a file whose bytes differ is reported as different
        // and not also as absent from the indexes.
        matched.insert(item.name);
        compare_with_given(at, *copy, file->second, report);
    }
}

}  // namespace

CheckReport check_puzzle_media(const std::string& puzzle_file, const std::vector<std::string>& item_files) {
    CheckReport report;
    const std::optional<LoadResult> loaded = load_checked_puzzle(puzzle_file, report);
    if (!loaded) return report;
    // This refers into `loaded`, which must outlive every use of the model below.
    const PuzzleModel& model = (*loaded)->model;

    const std::map<std::string, std::string> given = given_items(item_files, report);
    check_clue_references(model, report);
    std::set<std::string> matched;
    for (Integer p = 1; p <= model.continuation_count; ++p)
        check_continuation_archive(model, p, given, matched, report);
    // Runs after the last continuation because `matched` gathers names across them: a given file
    // needs to turn up in just one index, and is compared in each where its item reads back.
    for (const auto& [base, file] : given)
        if (!matched.count(base)) report.errors.push_back(file + ": nije u indeksu nijednog nastavka.");
    return report;
}

}  // namespace kaltis::pack
