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
#include "core/clues/media_archive.h"
#include "core/files/ascii_text.h"
#include "core/files/file_descriptor.h"
#include "core/files/puzzle_loader.h"
#include "platform/font_map.h"

namespace kaltis::pack {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) { return "\u201e" + text + "\u201c"; }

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
        return "red mre\u017ee ima " + d.substr(0, slash) + " polja, a prvi red " + d.substr(slash + 1) + ".";
    }
    case SourceProblem::overlay_shape: return "redovi se ne poklapaju sa mre\u017eom (isti broj redova i polja).";
    case SourceProblem::overlay_on_blocked: return "upisano slovo ili kru\u017ei\u0107 na crnom polju.";
    case SourceProblem::too_large:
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
    return "gre\u0161ka.";
}

// The program's own messages are YU-ASCII; the terminal gets them in UTF-8,
// as the Latin display font shows them.
std::string utf8_message(const std::string& yu) { return platform::shown_utf8(yu, "Kaltis", 0); }

std::string stem_of(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const auto dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string archive_name(const ComposedFile& file) { return file.base + ".pzd"; }

bool same_slot(const MediaSlot& a, const MediaSlot& b) { return a.offset == b.offset && a.size == b.size; }

}  // namespace

std::string source_message(const Error<SourceFault>& fault) {
    const std::string text = problem_text(fault);
    return fault.code.line > 0 ? "red " + std::to_string(fault.code.line) + ": " + text : text;
}

MediaFiles media_files_in(const std::string& folder) {
    return [folder](const std::string& name) -> std::optional<std::string> {
        // The name is a plain one (the parser checked it), so the file is in
        // the folder itself; a link there could still lead out of it.
        const fs::path path = fs::path(folder.empty() ? "." : folder) / name;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
        return read_file_bytes(path.string());
    };
}

