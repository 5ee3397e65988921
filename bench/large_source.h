#pragma once
// The largest source the format allows, as the authoring benchmarks make it:
// 127 x 129 fields in three stacked continuations, a blocked field now and
// then so that words of a few letters cross, one clue per word by its number.

#include <string>

#include "core/files/puzzle_source.h"

namespace kaltis::bench {

inline constexpr int large_cols = 127;
inline constexpr int large_rows = 129;

// Letters of the alphabet in Latin spelling, a blocked field now and then so
// that words of a few letters cross; one clue per word, by its number.
inline std::string large_source() {
    static const char* const letters[] = {"A", "B", "V", "G", "D", "E", "Z", "I", "J", "K", "L", "M", "N",
                                          "O", "P", "R", "S", "T", "U", "F", "H", "C", "\u0160", "\u017d"};
    std::string grid;
    for (int r = 1; r <= large_rows; ++r) {
        for (int c = 1; c <= large_cols; ++c)
            grid += (c + 2 * r) % 5 == 0 ? "#" : letters[(c * 7 + r * 3) % 24];
        grid += "\n";
    }
    std::string text = "datoteka: velik\nnaziv: Najve\u0107a ukr\u0161tenica\nopis: 127 x 129 polja\n"
                       "nastavci: 3 nani\u017ee\n\nmre\u017ea:\n" + grid;
    // Number the words the way the tool does, to write their clues.
    kaltis::PuzzleDesign plain;
    plain.cols = large_cols;
    plain.rows = large_rows;
    plain.letter.assign(static_cast<std::size_t>(large_cols) * large_rows, 'A');
    for (int r = 1; r <= large_rows; ++r)
        for (int c = 1; c <= large_cols; ++c)
            if ((c + 2 * r) % 5 == 0) plain.letter[plain.at(static_cast<kaltis::Integer>(c), static_cast<kaltis::Integer>(r))] = 0;
    const auto words = kaltis::source_words(plain, kaltis::ContinuationLayout::Stacked);
    for (int direction = 1; direction <= 2; ++direction) {
        text += direction == 1 ? "\nvodoravno:\n" : "\nuspravno:\n";
        for (const kaltis::SourceWord& w : *words)
            if (w.direction == direction)
                text += std::to_string(w.number) + ". Pitanje za re\u010d broj " + std::to_string(w.number) + "\n";
    }
    return text;
}

}  // namespace kaltis::bench
