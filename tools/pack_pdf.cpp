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
    bool description = false;
    std::string author;  // UTF-8, as typed
};

// The stored letters of a line typed in UTF-8 (Latin: š đ č ć ž and their
// capitals); any other character beyond ASCII becomes "?".
std::string stored_line(const std::string& utf8) {
    std::string out;
    for (const QChar c : QString::fromUtf8(utf8.c_str())) {
        const char16_t u = c.unicode();
        static constexpr std::pair<char16_t, char> letters[] = {
            {u'\u0161', '{'}, {u'\u0160', '['}, {u'\u0111', '|'}, {u'\u0110', '\\'}, {u'\u010d', '~'},
            {u'\u010c', '^'}, {u'\u0107', '}'}, {u'\u0106', ']'}, {u'\u017e', '`'}, {u'\u017d', '@'}};
        char stored = u >= 0x20 && u < 0x7F && std::string_view("{}[]|\\~^`@").find(static_cast<char>(u)) == std::string_view::npos
                          ? static_cast<char>(u)
                          : '?';
        for (const auto& [letter, code] : letters)
            if (letter == u) stored = code;
        out += stored;
    }
    return out;
}

// "6" or "6.5" millimetres, 4 to 15: tenths; 0 when it is not such a size.
int field_tenths(const std::string& mm) {
    char* end = nullptr;
    const double value = std::strtod(mm.c_str(), &end);
    if (mm.empty() || end == nullptr || *end != '\0' || !(value >= 4 && value <= 15)) return 0;
    return static_cast<int>(std::lround(value * 10));
}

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
    if (a.description) {
        const std::string description = platform::puzzle_description(model);
        if (!description.empty()) a.choices.subtitles.push_back(description);
    }
    if (!a.author.empty()) a.choices.subtitles.push_back(stored_line(a.author));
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
