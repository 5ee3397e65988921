#include "pack_pdf.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#ifdef KALTIS_PACK_PDF
#include <QGuiApplication>

#include "core/files/ascii_text.h"
#include "media_pack.h"
#include "platform/print.h"
#endif

namespace kaltis::pack {

#ifndef KALTIS_PACK_PDF

int pdf_command(const std::vector<std::string>&) {
    std::fprintf(stderr, "Gre\u0161ka: ova verzija programa ne pravi PDF (napravljena je bez Qt-a).\n");
    return 1;
}

#else

namespace {

struct PdfArgs {
    std::string puzzle;
    std::string output;
    platform::PrintChoices choices;
};

bool ends_with_ci(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && lower_ascii(s.substr(s.size() - tail.size())) == tail;
}

// The output next to the puzzle: its name with ".pdf" for ".pzm".
std::string default_output(const std::string& puzzle) {
    const std::string base = ends_with_ci(puzzle, ".pzm") ? puzzle.substr(0, puzzle.size() - 4) : puzzle;
    return base + ".pdf";
}

// The PDF must never take the place of a puzzle or its media: no name of
// theirs, and none of this puzzle's own files under another name (a link).
bool takes_a_puzzles_place(const std::string& output, const PuzzleModel& model) {
    if (ends_with_ci(output, ".pzm") || ends_with_ci(output, ".pzd")) return true;
    std::error_code error;
    for (const std::string& file : model.continuation_file) {
        if (file.empty()) continue;
        const std::string archive = file.substr(0, file.size() - std::min<std::size_t>(file.size(), 4)) + ".pzd";
        for (const std::string& own : {file, archive})
            if (std::filesystem::equivalent(output, own, error)) return true;
    }
    return false;
}

bool usage_error(const std::string& what) {
    std::fprintf(stderr, "Gre\u0161ka: %s\nUpotreba:\n%s", what.c_str(), pdf_usage);
    return false;
}

bool parse(const std::vector<std::string>& args, PdfArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" && i + 1 < args.size()) out.output = args[++i];
        else if (arg == "--resenje") out.choices.letters = ShownLetter::Solution;
        else if (arg == "--cirilica") out.choices.script = Script::Cyrillic;
        else if (arg.size() >= 2 && arg[0] == '-') return usage_error("nepoznata opcija " + arg);
        else if (out.puzzle.empty()) out.puzzle = arg;
        else return usage_error("vi\u0161ak argumenata: " + arg);
    }
    if (out.puzzle.empty()) return usage_error("nije zadata ukr\u0161tenica");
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
        for (const std::string& e : report.errors) std::fprintf(stderr, "Gre\u0161ka: %s\n", e.c_str());
        return 1;
    }
    const PuzzleModel& model = loaded->value().model;
    if (takes_a_puzzles_place(a.output, model)) {
        std::fprintf(stderr, "Gre\u0161ka: %s: PDF se ne upisuje preko ukr\u0161tenice ni arhive.\n",
                     a.output.c_str());
        return 1;
    }
    // Fonts need a GUI application, but no screen; and the tool's output is
    // its own messages, not the toolkit's remarks on the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int argc = 1;
    char name[] = "kaltis-pack";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    a.choices.title = platform::puzzle_title(model);
    const int pages = platform::write_puzzle_pdf(a.output, model, a.choices);
    if (pages == 0) {
        std::fprintf(stderr, "Gre\u0161ka: %s: PDF ne mo\u017ee da se zapi\u0161e.\n", a.output.c_str());
        return 1;
    }
    const bool few = pages % 10 >= 2 && pages % 10 <= 4 && (pages % 100 < 12 || pages % 100 > 14);
    std::printf("%s: %d %s\n", a.output.c_str(), pages, few ? "strane" : "strana");
    return 0;
}

#endif

}  // namespace kaltis::pack
