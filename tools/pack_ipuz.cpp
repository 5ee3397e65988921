/*
 * Converts a crossword between ipuz JSON and the program's own puzzle files, and runs the command
 * that writes an ipuz file. Both directions pass through a PuzzleDesign and its source text: an
 * ipuz file becomes a design, then a source that make_puzzle turns into files, while an export
 * parses a source taken from the puzzle and writes that design as ipuz. The exported text is read
 * back and compared with its design. A puzzle with a missing continuation is first tried on a
 * separate route that builds the design from the files present. Faults become Serbian messages in
 * the result, and errors stop the later stages.
 */
#include "pack_ipuz.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/files/ascii_text.h"
#include "core/files/puzzle_format.h"
#include "core/files/puzzle_loader.h"
#include "core/model/field_rules.h"
#include "media_pack.h"

namespace kaltis::pack {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) { return "\u201e" + text + "\u201c"; }

// Column comes first, then row, the same order as in the messages of the media check.
std::string cell_name(const IpuzFault& f) {
    return "polje (" + std::to_string(f.col) + ", " + std::to_string(f.row) + ")";
}

std::string direction_name(int direction) { return direction == 1 ? "vodoravno" : "uspravno"; }

std::string clue_name(const IpuzFault& f) {
    // A negative number is a place in the clue list, not a clue number: -3 with direction 1 gives
    // "3. pitanje liste vodoravno".
    if (f.number < 0)
        return std::to_string(-f.number) + ". pitanje liste " + direction_name(f.direction);
    return "pitanje " + direction_name(f.direction) + " " + std::to_string(f.number);
}

std::string json_message(const JsonFault& j) {
    const std::string at = " (red " + std::to_string(j.line) + ", znak " + std::to_string(j.column) + ")";
    // Size concerns the file as a whole, so that message has no line and column. `none` and
    // `syntax` leave the switch for the general message after it.
    switch (j.problem) {
    case JsonProblem::too_large: return "datoteka je ve\u0107a od 64 MB.";
    case JsonProblem::too_deep: return "JSON je ugne\u017e\u0111en dublje od 32 nivoa" + at + ".";
    case JsonProblem::not_utf8: return "tekst nije u kodu UTF-8" + at + ".";
    case JsonProblem::none:
    case JsonProblem::syntax: break;
    }
    return "datoteka nije ispravan JSON" + at + ".";
}

std::string stem_of(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // The cut is at the first dot, so "dir/kos.v2.ipuz" gives "kos". Without a dot, find() returns
    // npos and the whole name is kept.
    return name.substr(0, name.find('.'));
}

}  // namespace

bool is_ipuz_name(const std::string& path) {
    // Asking for more than 5 characters keeps `size() - 5` from wrapping and turns away ".ipuz" on
    // its own. The comparison ignores case, so "KOS.IPUZ" is accepted.
    return path.size() > 5 && lower_ascii(path.substr(path.size() - 5)) == ".ipuz";
}

