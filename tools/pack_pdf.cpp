/*
 * Turns a puzzle file into a printable PDF from the command line. Without KALTIS_PACK_PDF the
 * command just prints a refusal and returns 1. Otherwise the arguments are gathered into one
 * struct, the puzzle is loaded and checked, and the output path is compared with the puzzle's own
 * files before any drawing starts. The PDF is built wholly in memory and then goes through the
 * output rules to the disk, so a failure while drawing leaves an existing file as it was.
 */
#include "pack_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <filesystem>

#ifdef KALTIS_PACK_PDF
#include <QGuiApplication>

#include "core/files/ascii_text.h"
#include "core/files/puzzle_source.h"
#include "media_pack.h"
#include "platform/print.h"
#include "tool_output.h"
#endif

namespace kaltis::pack {

#ifndef KALTIS_PACK_PDF

int pdf_command(const std::vector<std::string>&) {
    std::fprintf(stderr, "Gre\u0161ka: ova verzija programa ne pravi PDF (napravljena je bez Qt-a).\n");
    return 1;
}

#else

namespace {

// Filled by parse(); pdf_command later completes `choices` with the title and subtitles, which
// need the loaded model.
struct PdfArgs {
    std::string puzzle;
    std::string output;
    bool replace = false;
    platform::PrintChoices choices;
    bool description = false;
    std::string author;  // UTF-8, as typed
};

// "6" or "6.5" millimetres, 4 to 15: tenths; 0 when it is not such a size.
int field_tenths(const std::string& mm) {
    char* end = nullptr;
    const double value = std::strtod(mm.c_str(), &end);
    // `end` must reach the terminator, so "6mm" is refused. The range test is negated as a whole
    // so that NaN, which strtod accepts, fails it too.
    if (mm.empty() || end == nullptr || *end != '\0' || !(value >= 4 && value <= 15)) return 0;
    // Rounded, not cut off, since a decimal fraction times ten may land just under a whole number:
    // 6.5 gives 65, and 6.54 gives 65 as well.
    return static_cast<int>(std::lround(value * 10));
}

// Only `s` is lowered, so `tail` must be given in lower case.
bool ends_with_ci(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && lower_ascii(s.substr(s.size() - tail.size())) == tail;
}

// The output next to the puzzle: its name with ".pdf" for ".pzm".
std::string default_output(const std::string& puzzle) {
    // "zima.PZM" gives "zima.pdf"; a name without that ending is kept whole, so "zima.x" gives
    // "zima.x.pdf".
    const std::string base = ends_with_ci(puzzle, ".pzm") ? puzzle.substr(0, puzzle.size() - 4) : puzzle;
    return base + ".pdf";
}

// The PDF must never take the place of a puzzle or its media: no name of
// theirs, and none of this puzzle's own files under another name (a link).
bool takes_a_puzzles_place(const std::string& output, const PuzzleModel& model) {
    if (ends_with_ci(output, ".pzm") || ends_with_ci(output, ".pzd")) return true;
    // With an error_code, equivalent() answers false instead of throwing when a path does not
    // exist, as with a PDF not made yet.
    std::error_code error;
    for (const std::string& file : model.continuation_file) {
        if (file.empty()) continue;
        // The archive has the puzzle file's name with the last four characters replaced. The min
        // keeps the subtraction from wrapping below zero on a shorter name.
        const std::string archive = file.substr(0, file.size() - std::min<std::size_t>(file.size(), 4)) + ".pzd";
        for (const std::string& own : {file, archive})
            if (std::filesystem::equivalent(output, own, error)) return true;
    }
    return false;
}

void print_error(const std::string& line) { print_lines({line}, "Gre\u0161ka: "); }

// Returns false so that parse() can report and fail in one statement.
bool usage_error(const std::string& what) {
    print_error(what);
    std::fprintf(stderr, "Upotreba:\n%s", pdf_usage);
    return false;
}

bool parse(const std::vector<std::string>& args, PdfArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option takes the next argument as its value whatever it looks like. When it stands
        // last, this test fails and the option falls through to the unknown ones. A lone "-"
        // counts as a puzzle name.
        if (arg == "-o" && i + 1 < args.size()) out.output = args[++i];
        else if (arg == "--resenje") out.choices.letters = ShownLetter::Solution;
        else if (arg == "--cirilica") out.choices.script = Script::Cyrillic;
        else if (arg == "--zameni") out.replace = true;
        else if (arg == "--polozeno") out.choices.landscape = true;
        else if (arg == "--resenje-na-kraju") out.choices.solution_grid = true;
        else if (arg == "--opis") out.description = true;
        else if (arg == "--autor" && i + 1 < args.size()) out.author = args[++i];
        else if (arg == "--polje" && i + 1 < args.size()) {
            out.choices.field = field_tenths(args[++i]);
            if (out.choices.field == 0) return usage_error("veli\u010dina polja je broj milimetara od 4 do 15: " + args[i]);
        }
        else if (arg.size() >= 2 && arg[0] == '-') return usage_error("nepoznata opcija " + arg);
        else if (out.puzzle.empty()) out.puzzle = arg;
        else return usage_error("vi\u0161ak argumenata: " + arg);
    }
    if (out.puzzle.empty()) return usage_error("nije zadata ukr\u0161tenica");
    // Done after the loop because the options may stand before the puzzle's name. An empty value
    // after -o counts as none given.
    if (out.output.empty()) out.output = default_output(out.puzzle);
    return true;
}

}  // namespace