MakeResult make_puzzle(std::string_view source_text, const std::string& default_name, const MediaFiles& media) {
    MakeResult result;
    Result<PuzzleDesign, SourceFault> design = parse_source(source_text, default_name);
    if (!design) {
        result.errors.push_back(source_message(design.error()));
        return result;
    }
    ComposedPuzzle composed = compose_puzzle(*design);
    std::vector<MadeFile> archives;
    for (ComposedFile& file : composed.files) {
        std::vector<PackItem> items;
        for (const MediaName& m : file.media) {
            std::optional<std::string> bytes = media(m.name);
            if (!bytes) {
                result.errors.push_back((m.line > 0 ? "red " + std::to_string(m.line) + ": " : std::string()) +
                                        "medij " + quoted(m.name) + " nije u fascikli izvora (ili nije obi\u010dna datoteka).");
                continue;
            }
            items.push_back({m.name, std::move(*bytes)});
        }
        if (items.size() != file.media.size()) continue;
        if (items.empty()) continue;
        const PackResult packed = pack_media(file.first_field, items);
        for (const std::string& e : packed.errors) result.errors.push_back(archive_name(file) + ": " + e);
        for (const std::string& n : packed.notes) result.notes.push_back(archive_name(file) + ": " + n);
        if (!packed.ok()) continue;
        if (file.index_given) {
            // A raw index line must still find every item where it lies.
            std::uint64_t offset = 0;
            for (const PackedItem& item : packed.items) {
                const std::optional<MediaSlot> slot = find_media_slot(file.header[0], item.name);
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
    if (!result.ok()) return result;
    for (const ComposedFile& file : composed.files) result.files.push_back({file.name, write_block(file.header, file.records)});
    // The player must be able to open it: read it back as the loader does.
    {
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
        const LoadResult loaded = read_puzzle("made/", result.files.front().name, listing, reader);
        if (!loaded.ok()) {
            result.errors.push_back(result.files.front().name + ": " + utf8_message(load_message(loaded.error())));
            result.files.clear();
            return result;
        }
    }
    for (MadeFile& a : archives) result.files.push_back(std::move(a));
    return result;
}

MakeResult make_puzzle_file(const std::string& source_path) {
    const std::optional<std::string> text = read_file_bytes(source_path);
    std::error_code error;
    if (!text || fs::is_directory(source_path, error)) {
        MakeResult result;
        result.errors.push_back(source_path + ": datoteka ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    return make_puzzle(*text, stem_of(source_path), media_files_in(fs::path(source_path).parent_path().string()));
}

bool write_made_files(const std::string& folder, const std::vector<MadeFile>& files, std::vector<std::string>& errors) {
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    std::vector<std::pair<fs::path, fs::path>> written;
    const auto discard = [&written] {
        std::error_code ignored;
        for (const auto& [temporary, final_path] : written) fs::remove(temporary, ignored);
    };
    for (const MadeFile& file : files) {
        const fs::path final_path = base / file.name;
        const fs::path temporary = base / ("." + file.name + ".novo");
        // A file (or a link) left under the temporary name by an earlier run
        // goes; the new one is made fresh and never through a link.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        const bool created = out.valid();
        const bool ok = created && write_all(out.get(), file.bytes) && ::fsync(out.get()) == 0;
        const bool closed = out.close();
        if (created) written.push_back({temporary, final_path});
        if (!ok || !closed) {
            errors.push_back(final_path.string() + ": datoteka ne mo\u017ee da se zapi\u0161e.");
            discard();
            return false;
        }
    }
    for (const auto& [temporary, final_path] : written) {
        std::error_code error;
        fs::rename(temporary, final_path, error);
        if (error) {
            errors.push_back(final_path.string() + ": datoteka ne mo\u017ee da se zapi\u0161e.");
            discard();
            return false;
        }
    }
    return true;
}

SourceResult puzzle_source(const std::string& puzzle_file, bool with_entered) {
    SourceResult result;
    const PuzzleInFolder place = puzzle_in_folder(puzzle_file);
    if (!place.listed) {
        result.errors.push_back(place.folder + ": fascikla ne mo\u017ee da se pro\u010dita.");
        return result;
    }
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
    // The archives: every item of each index, read from the start of its slot.
    PuzzleModel where;  // enough of a model to find each continuation's archive
    where.continuation_file = raw->paths;
    std::vector<RawMedia> media(raw->paths.size());
    std::map<std::string, std::string> archives;  // made name -> bytes as found
    std::set<std::string> names;
    for (std::size_t k = 0; k < raw->paths.size(); ++k) {
        const std::string& index = raw->headers[k][0];
        RawMedia& m = media[k];
        m.first_field = index.substr(0, index.find('/'));
        std::vector<PackItem> items;
        for (const MediaIndexItem& item : media_index_items(index)) {
            if (item.name.empty()) continue;
            m.names.push_back(item.name);
        }
        if (m.names.empty()) continue;
        const std::optional<std::string> archive_path = media_archive_path(where, static_cast<Integer>(k + 1));
        if (!archive_path) {
            // The index is carried as it is; its clues stay plain texts.
            result.notes.push_back(raw->paths[k] + ": arhiva medija nije prona\u0111ena; prvi red se prenosi "
                                   "kakav jeste, a pitanja bez medija.");
            m.names.clear();
            continue;
        }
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
            if (!read.found || read.truncated || read.data_start != item.slot.offset) {
                result.errors.push_back(*archive_path + ": medij " + quoted(item.name) + " ne \u010dita se ceo.");
                continue;
            }
            items.push_back({item.name, copy.str()});
        }
        if (!result.ok()) continue;
        const PackResult packed = pack_media(m.first_field, items);
        if (!packed.ok()) {
            for (const std::string& e : packed.errors) result.errors.push_back(*archive_path + ": " + e);
            continue;
        }
        m.packed_index_line = packed.index_line;
        if (const std::optional<std::string> bytes = read_file_bytes(*archive_path))
            archives[fs::path(*archive_path).filename().string()] = *bytes;
        for (PackItem& item : items) {
            if (!names.insert(item.name).second) {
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
        if (!with_entered && !archive) continue;
        if (!original || *original != f.bytes)
            result.notes.push_back(f.name + ": od izvora bi nastala druga\u010dija datoteka (" +
                                   (archive ? "arhiva nije u obliku koji kaltis-pack pravi" : "ne poklapa se bajt po bajt") + ").");
    }
    return result;
}

}  // namespace kaltis::pack
