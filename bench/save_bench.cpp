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

#include "files/puzzle_format.h"
#include "files/puzzle_loader.h"
#include "files/puzzle_saver.h"
#include "model/field_rules.h"

namespace {

constexpr int cols = 127;
constexpr int rows = 129;
const char* const letters = "ABVGD\\E@ZIJKLQMNWOPRST]UFHC^X[";
const char* const clues[] = {"Glavni grad Srbije", "Reka koja proti~e kroz Novi Sad", "/slika12.bmp/Ko je na slici?",
                             "Mu{ko ime; od milja", "Planina u zapadnoj Srbiji", "Deo ku]e"};

bool blocked(int c, int r) { return (c * 7 + r * 3) % 11 == 0; }

std::string puzzle_file() {
    const auto letter_at = [](int c, int r) { return c >= 1 && r >= 1 && c <= cols && r <= rows && !blocked(c, r); };
    kaltis::HeaderLines header = {"slika12.bmp/0/5120/", "Naziv:Velika ukr{tenica", "Dimenzije:  127x129",
                                  "Opis:Najve]a ukr{tenica",  "Nastavak broj:1", "Horizontalno:0",
                                  "Vertikalno:0",             "Horizontalno:0",  "Vertikalno:0"};
    std::vector<kaltis::Field> records;
    int n = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            kaltis::Field field;
            if (!letter_at(c, r)) {
                field.field_code = "$1$";
            } else {
                const bool across = !letter_at(c - 1, r) && letter_at(c + 1, r);
                const bool down = !letter_at(c, r - 1) && letter_at(c, r + 1);
                field.field_code = std::string(1, letters[(c + 5 * r) % 30]) + "$0$" + (across ? "1" : "0") + "$" +
                                   (down ? "1" : "0") + "00";
                if (across || down) {
                    ++n;
                    field.clue_record = std::string("$") + (across ? "1" : "0") + (down ? "1" : "0") + "$" +
                                        std::to_string(n) + "$0$" + (across ? clues[n % 6] : "") + "$" +
                                        (down ? clues[(n + 3) % 6] : "") + "$";
                }
            }
            records.push_back(field);
        }
    }
    return kaltis::write_block(header, records);
}

bool write_and_sync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    std::ofstream(folder + "velika.pzm", std::ios::binary) << puzzle_file();
    kaltis::LoadResult loaded = kaltis::read_puzzle(folder, "velika.pzm", {"velika.pzm"});
    if (!loaded.ok()) {
        std::fprintf(stderr, "load failed: %s\n", loaded.error.c_str());
        fs::remove_all(dir);
        return 1;
    }
    kaltis::PuzzleModel& model = loaded.puzzle->model;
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
        const bool written = write_and_sync(baseline_path, bytes);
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

    const double save = median(save_ms);
    const double write = median(write_ms);
    std::printf("puzzle: %d fields in one file, %zu bytes\n", cols * rows, bytes.size());
    std::printf("save_progress:          %8.3f ms (median of %d)\n", save, repetitions);
    std::printf("one write() + fsync():  %8.3f ms\n", write);
    std::printf("ratio:                  %8.2f (goal <= 1.50)\n", save / write);
    return 0;
}
