// kaltis-pack: the authoring tool. Makes a puzzle from its readable source
// and writes the source of an existing puzzle; writes the media archive of a
// puzzle file and prints the index line that goes into line 1 of that file;
// with --check, checks a puzzle's media against its archives.
//
//   kaltis-pack make IZVOR.txt [-o FASCIKLA] [--zameni]
//   kaltis-pack source UKRSTENICA.pzm [-o IZVOR.txt] [--bez-upisanih] [--zameni]
//   kaltis-pack kostur IZVOR.txt
//   kaltis-pack -o ARHIVA.pzd [--first TEKST] [--zameni] DATOTEKA...
//   kaltis-pack --check UKRSTENICA.pzm [DATOTEKA...]
//   kaltis-pack pdf UKRSTENICA.pzm [-o UKRSTENICA.pdf] [--resenje] [--cirilica] ... [--zameni]
//   kaltis-pack ipuz UKRSTENICA.pzm [-o UKRSTENICA.ipuz] [--zameni]
//   kaltis-pack make UKRSTENICA.ipuz [-o FASCIKLA] [--zameni]
//
// Every output follows one rule (tool_output.h): a regular file is replaced
// only when it holds the same bytes already, is a PDF under a new PDF, or
// with --zameni; a link, folder, pipe or device never, nor a file read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/puzzle_loader.h"
#include "media_pack.h"
#include "pack_ipuz.h"
#include "pack_pdf.h"
#include "puzzle_make.h"
#include "tool_output.h"

