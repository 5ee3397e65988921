// Saving the largest puzzle the model allows (16383 fields, one 127 x 129
// file) against writing the same bytes to a file of its own with one write()
// and one fsync(). Both run in the same process, alternately, in the same
// folder.
//
//   save_bench [repetitions] [folder]   (default 41 in the system's temporary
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
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/model/field_rules.h"

namespace {

// One file of 127 x 129 fields: the most the model allows.
const kaltis::bench::LargePuzzle shape{127, 129, 1};

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    namespace fs = std::filesystem;
    std::string pattern = ((argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) / "save_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const std::string folder = dir.string() + "/";
    std::ofstream(folder + "velika.pzm", std::ios::binary) << kaltis::bench::large_puzzle_file(shape, 1);
    kaltis::LoadResult loaded = kaltis::read_puzzle(folder, "velika.pzm", {"velika.pzm"});
    if (!loaded.ok()) {
        std::fprintf(stderr, "load failed: error %d\n", static_cast<int>(loaded.error().code));
        fs::remove_all(dir);
        return 1;
    }
    kaltis::PuzzleModel& model = loaded->model;
    // Every fifth letter field gets a letter, as in a puzzle half played.
    for (kaltis::Integer r = 1; r <= model.grid_rows(); ++r)
        for (kaltis::Integer c = 1; c <= model.grid_cols(); ++c)
            if ((c + r) % 5 == 0 && kaltis::is_letter_field(model.grid.field_code(c, r)))
                kaltis::set_entered_letter(model.grid.field_code(c, r), 'A');

    if (!kaltis::save_progress(model).ok()) {
        std::fprintf(stderr, "save failed\n");
        fs::remove_all(dir);
        return 1;
    }
    const std::string bytes = *kaltis::read_file_bytes(folder + "velika.pzm");
    const std::string baseline_path = folder + "jednim.pzm";

    std::vector<double> save_ms;
    std::vector<double> write_ms;
    for (int i = 0; i < repetitions + 1; ++i) {
        auto start = std::chrono::steady_clock::now();
        const bool saved = kaltis::save_progress(model).ok();
        const double save = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        const bool written = kaltis::bench::write_and_sync(baseline_path, bytes);
        const double write = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!saved || !written) {
            std::fprintf(stderr, "%s failed\n", saved ? "write" : "save");
            fs::remove_all(dir);
            return 1;
        }
        if (i == 0) continue;  // warm-up
        save_ms.push_back(save);
        write_ms.push_back(write);
    }
    fs::remove_all(dir);

    const double save = kaltis::bench::median(save_ms);
    const double write = kaltis::bench::median(write_ms);
    std::printf("puzzle: %d fields in one file, %zu bytes\n", shape.block_cols * shape.block_rows, bytes.size());
    std::printf("save_progress:          %8.3f ms (median of %d)\n", save, repetitions);
    std::printf("one write() + fsync():  %8.3f ms\n", write);
    std::printf("ratio:                  %8.2f (goal <= 1.50)\n", save / write);
    return 0;
}
