// kaltis-pack make on the largest source the format allows: 127 x 129 fields
// split into three stacked continuations of 43 rows, every word with its
// clue, made from the source file into a folder (each file written and
// synced under a temporary name, then renamed), against writing the same
// three files' bytes (one write() and one fsync() each) in the same run and
// folder.
//
//   make_bench [repetitions] [folder]   (default 21 in the system's temporary
//                                        folder; the median of each is printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "large_source.h"
#include "core/files/puzzle_source.h"
#include "puzzle_make.h"

namespace {

using kaltis::bench::large_source;
constexpr int cols = kaltis::bench::large_cols;
constexpr int rows = kaltis::bench::large_rows;

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    namespace fs = std::filesystem;
    std::string pattern = ((argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) / "make_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    fs::create_directories(dir / "made");
    fs::create_directories(dir / "plain");
    const std::string source_path = (dir / "velik.txt").string();
    const std::string source = large_source();
    std::ofstream(source_path, std::ios::binary) << source;

    const kaltis::pack::MakeResult first = kaltis::pack::make_puzzle_file(source_path);
    if (!first.ok()) {
        std::fprintf(stderr, "make failed: %s\n", first.errors.front().c_str());
        fs::remove_all(dir);
        return 1;
    }
    std::size_t total = 0;
    for (const auto& f : first.files) total += f.bytes.size();

    std::vector<double> make_ms;
    std::vector<double> write_ms;
    for (int i = 0; i < repetitions + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        const kaltis::pack::MakeResult made = kaltis::pack::make_puzzle_file(source_path);
        std::vector<std::string> errors;
        const bool ok = made.ok() && kaltis::pack::write_made_files((dir / "made").string(), made.files, errors);
        const double make = kaltis::bench::milliseconds_since(start);

        start = std::chrono::steady_clock::now();
        bool written = true;
        for (const auto& f : first.files) written = kaltis::bench::write_and_sync((dir / "plain" / f.name).string(), f.bytes) && written;
        const double write = kaltis::bench::milliseconds_since(start);
        if (!ok || !written) {
            std::fprintf(stderr, "%s failed\n", ok ? "write" : "make");
            fs::remove_all(dir);
            return 1;
        }
        if (i == 0) continue;  // warm-up
        make_ms.push_back(make);
        write_ms.push_back(write);
    }
    fs::remove_all(dir);

    const double make = kaltis::bench::median(make_ms);
    const double write = kaltis::bench::median(write_ms);
    std::printf("source: %d x %d fields, %zu bytes; made: %zu files, %zu bytes\n", cols, rows, source.size(),
                first.files.size(), total);
    std::printf("make (read, parse, compose, check, write): %8.3f ms (median of %d; goal < 1000 ms)\n", make,
                repetitions);
    std::printf("the same bytes, write() + fsync() per file: %8.3f ms\n", write);
    std::printf("ratio:                                     %8.2f\n", make / write);
    return 0;
}
