// kaltis-pack: the authoring tool. Makes a puzzle from its readable source
// and writes the source of an existing puzzle; writes the media archive of a
// puzzle file and prints the index line that goes into line 1 of that file;
// with --check, checks a puzzle's media against its archives.
//
//   kaltis-pack make IZVOR.txt [-o FASCIKLA]
//   kaltis-pack source UKRSTENICA.pzm [-o IZVOR.txt] [--bez-upisanih]
//   kaltis-pack -o ARHIVA.pzd [--first TEKST] DATOTEKA...
//   kaltis-pack --check UKRSTENICA.pzm [DATOTEKA...]
//   kaltis-pack pdf UKRSTENICA.pzm [-o UKRSTENICA.pdf] [--resenje] [--cirilica]
//   kaltis-pack ipuz UKRSTENICA.pzm [-o UKRSTENICA.ipuz]
//   kaltis-pack make UKRSTENICA.ipuz [-o FASCIKLA]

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

namespace {

const char* const usage =
    "Upotreba:\n"
    "  kaltis-pack make IZVOR.txt [-o FASCIKLA]\n"
    "      pravi ukr\u0161tenicu (.pzm, nastavke i arhive .pzd) od izvora; mediji se\n"
    "      uzimaju iz fascikle izvora; podrazumeva se fascikla izvora\n"
    "  kaltis-pack source UKRSTENICA.pzm [-o IZVOR.txt] [--bez-upisanih]\n"
    "      ispisuje izvor postoje\u0107e ukr\u0161tenice; sa -o ga zapisuje u IZVOR.txt i\n"
    "      pored njega stavlja medije iz arhiva\n"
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

// Options of a subcommand: one operand, "-o VALUE" and the given switches.
struct SubcommandArgs {
    std::string operand;
    std::string output;
    std::vector<std::string> switches;
    bool ok = true;
};

SubcommandArgs read_subcommand_args(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    SubcommandArgs out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" && i + 1 < args.size()) {
            out.output = args[++i];
        } else if (std::find(known.begin(), known.end(), arg) != known.end()) {
            out.switches.push_back(arg);
        } else if (!arg.empty() && arg[0] != '-' && out.operand.empty()) {
            out.operand = arg;
        } else {
            std::fprintf(stderr, "Gre\u0161ka: nepoznata opcija %s\n", arg.c_str());
            out.ok = false;
        }
    }
    out.ok = out.ok && !out.operand.empty();
    return out;
}

int make(const std::vector<std::string>& args) {
    const SubcommandArgs a = read_subcommand_args(args, {});
    if (!a.ok) {
        std::fputs(usage, stderr);
        return 2;
    }
    const kaltis::pack::MakeResult made = kaltis::pack::is_ipuz_name(a.operand)
                                              ? kaltis::pack::make_ipuz_file(a.operand)
                                              : kaltis::pack::make_puzzle_file(a.operand);
    print_all(made.errors, ("Gre\u0161ka: " + a.operand + ": ").c_str());
    if (!made.ok()) return 1;
    print_all(made.notes, "Napomena: ");
    const std::string folder =
        !a.output.empty() ? a.output : std::filesystem::path(a.operand).parent_path().string();
    std::vector<std::string> errors;
    if (!kaltis::pack::write_made_files(folder, made.files, errors)) {
        print_all(errors, "Gre\u0161ka: ");
        return 1;
    }
    for (const auto& file : made.files)
        std::printf("%s\n", (std::filesystem::path(folder.empty() ? "." : folder) / file.name).string().c_str());
    return 0;
}

int source(const std::vector<std::string>& args) {
    const SubcommandArgs a = read_subcommand_args(args, {"--bez-upisanih"});
    if (!a.ok) {
        std::fputs(usage, stderr);
        return 2;
    }
    const kaltis::pack::SourceResult result = kaltis::pack::puzzle_source(a.operand, a.switches.empty());
    print_all(result.errors, "Gre\u0161ka: ");
    if (!result.ok()) return 1;
    print_all(result.notes, "Napomena: ");
    if (a.output.empty()) {
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
        if (!result.media.empty())
            std::fprintf(stderr, "Napomena: mediji se zapisuju samo uz -o IZVOR.txt, pored izvora.\n");
        return 0;
    }
    // The media go beside the source; an existing file of another content
    // is never replaced.
    const std::filesystem::path target(a.output);
    std::vector<kaltis::pack::MadeFile> files;
    std::vector<std::string> errors;
    files.push_back({target.filename().string(), result.text});
    for (const auto& item : result.media) files.push_back({item.name, item.bytes});
    for (const auto& file : files) {
        const std::filesystem::path path = target.parent_path() / file.name;
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            const std::optional<std::string> old = kaltis::read_file_bytes(path.string());
            if (!old || *old != file.bytes)
                errors.push_back(path.string() + ": datoteka ve\u0107 postoji i razlikuje se; ne zamenjuje se.");
        }
    }
    if (errors.empty()) kaltis::pack::write_made_files(target.parent_path().string(), files, errors);
    print_all(errors, "Gre\u0161ka: ");
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::fputs(usage, args.empty() ? stderr : stdout);
        std::fputs(kaltis::pack::pdf_usage, args.empty() ? stderr : stdout);
        std::fputs(kaltis::pack::ipuz_usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "make") return make(args);
    if (args[0] == "source") return source(args);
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
