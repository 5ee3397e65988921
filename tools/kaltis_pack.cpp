// kaltis-pack: writes the media archive of a puzzle file and prints the index
// line that goes into line 1 of that file; with --check, checks a puzzle's
// media against its archives.
//
//   kaltis-pack -o ARHIVA.pzd [--first TEKST] DATOTEKA...
//   kaltis-pack --check UKRSTENICA.pzm [DATOTEKA...]
//   kaltis-pack pdf UKRSTENICA.pzm [-o UKRSTENICA.pdf] [--resenje] [--cirilica]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/puzzle_loader.h"
#include "media_pack.h"
#include "pack_pdf.h"

namespace {

const char* const usage =
    "Upotreba:\n"
    "  kaltis-pack -o ARHIVA.pzd [--first TEKST] DATOTEKA...\n"
    "      pakuje datoteke u arhivu i ispisuje red indeksa (prvi red datoteke\n"
    "      ukr\u0161tenice); TEKST je prvo polje indeksa (podrazumeva se ime arhive)\n"
    "  kaltis-pack --check UKRSTENICA.pzm [DATOTEKA...]\n"
    "      proverava da je svaki medijski naziv iz pitanja u indeksu i da se svaka\n"
    "      stavka \u010dita cela; zadate datoteke se porede sa pro\u010ditanim stavkama\n";

void print_all(const std::vector<std::string>& lines, const char* prefix) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

int check(const std::string& puzzle, const std::vector<std::string>& files) {
    const kaltis::pack::CheckReport report = kaltis::pack::check_puzzle_media(puzzle, files);
    print_all(report.notes, "");
    print_all(report.errors, "Gre\u0161ka: ");
    if (!report.ok()) return 1;
    std::fprintf(stderr, "Provera je u redu.\n");
    return 0;
}

int pack(const std::string& output, const std::string* first_field, const std::vector<std::string>& files) {
    std::vector<kaltis::pack::PackItem> items;
    bool unreadable = false;
    for (const std::string& file : files) {
        std::optional<std::string> bytes = kaltis::read_file_bytes(file);
        if (!bytes || std::filesystem::is_directory(file)) {
            std::fprintf(stderr, "Gre\u0161ka: %s: datoteka ne mo\u017ee da se pro\u010dita.\n", file.c_str());
            unreadable = true;
            continue;
        }
        items.push_back({std::filesystem::path(file).filename().string(), std::move(*bytes)});
    }
    if (unreadable) return 1;
    const std::string first = first_field ? *first_field : std::filesystem::path(output).stem().string();
    const kaltis::pack::PackResult result = kaltis::pack::pack_media(first, items);
    print_all(result.errors, "Gre\u0161ka: ");
    if (!result.ok()) return 1;
    print_all(result.notes, "Napomena: ");
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(result.archive.data(), static_cast<std::streamsize>(result.archive.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "Gre\u0161ka: %s: arhiva ne mo\u017ee da se zapi\u0161e.\n", output.c_str());
        std::error_code error;
        std::filesystem::remove(output, error);
        return 1;
    }
    std::printf("%s\n", result.index_line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::fputs(usage, args.empty() ? stderr : stdout);
        std::fputs(kaltis::pack::pdf_usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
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
    std::vector<std::string> files;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (only_files || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if ((arg == "-o" || arg == "--first") && i + 1 < args.size()) {
            (arg == "-o" ? output : first) = args[++i];
            has_first = has_first || arg == "--first";
        } else {
            std::fprintf(stderr, "Gre\u0161ka: nepoznata opcija %s\n", arg.c_str());
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (output.empty() || files.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    return pack(output, has_first ? &first : nullptr, files);
}