// What `detail` and `number` hold depends on the problem: `detail` may be a key, a letter, a style
// or a file name, and `number` a count or a clue number. A change to what is stored for a problem
// has to be matched in its case here.
std::string ipuz_message(const IpuzFault& f) {
    const std::string& d = f.detail;
    switch (f.problem) {
    case IpuzProblem::json: return json_message(f.json);
    case IpuzProblem::not_object: return "datoteka nije ipuz (JSON objekat).";
    case IpuzProblem::not_crossword: return "\u201ekind\u201c ne navodi ukr\u0161tenicu (http://ipuz.org/crossword#1).";
    case IpuzProblem::bad_version:
        // An empty detail is left out, so the message does not show a pair of empty quotes.
        return "\u201eversion\u201c " + (d.empty() ? std::string() : quoted(d) + " ") +
               "nije http://ipuz.org/v1 ni http://ipuz.org/v2.";
    case IpuzProblem::bad_key: return quoted(d) + " nije odgovaraju\u0107eg oblika.";
    case IpuzProblem::bad_dimensions:
        return "\u201edimensions\u201c nema celobrojne \u201ewidth\u201c i \u201eheight\u201c ve\u0107e od nule.";
    case IpuzProblem::too_large:
        return "mre\u017ea " + d + " prelazi granice formata: najvi\u0161e 16383 polja, a re\u010di najvi\u0161e "
               "polovina polja.";
    case IpuzProblem::row_count:
        return quoted(d) + " ima " + std::to_string(f.number) + " redova, a \u201edimensions\u201c druga\u010dije.";
    case IpuzProblem::row_length:
        // `number` is the length the row has, or negative when the row is no array at all.
        return "red " + std::to_string(f.row) + " u " + quoted(d) + " " +
               (f.number < 0 ? std::string("nije niz polja") : "ima " + std::to_string(f.number) + " polja") +
               ", a \u201edimensions\u201c druga\u010dije.";
    case IpuzProblem::bad_cell: return cell_name(f) + ": " + quoted(d) + " nije ispravnog oblika.";
    case IpuzProblem::omitted_cell:
        return cell_name(f) + " je izostavljeno (null); ukr\u0161tenica ne mo\u017ee da izostavi polje.";
    case IpuzProblem::bad_label: return cell_name(f) + ": oznaka " + quoted(d) + " nije broj re\u010di.";
    case IpuzProblem::repeated_label:
        return cell_name(f) + ": broj " + std::to_string(f.number) + " ve\u0107 nosi drugo polje.";
    case IpuzProblem::unknown_style:
        return cell_name(f) + ": stil " + quoted(d) +
               " ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo kru\u017ei\u0107 i isprekidane ivice).";
    case IpuzProblem::bad_style:
        return cell_name(f) + ": " + quoted(d) +
               " nema oznaku polja u ukr\u0161tenici (kru\u017ei\u0107 je \u201eshapebg\u201c: \u201ecircle\u201c, a "
               "isprekidana je najvi\u0161e jedna uspravna i jedna vodoravna ivica slovnog polja).";
    case IpuzProblem::unknown_named_style: return cell_name(f) + ": stil " + quoted(d) + " nije u \u201estyles\u201c.";
    case IpuzProblem::bad_letter: return cell_name(f) + ": " + quoted(d) + " nije slovo srpske azbuke.";
    case IpuzProblem::not_in_charset: return cell_name(f) + ": slovo " + quoted(d) + " nije u \u201echarset\u201c.";
    case IpuzProblem::no_solution:
        // Columns count from 1, so column 0 marks a fault of the whole file and not of one field.
        if (f.col == 0) return "datoteka nema re\u0161enje (\u201esolution\u201c).";
        return cell_name(f) + " nema slovo re\u0161enja.";
    case IpuzProblem::block_mismatch:
        return cell_name(f) + ": " + quoted(d) + " se ne sla\u017ee sa \u201epuzzle\u201c u tome da li je polje crno.";
    case IpuzProblem::unknown_direction: return "lista pitanja " + quoted(d) + " nije \u201eAcross\u201c ni \u201eDown\u201c.";
    case IpuzProblem::bad_clue:
        return clue_name(f) + " nije oblika [broj, \"tekst\"] ni {\"number\": broj, \"clue\": \"tekst\"}.";
    case IpuzProblem::clue_number_missing:
        return clue_name(f) + ": nijedno polje ne nosi broj " + std::to_string(f.number) + ".";
    case IpuzProblem::not_a_word_start:
        return clue_name(f) + ": u polju s brojem " + std::to_string(f.number) + " ne po\u010dinje " +
               (f.direction == 1 ? "vodoravna" : "uspravna") + " re\u010d.";
    case IpuzProblem::repeated_clue: return clue_name(f) + " je navedeno dvaput.";
    case IpuzProblem::word_without_clue:
        return "re\u010d " + direction_name(f.direction) + " " + std::to_string(f.number) + " (" + cell_name(f) +
               ") nema pitanje.";
    case IpuzProblem::bad_clue_text:
        return clue_name(f) + ": znak " + quoted(d) +
               " ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo slova srpske azbuke i znaci ASCII).";
    case IpuzProblem::dollar_in_text: return clue_name(f) + ": tekst ne sme da sadr\u017ei \u201e$\u201c.";
    case IpuzProblem::bad_media_name:
        return clue_name(f) + ": ime medija " + quoted(d) +
               " nije obi\u010dno ime datoteke pored datoteke ipuz (bez putanje, \u201e..\u201c, \u201e$\u201c, "
               "\u201e;\u201c i slova sa kva\u010dicama).";
    case IpuzProblem::not_a_picture:
        return clue_name(f) + ": slika " + quoted(d) + " nije .bmp; program prikazuje samo slike BMP.";
    case IpuzProblem::bad_text: {
        // Here `detail` holds a key and the offending character joined by ": ". For "title: #" the
        // separator is at 5 and the character starts at 7.
        const auto colon = d.find(": ");
        return quoted(d.substr(0, colon)) + ": znak " + quoted(d.substr(colon + 2)) +
               " ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo slova srpske azbuke i znaci ASCII).";
    }
    case IpuzProblem::bad_extension:
        return "\u201e" + std::string(ipuz_extension_key) + "\u201c: " + quoted(d) + " nije ispravnog oblika.";
    }
    // Reached only when no case above has returned; the switch has no default.
    return "gre\u0161ka.";
}

