// Extracting a 5 MB media item out of its archive against copying the same
// bytes from a file of their own with cp (a child process), alternately in the
// same run and folder. The item sits in the second slot, behind a smaller one.
//
//   media_bench [repetitions] [folder]   (default 21 in the system's temporary
//                                         folder; the median of each is printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "core/files/media_archive.h"

// Builds a throwaway folder holding a synthetic archive and a loose file with the same item bytes,
// then fills a puzzle model in memory whose catalogue entry describes that archive. Each pass
// times the extraction and the child process back to back, and checks both results and removes
// both copies outside the timed spans. Any failure removes the folder and exits with 1; otherwise
// the medians and their ratio are printed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t item_size = 5 * 1024 * 1024;

// The same seed gives the same bytes, so runs are comparable. The unsigned arithmetic wraps by
// definition, and the low 16 bits, which repeat soonest in such a generator, are dropped: seed 1
// steps to 1103527590, shifted 16838, mod 26 is 16, so 'Q'.
std::string letters(std::size_t size, unsigned seed) {
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>('A' + (seed >> 16) % 26);
    }
    return bytes;
}

bool run_cp(const std::string& from, const std::string& to) {
    const char* argv[] = {"cp", from.c_str(), to.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    // A child that could not run cp may only show up here, as a nonzero exit status.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    // mkdtemp overwrites the six X's in place, so the pattern is the real folder name only after
    // the call.
    std::string pattern = ((argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) / "media_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const std::string small = letters(1500, 1);
    const std::string item = letters(item_size, 2);
    {
        std::ofstream archive(dir / "velika.pzd", std::ios::binary);
        // Both slots are filled up to a multiple of 1000: 1500 + 500 puts the item at offset 2000,
        // and 5242880 + 120 ends it at 5245000. The closing brace flushes the archive before
        // anything reads it.
        archive << small << std::string(500, '0') << item << std::string(1000 - item_size % 1000, '0');
        std::ofstream(dir / "film.avi", std::ios::binary) << item;
    }
    kaltis::PuzzleModel model;
    model.continuation_count = 1;
    model.continuation_cols = 15;
    model.continuation_rows = 15;
    model.continuation_state = {1};
    // Name and size pairs in slot order; the sizes must match the bytes written above.
    model.continuation_media_index = {"velika/uvod.bmp/1500/film.avi/" + std::to_string(item_size)};
    model.continuation_file = {(dir / "velika.pzm").string()};
    model.highlight.col1 = 1;
    model.highlight.row1 = 1;
    const fs::path copies = dir / "kopije";
    fs::create_directories(copies);
    const std::string source = (dir / "film.avi").string();
    const std::string target = (dir / "cp_film.avi").string();

    std::vector<double> extract_ms;
    std::vector<double> cp_ms;
    for (int i = 0; i < repetitions + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        kaltis::MediaResult result = kaltis::extract_media(model, "film.avi", copies.string());
        const double extract = kaltis::bench::milliseconds_since(start);

        start = std::chrono::steady_clock::now();
        const bool copied = run_cp(source, target);
        const double cp = kaltis::bench::milliseconds_since(start);

        // The size is asked for only after a successful extraction, since file_size throws on a
        // missing path, and before the copy is deleted.
        const bool extracted = result.error == kaltis::MediaError::none && !result.truncated &&
                               fs::file_size(result.copy.path) == item_size;
        kaltis::delete_media_copy(result.copy);
        fs::remove(target);
        if (!extracted || !copied) {
            std::fprintf(stderr, "%s failed\n", extracted ? "cp" : "extract_media");
            fs::remove_all(dir);
            return 1;
        }
        if (i == 0) continue;  // warm-up
        extract_ms.push_back(extract);
        cp_ms.push_back(cp);
    }
    fs::remove_all(dir);

    const double extract = kaltis::bench::median(extract_ms);
    const double cp = kaltis::bench::median(cp_ms);
    std::printf("item: %zu bytes in slot 2 of the archive\n", item_size);
    std::printf("extract_media:  %8.3f ms (median of %d)\n", extract, repetitions);
    std::printf("cp:             %8.3f ms\n", cp);
    // The goal is only printed; missing it does not change the exit status.
    std::printf("ratio:          %8.2f (goal <= 1.50)\n", extract / cp);
    return 0;
}
