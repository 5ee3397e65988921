/*
 * Converts a crossword between a plain-text source and the contents of its puzzle files, in both
 * directions. A parser collects rows, clues and raw lines from the text and then builds a design
 * in steps; composing turns a design into header lines, field codes and clue records per
 * continuation. The way back starts from the files' own bytes: a design is derived from them,
 * composed again, and whatever differs is kept as a raw line, which wins over the composed one.
 * Raw header lines must be in the design before its layout is asked for, since they can change the
 * flags that decide it.
 */
#include "core/files/puzzle_source.h"

#include <algorithm>
#include <set>

#include "core/files/media_archive.h"
#include "core/files/ascii_text.h"
#include "core/utf8_text.h"
#include "core/model/field_rules.h"
#include "core/model/word_numbering.h"
#include "core/solving/letters.h"

namespace kaltis {

namespace {

// ---------------------------------------------------------------------------
// Characters
// ---------------------------------------------------------------------------

// One code point from UTF-8; nothing on a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i) {
    // The byte is read without a bounds check, so a caller must keep i below s.size(). The cast
    // matters where char is signed: a lead byte such as 0xC5 would otherwise be negative and pass
    // the test for ASCII. On failure i stays where it was; on success it points just past the
    // sequence.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // i + extra is the index of the sequence's last byte. With a lead byte 0xC5 at index 4 of a
    // 5-byte text, 4 + 1 >= 5 and the cut sequence is refused before anything past the end is
    // read.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point allowed for each number of continuation bytes. The bytes 0xC1 0x81
    // decode to 0x41, below 0x80, so this long spelling of "A" is refused; surrogates and values
    // above 0x10FFFF are refused with it.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// An empty text is valid. stored_text_media relies on this having passed: it then takes the
// decoded code points without testing them.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size())
        if (!next_code_point(s, i)) return false;
    return true;
}

// The Serbian Cyrillic capitals in the order of `alphabet`.
constexpr char32_t cyrillic_capitals[30] = {0x410, 0x411, 0x412, 0x413, 0x414, 0x402, 0x415, 0x416, 0x417, 0x418,
                                            0x408, 0x41A, 0x41B, 0x409, 0x41C, 0x41D, 0x40A, 0x41E, 0x41F, 0x420,
                                            0x421, 0x422, 0x40B, 0x423, 0x424, 0x425, 0x426, 0x427, 0x40F, 0x428};

// Holds for the capitals of the table above, which come from two ranges: 0x410 becomes 0x430
// (+0x20), while 0x402 becomes 0x452 (+0x50).
char32_t cyrillic_small(char32_t capital) { return capital >= 0x410 ? capital + 0x20 : capital + 0x50; }

// The Latin letters with a mark, by their stored codes (capital, small).
struct MarkedLetter {
    char code;
    char32_t capital;
    char32_t small;
};
// The codes are the ASCII characters beside the capital letters, and a small letter is stored 0x20
// higher: '[' (0x5B) is the capital and '{' (0x7B) the small one, '@' (0x40) pairs with '`'
// (0x60). written_letter and both readers of text count on this distance.
constexpr MarkedLetter marked_letters[] = {
    {'[', 0x160, 0x161}, {'\\', 0x110, 0x111}, {']', 0x106, 0x107}, {'^', 0x10C, 0x10D}, {'@', 0x17D, 0x17E},
};

// The one-character digraphs: capital, title case, small.
struct DigraphLetter {
    char code;
    char32_t forms[3];
};
// The small forms follow the same 0x20 rule: 'Q' is stored for the capital and 'q' for the small
// one. These codes are ASCII letters themselves, which is why a typed Q, W or X cannot be taken as
// a letter in a grid.
constexpr DigraphLetter digraph_letters[] = {
    {'X', {0x1C4, 0x1C5, 0x1C6}}, {'Q', {0x1C7, 0x1C8, 0x1C9}}, {'W', {0x1CA, 0x1CB, 0x1CC}}};

// A code point as a stored letter and whether it was small; nothing when it
// is no letter of the alphabet in either script (Q, W, X and Y included: in a
// grid the digraphs are written as one letter or marked).
std::optional<std::pair<char, bool>> letter_of(char32_t cp) {
    // Plain ASCII is decided here and never reaches the tables. The pair holds the capital's code
    // plus a flag, so grid rows can drop the case while texts add 0x20 for a small letter.
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        const bool small = c >= 'a' && c <= 'z';
        const char upper = small ? static_cast<char>(c - 0x20) : c;
        if (upper >= 'A' && upper <= 'Z' && upper != 'Q' && upper != 'W' && upper != 'X' && upper != 'Y')
            return std::pair{upper, small};
        return std::nullopt;
    }
    for (const MarkedLetter& m : marked_letters) {
        if (cp == m.capital) return std::pair{m.code, false};
        if (cp == m.small) return std::pair{m.code, true};
    }
    for (const DigraphLetter& d : digraph_letters) {
        // The title-case form counts as a capital, so the stored byte does not tell "LJ" from
        // "Lj"; spell_byte picks the form again from the letters around it.
        if (cp == d.forms[0] || cp == d.forms[1]) return std::pair{d.code, false};
        if (cp == d.forms[2]) return std::pair{d.code, true};
    }
    // The index k ties the two tables together: entry k of cyrillic_capitals is stored as
    // alphabet[k]. Reordering one of them alone would silently turn Cyrillic text into other
    // letters.
    for (std::size_t k = 0; k < 30; ++k) {
        if (cp == cyrillic_capitals[k]) return std::pair{alphabet[k], false};
        if (cp == cyrillic_small(cyrillic_capitals[k])) return std::pair{alphabet[k], true};
    }
    return std::nullopt;
}