// The stages are reading, looking for the media, a trial parse of the generated source, and the
// making. Errors at one stage end the work before the next, so media are not asked for while the
// ipuz text has faults.
MakeResult make_puzzle_from_ipuz(std::string_view text, const std::string& default_name, const MediaFiles& media) {
    MakeResult result;
    const IpuzRead read = read_ipuz(text, default_name);
    for (const IpuzFault& f : read.faults) result.errors.push_back(ipuz_message(f));
    // A list as long as the limit may not be complete, so a closing line says that only the first
    // faults are shown.
    if (read.faults.size() >= ipuz_fault_limit)
        result.errors.push_back("... (prikazano je prvih " + std::to_string(ipuz_fault_limit) + " gre\u0161aka)");
    if (!result.ok()) return result;
    // The loop does not stop at the first missing file, so one run names every clue whose media
    // file is absent.
    for (const IpuzMediaUse& use : read.media) {
        if (!media(use.name))
            result.errors.push_back("pitanje " + direction_name(use.direction) + " " + std::to_string(use.number) +
                                    ": medij " + quoted(use.name) +
                                    " nije pored datoteke ipuz (ili nije obi\u010dna datoteka).");
    }
    if (!result.ok()) return result;
    if (read.numbers_differ)
        result.notes.push_back("brojevi polja nisu oni koje ukr\u0161tenica dobija (prvi put u polju (" +
                               std::to_string(read.numbers_col) + ", " + std::to_string(read.numbers_row) +
                               ")); pitanja su vezana za polja sa njihovim brojevima, a brojevi se ra\u010dunaju "
                               "iznova.");
    // The way on is the source's: the design written as a source and made.
    const std::string source = write_source(read.design);
    // Only the success or the fault of this parse is used; make_puzzle is given the source text,
    // not the parsed design.
    const Result<PuzzleDesign, SourceFault> check = parse_source(source, read.design.name);
    if (!check) {
        Error<SourceFault> fault = check.error();
        // The line number refers to the source text generated above, which the user never sees, so
        // it is cleared before the message is built.
        fault.code.line = 0;
        result.errors.push_back(source_message(fault));
        return result;
    }
    MakeResult made = make_puzzle(source, read.design.name, media);
    // `made` is returned in place of `result`, so the notes gathered so far must be carried over.
    // They go in front to keep the order in which they arose.
    made.notes.insert(made.notes.begin(), result.notes.begin(), result.notes.end());
    // A continuation that was missing stays missing.
    for (const Integer p : read.missing) {
        const std::string base = read.design.name + continuation_number_text(p);
        // Both the puzzle file and the archive of this continuation are dropped, matched by whole
        // name so that files of other continuations stay. Doing it after the making lets
        // make_puzzle work with the full set of continuations.
        std::erase_if(made.files, [&base](const MadeFile& f) { return f.name == base + ".pzm" || f.name == base + ".pzd"; });
    }
    return made;
}

