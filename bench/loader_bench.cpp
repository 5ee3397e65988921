// Loading the largest puzzle the model allows (16383 fields in three
// side-by-side continuations of 43 x 127) from disk, against only reading the
// same three files line by line with std::getline. Both run in the same
// process, alternately, with the files in the page cache.
//
//   loader_bench [repetitions]   (default 41; the median of each is printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/files/puzzle_loader.h"

namespace {

const kaltis::bench::LargePuzzle shape{};

std::size_t read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line)) bytes += line.size();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "loader_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const std::string folder = dir.string() + "/";
    std::vector<std::string> names;
    std::size_t total_bytes = 0;
    for (int p = 1; p <= shape.continuations; ++p) {
        names.push_back("krsta00" + std::to_string(p) + ".pzm");
        const std::string bytes = kaltis::bench::large_puzzle_file(shape, p);
        total_bytes += bytes.size();
        std::ofstream(folder + names.back(), std::ios::binary) << bytes;
    }

    std::vector<double> loader_ms;
    std::vector<double> getline_ms;
    std::size_t sink = 0;
    for (int i = 0; i < repetitions + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        const kaltis::LoadResult result = kaltis::read_puzzle(folder, "krsta002.pzm", names);
        const double loader = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!result.ok()) {
            std::fprintf(stderr, "load failed: error %d\n", static_cast<int>(result.error().code));
            fs::remove_all(dir);
            return 1;
        }
        sink += static_cast<std::size_t>(result->model.numbered_count());

        start = std::chrono::steady_clock::now();
        for (const std::string& name : names) sink += read_lines(folder + name);
        const double lines = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i == 0) continue;  // warm-up: page cache, allocator
        loader_ms.push_back(loader);
        getline_ms.push_back(lines);
    }
    fs::remove_all(dir);

    const double loader = kaltis::bench::median(loader_ms);
    const double lines = kaltis::bench::median(getline_ms);
    std::printf("puzzle: %d fields in %d files, %zu bytes\n", shape.block_cols * shape.block_rows * shape.continuations,
                shape.continuations,
                total_bytes);
    std::printf("read_puzzle:      %8.3f ms (median of %d)\n", loader, repetitions);
    std::printf("getline baseline: %8.3f ms\n", lines);
    std::printf("ratio:            %8.2f (goal <= 1.30)\n", loader / lines);
    return sink == 0 ? 1 : 0;
}