std::string utf8_of(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

// A stored letter as a grid row spells it: Latin, the digraphs marked.
std::string grid_spelling(char code) {
    // The brackets are needed because a row counts one field per letter: "Lj" without them would
    // be read back as the two fields L and J. read_row undoes this spelling.
    switch (code) {
    case 'Q': return "(Lj)";
    case 'W': return "(Nj)";
    case 'X': return "(D\u017e)";
    default: break;
    }
    for (const MarkedLetter& m : marked_letters)
        if (m.code == code) return utf8_of(m.capital);
    // What is left is a code that is its own letter, such as 'A', and it is returned unchanged.
    return std::string(1, code);
}

// `value` is written only when the character is a digit; on false it keeps what the caller put
// there.
bool hex_digit(char c, int& value) {
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else return false;
    return true;
}

// ---------------------------------------------------------------------------
// Grid rows
// ---------------------------------------------------------------------------

// One field of a row: a letter code, '#' for blocked, or the overlay marks
// '.' and 'o'.
struct RowReading {
    // When `problem` is set, the fields hold just what came before the mistake, and `bad` quotes
    // the piece of the row that could not be read. It stays empty for a row that is not UTF-8, as
    // there is nothing readable to quote.
    std::vector<char> fields;
    SourceProblem problem = SourceProblem::none;
    std::string bad;
};

// `extra`: further one-character fields the row may hold ("." and "o" in
// the overlays).
RowReading read_row(std::string_view row, std::string_view extra) {
    // Walks the row one code point at a time; one letter, one mark or one bracketed pair gives one
    // field, and the case of letters is dropped. The row "ab (Lj)#" gives A, B, Q and '#', four
    // fields. Reading stops at the first mistake.
    RowReading reading;
    std::size_t i = 0;
    while (i < row.size()) {
        const std::size_t at = i;
        const std::optional<char32_t> cp = next_code_point(row, i);
        if (!cp) {
            reading.problem = SourceProblem::not_utf8;
            return reading;
        }
        // Blanks between fields carry no meaning, so a row may be spaced out freely and still have
        // the same width.
        if (*cp == ' ' || *cp == '\t') continue;
        // The extra marks are tested before letters, or the "o" of the circle overlay would become
        // the letter O. The test for ASCII has to come before the cast: 0x16F cut down to one char
        // would be 0x6F, which is "o".
        if (*cp == '#' || (*cp < 0x80 && extra.find(static_cast<char>(*cp)) != std::string_view::npos)) {
            reading.fields.push_back(static_cast<char>(*cp));
            continue;
        }
        if (*cp == '(') {
            // i already stands behind the opening bracket. Without a closing one `close` is npos,
            // and `inside` then runs to the end of the row.
            const std::size_t close = row.find(')', i);
            const std::string_view inside = row.substr(i, close == std::string_view::npos ? std::string_view::npos
                                                                                           : close - i);
            std::string letters;
            std::size_t k = 0;
            bool ok = true;
            while (k < inside.size()) {
                const std::optional<char32_t> p = next_code_point(inside, k);
                const auto l = p ? letter_of(*p) : std::nullopt;
                if (!l) {
                    ok = false;
                    break;
                }
                letters += l->first;
            }
            const char code = !ok ? 0 : letters == "LJ" ? 'Q' : letters == "NJ" ? 'W' : letters == "D@" ? 'X' : 0;
            if (close == std::string_view::npos || code == 0) {
                reading.problem = SourceProblem::bad_digraph;
                reading.bad = std::string(row.substr(at, close == std::string_view::npos ? std::string_view::npos
                                                                                          : close + 1 - at));
                return reading;
            }
            reading.fields.push_back(code);
            // Goes on behind the closing bracket; the letters between the brackets were read
            // through `inside` and must not be read again as fields.
            i = close + 1;
            continue;
        }
        const auto l = letter_of(*cp);
        if (!l) {
            reading.problem = SourceProblem::bad_letter;
            reading.bad = std::string(row.substr(at, i - at));
            return reading;
        }
        reading.fields.push_back(l->first);
    }
    return reading;
}

// ---------------------------------------------------------------------------
// Composing
// ---------------------------------------------------------------------------

std::string three_digits(Long n) {
    // Pads with zeros but does not cut: 7 becomes "007" and 1200 stays "1200". apply_split refuses
    // blocks above 999, so a parsed design keeps to three digits.
    std::string s = std::to_string(n);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

// The nine lines of continuation p, line 1 empty, before the design's raw lines.
HeaderLines composed_header(const PuzzleDesign& design, Integer p, Integer block_cols, Integer block_rows) {
    // Flags are written in the first pair only, and a design without a split gets 0 in both.
    // design_of compares real files with these exact lines, blanks included, so a change to the
    // text here makes existing files carry those lines raw.
    const bool side = design.layout == ContinuationLayout::SideBySide;
    const bool stacked = design.layout == ContinuationLayout::Stacked;
    return HeaderLines{"",
                       "Naziv:" + design.title,
                       "Dimenzije:  " + three_digits(block_cols) + "x" + three_digits(block_rows),
                       "Opis:" + design.description,
                       "Nastavak:" + std::to_string(p),
                       side ? "Horizontalno:1" : "Horizontalno:0",
                       stacked ? "Vertikalno:1" : "Vertikalno:0",
                       "Horizontalno:0",
                       "Vertikalno:0"};
}

HeaderLines final_header(const PuzzleDesign& design, Integer p, Integer block_cols, Integer block_rows) {
    HeaderLines header = composed_header(design, p, block_cols, block_rows);
    // Raw lines are keyed by continuation and line number, both counted from 1, while the array
    // counts from 0. A raw line replaces the composed one whole, flags and dimensions included.
    for (int k = 1; k <= header_line_count; ++k) {
        const auto raw = design.header_lines.find({p, k});
        if (raw != design.header_lines.end()) header[static_cast<std::size_t>(k - 1)] = raw->second;
    }
    return header;
}

// The layout the loader reads: the flags of continuation 1 as written.
ContinuationLayout effective_layout(const PuzzleDesign& design) {
    // The block sizes are given as 0 because they are not known yet: block_size needs the layout
    // that this call returns. A design that says side by side but carries raw flag lines therefore
    // follows the raw lines.
    return read_layout(final_header(design, 1, 0, 0));
}

struct BlockSize {
    Integer cols = 0;
    Integer rows = 0;
};

// The count is lifted to at least 1 so the division is defined. A remainder is dropped, 10 columns
// in 3 parts giving blocks of 3, so apply_split checks that the grid divides evenly. No layout
// falls under the second case, where a count of 1 gives the whole grid.
BlockSize block_size(const PuzzleDesign& design, ContinuationLayout layout) {
    const Integer count = std::max<Integer>(design.count, 1);
    if (layout == ContinuationLayout::SideBySide) return {static_cast<Integer>(design.cols / count), design.rows};
    return {design.cols, static_cast<Integer>(design.rows / count)};
}

// The bounds are tested before the letter is looked up, so callers may ask about neighbours beyond
// the edge. Outside the grid counts as blocked, which makes the edge begin and end words just as a
// blocked field does.
bool is_open(const PuzzleDesign& d, Integer c, Integer r) {
    return c >= 1 && r >= 1 && c <= d.cols && r <= d.rows && d.letter[d.at(c, r)] != 0;
}

// The result is a set of two bits: 1 for a word across, 2 for a word down, 3 for both. A word
// needs a blocked field or the edge before it and an open field after it, so a lone letter starts
// nothing. In the row "#MAR" the M at column 2 has 1 set and the A does not.
int start_code(const PuzzleDesign& d, Integer c, Integer r) {
    if (!is_open(d, c, r)) return 0;
    const bool across = !is_open(d, static_cast<Integer>(c - 1), r) && is_open(d, static_cast<Integer>(c + 1), r);
    const bool down = !is_open(d, c, static_cast<Integer>(r - 1)) && is_open(d, c, static_cast<Integer>(r + 1));
    return (across ? 1 : 0) | (down ? 2 : 0);
}

// A circled A without an entered letter becomes "A$0$1$000". design_of compares the codes in the
// files with this text, and a field whose code differs is kept raw.
std::string composed_code(const PuzzleDesign& d, Integer c, Integer r) {
    const std::size_t i = d.at(c, r);
    if (d.letter[i] == 0) return std::string(blocked_field);
    std::string code(1, d.letter[i]);
    code += "$0$";
    code += d.circled[i] ? '1' : '0';
    code += "$000";
    if (d.entered[i] != 0) set_entered_letter(code, d.entered[i]);
    return code;
}

// The pointer leads into the design's own map and holds as long as that entry stays there; null
// means that no clue was given.
const SourceClue* find_clue(const PuzzleDesign& d, Integer c, Integer r, int direction) {
    const auto it = d.clues.find({c, r, direction});
    return it == d.clues.end() ? nullptr : &it->second;
}

// A field that starts both words, with number 12 and the clues x and y, gives "$11$12$0$x$y$". A
// word without a clue leaves its place empty but keeps the separators, and a field where no word
// starts has an empty record.
std::string composed_record(const PuzzleDesign& d, Integer c, Integer r, int code, Long number) {
    if (code == 0) return "";
    const SourceClue* across = code & 1 ? find_clue(d, c, r, 1) : nullptr;
    const SourceClue* down = code & 2 ? find_clue(d, c, r, 2) : nullptr;
    std::string record = "$";
    record += code & 1 ? '1' : '0';
    record += code & 2 ? '1' : '0';
    record += "$" + std::to_string(number) + "$0$";
    record += across ? across->text : "";
    record += "$";
    record += down ? down->text : "";
    record += "$";
    return record;
}

}  // namespace

// ---------------------------------------------------------------------------
// Spelling of texts
// ---------------------------------------------------------------------------

namespace {

// The Latin pairs a text reads as one letter: first letter, second letter
// (a code point), and the stored code. "lJ", "nJ" and "dŽ" stay two letters.
struct LatinPair {
    char first;
    char32_t second;
    char code;
};
constexpr LatinPair latin_pairs[] = {
    {'L', 'J', 'Q'}, {'L', 'j', 'Q'}, {'l', 'j', 'q'}, {'N', 'J', 'W'},     {'N', 'j', 'W'},
    {'n', 'j', 'w'}, {'D', 0x17D, 'X'}, {'D', 0x17E, 'X'}, {'d', 0x17E, 'x'},
};

std::optional<char> pair_code(char32_t first, char32_t second) {
    for (const LatinPair& p : latin_pairs)
        if (static_cast<char32_t>(p.first) == first && p.second == second) return p.code;
    return std::nullopt;
}

// The code point a byte of a text is written as, 0 for itself or an escape.
char32_t written_letter(char c) {
    for (const MarkedLetter& m : marked_letters) {
        if (c == m.code) return m.capital;
        if (static_cast<unsigned char>(c) == static_cast<unsigned char>(m.code) + 0x20) return m.small;
    }
    return 0;
}

// The spelling of one byte of a text; `bytes` gives the context of a digraph.
// Without `escapes` (a text media file) every byte that is no letter is
// written as it is.
void spell_byte(std::string& out, std::string_view bytes, std::size_t i, Spelling spelling, bool escapes = true) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (spelling == Spelling::text) {
        // Under Spelling::text the digraph codes are spelt as two letters and return at once, so
        // the separator at the end of this function is not considered for them. Under
        // Spelling::raw the code 'Q' falls through and is written as the plain character Q.
        const bool capitals = digraph_in_capitals(bytes, i);
        switch (c) {
        case 'Q': out += capitals ? "LJ" : "Lj"; return;
        case 'W': out += capitals ? "NJ" : "Nj"; return;
        case 'X': out += capitals ? "D\u017d" : "D\u017e"; return;
        case 'q': out += "lj"; return;
        case 'w': out += "nj"; return;
        case 'x': out += "d\u017e"; return;
        default: break;
        }
    }
    if (const char32_t letter = written_letter(c)) {
        out += utf8_of(letter);
    } else if (!escapes || (byte >= 0x20 && byte < 0x7f && !(c == ' ' && (i == 0 || i + 1 == bytes.size())))) {
        // A blank at either end of the text does not come here while escapes are on: it is written
        // as \x20, since the parser trims the blanks around a value and would lose it. Blanks
        // inside the text stay as they are.
        out += c;
    } else {
        // Two hexadecimal digits are written for any byte, so that file_spelling can take a fixed
        // length: 0x0A becomes \x0A and 0xE8 becomes \xE8.
        static constexpr char hex[] = "0123456789ABCDEF";
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    // Two letters that a text would read as one are kept apart.
    if (spelling == Spelling::text && i + 1 < bytes.size() && byte < 0x80) {
        const char next = bytes[i + 1];
        const char32_t next_letter = written_letter(next) ? written_letter(next) : static_cast<unsigned char>(next);
        if (static_cast<unsigned char>(next) < 0x80 && pair_code(static_cast<unsigned char>(c), next_letter))
            out += "\\|";
    }
}

}  // namespace

// file_spelling with the same Spelling turns the result back into these bytes. The reserve leaves
// an eighth more room, because a marked letter takes two bytes in UTF-8 and an escape four.
std::string source_spelling(std::string_view bytes, Spelling spelling) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) spell_byte(out, bytes, i, spelling);
    return out;
}

