#pragma once
// What the benchmarks share: the median of a run, the baseline write, and the large puzzle they
// load and save (letters with a blocked field here and there, word starts with
// clue texts, an entered letter in every fifth field).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/files/puzzle_format.h"

namespace kaltis::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of the writing benchmarks: the bytes in one write() and one
// fsync() to a file of their own.
inline bool write_and_sync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// A one-file puzzle of cols x rows whose letter fields are those `letter`
// names (1-based; false outside the grid), every letter "A" with an entered
// "K", and every clue the same text long enough to wrap onto two or three
// pane lines. `clues` is set to the number of clues written.
inline std::string wrapping_clue_puzzle(int cols, int rows, const std::function<bool(int, int)>& letter, int& clues) {
    const auto three = [](int n) {
        std::string s = std::to_string(n);
        return std::string(3 - s.size(), '0') + s;
    };
    std::string text = "\r\nNaziv:proba\r\nDimenzije:  " + three(cols) + "x" + three(rows) +
                       "\r\nOpis:proba\r\nNastavak:1\r\nH:0\r\nV:0\r\nH:0\r\nV:0\r\n";
    const std::string clue = "opis reci koji se u okviru prelama u dva ili tri reda";
    clues = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            if (!letter(c, r)) {
                text += "$1$\r\n\r\n";
                continue;
            }
            const char a = !letter(c - 1, r) && letter(c + 1, r) ? '1' : '0';
            const char d = !letter(c, r - 1) && letter(c, r + 1) ? '1' : '0';
            clues += (a == '1') + (d == '1');
            text += "AK$0$1$000\r\n";
            text += a == '1' || d == '1' ? "$" + std::string{a, d} + "$0$0$" + clue + "$" + clue + "$\r\n" : "\r\n";
        }
    return text;
}

struct LargePuzzle {
    int block_cols = 43;
    int block_rows = 127;
    int continuations = 3;  // side by side when more than one
};

// The file of continuation p (1-based) of the puzzle.
inline std::string large_puzzle_file(const LargePuzzle& shape, int p) {
    static const char* const letters = "ABVGD\\E@ZIJKLQMNWOPRST]UFHC^X[";
    static const char* const clues[] = {
        "Glavni grad Srbije", "Reka koja proti~e kroz Novi Sad", "/slika12.bmp/Ko je na slici?",
        "Mu{ko ime; od milja", "Planina u zapadnoj Srbiji", "Deo ku]e", "/zvuk3.wav/Koji je ovo instrument?",
        "Ptica selica", "Prvo slovo azbuke", "Jedinica za du`inu; skra]eno"};
    const int col0 = (p - 1) * shape.block_cols;
    const auto letter_at = [&](int c, int r) {
        return c >= 1 && r >= 1 && c <= shape.block_cols && r <= shape.block_rows &&
               ((col0 + c) * 7 + r * 3) % 11 != 0;
    };
    const auto three = [](int n) {
        std::string s = std::to_string(n);
        return std::string(3 - s.size(), '0') + s;
    };
    const char* flag = shape.continuations > 1 ? "Horizontalno:1" : "Horizontalno:0";
    HeaderLines header = {"slika12.bmp/0/5120/zvuk3.wav/5120/20480/",
                          "Naziv:Velika ukr{tenica",
                          "Dimenzije:  " + three(shape.block_cols) + "x" + three(shape.block_rows),
                          "Opis:Ukr{tenica za merenje",
                          "Nastavak broj:" + std::to_string(p),
                          flag,
                          "Vertikalno:0",
                          flag,
                          "Vertikalno:0"};
    std::vector<Field> records;
    records.reserve(static_cast<std::size_t>(shape.block_cols * shape.block_rows));
    int n = 0;
    for (int r = 1; r <= shape.block_rows; ++r) {
        for (int c = 1; c <= shape.block_cols; ++c) {
            Field field;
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
            records.push_back(std::move(field));
        }
    }
    return write_block(header, records);
}

}  // namespace kaltis::bench