namespace {

// Reads the command line, runs one job and returns the exit status. The first word picks the job,
// and a command line that starts with none of the known words is read as options and files for
// packing an archive. A handler that writes files builds its whole result in memory through
// kaltis::pack, stops if that result carries errors, passes the planned files to check_outputs,
// and calls write_outputs only while the error list is still empty. The handlers here return 0
// when the job is done and 1 when it failed; a command line they cannot use gives the usage text
// and 2.
const char* const usage =
    "Upotreba:\n"
    "  kaltis-pack make IZVOR.txt [-o FASCIKLA] [--zameni]\n"
    "      pravi ukr\u0161tenicu (.pzm, nastavke i arhive .pzd) od izvora; mediji se\n"
    "      uzimaju iz fascikle izvora; podrazumeva se fascikla izvora\n"
    "  kaltis-pack source UKRSTENICA.pzm [-o IZVOR.txt] [--bez-upisanih] [--zameni]\n"
    "      ispisuje izvor postoje\u0107e ukr\u0161tenice; sa -o ga zapisuje u IZVOR.txt i\n"
    "      pored njega stavlja medije iz arhiva\n"
    "  kaltis-pack kostur IZVOR.txt\n"
    "      ispisuje red pitanja za svaku re\u010d bez pitanja (broj, odgovor), da se\n"
    "      dopi\u0161e i doda izvoru: kaltis-pack kostur IZVOR.txt >> IZVOR.txt\n"
    "  kaltis-pack -o ARHIVA.pzd [--first TEKST] [--zameni] DATOTEKA...\n"
    "      pakuje datoteke u arhivu i ispisuje red indeksa (prvi red datoteke\n"
    "      ukr\u0161tenice); TEKST je prvo polje indeksa (podrazumeva se ime arhive)\n"
    "  kaltis-pack --check UKRSTENICA.pzm [DATOTEKA...]\n"
    "      proverava da je svaki medijski naziv iz pitanja u indeksu i da se svaka\n"
    "      stavka \u010dita cela; zadate datoteke se porede sa pro\u010ditanim stavkama\n"
    "  Postoje\u0107a datoteka druga\u010dijeg sadr\u017eaja zamenjuje se samo uz --zameni\n"
    "  (PDF preko PDF-a i bez toga); veza, fascikla i cev nikad.\n";

void print_all(const std::vector<std::string>& lines, const std::string& prefix) {
    kaltis::pack::print_lines(lines, prefix);
}

void print_error(const std::string& line) { print_all({line}, "Gre\u0161ka: "); }

// A path on standard output, one a line.
void print_path(const std::string& path) {
    // The newline is added after terminal_text has had the path, so the line ending is not part of
    // what that function may change.
    const std::string shown = kaltis::pack::terminal_text(path) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
}

bool has_switch(const std::vector<std::string>& switches, const char* name) {
    // The elements are std::string, so the comparison with `name` is by text and not by pointer.
    return std::find(switches.begin(), switches.end(), name) != switches.end();
}

// "1 nastavak", "3 nastavka", "5 nastavaka".
std::string continuations_text(std::size_t n) {
    // The last digit picks the form, except that 11 to 14 take the plural whatever hundreds stand
    // before them. So 1 and 21 give "nastavak", 3 and 22 give "nastavka", while 0, 5, 11 and 112
    // give "nastavaka"; 112 % 100 is 12, which counts as a teen.
    const std::size_t last = n % 10;
    const bool teen = n % 100 >= 11 && n % 100 <= 14;
    const char* word = last == 1 && !teen ? "nastavak" : last >= 2 && last <= 4 && !teen ? "nastavka" : "nastavaka";
    return std::to_string(n) + " " + word;
}

int check(const std::string& puzzle, const std::vector<std::string>& files) {
    const kaltis::pack::CheckReport report = kaltis::pack::check_puzzle_media(puzzle, files);
    // Notes are printed before the result is judged, so they are shown for a puzzle that fails as
    // well.
    print_all(report.notes, "");
    print_all(report.errors, "Gre\u0161ka: ");
    if (!report.ok()) return 1;
    std::fprintf(stderr, "Provera je u redu.\n");
    return 0;
}

// A null `first_field` means that --first was not given. The pointer keeps that apart from an
// empty text given on purpose, which goes into the index as it is.
int pack(const std::string& output, const std::string* first_field, bool replace, const std::vector<std::string>& files) {
    std::vector<kaltis::pack::PackItem> items;
    bool unreadable = false;
    for (const std::string& file : files) {
        std::optional<std::string> bytes = kaltis::read_file_bytes(file);
        // A folder is refused here even if read_file_bytes returned something for it.
        if (!bytes || std::filesystem::is_directory(file)) {
            print_error(file + ": datoteka ne mo\u017ee da se pro\u010dita.");
            unreadable = true;
            // The loop goes on after a bad file so that one run names them all; the flag then
            // stops the job before anything is packed.
            continue;
        }
        // The item is named by the last part of the path alone: "slike/a.jpg" goes in as "a.jpg".
        // Files with the same name from two folders therefore reach pack_media under one name.
        items.push_back({std::filesystem::path(file).filename().string(), std::move(*bytes)});
    }
    if (unreadable) return 1;
    const std::filesystem::path target(output);
    // A path that ends in a slash, such as "arhive/", has an empty file name.
    if (target.filename().empty()) {
        print_error(output + ": nije ime datoteke.");
        return 1;
    }
    // The stem drops the folder and the last extension only: "x/mediji.pzd" gives "mediji", and
    // "a.b.pzd" gives "a.b".
    const std::string first = first_field ? *first_field : target.stem().string();
    const kaltis::pack::PackResult result = kaltis::pack::pack_media(first, items);
    print_all(result.errors, "Gre\u0161ka: ");
    if (!result.ok()) return 1;
    print_all(result.notes, "Napomena: ");
    for (const auto& item : items)
        if (const auto note = kaltis::pack::media_content_note(item.name, item.bytes)) print_all({*note}, "Napomena: ");
    std::vector<kaltis::pack::MadeFile> out{{target.filename().string(), result.archive}};
    kaltis::pack::OutputRules rules;
    rules.replace = replace;
    // The packed files are named as inputs so that the output rule can refuse an archive path that
    // is one of them.
    rules.inputs = files;
    std::vector<std::string> errors = kaltis::pack::check_outputs(target.parent_path().string(), out, rules);
    // write_outputs reports its own failures by adding to `errors`, which is why the list is
    // tested again right after it.
    if (errors.empty()) kaltis::pack::write_outputs(target.parent_path().string(), out, {}, errors, "arhiva");
    if (!errors.empty()) {
        print_all(errors, "Gre\u0161ka: ");
        return 1;
    }
    // The index line is printed last: a run that fails has returned by now, so a captured line
    // goes with an archive that was written.
    std::printf("%s\n", result.index_line.c_str());
    return 0;
}

// Options of a subcommand: one operand, "-o VALUE" and the given switches.
struct SubcommandArgs {
    std::string operand;
    // Empty stands for "no -o given"; the handlers test it to choose their default.
    std::string output;
    std::vector<std::string> switches;
    bool ok = true;
};

SubcommandArgs read_subcommand_args(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    SubcommandArgs out;
    // args[0] is the subcommand's own name, so reading starts at 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Whatever follows -o is taken as its value, even if it begins with a dash. A trailing -o
        // with no value fails this test and ends as an unknown option below.
        if (arg == "-o" && i + 1 < args.size()) {
            out.output = args[++i];
        } else if (std::find(known.begin(), known.end(), arg) != known.end()) {
            out.switches.push_back(arg);
        } else if (!arg.empty() && arg[0] != '-' && out.operand.empty()) {
            // Only the first plain word is the operand; a second one is reported like an unknown
            // option. A file whose name begins with a dash has to be given with a folder, as
            // "./-izvor.txt".
            out.operand = arg;
        } else {
            print_error("nepoznata opcija " + arg);
            // Reading continues, so that every bad argument is reported in one run.
            out.ok = false;
        }
    }
    // A missing operand has printed no message of its own; the callers answer `ok == false` with
    // the usage text.
    out.ok = out.ok && !out.operand.empty();
    return out;
}

