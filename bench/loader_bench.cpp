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

#include "files/puzzle_format.h"
#include "files/puzzle_loader.h"

namespace {

constexpr int block_cols = 43;
constexpr int block_rows = 127;
constexpr int continuations = 3;
const char* const letters = "ABVGD\\E@ZIJKLQMNWOPRST]UFHC^X[";
const char* const clues[] = {
    "Glavni grad Srbije", "Reka koja proti~e kroz Novi Sad", "/slika12.bmp/Ko je na slici?",
    "Mu{ko ime; od milja", "Planina u zapadnoj Srbiji", "Deo ku]e", "/zvuk3.wav/Koji je ovo instrument?",
    "Ptica selica", "Prvo slovo azbuke", "Jedinica za du`inu; skra]eno"};

bool blocked(int c, int r) { return (c * 7 + r * 3) % 11 == 0; }

// One continuation: letters with a blocked field here and there, word starts
// with clue texts, and an entered letter in every fifth field.
std::string continuation_file(int p) {
    const int col0 = (p - 1) * block_cols;
    const auto letter_at = [&](int c, int r) {
        return c >= 1 && r >= 1 && c <= block_cols && r <= block_rows && !blocked(col0 + c, r);
    };
    kaltis::HeaderLines header = {"slika12.bmp/0/5120/zvuk3.wav/5120/20480/",
                                  "Naziv:Velika ukr{tenica",
                                  "Dimenzije:  043x127",
                                  "Opis:Ukr{tenica u tri nastavka",
                                  "Nastavak broj:" + std::to_string(p),
                                  "Horizontalno:1",
                                  "Vertikalno:0",
                                  "Horizontalno:1",
                                  "Vertikalno:0"};
    std::vector<kaltis::Field> records;
    records.reserve(block_cols * block_rows);
    int n = 0;
    for (int r = 1; r <= block_rows; ++r) {
        for (int c = 1; c <= block_cols; ++c) {
            kaltis::Field field;
            if (!letter_at(c, r)) {
                field.field_code = "$1$";
            } else {
                const bool across = !letter_at(c - 1, r) && letter_at(c + 1, r);
                const bool down = !letter_at(c, r - 1) && letter_at(c, r + 1);
                const char solution = letters[(col0 + c + 5 * r) % 30];
                field.field_code = std::string(1, solution);
                if ((c + r) % 5 == 0) field.field_code += solution;
                field.field_code += std::string("$0$") + (across ? "1" : "0") + "$" + (down ? "1" : "0") + "00";
                if (across || down) {
                    ++n;
                    field.clue_record = std::string("$") + (across ? "1" : "0") + (down ? "1" : "0") + "$" +
                                        std::to_string(n) + "$0$" + (across ? clues[n % 10] : "") + "$" +
                                        (down ? clues[(n + 3) % 10] : "") + "$";
                }
            }
            records.push_back(field);
        }
    }
    return kaltis::write_block(header, records);
}

std::size_t read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line)) bytes += line.size();
    return bytes;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    for (int p = 1; p <= continuations; ++p) {
        names.push_back("krsta00" + std::to_string(p) + ".pzm");
        const std::string bytes = continuation_file(p);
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
            std::fprintf(stderr, "load failed: %s\n", result.error.c_str());
            fs::remove_all(dir);
            return 1;
        }
        sink += static_cast<std::size_t>(result.puzzle->model.numbered_count());

        start = std::chrono::steady_clock::now();
        for (const std::string& name : names) sink += read_lines(folder + name);
        const double lines = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i == 0) continue;  // warm-up: page cache, allocator
        loader_ms.push_back(loader);
        getline_ms.push_back(lines);
    }
    fs::remove_all(dir);

    const double loader = median(loader_ms);
    const double lines = median(getline_ms);
    std::printf("puzzle: %d fields in %d files, %zu bytes\n", block_cols * block_rows * continuations, continuations,
                total_bytes);
    std::printf("read_puzzle:      %8.3f ms (median of %d)\n", loader, repetitions);
    std::printf("getline baseline: %8.3f ms\n", lines);
    std::printf("ratio:            %8.2f (goal <= 1.30)\n", loader / lines);
    return sink == 0 ? 1 : 0;
}