MakeResult make_ipuz_file(const std::string& ipuz_path) {
    std::error_code error;
    const std::optional<std::string> text = read_file_bytes(ipuz_path);
    // On some platforms a directory can be opened like a file, hence the second test. The overload
    // with an error code returns false on failure instead of throwing.
    if (!text || fs::is_directory(ipuz_path, error)) {
        MakeResult result;
        result.errors.push_back(ipuz_path + ": datoteka ne mo\u017ee da se pro\u010dita.");
        return result;
    }
    const std::string folder = fs::path(ipuz_path).parent_path().string();
    std::vector<std::string> read{ipuz_path};
    const MediaFiles beside = media_files_in(folder);
    MakeResult result = make_puzzle_from_ipuz(*text, stem_of(ipuz_path), [&](const std::string& name) {
        // The path is noted before the lookup, so files that were asked for but not found are
        // listed too, and a name asked for twice appears twice. An empty folder becomes ".", the
        // current directory.
        read.push_back((fs::path(folder.empty() ? "." : folder) / name).string());
        return beside(name);
    });
    // The lambda adds to `read` by reference, so the list may be moved out only when no more
    // lookups can come. The ipuz file itself is its first entry.
    result.inputs = std::move(read);
    return result;
}

namespace {

// A puzzle with a missing continuation has no source; its design is made
// from the files that are there, the missing fields "$2$" as the loader
// gives them. Their archives are not read: each index line stays as it is
// and the clues that name media stay plain texts.
std::optional<PuzzleDesign> design_with_missing(const std::string& puzzle_file, IpuzResult& result) {
    // An empty return has two meanings, told apart by result.errors: with an error the export must
    // stop, without one puzzle_ipuz goes on to its ordinary route.
    const PuzzleInFolder place = puzzle_in_folder(puzzle_file);
    if (!place.listed) return std::nullopt;
    const LoadResult loaded = read_puzzle(place.folder, place.name, place.listing);
    if (!loaded.ok()) return std::nullopt;
    const PuzzleModel& model = loaded->model;
    if (model.continuation_digits != 3) return std::nullopt;
    RawPuzzle raw;
    raw.name = model.continuation_prefix;
    raw.numbered_files = true;
    raw.count = model.continuation_count;
    raw.layout = model.continuation_layout;
    raw.block_cols = model.continuation_cols;
    raw.block_rows = model.continuation_rows;
    raw.grid = Grid(model.grid_cols(), model.grid_rows());
    std::optional<HeaderLines> present_header;
    std::vector<bool> present(static_cast<std::size_t>(raw.count), false);
    raw.headers.resize(static_cast<std::size_t>(raw.count));
    raw.paths.resize(static_cast<std::size_t>(raw.count));
    // Each field takes two lines in a continuation file. A block of 10 by 5 has 50 records, so
    // with nine header lines its file must split into 9 + 100 = 109 lines.
    const std::size_t records = static_cast<std::size_t>(raw.block_cols) * static_cast<std::size_t>(raw.block_rows);
    for (Integer p = 1; p <= raw.count; ++p) {
        const auto k = static_cast<std::size_t>(p - 1);
        const ContinuationBlock b = continuation_block(raw.layout, raw.block_cols, raw.block_rows, p);
        // All fields of the block start out as missing. A continuation that is present overwrites
        // every one of them, and an absent one leaves them as they are.
        std::vector<Field> fields(records, Field{std::string(missing_field), ""});
        // A state equal to the continuation's own number means it was loaded. One without a file
        // name is still treated as missing, since there is nothing to read.
        if (model.continuation_state[k] == p && !model.continuation_file[k].empty()) {
            const std::optional<std::string> bytes = read_file_bytes(model.continuation_file[k]);
            if (!bytes) return std::nullopt;
            const std::vector<std::string> lines = split_lines(*bytes);
            // This must come before the copying below, which indexes `lines` up to the last record
            // without further checks.
            if (lines.size() != header_line_count + 2 * records) {
                result.errors.push_back(model.continuation_file[k] + ": datoteka nije samo devet redova zaglavlja "
                                        "i zapisi polja sa CR LF; ipuz ne bi mogao da je ponovi.");
                return std::nullopt;
            }
            std::copy(lines.begin(), lines.begin() + header_line_count, raw.headers[k].begin());
            // With nine header lines, record 3, counted from 0, is lines[15] and lines[16].
            for (std::size_t i = 0; i < records; ++i)
                fields[i] = Field{lines[header_line_count + 2 * i], lines[header_line_count + 2 * i + 1]};
            // A matching line count does not prove that the file can be reproduced. Writing the
            // block again and comparing all bytes also catches differences that splitting into
            // lines could hide, such as other line ends.
            if (write_block(raw.headers[k], fields) != *bytes) {
                result.errors.push_back(model.continuation_file[k] + ": datoteka nije samo devet redova zaglavlja "
                                        "i zapisi polja sa CR LF; ipuz ne bi mogao da je ponovi.");
                return std::nullopt;
            }
            raw.paths[k] = model.continuation_file[k];
            present[k] = true;
            if (!present_header) present_header = raw.headers[k];
        }
        // Records are stored row by row, left to right inside the block, and `i` must advance in
        // that same order. `b` gives the block's bounds in the whole grid, so the blocks together
        // fill one grid.
        std::size_t i = 0;
        for (Long r = b.row1; r <= b.row2; ++r)
            for (Long c = b.col1; c <= b.col2; ++c)
                raw.grid.at(static_cast<Integer>(c), static_cast<Integer>(r)) = std::move(fields[i++]);
    }
    // With no continuation present there is no header to lend to the others, and the design is
    // given up without an error.
    if (!present_header) return std::nullopt;
    // A missing continuation's header is never written; it is given the
    // lines of one that is there.
    for (std::size_t k = 0; k < present.size(); ++k)
        if (!present[k]) raw.headers[k] = *present_header;
    // One entry for each continuation, all left empty on this route.
    std::vector<RawMedia> media(static_cast<std::size_t>(raw.count));
    for (std::size_t k = 0; k < present.size(); ++k) {
        if (!present[k]) continue;
        if (raw.headers[k][0].find('/') != std::string::npos)
            result.notes.push_back(raw.paths[k] + ": uz nastavak koji nedostaje arhiva se ne prenosi; prvi red ostaje "
                                   "kakav jeste, a pitanja bez medija.");
    }
    return design_of(raw, media, true);
}

}  // namespace