int make(const std::vector<std::string>& args) {
    const SubcommandArgs a = read_subcommand_args(args, {"--zameni"});
    if (!a.ok) {
        std::fputs(usage, stderr);
        return 2;
    }
    const bool replace = has_switch(a.switches, "--zameni");
    const kaltis::pack::MakeResult made = kaltis::pack::is_ipuz_name(a.operand)
                                              ? kaltis::pack::make_ipuz_file(a.operand)
                                              : kaltis::pack::make_puzzle_file(a.operand);
    print_all(made.errors, "Gre\u0161ka: " + a.operand + ": ");
    if (!made.ok()) return 1;
    print_all(made.notes, "Napomena: ");
    const std::string folder =
        !a.output.empty() ? a.output : std::filesystem::path(a.operand).parent_path().string();
    // `base` serves to build the paths that are shown. For "IZVOR.txt" without -o the folder is
    // empty and paths are shown as "./name", while the calls below get the empty folder itself.
    const std::filesystem::path base(folder.empty() ? "." : folder);

    // A file the player would read as a further continuation must not stay
    // beside the new puzzle; it goes only when the author asks and it is
    // provably this puzzle's own from an earlier make.
    std::vector<std::string> errors;
    std::vector<std::string> removed;
    // Counts the made files that end in ".pzm", leaving the archives out. The length test comes
    // first because size() - 4 would wrap around for a shorter name.
    const auto parts = static_cast<std::size_t>(std::count_if(made.files.begin(), made.files.end(), [](const auto& f) {
        return f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".pzm") == 0;
    }));
    for (const kaltis::pack::StrayContinuation& stray : kaltis::pack::stray_continuations(folder, made.files)) {
        const std::string path = (base / stray.name).string();
        const std::string number = std::to_string(stray.number);
        // Nothing is deleted here. The names are only collected, and write_outputs gets them once
        // the error list has proved empty, so one refused file keeps all the others in place.
        if (stray.earlier && replace) {
            removed.push_back(stray.name);
            if (!stray.archive.empty()) removed.push_back(stray.archive);
        } else if (stray.earlier) {
            errors.push_back(path + ": nastavak " + number + " ranije napravljene ukr\u0161tenice; nova ima " +
                             continuations_text(parts) + ", a program bi i ovaj \u010ditao kao njen. Ukloni ga ili "
                             "ponovi sa --zameni.");
        } else {
            // --zameni does not help in this case: a file not recognised as an earlier
            // continuation stops the job with or without it.
            errors.push_back(path + ": program bi ovu datoteku \u010ditao kao nastavak " + number +
                             " nove ukr\u0161tenice, a nije njen raniji nastavak; ukloni je ili joj promeni ime.");
        }
    }
    std::vector<kaltis::pack::MadeFile> files = made.files;
    kaltis::pack::OutputRules rules;
    rules.replace = replace;
    rules.inputs = made.inputs;
    // Added to the errors about stray continuations, so the author sees both kinds in one run.
    for (std::string& e : kaltis::pack::check_outputs(folder, files, rules)) errors.push_back(std::move(e));
    if (errors.empty()) kaltis::pack::write_outputs(folder, files, removed, errors);
    if (!errors.empty()) {
        print_all(errors, "Gre\u0161ka: ");
        return 1;
    }
    // Reached only after a successful write, so what is reported as removed was not merely
    // planned.
    for (const std::string& name : removed) {
        const bool archive = name.size() > 4 && name.compare(name.size() - 4, 4, ".pzd") == 0;
        print_all({(base / name).string() + (archive ? ": uklonjena arhiva ranijeg nastavka." : ": uklonjen raniji nastavak.")},
                  "Napomena: ");
    }
    for (const auto& file : made.files) print_path((base / file.name).string());
    return 0;
}