int pdf_command(const std::vector<std::string>& args) {
    PdfArgs a;
    if (!parse(args, a)) return 2;
    CheckReport report;
    const std::optional<LoadResult> loaded = load_checked_puzzle(a.puzzle, report);
    if (!loaded) {
        print_lines(report.errors, "Gre\u0161ka: ");
        return 1;
    }
    const PuzzleModel& model = loaded->value().model;
    // Refused even with --zameni, which is consulted only in the output rules further down.
    if (takes_a_puzzles_place(a.output, model)) {
        print_error(a.output + ": PDF se ne upisuje preko ukr\u0161tenice ni arhive.");
        return 1;
    }
    // Fonts need a GUI application, but no screen; and the tool's output is
    // its own messages, not the toolkit's remarks on the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object is made, so that messages from its start are dropped
    // too.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // QGuiApplication keeps references to argc and argv, so they are locals declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "kaltis-pack";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    a.choices.title = platform::puzzle_title(model);
    if (a.description) {
        const std::string description = platform::puzzle_description(model);
        if (!description.empty()) a.choices.subtitles.push_back(description);
    }
    if (!a.author.empty()) {
        // Spelt as the source spells a title: letter by letter, in its case.
        const std::optional<std::string> author = file_spelling(a.author, nullptr, nullptr, Spelling::raw);
        if (!author) {
            std::fprintf(stderr, "Gre\u0161ka: --autor: tekst sme da sadr\u017ei samo slova azbuke i znake ASCII.\n");
            return 2;
        }
        a.choices.subtitles.push_back(*author);
    }
    // Set by the drawing call; zero pages is treated below as a failure.
    int pages = 0;
    const std::string bytes = platform::puzzle_pdf_bytes(model, a.choices, pages);
    const std::filesystem::path target(a.output);
    std::vector<MadeFile> files{{target.filename().string(), bytes}};
    std::vector<std::string> errors;
    // The file name is empty for a path such as "izlaz/", which names a folder and no file.
    if (pages == 0 || target.filename().empty()) {
        errors.push_back(a.output + ": PDF ne mo\u017ee da se zapi\u0161e.");
    } else {
        // Under the rule of every output; a PDF is replaced by a PDF anyway.
        OutputRules rules;
        rules.replace = a.replace;
        // Judged by the first five bytes, not by the name: a text file called "a.pdf" still needs
        // --zameni.
        rules.replaces_anyway = [](const std::string& existing) { return existing.compare(0, 5, "%PDF-") == 0; };
        rules.differs = "datoteka ve\u0107 postoji i nije PDF";
        for (const std::string& file : model.continuation_file)
            if (!file.empty()) rules.inputs.push_back(file);
        const std::string folder = target.parent_path().string();
        errors = check_outputs(folder, files, rules);
        // Writing starts only when the check found nothing. Its own errors go into the same list,
        // so one test below covers both steps.
        if (errors.empty()) write_outputs(folder, files, {}, errors, "PDF");
    }
    if (!errors.empty()) {
        print_lines(errors, "Gre\u0161ka: ");
        return 1;
    }
    // Serbian plural: 2, 3, 4 and 22 take "strane"; 1, 5, 12 and 21 take "strana".
    const bool few = pages % 10 >= 2 && pages % 10 <= 4 && (pages % 100 < 12 || pages % 100 > 14);
    const std::string done = terminal_text(a.output) + ": " + std::to_string(pages) + (few ? " strane\n" : " strana\n");
    std::fwrite(done.data(), 1, done.size(), stdout);
    return 0;
}

#endif

}  // namespace kaltis::pack