IpuzResult puzzle_ipuz(const std::string& puzzle_file) {
    IpuzResult result;
    {
        // A missing continuation: the fields that are there, the rest null.
        const PuzzleInFolder place = puzzle_in_folder(puzzle_file);
        Error<LoadError> load_error;
        // This read only decides the route; its puzzle data is not used. An unreadable folder is
        // turned into not_loadable, so it is not taken for a missing continuation and goes on to
        // the ordinary route.
        const Result<RawPuzzle, RawProblem> raw =
            place.listed ? read_raw_puzzle(place.folder, place.name, place.listing, read_file_bytes, &load_error)
                         : Result<RawPuzzle, RawProblem>(Error<RawProblem>{RawProblem::not_loadable, ""});
        if (!raw && raw.error().code == RawProblem::missing_continuation) {
            const std::optional<PuzzleDesign> design = design_with_missing(puzzle_file, result);
            // Errors have to be looked at before `design`, because an empty design without errors
            // falls through to the ordinary route.
            if (!result.ok()) return result;
            if (design) {
                const Result<PuzzleDesign, SourceFault> parsed = parse_source(write_source(*design), design->name);
                // A failed parse is not reported here; control goes on to the ordinary route.
                if (parsed) {
                    result.text = ipuz_text(*parsed);
                    const IpuzRead back = read_ipuz(result.text, parsed->name);
                    // The designs are compared through their source texts, and only if the read
                    // succeeded. A difference gives a note, not an error, and the ipuz text is
                    // still returned. This route returns no media.
                    if (!back.ok() || write_source(back.design) != write_source(*parsed))
                        result.notes.push_back(puzzle_file + ": od datoteke ipuz bi nastala druga\u010dija ukr\u0161tenica.");
                    return result;
                }
            }
        }
    }
    SourceResult source = puzzle_source(puzzle_file, true);
    result.errors = std::move(source.errors);
    // The notes are assigned, not appended, so any left by an unfinished attempt above are dropped
    // together with that attempt.
    result.notes = std::move(source.notes);
    if (!result.ok()) return result;
    // The design takes its name from the puzzle file, so "dir/kos.pzm" is parsed under the name
    // "kos".
    const Result<PuzzleDesign, SourceFault> design = parse_source(source.text, stem_of(puzzle_file));
    if (!design) {
        result.errors.push_back("izvor ne daje ukr\u0161tenicu: " + source_message(design.error()));
        return result;
    }
    result.text = ipuz_text(*design);
    result.media = std::move(source.media);
    // Read back, it must describe the same puzzle.
    const IpuzRead back = read_ipuz(result.text, design->name);
    if (!back.ok() || write_source(back.design) != write_source(*design))
        result.notes.push_back(puzzle_file + ": od datoteke ipuz bi nastala druga\u010dija ukr\u0161tenica.");
    return result;
}

