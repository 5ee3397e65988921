/*
 * Builds the text of puzzle files in memory: nine header lines, then two lines per field, its code
 * and its clue record, row by row. For grids given as rows, word starts come from each field's
 * neighbours, and the running word number is passed by reference so that consecutive blocks of one
 * grid share a single count. The two small fixed puzzles spell out their own lines instead and
 * take nothing from that path.
 */
#include "puzzle_fixture.h"

#include <cstdio>

namespace kaltis::testing {

namespace {

// Columns and rows count from 0. A position outside the grid answers like a blocked field, so
// callers can ask for the neighbours of border fields without checks of their own.
bool letter(const std::vector<std::string>& rows, int c, int r) {
    if (r < 0 || r >= static_cast<int>(rows.size())) return false;
    if (c < 0 || c >= static_cast<int>(rows[static_cast<std::size_t>(r)].size())) return false;
    return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#';
}

std::string three_digits(std::size_t n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03zu", n);
    return buf;
}

// Rows [first, last) of the assembled grid `rows` as one file; `number` is
// the last word number written before them.
std::string block_file(const std::vector<std::string>& rows, int first, int last, const FixtureOptions& o,
                       int& number) {
    const std::size_t cols = rows.empty() ? 0 : rows.front().size();
    std::string s;
    const auto line = [&s](const std::string& text) { s += text + "\r\n"; };
    const auto clue = [&o](const std::string& text) {
        const auto it = o.media.find(text);
        return it == o.media.end() ? text : "/" + it->second + "/" + text;
    };
    line(o.index_line);
    line("Naziv:" + o.title);
    // The height is that of this block alone: rows 2 to 3 of a larger grid give 002.
    line("Dimenzije:  " + three_digits(cols) + "x" + three_digits(static_cast<std::size_t>(last - first)));
    line("Opis:za probu");
    line("Nastavak:" + std::to_string(o.continuation));
    line(o.side_by_side ? "Horizontalno:1" : "Horizontalno:0");
    line(o.stacked ? "Vertikalno:1" : "Vertikalno:0");
    line("Horizontalno:0");
    line("Vertikalno:0");
    for (int r = first; r < last; ++r) {
        for (int c = 0; c < static_cast<int>(cols); ++c) {
            // A blocked field still takes two lines, which keeps every field at a fixed offset.
            if (!letter(rows, c, r)) {
                line("$1$");
                line("");
                continue;
            }
            // Neighbours are looked up in the whole grid, not just in [first, last), so a word
            // entering from the block above doesn't start again here. A letter with no letter
            // beside or below it starts nothing.
            const bool across = !letter(rows, c - 1, r) && letter(rows, c + 1, r);
            const bool down = !letter(rows, c, r - 1) && letter(rows, c, r + 1);
            std::string marks = "$0$0$000";
            if (o.marks == WordMarks::every_letter) marks = "$0$1$100";
            // An across start alone gives "$0$1$000", a down start alone "$0$0$100".
            if (o.marks == WordMarks::word_starts) marks = std::string("$0$") + (across ? '1' : '0') + "$" +
                                                           (down ? '1' : '0') + "00";
            line(std::string(1, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) + marks);
            if (!across && !down) {
                line("");
                continue;
            }
            // Across and down words starting in the same field share one number:
            // "$11$1$0$vodoravno 1$uspravno 1$".
            ++number;
            const std::string n = std::to_string(number);
            line(std::string("$") + (across ? '1' : '0') + (down ? '1' : '0') + "$" + n + "$0$" +
                 (across ? clue("vodoravno " + n) : "") + "$" + (down ? clue("uspravno " + n) : "") + "$");
        }
    }
    return s;
}

}  // namespace

std::string puzzle_file(const std::vector<std::string>& rows, const FixtureOptions& o) {
    int number = 0;
    return block_file(rows, 0, static_cast<int>(rows.size()), o, number);
}

std::vector<std::string> stacked_files(const std::vector<std::string>& rows, int block_rows, FixtureOptions o) {
    o.stacked = true;
    std::vector<std::string> files;
    int number = 0;
    // `block_rows` must be positive or the loop never ends. A short last block is filled up with
    // blocked rows: 5 rows cut by 2 give three files, the last with one blocked row.
    for (int first = 0; first < static_cast<int>(rows.size()); first += block_rows) {
        o.continuation = static_cast<int>(files.size()) + 1;
        files.push_back(block_file(rows, first, first + block_rows, o, number));
    }
    return files;
}

// Without `words` the two clue records become empty lines, so the line count stays the same.
std::string small_puzzle(const std::string& title, const std::string& dimensions, bool words) {
    const std::vector<std::string> lines = {
        "", "Naziv:" + title, "Dimenzije:" + dimensions, "Opis:proba", "Nastavak:1", "H:0", "V:0", "H:0", "V:0",
        "M$0$0$000", words ? "$11$1$0$more$mesto$" : "",
        "A$0$0$000", "",
        "RR$0$0$000", "",
        "E$0$0$000", words ? "$10$2$0$ela$$" : "",
        "L$0$0$000", "",
        "A$0$0$000", "",
    };
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

std::string stacked_continuation(char first_letter, const std::string& clue) {
    std::string bytes = "\r\nNaziv:Snimanje\r\nDimenzije:  003x002\r\nOpis:\r\nNastavak:1\r\nH:0\r\nV:1\r\nH:0\r\nV:1\r\n";
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // From 'A' the rows read C D E and D E F, as column and row both count from 1.
            bytes += std::string(1, static_cast<char>(first_letter + c + r)) + "$0$" + (c == 1 ? "1" : "0") + "$000\r\n";
            bytes += c == 1 ? "$10$1$0$" + clue + "$$\r\n" : "\r\n";
        }
    }
    return bytes;
}

std::vector<std::vector<std::string>> side_by_side_blocks(const std::vector<std::string>& rows, int count) {
    std::vector<std::vector<std::string>> blocks(static_cast<std::size_t>(count));
    // `rows` must not be empty nor `count` zero. The division rounds down, so 7 columns in 2
    // blocks give 3 each and the last column is dropped.
    const std::size_t width = rows.front().size() / static_cast<std::size_t>(count);
    for (const std::string& row : rows)
        for (int p = 0; p < count; ++p) blocks[static_cast<std::size_t>(p)].push_back(row.substr(width * p, width));
    return blocks;
}

}  // namespace kaltis::testing
