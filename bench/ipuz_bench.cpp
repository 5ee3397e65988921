// kaltis-pack ipuz and make of an .ipuz file on the largest puzzle the
// format allows: the 127 x 129 fields of make_bench in three stacked
// continuations, every word with its clue. Both are measured against make
// of the same puzzle's source in the same run and folder (read, parse,
// compose, write), the route the ipuz make also takes at its end.
//
//   ipuz_bench [repetitions] [folder]   (default 11 in the system's temporary
//                                        folder; the median of each is printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "large_source.h"
#include "core/files/puzzle_source.h"
#include "pack_ipuz.h"
#include "puzzle_make.h"

namespace {

using kaltis::bench::large_source;
// Used for the printed report alone: large_source() builds its grid from the same two constants,
// so changing the size here would only make the report wrong.
constexpr int cols = kaltis::bench::large_cols;
constexpr int rows = kaltis::bench::large_rows;

// Writes the made files only when the make succeeded. A failed make and a failed write both come
// back as false, and the error texts are dropped, so callers can report only which step failed.
bool made_into(const kaltis::pack::MakeResult& made, const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    return made.ok() && kaltis::pack::write_made_files(folder.string(), made.files, errors);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which the lower bound turns into one repetition.
    // The folder is the second argument, so it can be given only after a count.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string;
    // afterwards it holds the name of the folder created.
    std::string pattern = ((argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) / "ipuz_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    // A folder for each route keeps the outputs apart: the comparison at the end needs the files
    // in "puzzle" untouched by the timed makes.
    for (const char* sub : {"puzzle", "from_source", "from_ipuz"}) fs::create_directories(dir / sub);
    const std::string source_path = (dir / "velik.txt").string();
    // The unnamed stream is closed at the end of this statement, so the source is fully written
    // before the make below reads it.
    std::ofstream(source_path, std::ios::binary) << large_source();
    if (!made_into(kaltis::pack::make_puzzle_file(source_path), dir / "puzzle")) {
        std::fprintf(stderr, "make failed\n");
        fs::remove_all(dir);
        return 1;
    }
    const std::string puzzle = (dir / "puzzle" / "velik001.pzm").string();
    const std::string ipuz_path = (dir / "velik.ipuz").string();
    std::size_t ipuz_size = 0;

    std::vector<double> ipuz_ms, make_ipuz_ms, make_source_ms;
    // One round more than asked for, as the first is not counted: 11 repetitions run 12 rounds and
    // leave 11 times in each list.
    for (int i = 0; i < repetitions + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        const kaltis::pack::IpuzResult ipuz = kaltis::pack::puzzle_ipuz(puzzle);
        // The write and its fsync are inside the timed span. The file must exist before the next
        // step, which reads it back.
        const bool written = ipuz.ok() && kaltis::bench::write_and_sync(ipuz_path, ipuz.text);
        const double ipuz_time = kaltis::bench::milliseconds_since(start);
        ipuz_size = ipuz.text.size();

        start = std::chrono::steady_clock::now();
        const bool from_ipuz = made_into(kaltis::pack::make_ipuz_file(ipuz_path), dir / "from_ipuz");
        const double make_ipuz_time = kaltis::bench::milliseconds_since(start);

        start = std::chrono::steady_clock::now();
        const bool from_source = made_into(kaltis::pack::make_puzzle_file(source_path), dir / "from_source");
        const double make_source_time = kaltis::bench::milliseconds_since(start);
        // Checked after all three clocks have stopped, in the warm-up round too. Any note from the
        // export counts as a failure even if every file was written.
        if (!written || !from_ipuz || !from_source || !ipuz.notes.empty()) {
            std::fprintf(stderr, "%s failed\n", !written ? "ipuz" : !from_ipuz ? "make of the ipuz" : !from_source ? "make" : "the ipuz round trip");
            fs::remove_all(dir);
            return 1;
        }
        if (i == 0) continue;  // warm-up
        ipuz_ms.push_back(ipuz_time);
        make_ipuz_ms.push_back(make_ipuz_time);
        make_source_ms.push_back(make_source_time);
    }
    // The files in "from_ipuz" are those of the last round; each must match byte for byte the one
    // made directly from the source, or no figures are printed.
    for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm"}) {
        std::ifstream a(dir / "puzzle" / name, std::ios::binary), b(dir / "from_ipuz" / name, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(a), {}) != std::string(std::istreambuf_iterator<char>(b), {})) {
            std::fprintf(stderr, "%s: made from the ipuz it differs\n", name);
            fs::remove_all(dir);
            return 1;
        }
    }
    fs::remove_all(dir);

    const double ipuz = kaltis::bench::median(ipuz_ms);
    const double make_ipuz = kaltis::bench::median(make_ipuz_ms);
    const double make_source = kaltis::bench::median(make_source_ms);
    std::printf("puzzle: %d x %d fields in 3 continuations; ipuz file: %zu bytes\n", cols, rows, ipuz_size);
    std::printf("ipuz (read the files, source, ipuz, read back, write): %8.3f ms (median of %d)\n", ipuz, repetitions);
    std::printf("make of the ipuz (read, check, compose, write):        %8.3f ms\n", make_ipuz);
    std::printf("make of the source (baseline):                         %8.3f ms\n", make_source);
    // Both ratios divide by the source make of the same run: 30 ms against 20 ms prints 1.50.
    std::printf("ratio ipuz / make of the source:                       %8.2f\n", ipuz / make_source);
    std::printf("ratio make of the ipuz / make of the source:           %8.2f\n", make_ipuz / make_source);
    return 0;
}
