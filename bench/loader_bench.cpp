// Loading the largest puzzle the model allows (16383 fields in three
// side-by-side continuations of 43 x 127) from disk, against only reading the
// same three files line by line with std::getline. Both run in the same
// process, alternately, with the files in the page cache.
//
// Then what refusing a file that cannot be a puzzle costs, in time and in
// peak memory, against loading that real puzzle: a sparse file of 2 GB, a
// puzzle with a title of 40 MB, and the worst the size bound lets through, a
// file as large as the largest puzzle without a single line end. Memory is
// each case's peak resident size in a child process of its own.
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

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "bench_support.h"
#include "core/files/puzzle_format.h"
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

double median_ms(int repetitions, const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < repetitions + 1; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        if (i > 0) ms.push_back(kaltis::bench::milliseconds_since(start));
    }
    return kaltis::bench::median(ms);
}

// Peak resident memory in MB of a child process that runs `run` once.
double peak_mb(const std::function<void()>& run) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        run();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long kb = usage.ru_maxrss;
        if (::write(pipe_ends[1], &kb, sizeof kb) != sizeof kb) ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    long kb = -1;
    if (::read(pipe_ends[0], &kb, sizeof kb) != sizeof kb) kb = -1;
    ::close(pipe_ends[0]);
    ::waitpid(child, nullptr, 0);
    return static_cast<double>(kb) / 1024.0;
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

    // The refusals, one file each beside the real puzzle.
    struct Refusal {
        const char* what;
        std::string name;
    };
    const std::vector<Refusal> refusals = {
        {"sparse file of 2 GB", "sparse.pzm"}, {"title of 40 MB", "naslov.pzm"}, {"no line end, at the bound", "nule.pzm"}};
    {
        std::ofstream(folder + "sparse.pzm", std::ios::binary) << kaltis::bench::large_puzzle_file(shape, 1);
        fs::resize_file(folder + "sparse.pzm", std::uintmax_t{2} * 1024 * 1024 * 1024);
        std::string titled = kaltis::bench::large_puzzle_file(shape, 1);
        titled.insert(titled.find("\r\n", titled.find("Naziv:")), std::string(40u * 1000 * 1000, 't'));
        std::ofstream(folder + "naslov.pzm", std::ios::binary) << titled;
        std::ofstream(folder + "nule.pzm", std::ios::binary);
        fs::resize_file(folder + "nule.pzm", kaltis::max_puzzle_file_size);
    }
    const auto load_real = [&] { sink += kaltis::read_puzzle(folder, "krsta002.pzm", names).ok(); };
    const double real_peak = peak_mb(load_real);
    std::vector<double> refusal_ms;
    std::vector<double> refusal_peak;
    for (const Refusal& r : refusals) {
        const auto refuse = [&] {
            const kaltis::LoadResult result = kaltis::read_puzzle(folder, r.name, {r.name});
            if (result.ok()) std::fprintf(stderr, "%s was loaded\n", r.name.c_str());
            sink += static_cast<std::size_t>(result.error().code);
        };
        refusal_ms.push_back(median_ms(std::max(3, repetitions / 4), refuse));
        refusal_peak.push_back(peak_mb(refuse));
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
    std::printf("refusals against loading that puzzle (%.3f ms, peak %.1f MB):\n", loader, real_peak);
    for (std::size_t i = 0; i < refusals.size(); ++i)
        std::printf("  %-26s %8.3f ms  ratio %6.3f   peak %6.1f MB  ratio %5.2f\n", refusals[i].what, refusal_ms[i],
                    refusal_ms[i] / loader, refusal_peak[i], refusal_peak[i] / real_peak);
    return sink == 0 ? 1 : 0;
}