std::optional<std::string> file_spelling(std::string_view text, SourceProblem* problem, std::string* bad,
                                         Spelling spelling) {
    // Either of the two report pointers may be null, and neither is written on success. Reading
    // stops at the first mistake, whose text goes into `bad`; a malformed sequence gives an empty
    // one.
    std::string out;
    const auto fail = [&](SourceProblem p, std::string what) -> std::optional<std::string> {
        if (problem) *problem = p;
        if (bad) *bad = std::move(what);
        return std::nullopt;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = i;
        const std::optional<char32_t> cp = next_code_point(text, i);
        if (!cp) return fail(SourceProblem::not_utf8, "");
        if (*cp == '\\') {
            int high = 0;
            int low = 0;
            // i is behind the backslash, so an escape needs three more characters. "\x2F" gives 2
            // * 16 + 15 = 47, the byte "/". An escaped byte is stored without further tests, so an
            // L and a J given this way are not joined into a pair.
            if (text.size() >= i + 3 && text[i] == 'x' && hex_digit(text[i + 1], high) && hex_digit(text[i + 2], low)) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
            if (spelling == Spelling::text && i < text.size() && text[i] == '|') {
                ++i;  // two letters kept apart: nothing of its own
                continue;
            }
            // The message quotes at most four bytes, the length of a whole escape, and fewer when
            // the text ends sooner.
            return fail(SourceProblem::bad_escape, std::string(text.substr(at, std::min<std::size_t>(4, text.size() - at))));
        }
        if (spelling == Spelling::text && i < text.size()) {
            // The next character is only looked at, through a copy of the index. i moves past it
            // when the two form a pair; otherwise it is read by itself in the next round.
            std::size_t after = i;
            const std::optional<char32_t> next = next_code_point(text, after);
            if (const auto code = next ? pair_code(*cp, *next) : std::nullopt) {
                out += *code;
                i = after;
                continue;
            }
        }
        // The pair test has to come before this one, or the L of "Lj" would be stored here and its
        // pair missed. Under Spelling::raw that test is skipped and "Lj" stays two bytes.
        if (*cp == '\t' || (*cp >= 0x20 && *cp < 0x7f)) {
            out += static_cast<char>(*cp);
            continue;
        }
        const auto l = letter_of(*cp);
        if (!l) return fail(SourceProblem::bad_letter, std::string(text.substr(at, i - at)));
        out += l->second ? static_cast<char>(l->first + 0x20) : l->first;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Text media
// ---------------------------------------------------------------------------

bool is_text_media_name(std::string_view name) {
    // The name ".txt" alone passes, being four characters long. The letters are lowered by hand,
    // so the answer does not depend on the locale.
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return end == ".txt";
}

TextMediaReading stored_text_media(std::string_view file) {
    TextMediaReading reading;
    // The mark of three bytes decides how strict the reading is. Without it, a file of plain ASCII
    // or of bytes that are not UTF-8 is kept as it is; with it, the file has to be UTF-8 and is
    // converted even when the rest is plain ASCII.
    const bool marked = file.substr(0, 3) == "\xEF\xBB\xBF";
    if (!marked) {
        const bool seven_bit =
            std::all_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Seven-bit text may already be written in the stored codes, where '[' is a letter, so it
        // is not converted. `eight_bit` tells the caller that the kept bytes include some above
        // 0x7F.
        if (seven_bit || !valid_utf8(file)) {
            reading.bytes = std::string(file);
            reading.eight_bit = !seven_bit;
            return reading;
        }
    } else {
        file.remove_prefix(3);
        if (!valid_utf8(file)) {
            reading.line = 1;
            reading.not_utf8 = true;
            return reading;
        }
    }
    // From here on the file is converted. On a mistake `bad` and `line` are set and `bytes` holds
    // just the part before it, so a caller has to look at `bad` before using the bytes.
    reading.converted = true;
    std::string& out = reading.bytes;
    out.reserve(file.size());
    int line = 1;
    std::size_t i = 0;
    while (i < file.size()) {
        const std::size_t at = i;
        // The result is used without a test because the whole file passed valid_utf8, and i moves
        // by whole characters in each branch below.
        const char32_t cp = *next_code_point(file, i);
        if (cp == '\n') ++line;
        if (cp == '\\' && i < file.size() && file[i] == '|') {
            ++i;  // two letters kept apart
            continue;
        }
        // Besides the five capital codes this catches their small forms '{', '|', '}', '~' and
        // '`'. Stored as they are, they would show as letters that the file does not contain.
        if (cp < 0x80 && written_letter(static_cast<char>(cp))) {
            // In the stored codes this character is a letter.
            reading.line = line;
            reading.bad = std::string(file.substr(at, i - at));
            reading.code_character = true;
            return reading;
        }
        // Text media join pairs in the same way as clues do, so "Lj" becomes the one byte 'Q'. The
        // character after is consumed only when a pair is found.
        if (i < file.size()) {
            std::size_t after = i;
            const std::optional<char32_t> next = next_code_point(file, after);
            if (const auto code = next ? pair_code(cp, *next) : std::nullopt) {
                out += *code;
                i = after;
                continue;
            }
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto l = letter_of(cp);
        if (!l) {
            reading.line = line;
            reading.bad = std::string(file.substr(at, i - at));
            return reading;
        }
        out += l->second ? static_cast<char>(l->first + 0x20) : l->first;
    }
    return reading;
}

// The inverse of stored_text_media, and held to it: the converted text is returned only when
// reading it back gives the stored bytes again. Otherwise the stored bytes themselves are
// returned, so no text is changed by the round trip.
std::string text_media_file(std::string_view stored) {
    // A byte above 0x7F means the text is not in the seven-bit codes, so there is nothing to
    // translate.
    if (!std::all_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(stored);
    // A text of plain ASCII letters reads the same as it is.
    const bool has_codes = std::any_of(stored.begin(), stored.end(), [](char c) {
        return written_letter(c) != 0 || std::string_view("QWXqwx").find(c) != std::string_view::npos;
    });
    if (!has_codes) return std::string(stored);
    std::string letters;
    letters.reserve(stored.size() + stored.size() / 8);
    for (std::size_t i = 0; i < stored.size(); ++i) spell_byte(letters, stored, i, Spelling::text, false);
    // Only Lj, Nj or Dž: plain ASCII would be kept as it is, the mark says UTF-8.
    const bool ascii =
        std::all_of(letters.begin(), letters.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The stored "Qubav" is spelt "Ljubav", which is pure ASCII. Without the mark
    // stored_text_media would keep those letters as they are, and the 'Q' would come back as two
    // bytes.
    if (ascii) letters.insert(0, "\xEF\xBB\xBF");
    // A text with a plain line end, a tab or any other control character passes through unchanged,
    // because the spelling above is made without escapes. What cannot be expressed shows up as a
    // mistake or as different bytes in this reading.
    const TextMediaReading back = stored_text_media(letters);
    return back.converted && back.bad.empty() && back.bytes == stored ? letters : std::string(stored);
}

bool is_source_media_name(std::string_view name) {
    // A name has to look the same in the source as in the folder, since write_source puts the
    // names of a media list down without spelling them. So bytes that would be escaped or spelt as
    // a letter are refused.
    if (!is_safe_media_name(name)) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // '$' separates the parts of a clue record, so a name holding it would split the record in
        // the wrong place.
        if (byte >= 0x7f || c == '$' || c == ';') return false;
        for (const MarkedLetter& m : marked_letters)
            if (c == m.code || byte == static_cast<unsigned char>(m.code) + 0x20) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Words and composing
// ---------------------------------------------------------------------------

std::optional<std::vector<SourceWord>> source_words(const PuzzleDesign& design, ContinuationLayout layout) {
    // The grid's own table holds Int(fields / 2) numbers, the loader's limit
    // for the records as they are written; a design whose records are given
    // raw may start more words than that, so the numbering runs over the
    // grid with as many empty rows again below it, which changes no number.
    std::vector<unsigned char> codes(design.letter.size() * 2, 0);
    // Fills the part of the table that belongs to the real grid. The added half keeps the value 0,
    // the code of a field where no word starts, so the extra rows give no words.
    for (Integer r = 1; r <= design.rows; ++r)
        for (Integer c = 1; c <= design.cols; ++c)
            codes[design.at(c, r)] = static_cast<unsigned char>(start_code(design, c, r));
    const std::optional<Integer> double_rows = checked_product(design.rows, 2);
    // Nothing is returned when twice the rows do not fit an Integer; compose_puzzle then leaves
    // the numbers at 0, and the parser reports the grid as too large.
    if (!double_rows) return std::nullopt;
    Numbering numbering(design.cols, *double_rows);
    if (!number_words(codes, layout, numbering)) return std::nullopt;
    std::vector<SourceWord> words;
    for (Long n = 1; n <= numbering.numbered_count(); ++n) {
        const WordStart& start = numbering.word_start(n);
        for (int direction = 1; direction <= 2; ++direction) {
            // The code is tested bit by bit, so a field with code 3 gives two words, first across
            // and then down, under the same number.
            if (!(start.direction_code & direction)) continue;
            SourceWord word{static_cast<Integer>(start.col), static_cast<Integer>(start.row), direction, n, ""};
            Integer c = word.col;
            Integer r = word.row;
            // The walk ends at a blocked field or at the edge, as is_open is false for both. A
            // word across from column 1 of "MAR#" collects M, A and R and stops at column 4.
            while (is_open(design, c, r)) {
                word.answer += design.letter[design.at(c, r)];
                (direction == 1 ? c : r) += 1;
            }
            words.push_back(std::move(word));
        }
    }
    return words;
}

ComposedPuzzle compose_puzzle(const PuzzleDesign& design) {
    ComposedPuzzle puzzle;
    // The layout comes from the header lines as they will be written and not from design.layout,
    // because raw flag lines may say otherwise. Block sizes, word numbers and the split of the
    // records all follow from it.
    puzzle.layout = effective_layout(design);
    const BlockSize block = block_size(design, puzzle.layout);
    puzzle.block_cols = block.cols;
    puzzle.block_rows = block.rows;
    // Numbers per field, as the loader gives them.
    std::vector<Long> numbers(design.letter.size(), 0);
    // If the words cannot be numbered the numbers stay 0 and composing goes on. Two words that
    // start in one field carry the same number, so writing it twice changes nothing.
    if (const auto words = source_words(design, puzzle.layout)) {
        for (const SourceWord& w : *words) numbers[design.at(w.col, w.row)] = w.number;
    }
    for (Integer p = 1; p <= design.count; ++p) {
        ComposedFile file;
        // Continuations are told apart by a number after the name even when there is just one of
        // them; a puzzle without numbered files uses the bare name.
        file.base = design.numbered_files ? design.name + continuation_number_text(p) : design.name;
        file.name = file.base + ".pzm";
        file.header = final_header(design, p, block.cols, block.rows);
        file.index_given = design.header_lines.count({p, 1}) > 0;
        const auto first = design.index_first.find(p);
        // Without a given value the first field is the file's name without its extension;
        // design_of drops a given value that equals this default.
        file.first_field = first != design.index_first.end() ? first->second : file.base;
        const ContinuationBlock b = continuation_block(puzzle.layout, block.cols, block.rows, p);
        std::vector<MediaName> referenced;
        // Keeps a medium that several clues of this file refer to from being listed twice; it
        // stays at the place of its first use. The set is made anew per file, so two continuations
        // can list the same medium.
        std::set<std::string> seen;
        file.records.reserve(static_cast<std::size_t>(block.cols) * static_cast<std::size_t>(block.rows));
        for (Long r = b.row1; r <= b.row2; ++r) {
            for (Long c = b.col1; c <= b.col2; ++c) {
                const auto ci = static_cast<Integer>(c);
                const auto ri = static_cast<Integer>(r);
                Field field;
                const auto code = design.field_codes.find({ci, ri});
                // A raw code stands in place of the composed one as a whole, entered letter and
                // circle included. The open and blocked fields of the grid still decide where
                // words start.
                field.field_code = code != design.field_codes.end() ? code->second : composed_code(design, ci, ri);
                const int starts = start_code(design, ci, ri);
                const auto record = design.clue_records.find({ci, ri});
                // A raw record is taken as it is. Clues for the same field are then not looked at,
                // so media named inside a raw record are not added to the list here; they have to
                // be in a given media order.
                if (record != design.clue_records.end()) {
                    field.clue_record = record->second;
                } else {
                    field.clue_record = composed_record(design, ci, ri, starts, numbers[design.at(ci, ri)]);
                    for (int direction = 1; direction <= 2; ++direction) {
                        const SourceClue* clue = starts & direction ? find_clue(design, ci, ri, direction) : nullptr;
                        if (!clue || !clue->media) continue;
                        const auto reference = media_reference(clue->text);
                        // The line of the clue travels with the name, so that a caller can point
                        // at the place in the source. Only the first use counts: insert reports
                        // false for a name already seen.
                        if (reference && seen.insert(reference->name).second)
                            referenced.push_back({reference->name, clue->line});
                    }
                }
                file.records.push_back(std::move(field));
            }
        }
        // A given order comes first, and media used by clues but absent from it follow in order of
        // use. With a.jpg given and clues using b.jpg and a.jpg, the list is a.jpg, b.jpg. Given
        // names stay even when no clue uses them.
        const auto order = design.media_order.find(p);
        if (order != design.media_order.end()) {
            file.media = order->second;
            std::set<std::string> listed;
            for (const MediaName& m : file.media) listed.insert(m.name);
            for (const MediaName& m : referenced)
                if (!listed.count(m.name)) file.media.push_back(m);
        } else {
            file.media = std::move(referenced);
        }
        puzzle.files.push_back(std::move(file));
    }
    return puzzle;
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

namespace {

// What a line without a keyword means depends on the section it stands in. skipped_rows takes in
// the rows of a repeated grid or overlay, so that they are not reported one by one as unknown
// lines.
enum class Section { none, grid, entered, circled, across, down, skipped_rows };

// A clue waits here until the whole text is read, because its word is known only once the grid and
// the split are. The answer is held in stored letters, so a key typed in Cyrillic matches a grid
// typed in Latin.
struct PendingClue {
    int direction = 1;
    bool by_number = false;
    Long number = 0;
    std::string answer;  // stored letters; empty when only the number is given
    // False when the key could not be read; attach_clues then passes the clue over, the mistake
    // having been reported already.
    bool key_ok = true;
    SourceClue clue;
    std::string key;     // as written
};

struct Overlay {
    // 0 means that the overlay was not given, which is how a missing one is told from an empty
    // one.
    int line = 0;
    bool broken = false;  // a row could not be read: the overlay is not applied
    // The rows in order, each with its line in the source, so that a mistake found after reading
    // can still be placed.
    std::vector<std::pair<int, std::vector<char>>> rows;
};

using Fault = Error<SourceFault>;

Fault fault(SourceProblem problem, int line, std::string detail = "") {
    return Fault{SourceFault{problem, line}, std::move(detail)};
}

// An empty text is not a number, which lets callers use the result without a length test of their
// own.
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whitespace-separated words.
std::vector<std::string> words_of(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<Long> small_number(std::string_view s, Long most) {
    // The limit of five digits is applied before the conversion, so a long run of digits cannot
    // overflow. Leading zeros are allowed: "007" is 7.
    if (!all_digits(s) || s.size() > 5) return std::nullopt;
    const Long n = numeric_value(s);
    if (n < 1 || n > most) return std::nullopt;
    return n;
}

// The words are given with and without their marks, so both ways of typing them open a section.
// The comparison respects case.
bool is_section_word(const std::string& w) {
    static const std::set<std::string> words = {"mre\u017ea", "mreza", "upisano", "kru\u017ei\u0107i", "kruzici",
                                                "vodoravno", "uspravno"};
    return words.count(w) > 0;
}

// Only small letters match, and write_source spells answers in capitals, so a clue for the word
// OPIS is written "OPIS:" and is not mistaken for the keyword "opis".
bool is_keyword(const std::string& w) {
    static const std::set<std::string> words = {"naziv", "opis", "datoteka", "nastavci", "mediji",
                                                "indeks", "zaglavlje", "polje", "zapis"};
    return words.count(w) > 0 || is_section_word(w);
}

// A numbered name has exactly five characters before its continuation number. A single file's name
// may not end in three digits, because that is the form compose_puzzle gives to numbered files:
// "kviz001" is refused, "kviz01" is accepted.
bool good_file_name(const std::string& name, bool numbered) {
    if (!is_safe_media_name(name) || name.find('.') != std::string::npos || name.front() == '-') return false;
    if (numbered) return name.size() == 5;
    const std::size_t n = name.size();
    return !(n >= 3 && all_digits(std::string_view(name).substr(n - 3)));
}

// A part of a value as the file holds it.
Result<std::string, SourceFault> exact_bytes(std::string_view part, int line, Spelling spelling) {
    // Joins the mistake found by file_spelling with the source line. Blanks at the ends are kept,
    // which the text after a media name needs.
    SourceProblem problem = SourceProblem::none;
    std::string bad;
    std::optional<std::string> bytes = file_spelling(part, &problem, &bad, spelling);
    if (!bytes) return fault(problem, line, bad);
    return *bytes;
}

// A value of the source as the file holds it: blanks around it dropped.
Result<std::string, SourceFault> value_bytes(std::string_view value, int line, Spelling spelling = Spelling::text) {
    return exact_bytes(trim_blanks(value), line, spelling);
}


// A raw line for a place of the puzzle, checked once the grid is known.
struct RawPlace {
    // `line` is the source line for messages. For header lines `a` is the continuation and `b` the
    // line in its header; for field codes and clue records they are column and row. Media lists
    // and first fields set `b` to 0.
    int line;
    Long a;
    Long b;
};

// Reads a source line by line and then the grid, its overlays, the names
// and the split, the raw lines and the clues, each a step of its own. A
// mistake is noted and reading goes on, so that one run names all of them;
// a step that needs what an earlier one could not read is left out, rather
// than reporting what follows from the first mistake.
class SourceParser {
public:
    // The text and the default name are referred to and not copied, so both have to outlive the
    // parser; read_source uses it within a single expression. The mark of three bytes is dropped,
    // or it would become part of the first keyword.
    SourceParser(std::string_view text, const std::string& default_name) : text_(text), default_name_(default_name) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }

    SourceReading run() {
        // The steps depend on each other: the overlays need the grid's size, apply_split needs the
        // count and layout that apply_names sets, and the clues need the words, which depend on
        // the final layout. Without a grid the names are still checked.
        read_lines();
        const bool grid = lay_out_grid();
        if (grid) apply_overlays();
        apply_names();
        if (grid && apply_split()) attach_clues();
        // The steps find mistakes out of order, so they are sorted by line here. The sort is
        // stable: two mistakes in one line stay in the order in which they were found.
        std::stable_sort(reading_.faults.begin(), reading_.faults.end(),
                         [](const Fault& x, const Fault& y) { return x.code.line < y.code.line; });
        // The words that have no clue come last: the mistake is a line missing
        // from the clues, the line named is the grid row where the word starts.
        // A clue whose key cannot be read may be any word's of its direction:
        // those words are not named until the key is mended.
        for (const SourceWord& w : reading_.words_without_clue) {
            // Index 0 stands for across and 1 for down, so a broken key among the clues across
            // does not silence the missing clues down.
            if (unread_key_direction_[static_cast<std::size_t>(w.direction - 1)]) continue;
            std::string answer;
            for (const char c : w.answer) answer += grid_spelling(c);
            add(SourceProblem::word_without_clue, d_.row_lines[static_cast<std::size_t>(w.row - 1)],
                std::string(w.direction == 1 ? "vodoravno " : "uspravno ") + std::to_string(w.number) + " " + answer);
        }
        // The design is handed over only when nothing was reported, and a word without a clue
        // counts as a report too. parse_source relies on this. The design and the reading are
        // moved out, so a parser runs once.
        if (reading_.faults.empty()) reading_.design = std::move(d_);
        return std::move(reading_);
    }

private:
    void add(SourceProblem problem, int line, std::string detail = "") {
        reading_.faults.push_back(fault(problem, line, std::move(detail)));
    }
    void add(const Fault& f) { reading_.faults.push_back(f); }

    bool in_rows() const {
        return section_ == Section::grid || section_ == Section::entered || section_ == Section::circled ||
               section_ == Section::skipped_rows;
    }

    // Marks the grid or overlay as unusable after a row that could not be read. Later steps then
    // leave it out, instead of reporting a wrong number of rows that merely follows from the first
    // mistake.
    void rows_broken() {
        if (section_ == Section::grid) grid_broken_ = true;
        if (section_ == Section::entered) entered_.broken = true;
        if (section_ == Section::circled) circled_.broken = true;
    }

    // -- The lines ----------------------------------------------------------

    void read_lines() {
        int line_number = 0;
        std::size_t pos = 0;
        // The condition allows pos to equal the size, so a text ending in a line end gives one
        // more, empty line, which has no effect. An empty text gives a single empty line in the
        // same way.
        while (pos <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', pos), text_.size());
            std::string_view raw = text_.substr(pos, end - pos);
            pos = end + 1;
            ++line_number;
            // Drops the CR of a CR LF line end, so files with either kind of line end read alike.
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            read_line(raw, line_number);
            if (end == text_.size()) break;
        }
    }

    void read_line(std::string_view raw, int n) {
        // Checked before anything else, so the functions called from here get text that decodes.
        // Line numbers stay right, since the lines were cut at the byte '\n', which is no part of
        // a longer UTF-8 sequence.
        if (!valid_utf8(raw)) {
            add(SourceProblem::not_utf8, n);
            if (in_rows()) rows_broken();
            return;
        }
        const std::string_view line = trim_blanks(raw);
        if (line.empty()) {
            // A blank line ends the rows of a grid, once it has any.
            const bool has_rows = (section_ == Section::grid && (!grid_rows_.empty() || grid_broken_)) ||
                                  (section_ == Section::entered && !entered_.rows.empty()) ||
                                  (section_ == Section::circled && !circled_.rows.empty()) ||
                                  (section_ == Section::skipped_rows && skipped_rows_ > 0);
            // Blank lines between the heading and its first row do not close the section, because
            // has_rows is still false then. The clue sections are not closed by blank lines at
            // all.
            if (has_rows) section_ = Section::none;
            return;
        }
        if (line.substr(0, 2) == "//") return;
        const std::size_t colon = line.find(':');
        // A row holds no colon, so a line with one ends the rows and is read as a keyword line,
        // even without a blank line in front of it.
        if (in_rows() && colon == std::string_view::npos) {
            read_row_line(line, n);
            return;
        }
        const std::string_view key = colon == std::string_view::npos ? line : trim_blanks(line.substr(0, colon));
        const std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        const std::vector<std::string> key_words = words_of(key);
        // A keyword needs its colon; without one the line can still be a clue of the form "12.
        // text". A line is matched by its first word, which lets "mediji 2:" and "zaglavlje 1 6:"
        // carry numbers after it.
        const bool keyword = colon != std::string_view::npos && !key_words.empty() && is_keyword(key_words[0]);
        if (!keyword) {
            if (section_ != Section::across && section_ != Section::down) add(SourceProblem::unknown_line, n);
            else read_clue_line(line, key, value, colon, n);
        } else if (is_section_word(key_words[0])) {
            read_section_word(key_words, value, n);
        } else {
            read_keyword(key_words, value, n);
        }
    }

    void read_row_line(std::string_view line, int n) {
        if (section_ == Section::skipped_rows) {
            // The rows are counted, not read, so that the blank line after them can close the
            // section as it does for a real grid.
            ++skipped_rows_;
            return;
        }
        // The dot stands for "nothing here" in both overlays. In the circle overlay "o" and "O"
        // are marks, while in the grid and among the entered letters they are the letter O.
        RowReading row = read_row(line, section_ == Section::grid ? "" : section_ == Section::entered ? "." : ".oO");
        if (row.problem != SourceProblem::none) {
            add(row.problem, n, row.bad);
            rows_broken();
            return;
        }
        if (section_ == Section::circled) {
            // Brings the row down to two values: "o" for a circle and "." for none, with a blocked
            // field counting as none. A letter stays as it is and is caught by the test below.
            for (char& f : row.fields) f = f == 'o' || f == 'O' ? 'o' : f == '#' || f == '.' ? '.' : f;
            if (std::any_of(row.fields.begin(), row.fields.end(), [](char f) { return f != 'o' && f != '.'; })) {
                add(SourceProblem::bad_value, n, "kru\u017ei\u0107i");
                rows_broken();
                return;
            }
        }
        (section_ == Section::grid ? grid_rows_ : section_ == Section::entered ? entered_.rows : circled_.rows)
            .emplace_back(n, std::move(row.fields));
    }

    // "12", "MAR" or "12 MAR" (both must name the same word).
    static bool read_clue_key(std::string_view key, PendingClue& clue) {
        std::string_view number_part;
        std::string_view answer_part = key;
        // Tells the three forms apart. "12" is a number, "12 MAR" is split at the first blank, and
        // anything else is taken as an answer: "12MAR" goes to read_row, which refuses the digit,
        // so the key is bad.
        const std::size_t blank = key.find_first_of(" \t");
        if (all_digits(key)) {
            number_part = key;
            answer_part = {};
        } else if (blank != std::string_view::npos && all_digits(key.substr(0, blank))) {
            number_part = key.substr(0, blank);
            answer_part = trim_blanks(key.substr(blank));
        }
        if (!number_part.empty()) {
            clue.by_number = true;
            clue.number = numeric_value(number_part);
            // A bad number makes the whole key bad, even if an answer follows it.
            if (number_part.size() > 6 || clue.number < 1) return false;
        }
        if (!answer_part.empty()) {
            // The answer is read like a grid row, so "(Lj)" is one letter and blanks are ignored.
            // It needs two letters, as start_code gives no word shorter than that, and a '#'
            // cannot be inside a word.
            const RowReading answer = read_row(answer_part, "");
            if (answer.problem != SourceProblem::none || answer.fields.size() < 2 ||
                std::count(answer.fields.begin(), answer.fields.end(), '#') > 0)
                return false;
            clue.answer.assign(answer.fields.begin(), answer.fields.end());
        }
        return true;
    }

    // "KEY: text" or "12. text".
    void read_clue_line(std::string_view line, std::string_view key, std::string_view value, std::size_t colon, int n) {
        std::string_view clue_key = key;
        std::string_view clue_value = value;
        // With "12. Rok: 5" the caller has cut the line at the colon, which is wrong for this
        // form. The dot comes first and has digits before it, so the key is "12" and the text is
        // "Rok: 5". Without a colon, `colon` is npos and any dot lies before it.
        const std::size_t dot = line.find('.');
        if (dot != std::string_view::npos && dot < colon && all_digits(trim_blanks(line.substr(0, dot)))) {
            clue_key = trim_blanks(line.substr(0, dot));
            clue_value = line.substr(dot + 1);
        } else if (colon == std::string_view::npos) {
            add(SourceProblem::unknown_line, n);
            return;
        }
        PendingClue clue;
        clue.direction = section_ == Section::across ? 1 : 2;
        clue.key = std::string(clue_key);
        clue.clue.line = n;
        clue.key_ok = read_clue_key(clue_key, clue);
        // Reading goes on after a bad key, so that a mistake in the text of the same line is
        // reported in the same run.
        if (!clue.key_ok) {
            add(SourceProblem::bad_clue_key, n, clue.key);
            unread_key_direction_[static_cast<std::size_t>(clue.direction - 1)] = true;
        }
        const std::string_view spelled = trim_blanks(clue_value);
        // "/name/" begins a media item; "\x2F" a text that only begins with "/".
        // The name is the file's own, spelt byte for byte; the rest is a text.
        clue.clue.media = !spelled.empty() && spelled.front() == '/';
        // "/slika.jpg/Ko je ovo" is cut at the second slash into the name "slika.jpg" and the text
        // "Ko je ovo". With no second slash the whole value is read as one text, and
        // media_reference below decides whether it names a medium.
        const std::size_t close = clue.clue.media ? spelled.find('/', 1) : std::string_view::npos;
        bool text_ok = true;
        if (close != std::string_view::npos) {
            auto name = exact_bytes(spelled.substr(1, close - 1), n, Spelling::raw);
            auto rest = exact_bytes(spelled.substr(close + 1), n, Spelling::text);
            if (!name) add(name.error());
            if (!rest) add(rest.error());
            text_ok = name && rest;
            if (text_ok) clue.clue.text = "/" + *name + "/" + *rest;
        } else {
            auto bytes = value_bytes(spelled, n);
            if (!bytes) add(bytes.error());
            text_ok = bytes.ok();
            if (text_ok) clue.clue.text = std::move(*bytes);
        }
        // '$' separates the parts of a clue record. Inside a clue it would end the clue early and
        // shift what follows it.
        if (text_ok && clue.clue.text.find('$') != std::string::npos) add(SourceProblem::dollar_in_clue, n);
        if (text_ok && clue.clue.media) {
            const auto reference = media_reference(clue.clue.text);
            // Named as the source spells it: the file in the folder has that name.
            const std::string spelled_name(spelled.substr(1, close == std::string_view::npos ? close : close - 1));
            // The name has to come out of the spelling unchanged: an escape or a marked letter
            // makes the stored name differ from what was typed, and then it would no longer be the
            // name of the file in the folder.
            if (!reference || !is_source_media_name(reference->name) || spelled_name != reference->name)
                add(SourceProblem::unsafe_media_name, n, spelled_name);
            else
                reading_.media.push_back({reference->name, n});
        }
        // The clue is kept even when its text or media name was refused. Its word then counts as
        // having a clue and is not reported a second time as missing one.
        pending_.push_back(std::move(clue));
    }

    void read_section_word(const std::vector<std::string>& key_words, std::string_view value, int n) {
        const std::string& word = key_words[0];
        // The mistake is noted, but the section is opened all the same; otherwise the rows or
        // clues below would be reported as unknown lines.
        if (key_words.size() != 1 || !trim_blanks(value).empty()) add(SourceProblem::bad_value, n, word);
        const auto open = [&](int& line, Section section) {
            // The stored line number doubles as the sign that this part was already given, 0
            // meaning that it was not. The clue sections have no such number and may be opened
            // several times.
            if (line) {
                // A second grid or overlay: its rows are passed over.
                add(SourceProblem::repeated_keyword, n, word);
                section_ = Section::skipped_rows;
                skipped_rows_ = 0;
                return;
            }
            line = n;
            section_ = section;
        };
        if (word == "mre\u017ea" || word == "mreza") open(d_.grid_line, Section::grid);
        else if (word == "upisano") open(entered_.line, Section::entered);
        else if (word == "vodoravno" || word == "uspravno") section_ = word == "vodoravno" ? Section::across : Section::down;
        else open(circled_.line, Section::circled);
    }

    void read_keyword(const std::vector<std::string>& key_words, std::string_view value, int n) {
        const std::string& word = key_words[0];
        // A keyword line ends the rows of a grid or overlay but leaves a list of clues open, so
        // that more clues may follow it.
        section_ = section_ == Section::across || section_ == Section::down ? section_ : Section::none;
        const bool single = word == "naziv" || word == "opis" || word == "datoteka" || word == "nastavci";
        if (single) {
            if (key_words.size() != 1) return add(SourceProblem::bad_value, n, word);
            // insert tells whether the word is new, so the first line wins and later ones are
            // reported without changing the value.
            if (!seen_keywords_.insert(word).second) return add(SourceProblem::repeated_keyword, n, word);
        }
        if (word == "naziv" || word == "opis") {
            // The open dialog shows the header's letters as they are, so a
            // title keeps Lj as the two letters it is typed with.
            auto bytes = value_bytes(value, n, Spelling::raw);
            if (!bytes) return add(bytes.error());
            (word == "naziv" ? d_.title : d_.description) = std::move(*bytes);
        } else if (word == "datoteka") {
            // The name is kept as typed, without turning marked letters into codes. Whether it can
            // be used is checked in apply_names, where it is known whether the files are numbered.
            d_.name = std::string(trim_blanks(value));
            d_.name_line = n;
            name_given_ = true;
        } else if (word == "nastavci") {
            const std::vector<std::string> parts = words_of(value);
            // "nastavci: 3 uporedo" gives the count 3, and the words after it are joined again
            // with single blanks, so extra blanks in "jedan ispod drugog" do no harm.
            const std::optional<Long> count = parts.empty() ? std::nullopt : small_number(parts[0], 999);
            std::string how;
            for (std::size_t k = 1; k < parts.size(); ++k) how += (k > 1 ? " " : "") + parts[k];
            if (!count || (how != "uporedo" && how != "nani\u017ee" && how != "nanize" && how != "jedan ispod drugog"))
                return add(SourceProblem::bad_value, n, word);
            split_given_ = true;
            split_line_ = n;
            split_count_ = static_cast<int>(*count);
            split_layout_ = how == "uporedo" ? ContinuationLayout::SideBySide : ContinuationLayout::Stacked;
        } else if (word == "mediji" || word == "indeks") {
            if (key_words.size() > 2) return add(SourceProblem::bad_value, n, word);
            // Without a number the line is about continuation 1, so a puzzle in a single file
            // needs none. Whether the continuation exists is checked in apply_split.
            const std::optional<Long> p = key_words.size() == 2 ? small_number(key_words[1], 999) : 1;
            if (!p) return add(SourceProblem::bad_value, n, word);
            if (word == "indeks") {
                auto bytes = value_bytes(value, n, Spelling::raw);
                if (!bytes) return add(bytes.error());
                if (bytes->find('/') != std::string::npos) return add(SourceProblem::bad_value, n, word);
                firsts_.push_back({{n, *p, 0}, std::move(*bytes)});
            } else {
                std::vector<MediaName> names;
                std::string_view rest = trim_blanks(value);
                // Names are separated by "/", as in "a.jpg / b.jpg", and a slash at the very end
                // is accepted. An empty value gives an empty list, which is still recorded: it
                // says that no order of its own precedes the media of the clues.
                while (!rest.empty()) {
                    const std::size_t slash = rest.find('/');
                    const std::string name(trim_blanks(rest.substr(0, slash)));
                    if (!is_source_media_name(name)) return add(SourceProblem::unsafe_media_name, n, name);
                    names.push_back({name, n});
                    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
                }
                media_lists_.push_back({{n, *p, 0}, std::move(names)});
            }
        } else {  // zaglavlje P K, polje K R, zapis K R
            if (key_words.size() != 3) return add(SourceProblem::bad_value, n, word);
            const std::optional<Long> a = small_number(key_words[1], 999);
            // These are only outer limits, 9 being the number of header lines. The real size of
            // the grid may come later in the text, so apply_split compares the places with it.
            const std::optional<Long> b = small_number(key_words[2], word == "zaglavlje" ? 9 : 16383);
            if (!a || !b) return add(SourceProblem::bad_position, n);
            auto bytes = value_bytes(value, n, Spelling::raw);
            if (!bytes) return add(bytes.error());
            (word == "zaglavlje" ? raw_headers_ : word == "polje" ? raw_codes_ : raw_records_)
                .push_back({{n, *a, *b}, std::move(*bytes)});
        }
    }

    // -- The grid and its overlays ------------------------------------------

    bool lay_out_grid() {
        // The row that broke the grid has been reported, so nothing is added here.
        if (grid_broken_) return false;
        if (grid_rows_.empty()) {
            add(SourceProblem::no_grid, d_.grid_line);
            return false;
        }
        // The first row sets the width and the others are measured against it. The detail reads
        // "found/expected": a row of 7 fields under a first row of 8 gives "7/8".
        const std::size_t width = grid_rows_.front().second.size();
        bool ragged = false;
        for (const auto& [line, fields] : grid_rows_) {
            if (fields.size() == width) continue;
            add(SourceProblem::ragged_row, line, std::to_string(fields.size()) + "/" + std::to_string(width));
            ragged = true;
        }
        if (ragged) return false;
        // Each side is checked on its own before the two are cast and multiplied, so the casts
        // below cannot cut a number.
        if (width > static_cast<std::size_t>(max_field_count) ||
            grid_rows_.size() > static_cast<std::size_t>(max_field_count) ||
            !checked_field_count(static_cast<Long>(width), static_cast<Long>(grid_rows_.size()))) {
            add(SourceProblem::too_large, d_.grid_line, std::to_string(width) + " x " + std::to_string(grid_rows_.size()));
            return false;
        }
        d_.cols = static_cast<Integer>(width);
        d_.rows = static_cast<Integer>(grid_rows_.size());
        const std::size_t fields = width * grid_rows_.size();
        d_.letter.assign(fields, 0);
        d_.entered.assign(fields, 0);
        d_.circled.assign(fields, 0);
        for (Integer r = 1; r <= d_.rows; ++r) {
            // Remembers the source line of each grid row, which is the line named for a word
            // without a clue.
            d_.row_lines.push_back(grid_rows_[static_cast<std::size_t>(r - 1)].first);
            for (Integer c = 1; c <= d_.cols; ++c) {
                const char f = grid_rows_[static_cast<std::size_t>(r - 1)].second[static_cast<std::size_t>(c - 1)];
                // The design marks a blocked field with 0, which is_open and the composing
                // functions test for.
                d_.letter[d_.at(c, r)] = f == '#' ? 0 : f;
            }
        }
        return true;
    }

    void apply_overlays() {
        for (Overlay* overlay : {&entered_, &circled_}) {
            // An overlay that was not given or had an unreadable row is passed over. The grid is
            // still used, so the clues can be checked in the same run.
            if (!overlay->line || overlay->broken) continue;
            if (overlay->rows.size() != static_cast<std::size_t>(d_.rows)) {
                add(SourceProblem::overlay_shape, overlay->rows.empty() ? overlay->line : overlay->rows.back().first);
                continue;
            }
            for (Integer r = 1; r <= d_.rows; ++r) {
                const auto& [line, marks] = overlay->rows[static_cast<std::size_t>(r - 1)];
                if (marks.size() != static_cast<std::size_t>(d_.cols)) {
                    add(SourceProblem::overlay_shape, line);
                    // Only this row is left out; the rows after it are still checked and applied.
                    continue;
                }
                bool on_blocked = false;
                for (Integer c = 1; c <= d_.cols; ++c) {
                    const char m = marks[static_cast<std::size_t>(c - 1)];
                    // Among the entered letters anything except "." and "#" is a letter, while the
                    // circle rows were already brought down to "o" and ".".
                    const bool mark = overlay == &entered_ ? m != '.' && m != '#' : m == 'o';
                    if (!mark) continue;
                    if (d_.letter[d_.at(c, r)] == 0) on_blocked = true;
                    else (overlay == &entered_ ? d_.entered : d_.circled)[d_.at(c, r)] = overlay == &entered_ ? m : 1;
                }
                // Reported once per row, however many marks of the row fall on blocked fields.
                // Such marks are not stored.
                if (on_blocked) add(SourceProblem::overlay_on_blocked, line);
            }
        }
    }

    // -- Names, the split and the raw lines ---------------------------------

    void apply_names() {
        if (!name_given_) d_.name = default_name_;
        // A split line makes the files numbered even when it asks for one part, which also changes
        // the rule for the name checked next.
        d_.numbered_files = split_given_;
        if (!good_file_name(d_.name, d_.numbered_files)) add(SourceProblem::bad_file_name, d_.name_line, d_.name);
        d_.count = static_cast<Integer>(split_count_);
        d_.layout = split_layout_;
    }

    // False when the words cannot be numbered.
    bool apply_split() {
        const std::string size = std::to_string(d_.cols) + " x " + std::to_string(d_.rows);
        // Without a split the count is 1 and every number of rows divides by it. The divisor
        // cannot be 0, since the count starts at 1 and small_number lets nothing below 1 through.
        const Long along = split_layout_ == ContinuationLayout::SideBySide ? d_.cols : d_.rows;
        bool divides = along % split_count_ == 0;
        if (!divides) add(SourceProblem::bad_split, split_line_, size);
        // The raw header lines go in first, because effective_layout reads the flags from them.
        // Filling them in later would size the blocks by the wrong direction.
        for (auto& [place, bytes] : raw_headers_) {
            if (place.a > d_.count) add(SourceProblem::bad_position, place.line);
            else d_.header_lines[{static_cast<Integer>(place.a), static_cast<int>(place.b)}] = std::move(bytes);
        }
        layout_ = effective_layout(d_);
        const BlockSize block = block_size(d_, layout_);
        // Raw flags may turn the split the other way. A grid of 12 columns and 10 rows in 4 parts
        // side by side passes the first check, but with raw flags for stacked parts 10 % 4 is 2.
        // `divides` keeps one split from being reported twice.
        if (divides && (layout_ == ContinuationLayout::SideBySide ? d_.cols : d_.rows) % d_.count != 0)
            add(SourceProblem::bad_split, split_line_, size);
        bool fits = true;
        // The dimension line of the header holds three digits per side, so a larger block cannot
        // be written. The clues are then left out, as the function returns false.
        if (block.cols > 999 || block.rows > 999) {
            add(SourceProblem::too_large, d_.grid_line, std::to_string(block.cols) + " x " + std::to_string(block.rows));
            fits = false;
        }
        for (auto* list : {&raw_codes_, &raw_records_}) {
            // For codes and records a later line for the same field replaces the earlier one.
            // Media lists and first fields below differ: a second one for the same continuation is
            // a mistake.
            for (auto& [place, bytes] : *list) {
                if (place.a > d_.cols || place.b > d_.rows) add(SourceProblem::bad_position, place.line);
                else
                    (list == &raw_codes_ ? d_.field_codes : d_.clue_records)[{static_cast<Integer>(place.a),
                                                                            static_cast<Integer>(place.b)}] = std::move(bytes);
            }
        }
        for (auto& [place, names] : media_lists_) {
            if (place.a > d_.count || d_.media_order.count(static_cast<Integer>(place.a)))
                add(SourceProblem::bad_position, place.line);
            else
                d_.media_order[static_cast<Integer>(place.a)] = std::move(names);
        }
        for (auto& [place, first] : firsts_) {
            if (place.a > d_.count || d_.index_first.count(static_cast<Integer>(place.a)))
                add(SourceProblem::bad_position, place.line);
            else
                d_.index_first[static_cast<Integer>(place.a)] = std::move(first);
        }
        return fits;
    }

    // -- The words and their clues ------------------------------------------

    void attach_clues() {
        const std::optional<std::vector<SourceWord>> words = source_words(d_, layout_);
        if (!words) return add(SourceProblem::too_large, d_.grid_line, "");
        reading_.words_known = true;
        // Both indexes hold pointers into *words, which is not changed while they are in use.
        // Numbers are unique within a direction; answers need not be, hence the multimap.
        std::map<std::pair<int, Long>, const SourceWord*> by_number;
        std::multimap<std::pair<int, std::string>, const SourceWord*> by_answer;
        for (const SourceWord& w : *words) {
            by_number[{w.direction, w.number}] = &w;
            by_answer.insert({{w.direction, w.answer}, &w});
        }
        // An answer that names several words leaves them all without a clue;
        // that is the one mistake, said once.
        std::set<std::pair<int, std::string>> ambiguous;
        for (PendingClue& clue : pending_) {
            if (!clue.key_ok) continue;
            const SourceWord* found = nullptr;
            std::size_t matches = 0;
            if (clue.by_number) {
                // When both are given, number and answer have to agree. "12 MAR" finds nothing if
                // word 12 is another one, and the clue is then reported as having no word.
                const auto it = by_number.find({clue.direction, clue.number});
                if (it != by_number.end() && (clue.answer.empty() || it->second->answer == clue.answer))
                    found = it->second, matches = 1;
            } else {
                const auto range = by_answer.equal_range({clue.direction, clue.answer});
                matches = static_cast<std::size_t>(std::distance(range.first, range.second));
                if (matches > 0) found = range.first->second;
            }
            if (matches == 0) {
                add(SourceProblem::clue_without_word, clue.clue.line, clue.key);
            } else if (matches > 1) {
                add(SourceProblem::ambiguous_answer, clue.clue.line, clue.key);
                ambiguous.insert({clue.direction, clue.answer});
            } else if (d_.clue_records.count({found->col, found->row})) {
                add(SourceProblem::clue_with_record, clue.clue.line, clue.key);
            } else if (!d_.clues.emplace(std::tuple{found->col, found->row, clue.direction}, clue.clue).second) {
                add(SourceProblem::repeated_clue, clue.clue.line, clue.key);
            }
        }
        // A field with a raw record counts as having its clues, in both directions, since the
        // record carries them itself.
        for (const SourceWord& w : *words) {
            if (d_.clue_records.count({w.col, w.row}) || d_.clues.count({w.col, w.row, w.direction})) continue;
            if (ambiguous.count({w.direction, w.answer})) continue;
            reading_.words_without_clue.push_back(w);
        }
    }

    std::string_view text_;
    // Only a reference, so the string given to the constructor has to stay alive for the whole
    // run.
    const std::string& default_name_;
    SourceReading reading_;
    PuzzleDesign d_;
    Section section_ = Section::none;
    std::vector<std::pair<int, std::vector<char>>> grid_rows_;
    bool grid_broken_ = false;
    Overlay entered_;
    Overlay circled_;
    int skipped_rows_ = 0;
    std::vector<PendingClue> pending_;
    std::array<bool, 2> unread_key_direction_{};
    std::set<std::string> seen_keywords_;
    int split_line_ = 0;
    int split_count_ = 1;
    ContinuationLayout split_layout_ = ContinuationLayout::None;
    ContinuationLayout layout_ = ContinuationLayout::None;
    bool split_given_ = false;
    bool name_given_ = false;
    std::vector<std::pair<RawPlace, std::string>> raw_headers_, raw_codes_, raw_records_;
    std::vector<std::pair<RawPlace, std::vector<MediaName>>> media_lists_;
    std::vector<std::pair<RawPlace, std::string>> firsts_;
};

}  // namespace

SourceReading read_source(std::string_view text, const std::string& default_name) {
    return SourceParser(text, default_name).run();
}

// The fault returned is the first of the list, which is the lowest line; words without a clue
// stand behind the other faults and come up only when there are none of those. The design can be
// taken without a test, as run() sets it whenever the list is empty.
Result<PuzzleDesign, SourceFault> parse_source(std::string_view text, const std::string& default_name) {
    SourceReading reading = read_source(text, default_name);
    if (!reading.faults.empty()) return reading.faults.front();
    return std::move(*reading.design);
}

// Writes lines of the form "12 MAR:", which read_clue_key accepts, so the result can be put into
// the source and filled in. A heading appears just for a direction that lacks clues.
std::string clue_skeleton(const SourceReading& reading) {
    std::string s;
    for (int direction = 1; direction <= 2; ++direction) {
        bool heading = false;
        for (const SourceWord& w : reading.words_without_clue) {
            if (w.direction != direction) continue;
            if (!heading) s += direction == 1 ? "vodoravno:\n" : "uspravno:\n";
            heading = true;
            s += std::to_string(w.number) + " ";
            for (const char c : w.answer) s += grid_spelling(c);
            s += ":\n";
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Reading a puzzle's files as they are
// ---------------------------------------------------------------------------

Result<RawPuzzle, RawProblem> read_raw_puzzle(const std::string& folder, const std::string& chosen_name,
                                              const std::vector<std::string>& file_list, const FileReader& read_file,
                                              Error<LoadError>* load_error) {
    // The loader decides whether the puzzle can be read at all. Its model then gives the layout
    // and the paths, and the files are read once more below to get their exact bytes.
    LoadResult loaded = read_puzzle(folder, chosen_name, file_list, read_file);
    if (!loaded.ok()) {
        if (load_error) *load_error = loaded.error();
        return Error<RawProblem>{RawProblem::not_loadable, chosen_name};
    }
    const PuzzleModel& model = loaded->model;
    RawPuzzle raw;
    raw.numbered_files = model.continuation_digits == 3;
    raw.name = model.continuation_prefix;
    raw.count = model.continuation_count;
    raw.layout = model.continuation_layout;
    raw.block_cols = model.continuation_cols;
    raw.block_rows = model.continuation_rows;
    raw.grid = Grid(model.grid_cols(), model.grid_rows());
    for (Integer p = 1; p <= raw.count; ++p) {
        const std::string& path = model.continuation_file[static_cast<std::size_t>(p - 1)];
        // A puzzle with a continuation missing is refused as a whole, since a design made from
        // part of it could not give the same files again.
        if (model.continuation_state[static_cast<std::size_t>(p - 1)] < 0 || path.empty())
            return Error<RawProblem>{RawProblem::missing_continuation, block_file_name(model, p)};
        const std::optional<std::string> bytes = read_file(path).bytes;
        if (!bytes) return Error<RawProblem>{RawProblem::missing_continuation, path};
        const std::vector<std::string> lines = split_lines(*bytes);
        const std::size_t records = static_cast<std::size_t>(raw.block_cols) * static_cast<std::size_t>(raw.block_rows);
        // Two lines belong to a field, its code and its clue record, after the nine of the header.
        // A block of 5 by 4 needs 9 + 2 * 20 = 49 lines; one more or one less makes the file not
        // exact.
        if (lines.size() != header_line_count + 2 * records) return Error<RawProblem>{RawProblem::not_exact, path};
        HeaderLines header;
        std::copy(lines.begin(), lines.begin() + header_line_count, header.begin());
        std::vector<Field> fields(records);
        for (std::size_t i = 0; i < records; ++i)
            fields[i] = Field{lines[header_line_count + 2 * i], lines[header_line_count + 2 * i + 1]};
        // Splitting into lines can lose details such as the kind of line end. Writing the lines
        // again and comparing shows that nothing was lost, which the raw form needs in order to
        // stand for the file.
        if (write_block(header, fields) != *bytes) return Error<RawProblem>{RawProblem::not_exact, path};
        const ContinuationBlock b = continuation_block(raw.layout, raw.block_cols, raw.block_rows, p);
        // The records of a file run along the rows of its own block, not of the whole grid, so i
        // counts through them while c and r give the place in the grid.
        std::size_t i = 0;
        for (Long r = b.row1; r <= b.row2; ++r)
            for (Long c = b.col1; c <= b.col2; ++c)
                raw.grid.at(static_cast<Integer>(c), static_cast<Integer>(r)) = std::move(fields[i++]);
        raw.headers.push_back(std::move(header));
        raw.paths.push_back(path);
    }
    return raw;
}

// ---------------------------------------------------------------------------
// From the files back to a design
// ---------------------------------------------------------------------------

PuzzleDesign design_of(const RawPuzzle& raw, const std::vector<RawMedia>& media, bool with_entered) {
    // Works by trial: the parts that a source can express are read from the files, the result is
    // composed, and each difference is stored as a raw line. Composing the returned design
    // therefore gives the files' header lines, codes and records again, apart from entered letters
    // left out on request.
    PuzzleDesign d;
    d.name = raw.name;
    d.numbered_files = raw.numbered_files;
    d.count = raw.count;
    d.layout = !raw.numbered_files ? ContinuationLayout::None
               : raw.layout == ContinuationLayout::SideBySide ? ContinuationLayout::SideBySide
                                                              : ContinuationLayout::Stacked;
    // Title and description come from the first file. If another continuation has different ones,
    // its header lines differ from the composed lines and are kept raw below. The headers must not
    // be empty, which a puzzle from read_raw_puzzle with at least one continuation fulfils.
    const HeaderLines& first = raw.headers.front();
    d.title = read_header_value(first[1], false);
    d.description = read_header_value(first[3], false);
    d.cols = raw.grid.cols();
    d.rows = raw.grid.rows();
    const std::size_t fields = static_cast<std::size_t>(d.cols) * static_cast<std::size_t>(d.rows);
    d.letter.assign(fields, 0);
    d.entered.assign(fields, 0);
    d.circled.assign(fields, 0);
    // Which field codes the grid and its overlays say; the rest stay raw.
    for (Integer r = 1; r <= d.rows; ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            const std::string& code = raw.grid.field_code(c, r);
            const std::size_t i = d.at(c, r);
            // Any other field stays 0, that is blocked. If its code is not the usual blocked one,
            // the comparison at the end keeps it raw.
            if (!is_letter_field(code)) continue;
            // A letter field keeps its place in the words even when its
            // letter is none of the alphabet; its code then stays raw.
            d.letter[i] = is_letter(code[0]) ? code[0] : 'A';
            const std::optional<char> e = entered_letter(code);
            if (e && is_letter(*e) && with_entered) d.entered[i] = *e;
            const std::string_view marks = field_marks(code);
            d.circled[i] = marks.size() > 2 && marks[2] == '1' ? 1 : 0;
        }
    }
    // Header lines other than what is composed stay raw (line 1 is compared
    // with the index the tool packed again).
    for (Integer p = 1; p <= d.count; ++p) {
        const HeaderLines composed = composed_header(d, p, raw.block_cols, raw.block_rows);
        const HeaderLines& actual = raw.headers[static_cast<std::size_t>(p - 1)];
        const std::string packed =
            static_cast<std::size_t>(p) <= media.size() ? media[static_cast<std::size_t>(p - 1)].packed_index_line : "";
        for (int k = 1; k <= header_line_count; ++k) {
            const std::string& want = k == 1 ? packed : composed[static_cast<std::size_t>(k - 1)];
            if (actual[static_cast<std::size_t>(k - 1)] != want)
                d.header_lines[{p, k}] = actual[static_cast<std::size_t>(k - 1)];
        }
    }
    // Has to come after the header lines above: raw flags are in the design by now and may change
    // the layout, and with it the numbering of the words.
    const ContinuationLayout layout = effective_layout(d);
    // Clue texts of the words the grid has.
    const auto indexed = [&](Integer c, Integer r, const std::string& name) {
        // Finds the continuation that the field lies in, because a medium counts as known only
        // when it is listed in that same file.
        const std::optional<Integer> p = continuation_at(layout, raw.block_cols, raw.block_rows, raw.count, c, r);
        if (!p || static_cast<std::size_t>(*p) > media.size()) return false;
        const auto& names = media[static_cast<std::size_t>(*p - 1)].names;
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (const auto words = source_words(d, layout)) {
        for (const SourceWord& w : *words) {
            const std::string text = clue_text(raw.grid.clue_record(w.col, w.row), w.direction);
            const auto reference = media_reference(text);
            // A text beginning with "/" becomes a media item when the name can be written in a
            // source and the file's index lists it. Otherwise it stays plain text, and
            // clue_spelling then escapes its first character.
            const bool media_item = reference && is_source_media_name(reference->name) &&
                                    indexed(w.col, w.row, reference->name);
            d.clues[{w.col, w.row, w.direction}] = SourceClue{text, media_item, 0};
        }
    }
    // Every media order and first field that is not the composed one.
    for (Integer p = 1; p <= d.count && static_cast<std::size_t>(p) <= media.size(); ++p) {
        const RawMedia& m = media[static_cast<std::size_t>(p - 1)];
        // Without names and without a packed index there is nothing to keep. In the other cases
        // both entries are set together, which the clean-up at the end counts on when it reads
        // index_first[p].
        if (m.names.empty() && m.packed_index_line.empty()) continue;
        std::vector<MediaName> order;
        for (const std::string& name : m.names) order.push_back({name, 0});
        d.media_order[p] = std::move(order);
        d.index_first[p] = m.first_field;
    }
    // Compare what that composes with the files: whatever differs stays raw.
    const ComposedPuzzle composed = compose_puzzle(d);
    for (Integer p = 1; p <= d.count; ++p) {
        const ComposedFile& file = composed.files[static_cast<std::size_t>(p - 1)];
        const ContinuationBlock b = continuation_block(composed.layout, composed.block_cols, composed.block_rows, p);
        std::size_t i = 0;
        for (Long r = b.row1; r <= b.row2; ++r) {
            for (Long c = b.col1; c <= b.col2; ++c, ++i) {
                const auto ci = static_cast<Integer>(c);
                const auto ri = static_cast<Integer>(r);
                const Field& actual = raw.grid.at(ci, ri);
                std::string code = actual.field_code;
                // With entered letters left out, the file's code has to lose its letter as well.
                // Otherwise each filled field would differ from the composed code and bring the
                // letter back as a raw line.
                if (!with_entered && is_letter_field(code)) clear_entered_letter(code);
                if (code != file.records[i].field_code) d.field_codes[{ci, ri}] = std::move(code);
                if (file.records[i].clue_record != actual.clue_record) {
                    d.clue_records[{ci, ri}] = actual.clue_record;
                    // The raw record carries the texts of both directions. Clues left beside it
                    // would be refused by the parser as clue_with_record when the written source
                    // is read.
                    d.clues.erase({ci, ri, 1});
                    d.clues.erase({ci, ri, 2});
                }
            }
        }
        // Keep the media order only where it is not what the clues give.
        if (d.media_order.count(p)) {
            // Composes a copy without the given order to see what the clues alone produce. This
            // comes after the records were compared, because a field that became raw no longer
            // adds its media to the list. When the names and their order agree, the source needs
            // no media line.
            PuzzleDesign plain = d;
            plain.media_order.erase(p);
            plain.index_first.erase(p);
            const ComposedPuzzle plain_puzzle = compose_puzzle(plain);
            const ComposedFile& plain_file = plain_puzzle.files[static_cast<std::size_t>(p - 1)];
            std::vector<std::string> a, b2;
            for (const MediaName& m : plain_file.media) a.push_back(m.name);
            for (const MediaName& m : d.media_order[p]) b2.push_back(m.name);
            if (a == b2) d.media_order.erase(p);
            if (d.index_first[p] == file.base) d.index_first.erase(p);
        }
    }
    return d;
}

// ---------------------------------------------------------------------------
// Writing the source
// ---------------------------------------------------------------------------

namespace {

std::string answer_spelling(const std::string& answer) {
    std::string s;
    for (const char c : answer) s += grid_spelling(c);
    return s;
}

std::string clue_spelling(const SourceClue& clue) {
    // Without the escape this text would be read back as the start of a media item. file_spelling
    // turns "\x2F" into the slash again.
    if (!clue.media && !clue.text.empty() && clue.text.front() == '/')
        return "\\x2F" + source_spelling(std::string_view(clue.text).substr(1));
    if (!clue.media) return source_spelling(clue.text);
    // The media name is the file's own, byte for byte; the rest is a text.
    const std::size_t close = clue.text.find('/', 1);
    std::string out;
    // Up to and including the second slash the bytes are spelt raw, so a "q" in a file name stays
    // a "q", while in the text after it the same byte becomes "lj".
    for (std::size_t i = 0; i < clue.text.size(); ++i)
        spell_byte(out, clue.text, i, i <= close ? Spelling::raw : Spelling::text);
    return out;
}

}  // namespace

// The source is written so that parse_source can read it: names and split, grid, overlays, clues,
// then the raw lines. The raw lines come from maps ordered by place, so the same design gives the
// same text each time.
std::string write_source(const PuzzleDesign& d) {
    std::string s;
    const auto line = [&s](const std::string& text) { s += text + "\n"; };
    line("// Izvor ukr\u0161tenice; kaltis-pack make pravi od njega datoteke ukr\u0161tenice.");
    line("datoteka: " + d.name);
    // Title and description are spelt raw, as the parser reads them, so an L and a J typed side by
    // side remain two letters without a separator.
    line("naziv:" + (d.title.empty() ? "" : " " + source_spelling(d.title, Spelling::raw)));
    line("opis:" + (d.description.empty() ? "" : " " + source_spelling(d.description, Spelling::raw)));
    if (d.numbered_files)
        line("nastavci: " + std::to_string(d.count) +
             (d.layout == ContinuationLayout::SideBySide ? " uporedo" : " nani\u017ee"));
    line("");
    line("mre\u017ea:");
    for (Integer r = 1; r <= d.rows; ++r) {
        std::string row;
        for (Integer c = 1; c <= d.cols; ++c) {
            const char l = d.letter[d.at(c, r)];
            row += l == 0 ? "#" : grid_spelling(l);
        }
        line(row);
    }
    const auto overlay = [&](const char* title, const std::vector<char>& marks, bool letters) {
        // An overlay without a single mark is left out, heading included; the parser takes a
        // missing overlay as all empty.
        if (std::all_of(marks.begin(), marks.end(), [](char m) { return m == 0; })) return;
        line("");
        line(title);
        for (Integer r = 1; r <= d.rows; ++r) {
            std::string row;
            for (Integer c = 1; c <= d.cols; ++c) {
                const char m = marks[d.at(c, r)];
                // Blocked fields are repeated as "#" so that the rows line up with the grid. The
                // parser counts them as fields without a mark.
                if (d.letter[d.at(c, r)] == 0) row += "#";
                else if (m == 0) row += ".";
                else row += letters ? grid_spelling(m) : "o";
            }
            line(row);
        }
    };
    overlay("kru\u017ei\u0107i:", d.circled, false);
    overlay("upisano:", d.entered, true);
    const ContinuationLayout layout = effective_layout(d);
    // If the words cannot be numbered the list is empty, and both headings are written with no
    // clues under them.
    const std::vector<SourceWord> words = source_words(d, layout).value_or(std::vector<SourceWord>{});
    for (int direction = 1; direction <= 2; ++direction) {
        // Counts how often an answer occurs in this direction, because an answer that occurs twice
        // cannot serve as a key: the parser would report it as ambiguous.
        std::map<std::string, int> answers;
        for (const SourceWord& w : words)
            if (w.direction == direction) ++answers[w.answer];
        line("");
        line(direction == 1 ? "vodoravno:" : "uspravno:");
        for (const SourceWord& w : words) {
            if (w.direction != direction) continue;
            const auto clue = d.clues.find({w.col, w.row, direction});
            if (clue == d.clues.end()) continue;
            const std::string text = clue_spelling(clue->second);
            // A unique answer is the key, as in "MAR: text". For a repeated one the number is
            // used, as in "12. text", which read_clue_line recognises by the dot after the digits.
            const std::string key = answers[w.answer] == 1 ? answer_spelling(w.answer) + ":" : std::to_string(w.number) + ".";
            line(key + (text.empty() ? "" : " " + text));
        }
    }
    if (!d.media_order.empty() || !d.index_first.empty() || !d.header_lines.empty() || !d.field_codes.empty() ||
        !d.clue_records.empty()) {
        line("");
        line("// Ono \u0161to datoteke dr\u017ee mimo izra\u010dunatog, red po red.");
    }
    for (const auto& [p, names] : d.media_order) {
        std::string list;
        for (const MediaName& m : names) list += (list.empty() ? "" : " / ") + m.name;
        line("mediji " + std::to_string(p) + ": " + list);
    }
    // Values in these lines are spelt raw, matching how read_keyword reads them, so the digraph
    // codes stay single characters. A '$' is fine here, since a raw code or record holds its
    // separators as they are.
    for (const auto& [p, first] : d.index_first) line("indeks " + std::to_string(p) + ": " + source_spelling(first, Spelling::raw));
    for (const auto& [place, text] : d.header_lines)
        line("zaglavlje " + std::to_string(place.first) + " " + std::to_string(place.second) + ": " + source_spelling(text, Spelling::raw));
    for (const auto& [place, text] : d.field_codes)
        line("polje " + std::to_string(place.first) + " " + std::to_string(place.second) + ": " + source_spelling(text, Spelling::raw));
    for (const auto& [place, text] : d.clue_records)
        line("zapis " + std::to_string(place.first) + " " + std::to_string(place.second) + ": " + source_spelling(text, Spelling::raw));
    return s;
}

}  // namespace kaltis