// Returns 0 on success, 1 when the export or the writing fails, and 2 when the arguments are
// wrong.
int ipuz_command(const std::vector<std::string>& args) {
    std::string puzzle;
    std::string output;
    bool replace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An "-o" at the very end has no value, fails this test and ends up as an unknown option,
        // since the branch for the puzzle name takes nothing that begins with "-". A repeated "-o"
        // keeps the last name, while a second puzzle name is refused.
        if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--zameni") {
            replace = true;
        } else if (!args[i].empty() && args[i][0] != '-' && puzzle.empty()) {
            puzzle = args[i];
        } else {
            print_lines({"nepoznata opcija " + args[i]}, "Gre\u0161ka: ");
            std::fprintf(stderr, "Upotreba:\n%s", ipuz_usage);
            return 2;
        }
    }
    if (puzzle.empty()) {
        std::fprintf(stderr, "Upotreba:\n%s", ipuz_usage);
        return 2;
    }
    const IpuzResult result = puzzle_ipuz(puzzle);
    print_lines(result.errors, "Gre\u0161ka: ");
    // Notes are printed only for a successful export; after an error they are left out.
    if (!result.ok()) return 1;
    print_lines(result.notes, "Napomena: ");
    if (output.empty()) {
        // The text goes out with its explicit length, byte for byte. The remark about media uses
        // stderr so that it does not mix with the ipuz text on stdout.
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
        if (!result.media.empty())
            std::fprintf(stderr, "Napomena: mediji se zapisuju samo uz -o UKRSTENICA.ipuz, pored nje.\n");
        return 0;
    }
    // The media go beside the file, as source puts them beside a source,
    // under the rule of every output (tool_output.h).
    const fs::path target(output);
    // A path such as "out/" ends in a separator and has no file name, so there would be nothing to
    // call the ipuz file.
    if (target.filename().empty()) {
        print_lines({output + ": nije ime datoteke."}, "Gre\u0161ka: ");
        return 1;
    }
    // The ipuz file comes first and the media follow under their own names, all for the one folder
    // taken from the output path.
    std::vector<MadeFile> files{{target.filename().string(), result.text}};
    for (const PackItem& item : result.media) files.push_back({item.name, item.bytes});
    OutputRules rules;
    rules.replace = replace;
    // The puzzle's own files are never an output.
    const PuzzleInFolder place = puzzle_in_folder(puzzle);
    rules.inputs.push_back(puzzle);
    // The listing holds bare names and the folder ends in "/", so joining them gives usable paths.
    // This covers every .pzm file of the folder, including those of other puzzles.
    for (const std::string& name : place.listing) rules.inputs.push_back(place.folder + name);
    const std::string folder = target.parent_path().string();
    std::vector<std::string> errors = check_outputs(folder, files, rules);
    // The rules are checked for the whole set before the first file is written, so a refused name
    // leaves nothing half done. Errors from the writing join the same list, which then decides the
    // exit code.
    if (errors.empty()) write_outputs(folder, files, {}, errors);
    print_lines(errors, "Gre\u0161ka: ");
    return errors.empty() ? 0 : 1;
}

}  // namespace kaltis::pack