int skeleton(const std::vector<std::string>& args) {
    const SubcommandArgs a = read_subcommand_args(args, {});
    // The shared reader accepts -o for every subcommand; this one writes to standard output only,
    // so the option is turned down here.
    if (!a.ok || !a.output.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    const kaltis::pack::SkeletonResult result = kaltis::pack::clue_skeleton_file(a.operand);
    print_all(result.errors, ("Gre\u0161ka: " + a.operand + ": ").c_str());
    if (!result.ok()) return 1;
    print_all(result.notes, ("Napomena: " + a.operand + ": ").c_str());
    // Written by length and unaltered, because the usage text has the author append this output to
    // the source.
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    return 0;
}

int source(const std::vector<std::string>& args) {
    const SubcommandArgs a = read_subcommand_args(args, {"--bez-upisanih", "--zameni"});
    if (!a.ok) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The second argument is true unless --bez-upisanih was given.
    const kaltis::pack::SourceResult result =
        kaltis::pack::puzzle_source(a.operand, !has_switch(a.switches, "--bez-upisanih"));
    print_all(result.errors, "Gre\u0161ka: ");
    if (!result.ok()) return 1;
    print_all(result.notes, "Napomena: ");
    // Without -o no file is written, so --zameni has no effect. The remark about media goes to
    // stderr, which keeps it out of a source redirected to a file.
    if (a.output.empty()) {
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
        if (!result.media.empty())
            std::fprintf(stderr, "Napomena: mediji se zapisuju samo uz -o IZVOR.txt, pored izvora.\n");
        return 0;
    }
    // The media go beside the source, under the rule of every output.
    const std::filesystem::path target(a.output);
    if (target.filename().empty()) {
        print_error(a.output + ": nije ime datoteke.");
        return 1;
    }
    std::vector<kaltis::pack::MadeFile> files;
    // The source and its media form one list, so a single refused file stops the writing of them
    // all.
    files.push_back({target.filename().string(), result.text});
    for (const auto& item : result.media) files.push_back({item.name, item.bytes});
    kaltis::pack::OutputRules rules;
    rules.replace = has_switch(a.switches, "--zameni");
    rules.inputs = result.inputs;
    const std::string folder = target.parent_path().string();
    std::vector<std::string> errors = kaltis::pack::check_outputs(folder, files, rules);
    if (errors.empty()) kaltis::pack::write_outputs(folder, files, {}, errors);
    print_all(errors, "Gre\u0161ka: ");
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        // Help that was asked for is a result and goes to stdout with status 0; an empty command
        // line is a mistake and gets the same text on stderr with status 2.
        std::fputs(usage, args.empty() ? stderr : stdout);
        std::fputs(kaltis::pack::pdf_usage, args.empty() ? stderr : stdout);
        std::fputs(kaltis::pack::ipuz_usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // These words count only in first place. To pack a file that is itself named "make", put an
    // option before it, as in "-o a.pzd make".
    if (args[0] == "make") return make(args);
    if (args[0] == "source") return source(args);
    if (args[0] == "kostur") return skeleton(args);
    // ipuz_command and pdf_command get the arguments without the leading word, unlike the handlers
    // above, which get the whole list and skip it themselves.
    if (args[0] == "ipuz") return kaltis::pack::ipuz_command(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args[0] == "pdf") return kaltis::pack::pdf_command(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args[0] == "--check") {
        if (args.size() < 2) {
            std::fputs(usage, stderr);
            return 2;
        }
        return check(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    std::string output;
    std::string first;
    bool has_first = false;
    bool replace = false;
    std::vector<std::string> files;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are too short to be options and count as files. After
        // "--" everything does, so "-o a.pzd -- -slika.png" packs "-slika.png". Options and files
        // may otherwise be mixed in any order.
        if (only_files || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if (arg == "--zameni") {
            replace = true;
        } else if ((arg == "-o" || arg == "--first") && i + 1 < args.size()) {
            (arg == "-o" ? output : first) = args[++i];
            // Kept apart from the text itself, since --first may be given an empty value.
            has_first = has_first || arg == "--first";
        } else {
            // An -o or --first at the very end, with no value after it, also arrives here.
            print_error("nepoznata opcija " + arg);
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (output.empty() || files.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    return pack(output, has_first ? &first : nullptr, replace, files);
}
