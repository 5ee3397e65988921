/*
 * Converts a puzzle between the program's stored form and the JSON text of an ipuz crossword, in
 * both directions. Writing turns stored letter codes into Cyrillic UTF-8 and puts into an
 * extension object whatever the standard keys cannot reproduce: raw bytes, field codes, header
 * lines and the layout of continuations. Reading works in stages over one parsed tree, gathers
 * faults in the result instead of stopping at the first, and returns early where later stages
 * would rest on broken data. Raw bytes from the extension are taken back where they still show
 * what the standard keys show, so an edit made in another program wins over them. Both directions
 * compare through the same reduced views of a field and of a clue, so a change to either view
 * affects what is written and what is accepted.
 */
#include "core/files/ipuz.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "core/files/ascii_text.h"
#include "core/files/puzzle_format.h"
#include "core/utf8_text.h"
#include "core/model/field_rules.h"
#include "core/solving/letters.h"

namespace kaltis {

namespace {

// ---------------------------------------------------------------------------
// Letters
// ---------------------------------------------------------------------------

// The Serbian Cyrillic capitals in the order of `alphabet`.
constexpr char32_t cyrillic[30] = {0x410, 0x411, 0x412, 0x413, 0x414, 0x402, 0x415, 0x416, 0x417, 0x418,
                                   0x408, 0x41A, 0x41B, 0x409, 0x41C, 0x41D, 0x40A, 0x41E, 0x41F, 0x420,
                                   0x421, 0x422, 0x40B, 0x423, 0x424, 0x425, 0x426, 0x427, 0x40F, 0x428};

// The capitals lie in two ranges with different distances to their small letters: 0x410 gives
// 0x430, while 0x408 gives 0x458. This holds for the values in `cyrillic`, not for code points at
// large.
char32_t small_cyrillic(char32_t capital) { return capital >= 0x410 ? capital + 0x20 : capital + 0x50; }

// The small letter's code: "a" for "A", "{" for "[", "`" for "@".
char small_code(char capital) { return static_cast<char>(capital + 0x20); }

// The position doubles as an index into `cyrillic`, so both tables must keep the same order and
// length. A small code is not found here; callers subtract 0x20 first.
std::optional<std::size_t> alphabet_index(char code) {
    const std::size_t p = alphabet.find(code);
    if (p == std::string_view::npos) return std::nullopt;
    return p;
}

// The Latin letters with a mark and the one-character digraphs: code, capital, small.
struct LatinLetter {
    // The capital's code; the small letter is stored as this plus 0x20, so only one code is listed
    // for each row.
    char code;
    char32_t capital;
    char32_t title;  // the title-case form of a digraph; the capital otherwise
    char32_t small;
};
// Plain Latin letters are not listed, since letter_code takes them from the ASCII range. A
// title-case digraph has no code of its own: U+01C5 is stored as "X", just like U+01C4, and is
// later written as the capital.
constexpr LatinLetter latin_marked[] = {
    {'[', 0x160, 0x160, 0x161}, {'\\', 0x110, 0x110, 0x111}, {']', 0x106, 0x106, 0x107},
    {'^', 0x10C, 0x10C, 0x10D}, {'@', 0x17D, 0x17D, 0x17E},  {'X', 0x1C4, 0x1C5, 0x1C6},
    {'Q', 0x1C7, 0x1C8, 0x1C9}, {'W', 0x1CA, 0x1CB, 0x1CC},
};

// A code point as a stored letter code (small letters as their small code);
// 0 for anything else. Latin Q, W, X and Y are no Serbian letters.
char letter_code(char32_t cp) {
    // Cyrillic and Latin spellings end in the same stored codes, so the script used in the file is
    // lost here and everything is written back in Cyrillic.
    for (std::size_t k = 0; k < 30; ++k) {
        if (cp == cyrillic[k]) return alphabet[k];
        if (cp == small_cyrillic(cyrillic[k])) return small_code(alphabet[k]);
    }
    for (const LatinLetter& l : latin_marked) {
        if (cp == l.capital || cp == l.title) return l.code;
        if (cp == l.small) return small_code(l.code);
    }
    // The case is kept: "a" returns "a". Q, W and X must be refused because those very bytes are
    // the codes of Lj, Nj and Dž; a Latin "Q" let through would come back as Lj.
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
        if (upper >= 'A' && upper <= 'Z' && upper != 'Q' && upper != 'W' && upper != 'X' && upper != 'Y') return c;
    }
    return 0;
}

// The byte is the code of a letter, capital or small.
bool is_letter_code(char c) {
    // The range test keeps the subtraction between 0x40 and 0x5E, where the capital codes lie: "{"
    // (0x7B) becomes "[" (0x5B). A byte of 0x80 or more fails it whether char is signed or not.
    return is_letter(c) || (c >= 0x60 && c < 0x7f && is_letter(static_cast<char>(c - 0x20)));
}

std::string utf8_of(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

std::vector<char32_t> code_points(std::string_view s) {
    // The JSON reader checked the UTF-8.
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of bytes that follow, and its low bits begin the value.
        // For 0xD0 0x90, extra is 1 and cp starts as 0x10; the next byte adds 0x10 below six
        // shifted bits, which makes 0x410.
        int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 3;
        char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
        // The bound on s.size() keeps the loop inside the string even if a sequence were cut short
        // at its end.
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// A cell's letter, in capitals: one Serbian letter of either script, or Lj,
// Nj, Dž written as two Latin letters. 0 when it is none.
char cell_letter(std::string_view text) {
    // Each code point becomes one capital code, and the codes are then judged together. "Dž" gives
    // "D" and "@", the code of Ž, and so the single code "X". Empty text, longer text and a
    // character without a letter code all give 0.
    const std::vector<char32_t> cps = code_points(text);
    std::string codes;
    for (const char32_t cp : cps) {
        const char c = letter_code(cp);
        if (c == 0) return 0;
        // upper_letter can give an empty string; the code then stands as it is, and the is_letter
        // test below decides whether it counts.
        const std::string upper = upper_letter(c);
        codes += upper.empty() ? c : upper[0];
    }
    if (codes.size() == 1) return is_letter(codes[0]) ? codes[0] : 0;
    if (cps.size() == 2 && codes == "LJ") return 'Q';
    if (cps.size() == 2 && codes == "NJ") return 'W';
    if (cps.size() == 2 && codes == "D@") return 'X';
    return 0;
}

// A code outside the alphabet is written as the byte itself instead of failing.
std::string cell_text(char code) {
    const auto k = alphabet_index(code);
    return k ? utf8_of(cyrillic[*k]) : std::string(1, code);
}

// Raw bytes in the extension: each byte is the code point of its value.
std::string raw_text(std::string_view bytes) {
    std::string s;
    // The cast must come before the widening: where char is signed, a byte such as 0xE6 would
    // otherwise turn negative and become a huge code point.
    for (const char c : bytes) append_utf8(s, static_cast<unsigned char>(c));
    return s;
}

// Undoes raw_text. A code point above 0xFF cannot stand for one byte, so the whole string is
// refused, and the reader reports the extension key it came from.
std::optional<std::string> raw_bytes(std::string_view utf8) {
    std::string out;
    for (const char32_t cp : code_points(utf8)) {
        if (cp > 0xFF) return std::nullopt;
        out += static_cast<char>(cp);
    }
    return out;
}

}  // namespace

// Spells stored bytes as UTF-8, letters in Cyrillic, and keeps the case. `exact` may be null;
// otherwise it is set on each call, to false when a byte had no spelling. The writer then stores
// the raw bytes beside the text, and the reader uses this same function to test whether those
// bytes still fit.
std::string ipuz_spelling(std::string_view bytes, bool* exact) {
    std::string out;
    bool all = true;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (is_letter_code(c)) {
            const bool small = !is_letter(c);
            const auto k = alphabet_index(small ? static_cast<char>(c - 0x20) : c);
            // The index is used unchecked, so every byte that is_letter accepts has to be in
            // `alphabet`.
            out += utf8_of(small ? small_cyrillic(cyrillic[*k]) : cyrillic[*k]);
        } else if ((b >= 0x20 && b < 0x7f) || c == '\t') {
            out += c;
        } else {
            // One replacement character stands for each byte without a spelling, control
            // characters other than tab included. Different bytes look alike afterwards, which is
            // why `exact` turns false.
            out += utf8_of(0xFFFD);
            all = false;
        }
    }
    if (exact) *exact = all;
    return out;
}

// The way back from ipuz_spelling, for text that may have been typed elsewhere in either script.
// The first code point that cannot be stored ends the conversion and is handed out in `bad`, if
// given, for the fault message.
std::optional<std::string> stored_spelling(std::string_view utf8, std::string* bad) {
    std::string out;
    for (const char32_t cp : code_points(utf8)) {
        const char letter = letter_code(cp);
        if (letter != 0) {
            out += letter;
            continue;
        }
        // Printable ASCII that no letter is stored as; Q, W, X stand for
        // Lj, Nj, Dž, and the marked letters' codes for those letters.
        const bool plain = cp == '\t' || (cp >= 0x20 && cp < 0x7f && !is_letter_code(static_cast<char>(cp)) &&
                                          cp != 'Q' && cp != 'W' && cp != 'X' && cp != 'q' && cp != 'w' &&
                                          cp != 'x');
        // A typed "[" is refused although it is printable ASCII: stored as that byte, it would
        // show as a letter from then on. The replacement character is refused too, so text that
        // holds one needs its raw bytes from the extension.
        if (!plain) {
            if (bad) *bad = utf8_of(cp);
            return std::nullopt;
        }
        out += static_cast<char>(cp);
    }
    return out;
}

namespace {

// ---------------------------------------------------------------------------
// What a field shows: the grid, the entered letter, the circle and the
// dashed borders, read from a field code as the grid draws it.
// ---------------------------------------------------------------------------

struct FieldView {
    // The defaults describe a block, with no letter, circle or dashes. Equality compares all
    // members, so code that makes a block must leave the others at these values, or a raw code for
    // the same block would no longer match.
    bool block = true;
    char letter = 0;
    char entered = 0;
    bool circle = false;
    char dash_v = '0';  // '1' right, '2' left
    char dash_h = '0';  // '1' bottom, '2' top
    bool operator==(const FieldView&) const = default;
};

// Any digit from "2" to "9" draws like "2". Codes with such digits thus share a view with the
// plain form, and the writer has to keep the original beside it.
char dash_of(char c) { return c > '0' && c <= '9' ? (c == '1' ? '1' : '2') : '0'; }

// Reduces a field code to what is drawn. Different codes can give the same view; code_of_view
// picks one plain form, and comparing that with the original tells whether the view lost
// something.
FieldView view_of_code(const std::string& code) {
    FieldView v;
    if (!is_letter_field(code)) return v;
    v.block = false;
    // An open field whose first byte is no letter shows as "A", so an open view made from a code
    // has a letter to write.
    v.letter = is_letter(code[0]) ? code[0] : 'A';
    const std::optional<char> e = entered_letter(code);
    v.entered = e && is_letter(*e) ? *e : 0;
    const std::string_view marks = field_marks(code);
    // The circle is counted from the front of the marks and the two dashes from the back, so their
    // places do not depend on how much stands between them. Marks that are too short leave the
    // defaults.
    v.circle = marks.size() > 2 && marks[2] == '1';
    if (marks.size() >= 2) v.dash_v = dash_of(marks[marks.size() - 2]);
    if (!marks.empty()) v.dash_h = dash_of(marks.back());
    return v;
}

// Builds the plain code of a view. An "A" with a circle and a dashed right border becomes
// "A$0$1$010": the circle between the second and third "$", then a 0, the vertical dash and the
// horizontal one.
std::string code_of_view(const FieldView& v) {
    if (v.block) return std::string(blocked_field);
    std::string code(1, v.letter);
    if (v.entered) code += v.entered;
    code += "$0$";
    code += v.circle ? '1' : '0';
    code += "$0";
    code += v.dash_v;
    code += v.dash_h;
    return code;
}

// The layout the loader reads from the first continuation's flags.
ContinuationLayout layout_of(const PuzzleDesign& d) {
    HeaderLines h;
    // Flags made from the design serve as defaults. Side by side gives "H:1" and "V:0"; a design
    // without numbered files gives 0 for both.
    h[5] = d.numbered_files && d.layout == ContinuationLayout::SideBySide ? "H:1" : "H:0";
    h[6] = d.numbered_files && d.layout == ContinuationLayout::Stacked ? "V:1" : "V:0";
    h[7] = "H:0";
    h[8] = "V:0";
    for (int k = 6; k <= 9; ++k) {
        const auto raw = d.header_lines.find({1, k});
        if (raw != d.header_lines.end()) h[static_cast<std::size_t>(k - 1)] = raw->second;
    }
    return read_layout(h);
}

// The fields of continuation p.
ContinuationBlock block_of(const PuzzleDesign& d, Integer p) {
    const ContinuationLayout layout = layout_of(d);
    // The floor of 1 keeps the divisions below from dividing by zero. Only the direction in which
    // the continuations follow each other is divided: 30 columns side by side in 3 continuations
    // give 10 columns each, with all the rows.
    const Integer count = std::max<Integer>(d.count, 1);
    const Integer cols = layout == ContinuationLayout::SideBySide ? static_cast<Integer>(d.cols / count) : d.cols;
    const Integer rows = layout == ContinuationLayout::SideBySide ? d.rows : static_cast<Integer>(d.rows / count);
    return continuation_block(layout, cols, rows, p);
}

}  // namespace

// Lists the continuations whose fields all carry the missing-field code, in ascending order. One
// field with another code, or with none, makes the continuation present. The writer must name
// these numbers in the extension, because the reader accepts null cells only there.
std::vector<Integer> missing_continuations(const PuzzleDesign& d) {
    std::vector<Integer> missing;
    if (!d.numbered_files) return missing;
    for (Integer p = 1; p <= d.count; ++p) {
        const ContinuationBlock b = block_of(d, p);
        // An empty block would pass the loops without a single test, so it is ruled out first and
        // does not count as missing.
        bool all = b.col1 <= b.col2 && b.row1 <= b.row2;
        for (Long r = b.row1; r <= b.row2 && all; ++r)
            for (Long c = b.col1; c <= b.col2 && all; ++c) {
                const auto code = d.field_codes.find({static_cast<Integer>(c), static_cast<Integer>(r)});
                all = code != d.field_codes.end() && code->second == missing_field;
            }
        if (all) missing.push_back(p);
    }
    return missing;
}

namespace {

const char* direction_key(int direction) { return direction == 1 ? "Across" : "Down"; }

// The name must be longer than the extension itself, so a bare ".bmp" is no picture; "A.BMP" is
// one.
bool is_picture(std::string_view name) {
    return name.size() > 4 && lower_ascii(std::string(name.substr(name.size() - 4))) == ".bmp";
}

// A clue as ipuz shows it: the text and the media item it names.
struct ShownClue {
    std::string text;   // UTF-8
    std::string media;  // "" for none
    bool operator==(const ShownClue&) const = default;
};

// With `media` set, the bytes are split into a media name and text; if no reference is found in
// them, they are shown whole as plain text. `exact` speaks of the text alone. The reader compares
// two of these results to decide whether raw bytes still stand.
ShownClue shown_clue(const std::string& bytes, bool media, bool* exact) {
    if (media) {
        if (const auto reference = media_reference(bytes)) return {ipuz_spelling(reference->text, exact), reference->name};
    }
    return {ipuz_spelling(bytes, exact), ""};
}

// Starts the "[column, row, ...]" entries of the extension; callers push the remaining items, and
// place_of checks the total length on reading.
JsonValue pair_of(long long a, long long b) {
    JsonValue v = JsonValue::array_value();
    v.push(JsonValue::integer_value(a));
    v.push(JsonValue::integer_value(b));
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

std::string ipuz_text(const PuzzleDesign& d) {
    // The layout comes from layout_of and not straight from d.layout, so raw header flags have the
    // same effect here as in the reader.
    const ContinuationLayout layout = layout_of(d);
    // Without a word list the grid is still written, but with all labels 0 and both clue lists
    // empty.
    const std::vector<SourceWord> words = source_words(d, layout).value_or(std::vector<SourceWord>{});
    // One number per field, 0 where no word starts. Words in both directions from one field write
    // to the same slot.
    std::vector<Long> numbers(d.letter.size(), 0);
    for (const SourceWord& w : words) numbers[d.at(w.col, w.row)] = w.number;

    JsonValue ext = JsonValue::object_value();
    JsonValue root = JsonValue::object_value();
    root.add("version", JsonValue::string_value("http://ipuz.org/v2"));
    root.add("kind", JsonValue::array_value()).push(JsonValue::string_value("http://ipuz.org/crossword#1"));
    // One flag serves several calls. It is set anew by each spelling, so it has to be tested
    // before the next one.
    bool exact = true;
    root.add("title", JsonValue::string_value(ipuz_spelling(d.title, &exact)));
    if (!exact) ext.add("title", JsonValue::string_value(raw_text(d.title)));
    if (!d.description.empty()) {
        root.add("notes", JsonValue::string_value(ipuz_spelling(d.description, &exact)));
        if (!exact) ext.add("notes", JsonValue::string_value(raw_text(d.description)));
    }
    std::string charset;
    for (const char32_t c : cyrillic) charset += utf8_of(c);
    root.add("charset", JsonValue::string_value(charset));
    root.add("org.libipuz:locale", JsonValue::string_value("sr_RS"));
    root.add("block", JsonValue::string_value("#"));
    root.add("empty", JsonValue::integer_value(0));
    // The reference points into root's list of members, which a further add to root may move. It
    // is used up before that happens; the same goes for `clues` below.
    JsonValue& dims = root.add("dimensions", JsonValue::object_value());
    dims.add("width", JsonValue::integer_value(d.cols));
    dims.add("height", JsonValue::integer_value(d.rows));

    JsonValue puzzle = JsonValue::array_value();
    JsonValue solution = JsonValue::array_value();
    JsonValue saved = JsonValue::array_value();
    JsonValue fields = JsonValue::array_value();
    bool any_entered = false;
    for (Integer r = 1; r <= d.rows; ++r) {
        JsonValue& prow = puzzle.push(JsonValue::array_value());
        JsonValue& srow = solution.push(JsonValue::array_value());
        JsonValue& erow = saved.push(JsonValue::array_value());
        for (Integer c = 1; c <= d.cols; ++c) {
            const std::size_t i = d.at(c, r);
            FieldView composed;
            // The field as the plain arrays describe it. A block gets no entered letter and no
            // circle, whatever the arrays hold there, so it composes to the plain block code.
            composed.block = d.letter[i] == 0;
            composed.letter = d.letter[i];
            composed.entered = composed.block ? 0 : d.entered[i];
            composed.circle = !composed.block && d.circled[i];
            const auto raw = d.field_codes.find({c, r});
            // A stored field code outranks the arrays; what follows is drawn from the code alone.
            const std::string code = raw != d.field_codes.end() ? raw->second : code_of_view(composed);
            // The field becomes null in all three grids, so each row keeps its full length, which
            // the reader insists on.
            if (code == missing_field) {
                // A field of a continuation that is not there: left out.
                prow.push(JsonValue{});
                srow.push(JsonValue{});
                erow.push(JsonValue{});
                continue;
            }
            const FieldView v = view_of_code(code);
            // The raw code is kept only when the plain form of its view differs from it. A dash
            // digit of "5", for example, is viewed as "2"; without the raw entry the 5 would be
            // lost.
            if (code_of_view(v) != code) {
                JsonValue entry = pair_of(c, r);
                entry.push(JsonValue::string_value(raw_text(code)));
                fields.push(std::move(entry));
            }
            if (v.block) {
                prow.push(JsonValue::string_value("#"));
                srow.push(JsonValue::string_value("#"));
                erow.push(JsonValue::string_value("#"));
                continue;
            }
            // 0 is also the declared "empty" value, so a field where no word starts reads back as
            // open and unlabelled.
            JsonValue label = JsonValue::integer_value(numbers[i]);
            JsonValue style = JsonValue::object_value();
            if (v.circle) style.add("shapebg", JsonValue::string_value("circle"));
            // The letters name sides: a vertical dash of "1" with a horizontal dash of "2" gives
            // "TR". A view holds at most one side for each direction, so "T" and "B" never occur
            // together, nor do "L" and "R".
            std::string sides;
            if (v.dash_h == '2') sides += 'T';
            if (v.dash_v == '1') sides += 'R';
            if (v.dash_h == '1') sides += 'B';
            if (v.dash_v == '2') sides += 'L';
            if (!sides.empty()) style.add("dashed", JsonValue::string_value(sides));
            // A field without style is written as the bare number; the object form is used only
            // when there is a circle or a dash to carry.
            if (style.members.empty()) {
                prow.push(std::move(label));
            } else {
                JsonValue cell = JsonValue::object_value();
                cell.add("cell", std::move(label));
                cell.add("style", std::move(style));
                prow.push(std::move(cell));
            }
            srow.push(JsonValue::string_value(cell_text(v.letter)));
            if (v.entered) {
                any_entered = true;
                erow.push(JsonValue::string_value(cell_text(v.entered)));
            } else {
                erow.push(JsonValue::integer_value(0));
            }
        }
    }
    root.add("puzzle", std::move(puzzle));
    root.add("solution", std::move(solution));
    // The grid of entered letters is left out when nobody has entered one, and the reader treats
    // its absence as no entries.
    if (any_entered) root.add("saved", std::move(saved));

    JsonValue& clues = root.add("clues", JsonValue::object_value());
    JsonValue texts = JsonValue::array_value();
    for (int direction = 1; direction <= 2; ++direction) {
        JsonValue& list = clues.add(direction_key(direction), JsonValue::array_value());
        for (const SourceWord& w : words) {
            if (w.direction != direction) continue;
            ShownClue shown;
            // A raw clue record outranks the separate clue. Its exactness is not asked for, since
            // all records go into the extension whole further down.
            const auto record = d.clue_records.find({w.col, w.row});
            if (record != d.clue_records.end()) {
                shown = shown_clue(clue_text(record->second, direction), false, nullptr);
            } else if (const auto clue = d.clues.find({w.col, w.row, direction}); clue != d.clues.end()) {
                shown = shown_clue(clue->second.text, clue->second.media, &exact);
                // The entry is column, row, direction and raw bytes, the four items the reader
                // expects under "texts".
                if (!exact) {
                    JsonValue entry = pair_of(w.col, w.row);
                    entry.push(JsonValue::integer_value(direction));
                    entry.push(JsonValue::string_value(raw_text(clue->second.text)));
                    texts.push(std::move(entry));
                }
            }
            // A word that has neither a record nor a clue still gets an entry, with an empty text,
            // because the reader reports words that are left without one.
            if (shown.media.empty()) {
                JsonValue entry = JsonValue::array_value();
                entry.push(JsonValue::integer_value(w.number));
                entry.push(JsonValue::string_value(shown.text));
                list.push(std::move(entry));
            } else {
                JsonValue entry = JsonValue::object_value();
                entry.add("number", JsonValue::integer_value(w.number));
                entry.add("clue", JsonValue::string_value(shown.text));
                // Pictures go under the standard "image" key and other media under this program's
                // own key. The reader refuses an "image" that is_picture does not accept, so both
                // sides must go on using the same test.
                entry.add(is_picture(shown.media) ? "image" : std::string(ipuz_media_key),
                          JsonValue::string_value(shown.media));
                list.push(std::move(entry));
            }
        }
    }

    // What only this program's files hold.
    ext.add("file", JsonValue::string_value(d.name));
    // Count and layout are written as a pair; the reader rejects a count without a valid layout.
    if (d.numbered_files) {
        ext.add("continuations", JsonValue::integer_value(d.count));
        ext.add("layout", JsonValue::string_value(d.layout == ContinuationLayout::SideBySide ? "side-by-side"
                                                                                             : "stacked"));
    }
    // Without this list the null cells written above would be refused on reading.
    if (const std::vector<Integer> missing = missing_continuations(d); !missing.empty()) {
        JsonValue& list = ext.add("missing", JsonValue::array_value());
        for (const Integer p : missing) list.push(JsonValue::integer_value(p));
    }
    if (!texts.items.empty()) ext.add("texts", std::move(texts));
    if (!fields.items.empty()) ext.add("fields", std::move(fields));
    if (!d.clue_records.empty()) {
        JsonValue& records = ext.add("records", JsonValue::array_value());
        for (const auto& [place, text] : d.clue_records) {
            JsonValue entry = pair_of(place.first, place.second);
            entry.push(JsonValue::string_value(raw_text(text)));
            records.push(std::move(entry));
        }
    }
    if (!d.header_lines.empty()) {
        JsonValue& header = ext.add("header", JsonValue::array_value());
        for (const auto& [place, text] : d.header_lines) {
            JsonValue entry = pair_of(place.first, place.second);
            entry.push(JsonValue::string_value(raw_text(text)));
            header.push(std::move(entry));
        }
    }
    if (!d.media_order.empty()) {
        JsonValue& media = ext.add("media", JsonValue::array_value());
        // Only the names and their order are kept; the number that goes with each name is not
        // written and reads back as 0.
        for (const auto& [p, names] : d.media_order) {
            JsonValue entry = JsonValue::array_value();
            entry.push(JsonValue::integer_value(p));
            JsonValue& list = entry.push(JsonValue::array_value());
            for (const MediaName& m : names) list.push(JsonValue::string_value(m.name));
            media.push(std::move(entry));
        }
    }
    if (!d.index_first.empty()) {
        JsonValue& index = ext.add("index", JsonValue::array_value());
        for (const auto& [p, first] : d.index_first) {
            JsonValue entry = JsonValue::array_value();
            entry.push(JsonValue::integer_value(p));
            entry.push(JsonValue::string_value(raw_text(first)));
            index.push(std::move(entry));
        }
    }
    // The extension is filled along the way and moved in last, after all sections have had their
    // chance to add to it.
    root.add(std::string(ipuz_extension_key), std::move(ext));
    return write_json(root);
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

namespace {

// Gathers faults straight into the result, so the out.ok() tests between the stages see them. It
// holds a reference, so the result must outlive it.
class Reading {
public:
    explicit Reading(IpuzRead& out) : out_(out) {}

    // Long loops ask this in order to stop early; faults added beyond the limit are dropped
    // without notice.
    bool full() const { return out_.faults.size() >= ipuz_fault_limit; }
    void add(IpuzFault f) {
        if (!full()) out_.faults.push_back(std::move(f));
    }
    void cell_fault(IpuzProblem p, Integer c, Integer r, std::string detail = "", long long number = 0) {
        IpuzFault f;
        f.problem = p;
        f.col = c;
        f.row = r;
        f.detail = std::move(detail);
        f.number = number;
        add(std::move(f));
    }
    void clue_fault(IpuzProblem p, int direction, long long number, std::string detail = "") {
        IpuzFault f;
        f.problem = p;
        f.direction = direction;
        f.number = number;
        f.detail = std::move(detail);
        add(std::move(f));
    }
    void fault(IpuzProblem p, std::string detail = "") {
        IpuzFault f;
        f.problem = p;
        f.detail = std::move(detail);
        add(std::move(f));
    }

private:
    IpuzRead& out_;
};

// A label or value compared with the "block" or "empty" value.
bool same_scalar(const JsonValue& a, const JsonValue* b) {
    // A null `b` equals nothing, and the kinds must agree, so the number 0 and the string "0"
    // differ here. Numbers compare as integers: a fraction such as 1.5 does not even equal itself.
    if (!b) return false;
    if (a.kind != b->kind) return false;
    if (a.is_number()) return a.integer() && a.integer() == b->integer();
    return a.is_string() && a.text == b->text;
}

// Besides the file's own "empty" value, 0, "" and "0" count as empty whatever the file declares.
// Callers test for a block first, because a file may use one of these as its block value.
bool is_empty_value(const JsonValue& v, const JsonValue& empty) {
    if (same_scalar(v, &empty)) return true;
    if (v.is_number()) return v.integer() == 0;
    return v.is_string() && (v.text.empty() || v.text == "0");
}

// Accepts a number or a string of digits: "12" gives 12, "12a" nothing. The limit of six
// characters keeps stoll from overflowing, and the digit test keeps it from throwing. Numbers can
// still be zero or negative here, so callers check the range.
std::optional<long long> label_number(const JsonValue& v) {
    if (v.is_number()) return v.integer();
    if (v.is_string() && !v.text.empty() && v.text.size() <= 6 &&
        std::all_of(v.text.begin(), v.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stoll(v.text);
    return std::nullopt;
}

// What one cell of the puzzle grid gave. The first pass sets block, circle, dashes and label; the
// second adds the letters from the other two grids.
struct CellRead {
    FieldView view;
    long long label = 0;
    bool omitted = false;  // null: a field of a missing continuation
};

using CellKey = std::pair<Integer, Integer>;
using ClueKey = std::tuple<Integer, Integer, int>;

// A null object, an absent key and a value that is no integer all give nullopt. For the dimensions
// that becomes 0 and then one fault.
std::optional<long long> integer_member(const JsonValue* object, std::string_view key) {
    const JsonValue* v = object ? object->find(key) : nullptr;
    return v ? v->integer() : std::nullopt;
}

// "[c, r, ...]" entries of the extension.
std::optional<CellKey> place_of(const JsonValue& entry, const PuzzleDesign& d, std::size_t size) {
    // `size` must be at least 2, since the first two items are read after this test alone.
    if (!entry.is_array() || entry.items.size() != size) return std::nullopt;
    const auto c = entry.items[0].integer();
    const auto r = entry.items[1].integer();
    // Places count from 1. The range is checked before the casts, so a large number cannot wrap
    // round to a valid place.
    if (!c || !r || *c < 1 || *r < 1 || *c > d.cols || *r > d.rows) return std::nullopt;
    return CellKey{static_cast<Integer>(*c), static_cast<Integer>(*r)};
}

}  // namespace

// Fails at once for text that does not parse, a root that is no object and unusable dimensions.
// Other faults are gathered so that the user sees many at a time, with checkpoints before the
// stages that need sound data. The design may be partly filled when faults are reported.
IpuzRead read_ipuz(std::string_view text, const std::string& default_name, const JsonLimits& limits) {
    IpuzRead out;
    Reading reading(out);
    PuzzleDesign& d = out.design;
    Result<JsonValue, JsonFault> parsed = parse_json(text, limits);
    if (!parsed) {
        IpuzFault f;
        f.problem = IpuzProblem::json;
        f.json = parsed.error().code;
        reading.add(f);
        return out;
    }
    const JsonValue& root = *parsed;
    if (!root.is_object()) {
        reading.fault(IpuzProblem::not_object);
        return out;
    }

    // The kind and version.
    const JsonValue* version = root.find("version");
    // The whole string has to match here. A fault does not end the reading, so problems further
    // down are reported along with it.
    if (!version || !version->is_string() ||
        (version->text != "http://ipuz.org/v1" && version->text != "http://ipuz.org/v2" &&
         version->text != "https://ipuz.org/v1" && version->text != "https://ipuz.org/v2"))
        reading.fault(IpuzProblem::bad_version, version && version->is_string() ? version->text : "");
    const JsonValue* kind = root.find("kind");
    bool crossword = false;
    if (kind && kind->is_array()) {
        for (const JsonValue& k : kind->items) {
            if (!k.is_string()) continue;
            const std::string_view t = k.text;
            // Only the first 25 or 26 characters are compared, so a trailing version such as "#1"
            // passes. One matching entry in the list is enough.
            crossword = crossword || t.substr(0, 25) == "http://ipuz.org/crossword" ||
                        t.substr(0, 26) == "https://ipuz.org/crossword";
        }
    }
    if (!crossword) reading.fault(IpuzProblem::not_crossword);

    // The extension, read first: it names the file and the continuations.
    const JsonValue* ext = root.find(ipuz_extension_key);
    // After the fault the extension is treated as absent, and the lookups below find nothing
    // instead of looking into a value of the wrong kind.
    if (ext && !ext->is_object()) {
        reading.fault(IpuzProblem::bad_key, std::string(ipuz_extension_key));
        ext = nullptr;
    }
    const auto ext_key = [&](const char* key) { return ext ? ext->find(key) : nullptr; };
    const auto ext_fault = [&](const char* key) { reading.fault(IpuzProblem::bad_extension, key); };
    d.name = default_name;
    if (const JsonValue* file = ext_key("file")) {
        if (file->is_string()) d.name = file->text;
        else ext_fault("file");
    }
    if (const JsonValue* count = ext_key("continuations")) {
        const JsonValue* layout = ext_key("layout");
        const auto n = count->integer();
        // Count and layout are accepted together or not at all, so a design with numbered files
        // has a count from 1 to 999 and a known layout.
        if (!n || *n < 1 || *n > 999 || !layout || !layout->is_string() ||
            (layout->text != "side-by-side" && layout->text != "stacked")) {
            ext_fault("continuations");
        } else {
            d.numbered_files = true;
            d.count = static_cast<Integer>(*n);
            d.layout = layout->text == "side-by-side" ? ContinuationLayout::SideBySide : ContinuationLayout::Stacked;
        }
    }

    // The size.
    const JsonValue* dims = root.find("dimensions");
    const long long width = integer_member(dims, "width").value_or(0);
    const long long height = integer_member(dims, "height").value_or(0);
    if (width < 1 || height < 1) {
        reading.fault(IpuzProblem::bad_dimensions);
        return out;
    }
    // Each side is held to the limit before the casts and before the two are checked together, so
    // the numbers that reach checked_field_count are already bounded.
    if (width > max_field_count || height > max_field_count ||
        !checked_field_count(static_cast<Long>(width), static_cast<Long>(height))) {
        reading.fault(IpuzProblem::too_large, std::to_string(width) + " x " + std::to_string(height));
        return out;
    }
    d.cols = static_cast<Integer>(width);
    d.rows = static_cast<Integer>(height);
    const std::size_t fields = static_cast<std::size_t>(d.cols) * static_cast<std::size_t>(d.rows);
    // These must have their full size before any d.at index is used; from here on each field has a
    // slot in all three.
    d.letter.assign(fields, 0);
    d.entered.assign(fields, 0);
    d.circled.assign(fields, 0);

    static const JsonValue default_block = JsonValue::string_value("#");
    static const JsonValue default_empty = JsonValue::integer_value(0);
    const JsonValue* block_value = root.find("block");
    const JsonValue* empty_value = root.find("empty");
    // A value of the wrong kind is reported and then replaced by the default, so the cells can
    // still be read and their own faults shown.
    if (block_value && !block_value->is_string() && !block_value->is_number()) {
        reading.fault(IpuzProblem::bad_key, "block");
        block_value = nullptr;
    }
    if (empty_value && !empty_value->is_string() && !empty_value->is_number()) {
        reading.fault(IpuzProblem::bad_key, "empty");
        empty_value = nullptr;
    }
    const JsonValue& block = block_value ? *block_value : default_block;
    const JsonValue& empty = empty_value ? *empty_value : default_empty;
    const JsonValue* styles = root.find("styles");
    if (styles && !styles->is_object()) {
        reading.fault(IpuzProblem::bad_key, "styles");
        styles = nullptr;
    }
    std::u32string charset;
    if (const JsonValue* cs = root.find("charset")) {
        if (cs->is_string()) {
            for (const char32_t cp : code_points(cs->text)) charset += cp;
        } else {
            reading.fault(IpuzProblem::bad_key, "charset");
        }
    }
    const auto check_charset = [&](const std::string& letter, Integer c, Integer r) {
        // An absent or empty charset turns the check off. The letter is compared as the file
        // spells it: with a Cyrillic charset, a cell written in Latin is reported even though
        // cell_letter accepts it. At most one fault is added for a cell.
        if (charset.empty()) return;
        for (const char32_t cp : code_points(letter))
            if (charset.find(cp) == std::u32string::npos) {
                reading.cell_fault(IpuzProblem::not_in_charset, c, r, letter);
                return;
            }
    };

    // The grids: the rows of each must match the dimensions.
    const auto rows_of = [&](const char* key) -> const JsonValue* {
        // Gives the grid only when it has d.rows rows of d.cols items each, so later code may
        // index it without further tests. An absent grid gives null without a fault; the callers
        // decide whether that matters.
        const JsonValue* grid = root.find(key);
        if (!grid) return nullptr;
        if (!grid->is_array()) {
            reading.fault(IpuzProblem::bad_key, key);
            return nullptr;
        }
        if (grid->items.size() != static_cast<std::size_t>(d.rows)) {
            IpuzFault f;
            f.problem = IpuzProblem::row_count;
            f.detail = key;
            f.number = static_cast<long long>(grid->items.size());
            reading.add(f);
            return nullptr;
        }
        // The loop goes on after a bad row, so each one is reported. A length of -1 marks a row
        // that is no array at all.
        bool good = true;
        for (std::size_t r = 0; r < grid->items.size(); ++r) {
            const JsonValue& row = grid->items[r];
            if (!row.is_array() || row.items.size() != static_cast<std::size_t>(d.cols)) {
                IpuzFault f;
                f.problem = IpuzProblem::row_length;
                f.detail = key;
                f.row = static_cast<Integer>(r + 1);
                f.number = row.is_array() ? static_cast<long long>(row.items.size()) : -1;
                reading.add(f);
                good = false;
            }
        }
        return good ? grid : nullptr;
    };
    const JsonValue* puzzle = rows_of("puzzle");
    if (!root.find("puzzle")) reading.fault(IpuzProblem::bad_key, "puzzle");
    const JsonValue* solution = rows_of("solution");
    // Column and row 0 stand for the grid as a whole, not for a cell. An absent "saved" is no
    // fault.
    if (!root.find("solution")) reading.cell_fault(IpuzProblem::no_solution, 0, 0);
    const JsonValue* saved = rows_of("saved");
    // The passes below index puzzle->items directly, so a usable puzzle grid is required first.
    if (!puzzle || !out.ok()) return out;

    // The puzzle's cells: labels, blocks and styles.
    std::vector<CellRead> cells(fields);
    // Clues are tied to cells through the labels the file itself carries, so a number must belong
    // to one cell only.
    std::map<long long, CellKey> labelled;
    const auto read_style = [&](const JsonValue& style, CellRead& cell, Integer c, Integer r, auto& self,
                                int depth) -> void {
        // A string names an entry in "styles". The depth allows one such step: a named style that
        // is itself a name is reported, which also ends styles that refer to each other. The
        // lambda receives itself as `self` because it cannot name itself.
        if (style.is_string()) {
            const JsonValue* named = styles ? styles->find(style.text) : nullptr;
            if (!named || depth > 0) return reading.cell_fault(IpuzProblem::unknown_named_style, c, r, style.text);
            return self(*named, cell, c, r, self, depth + 1);
        }
        if (!style.is_object()) return reading.cell_fault(IpuzProblem::bad_cell, c, r, "style");
        for (const auto& [key, value] : style.members) {
            if (key == "shapebg") {
                if (value.is_string() && value.text == "circle") cell.view.circle = true;
                else reading.cell_fault(IpuzProblem::bad_style, c, r, "shapebg: " + (value.is_string() ? value.text : std::string("?")));
            } else if (key == "dashed") {
                const std::string sides = value.is_string() ? value.text : "?";
                bool good = value.is_string();
                for (const char s : sides) {
                    // "T" and "B" share one slot, "L" and "R" the other. "TR" thus sets the
                    // horizontal dash to "2" and the vertical one to "1", while "TB" finds its
                    // slot taken and is a fault, as a field code has no room for both.
                    char& slot = s == 'T' || s == 'B' ? cell.view.dash_h : cell.view.dash_v;
                    const char want = s == 'R' || s == 'B' ? '1' : '2';
                    if ((s != 'T' && s != 'R' && s != 'B' && s != 'L') || slot != '0') good = false;
                    else slot = want;
                }
                if (!good) reading.cell_fault(IpuzProblem::bad_style, c, r, "dashed: " + sides);
            } else {
                // A style this program cannot keep is reported and not dropped, so that nothing
                // vanishes unnoticed when the puzzle is saved again.
                reading.cell_fault(IpuzProblem::unknown_style, c, r, key);
            }
        }
    };
    for (Integer r = 1; r <= d.rows && !reading.full(); ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            const JsonValue& raw = puzzle->items[static_cast<std::size_t>(r - 1)].items[static_cast<std::size_t>(c - 1)];
            CellRead& cell = cells[d.at(c, r)];
            const JsonValue* label = &raw;
            if (raw.is_object()) {
                label = raw.find("cell");
                for (const auto& [key, value] : raw.members) {
                    if (key == "style") read_style(value, cell, c, r, read_style, 0);
                    else if (key != "cell") reading.cell_fault(IpuzProblem::bad_cell, c, r, key);
                }
                // A cell object without "cell" is an open field without a number.
                if (!label) label = &empty;
            }
            if (label->is_null()) {
                cell.omitted = true;  // allowed only where a continuation is missing, checked below
                continue;
            }
            // Tested before the empty values, so a file that declares 0 as its block gets blocks
            // and not open cells.
            if (same_scalar(*label, &block)) {
                if (cell.view.circle || cell.view.dash_h != '0' || cell.view.dash_v != '0')
                    reading.cell_fault(IpuzProblem::bad_style, c, r, "#");
                // Reset to the plain block, so that a raw code for a block compares equal later.
                cell.view = FieldView{};
                continue;
            }
            cell.view.block = false;
            // The label stays 0, which is also what `numbers` holds where no word starts; the
            // comparison further down relies on that.
            if (is_empty_value(*label, empty)) continue;
            const auto n = label_number(*label);
            if (!n || *n < 1 || *n > 99999) {
                reading.cell_fault(IpuzProblem::bad_label, c, r, label->is_string() ? label->text : "");
                continue;
            }
            cell.label = *n;
            // The first cell keeps the number; the later one is reported, since a clue with that
            // number would fit both.
            if (!labelled.emplace(*n, CellKey{c, r}).second)
                reading.cell_fault(IpuzProblem::repeated_label, c, r, "", *n);
        }
    }

    // The solution and the entered letters.
    const auto letter_at = [&](const JsonValue& grid, Integer c, Integer r, const char* key, bool& is_block,
                               bool& none) -> char {
        const JsonValue* v = &grid.items[static_cast<std::size_t>(r - 1)].items[static_cast<std::size_t>(c - 1)];
        // The object form carries its letter under "value"; without one the cell counts as empty.
        if (v->is_object()) v = v->find("value") ? v->find("value") : &empty;
        is_block = same_scalar(*v, &block);
        // `is_block` and `none` can both be true when the file uses an empty value such as 0 for
        // its blocks. The caller has to allow for that.
        none = v->is_null() || is_empty_value(*v, empty);
        if (is_block || none) return 0;
        if (!v->is_string()) {
            reading.cell_fault(IpuzProblem::bad_cell, c, r, key);
            return 0;
        }
        const char letter = cell_letter(v->text);
        if (letter == 0) reading.cell_fault(IpuzProblem::bad_letter, c, r, std::string(key) + ": " + v->text);
        else check_charset(v->text, c, r);
        return letter;
    };
    for (Integer r = 1; r <= d.rows && !reading.full(); ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            CellRead& cell = cells[d.at(c, r)];
            if (cell.omitted) continue;
            bool is_block = false;
            bool none = false;
            if (solution) {
                const char letter = letter_at(*solution, c, r, "solution", is_block, none);
                // When one value means both block and empty, the solution cell says nothing about
                // blocks, so no mismatch is reported. For an open cell it still ends as a missing
                // letter in the branch below.
                if (is_block != cell.view.block && !(is_block && none))
                    reading.cell_fault(IpuzProblem::block_mismatch, c, r, "solution");
                else if (!cell.view.block && none)
                    reading.cell_fault(IpuzProblem::no_solution, c, r);
                cell.view.letter = cell.view.block ? 0 : letter;
            }
            if (saved) {
                const char letter = letter_at(*saved, c, r, "saved", is_block, none);
                // An empty value over a block is accepted here, so a file need not repeat its
                // blocks among the saved letters. A block value over an open cell reads as nothing
                // entered.
                if (cell.view.block && !is_block && !none) reading.cell_fault(IpuzProblem::block_mismatch, c, r, "saved");
                cell.view.entered = cell.view.block ? 0 : letter;
            }
        }
    }
    if (!out.ok()) return out;

    // Texts: the raw bytes of the extension while the shown text is what
    // they show.
    const auto read_text = [&](const char* key, std::string& target) {
        const JsonValue* shown = root.find(key);
        if (!shown) return;
        if (!shown->is_string()) return reading.fault(IpuzProblem::bad_key, key);
        if (const JsonValue* raw = ext_key(key)) {
            const auto bytes = raw->is_string() ? raw_bytes(raw->text) : std::nullopt;
            if (!bytes) return ext_fault(key);
            // The raw bytes count only while they still spell the shown text. A title with the
            // byte 0x01 shows a replacement character and matches, so the byte returns; once the
            // title is edited, the new text is converted instead. Without the bytes that character
            // could not be stored at all.
            if (ipuz_spelling(*bytes) == shown->text) {
                target = *bytes;
                return;
            }
        }
        std::string bad;
        const auto bytes = stored_spelling(shown->text, &bad);
        if (!bytes) return reading.fault(IpuzProblem::bad_text, std::string(key) + ": " + bad);
        target = *bytes;
    };
    read_text("title", d.title);
    // "intro" serves only when there are no "notes", even if the notes turn out to be faulty.
    if (root.find("notes")) read_text("notes", d.description);
    else read_text("intro", d.description);

    // Raw lines of the extension.
    if (const JsonValue* header = ext_key("header")) {
        bool good = header->is_array();
        for (const JsonValue& e : good ? header->items : std::vector<JsonValue>{}) {
            const bool three = e.is_array() && e.items.size() == 3 && e.items[2].is_string();
            const long long p = three ? e.items[0].integer().value_or(0) : 0;
            const long long k = three ? e.items[1].integer().value_or(0) : 0;
            const std::optional<std::string> bytes = three ? raw_bytes(e.items[2].text) : std::nullopt;
            if (!bytes || p < 1 || p > d.count || k < 1 || k > header_line_count) {
                good = false;
                break;
            }
            d.header_lines[{static_cast<Integer>(p), static_cast<int>(k)}] = *bytes;
        }
        if (!good) ext_fault("header");
    }
    // Reads a list whose entries begin with a place and end with raw bytes. `size` is the exact
    // length of an entry, and `take` may still refuse one by returning false. The first bad entry
    // ends the list, while those before it stay taken.
    const auto read_places = [&](const char* key, std::size_t size, auto&& take) {
        const JsonValue* list = ext_key(key);
        if (!list) return;
        if (!list->is_array()) return ext_fault(key);
        for (const JsonValue& e : list->items) {
            const auto place = place_of(e, d, size);
            const auto bytes = place && e.items.back().is_string() ? raw_bytes(e.items.back().text) : std::nullopt;
            if (!bytes || !take(*place, e, *bytes)) return ext_fault(key);
        }
    };
    // Kept apart from the design for now: each one enters it only after a comparison with the grid
    // or the clue it belongs to.
    std::map<CellKey, std::string> raw_codes;
    std::map<CellKey, std::string> raw_records;
    std::map<ClueKey, std::string> raw_texts;
    read_places("fields", 3, [&](CellKey k, const JsonValue&, const std::string& b) {
        raw_codes[k] = b;
        return true;
    });
    read_places("records", 3, [&](CellKey k, const JsonValue&, const std::string& b) {
        raw_records[k] = b;
        return true;
    });
    read_places("texts", 4, [&](CellKey k, const JsonValue& e, const std::string& b) {
        const auto direction = e.items[2].integer();
        if (!direction || (*direction != 1 && *direction != 2)) return false;
        raw_texts[{k.first, k.second, static_cast<int>(*direction)}] = b;
        return true;
    });
    if (const JsonValue* media = ext_key("media")) {
        bool good = media->is_array();
        for (const JsonValue& e : good ? media->items : std::vector<JsonValue>{}) {
            const auto p = e.is_array() && e.items.size() == 2 ? e.items[0].integer() : std::nullopt;
            // A second entry for the same continuation is a fault. The range is tested before the
            // casts, which keeps the lookup from hitting a wrapped number.
            if (!p || *p < 1 || *p > d.count || !e.items[1].is_array() || d.media_order.count(static_cast<Integer>(*p))) {
                good = false;
                break;
            }
            std::vector<MediaName> names;
            for (const JsonValue& n : e.items[1].items) {
                if (!n.is_string() || !is_source_media_name(n.text)) good = false;
                else names.push_back({n.text, 0});
            }
            d.media_order[static_cast<Integer>(*p)] = std::move(names);
        }
        if (!good) ext_fault("media");
    }
    if (const JsonValue* index = ext_key("index")) {
        bool good = index->is_array();
        for (const JsonValue& e : good ? index->items : std::vector<JsonValue>{}) {
            const auto p = e.is_array() && e.items.size() == 2 ? e.items[0].integer() : std::nullopt;
            const auto bytes = p && e.items[1].is_string() ? raw_bytes(e.items[1].text) : std::nullopt;
            // A slash in the first index text is refused, as is a continuation outside 1 to
            // d.count.
            if (!bytes || *p < 1 || *p > d.count || bytes->find('/') != std::string::npos) {
                good = false;
                break;
            }
            d.index_first[static_cast<Integer>(*p)] = *bytes;
        }
        if (!good) ext_fault("index");
    }
    // Left out may be only the fields of a continuation the extension names
    // as missing, and all of them.
    std::set<Integer> missing;
    if (const JsonValue* list = ext_key("missing")) {
        bool good = list->is_array() && d.numbered_files;
        for (const JsonValue& e : good ? list->items : std::vector<JsonValue>{}) {
            const long long p = e.integer().value_or(0);
            if (p < 1 || p > d.count) good = false;
            else missing.insert(static_cast<Integer>(p));
        }
        if (!good) ext_fault("missing");
    }
    // First half of a two-way check: each field of a continuation named as missing must be null.
    // With 10 rows stacked in 2 continuations and the second missing, a letter in row 7 is a fault
    // here.
    for (const Integer p : missing) {
        const ContinuationBlock b = block_of(d, p);
        for (Long r = b.row1; r <= b.row2; ++r)
            for (Long c = b.col1; c <= b.col2; ++c)
                if (c >= 1 && r >= 1 && c <= d.cols && r <= d.rows && !cells[d.at(static_cast<Integer>(c), static_cast<Integer>(r))].omitted)
                    reading.cell_fault(IpuzProblem::bad_cell, static_cast<Integer>(c), static_cast<Integer>(r), "null");
    }
    // Second half: each null must lie in a continuation named as missing. In the same example a
    // null in row 4 is a fault, and without numbered files every null is one.
    for (Integer r = 1; r <= d.rows && !reading.full(); ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            if (!cells[d.at(c, r)].omitted) continue;
            const auto p = d.numbered_files ? continuation_at(layout_of(d), block_of(d, 1).col2, block_of(d, 1).row2,
                                                              d.count, c, r)
                                            : std::nullopt;
            if (!p || !missing.count(*p)) reading.cell_fault(IpuzProblem::omitted_cell, c, r);
        }
    }
    out.missing.assign(missing.begin(), missing.end());
    // From here on nulls and missing continuations agree, and the open cells have their letters,
    // so the design can be filled in.
    if (!out.ok()) return out;

    // The fields: a raw code stands while the field still shows what it shows.
    for (Integer r = 1; r <= d.rows; ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            const std::size_t i = d.at(c, r);
            const FieldView& v = cells[i].view;
            d.letter[i] = v.block ? 0 : v.letter;
            d.entered[i] = v.entered;
            d.circled[i] = v.circle ? 1 : 0;
            const auto raw = raw_codes.find({c, r});
            // The order decides: a left-out field gets the missing code; a raw code returns if it
            // still draws the same; otherwise a code is made only for dashes, which the three
            // arrays cannot hold. Other fields get no entry, and the writer composes their code
            // from the arrays.
            if (cells[i].omitted) {
                d.field_codes[{c, r}] = std::string(missing_field);
            } else if (raw != raw_codes.end() && view_of_code(raw->second) == v) {
                d.field_codes[{c, r}] = raw->second;
            } else if (v.dash_h != '0' || v.dash_v != '0') {
                d.field_codes[{c, r}] = code_of_view(v);
            }
        }
    }

    // The words, and the clues by the cells that carry their numbers.
    const ContinuationLayout layout = layout_of(d);
    // Called after the fields and codes are in place, because the words are worked out from the
    // design.
    const std::optional<std::vector<SourceWord>> words = source_words(d, layout);
    if (!words) {
        reading.fault(IpuzProblem::too_large, std::to_string(d.cols) + " x " + std::to_string(d.rows));
        return out;
    }
    // The pointers lead into `words`, which must stay unchanged while the map is in use.
    std::map<ClueKey, const SourceWord*> word_at;
    std::vector<Long> numbers(fields, 0);
    for (const SourceWord& w : *words) {
        word_at[{w.col, w.row, w.direction}] = &w;
        numbers[d.at(w.col, w.row)] = w.number;
    }
    for (Integer r = 1; r <= d.rows && !out.numbers_differ; ++r) {
        for (Integer c = 1; c <= d.cols; ++c) {
            // Labels that differ from the program's own numbering are no fault. Only the first
            // such cell, row by row, is recorded; the design keeps its own numbers, and clues
            // still find their words through the file's labels.
            if (cells[d.at(c, r)].label != numbers[d.at(c, r)]) {
                out.numbers_differ = true;
                out.numbers_col = c;
                out.numbers_row = r;
                break;
            }
        }
    }
    struct GivenClue {
        ShownClue shown;
        // The number as the file gives it, kept for fault messages; it can differ from the number
        // of the word.
        long long number = 0;
    };
    std::map<ClueKey, GivenClue> given;
    const JsonValue* clues = root.find("clues");
    if (clues && !clues->is_object()) {
        reading.fault(IpuzProblem::bad_key, "clues");
        clues = nullptr;
    }
    for (const auto& [key, list] : clues ? clues->members : std::vector<JsonMember>{}) {
        // A list name may carry its own heading after a colon: "Across:Vodoravno" counts as
        // "Across". Without a colon, find gives npos and the whole key is taken.
        const std::string name = key.substr(0, key.find(':'));
        const int direction = name == "Across" ? 1 : name == "Down" ? 2 : 0;
        if (direction == 0 || !list.is_array()) {
            reading.fault(IpuzProblem::unknown_direction, key);
            continue;
        }
        // Counts entries from 1. A clue without a readable number is reported by its negative
        // position, so -3 means the third clue in the list.
        long long place = 0;
        for (const JsonValue& clue : list.items) {
            ++place;
            if (reading.full()) break;
            std::optional<long long> number;
            const JsonValue* text = nullptr;
            const JsonValue* image = nullptr;
            const JsonValue* media = nullptr;
            bool good = true;
            // Two forms are accepted: an array of number and text, or an object. In an object,
            // "enumeration", "cells" and "answer" are allowed but not used; any other unknown key
            // makes the clue a fault.
            if (clue.is_array() && clue.items.size() == 2) {
                number = label_number(clue.items[0]);
                text = &clue.items[1];
            } else if (clue.is_object()) {
                if (const JsonValue* n = clue.find("number")) number = label_number(*n);
                text = clue.find("clue");
                image = clue.find("image");
                media = clue.find(ipuz_media_key);
                for (const auto& [k, v] : clue.members)
                    if (k != "number" && k != "clue" && k != "image" && k != ipuz_media_key && k != "enumeration" &&
                        k != "cells" && k != "answer")
                        good = false;
            }
            // A clue can hold one media name, so "image" and the program's own media key exclude
            // each other.
            if (!number || !text || !text->is_string() || (image && !image->is_string()) ||
                (media && !media->is_string()) || (image && media) || !good) {
                reading.clue_fault(IpuzProblem::bad_clue, direction, number.value_or(-place));
                continue;
            }
            // The number leads to a cell, and that cell with the direction leads to the word. If
            // the file labels a cell 5 where the program counts 4, clue 5 still lands on the right
            // word.
            const auto cell = labelled.find(*number);
            if (cell == labelled.end()) {
                reading.clue_fault(IpuzProblem::clue_number_missing, direction, *number);
                continue;
            }
            const ClueKey at{cell->second.first, cell->second.second, direction};
            if (!word_at.count(at)) {
                reading.clue_fault(IpuzProblem::not_a_word_start, direction, *number);
                continue;
            }
            GivenClue g{{text->text, image ? image->text : media ? media->text : ""}, *number};
            if (!g.shown.media.empty() && !is_source_media_name(g.shown.media)) {
                reading.clue_fault(IpuzProblem::bad_media_name, direction, *number, g.shown.media);
                continue;
            }
            if (image && !is_picture(image->text)) {
                reading.clue_fault(IpuzProblem::not_a_picture, direction, *number, image->text);
                continue;
            }
            // The key is the word and not the number, so two lists for the same direction cannot
            // both supply a clue for it; the first one stays.
            if (!given.emplace(at, std::move(g)).second) reading.clue_fault(IpuzProblem::repeated_clue, direction, *number);
        }
    }
    // A raw record stands while the clues it shows are still the ones written.
    for (const auto& [place, record] : raw_records) {
        bool same = true;
        for (int direction = 1; direction <= 2; ++direction) {
            const ClueKey at{place.first, place.second, direction};
            if (!word_at.count(at)) continue;
            const auto g = given.find(at);
            const ShownClue wrote = shown_clue(clue_text(record, direction), false, nullptr);
            if (g == given.end() || !(g->second.shown == wrote)) same = false;
        }
        if (!same) continue;
        d.clue_records[place] = record;
        // Clues covered by the record are taken out so that they are not stored a second time. The
        // final check must therefore look at clue_records as well as `given`.
        given.erase({place.first, place.second, 1});
        given.erase({place.first, place.second, 2});
    }
    for (const auto& [at, g] : given) {
        const int direction = std::get<2>(at);
        const auto raw = raw_texts.find(at);
        std::string bytes;
        // The raw text is shown with the same media setting as the given clue, so a change to the
        // media name discards it as surely as a change to the text.
        if (raw != raw_texts.end() && shown_clue(raw->second, !g.shown.media.empty(), nullptr) == g.shown) {
            bytes = raw->second;
        } else {
            std::string bad;
            const auto stored = stored_spelling(g.shown.text, &bad);
            if (!stored) {
                reading.clue_fault(IpuzProblem::bad_clue_text, direction, g.number, bad);
                continue;
            }
            // A clue with media is stored as its name between slashes, followed by the text:
            // "/a.bmp/" and then the converted text.
            bytes = g.shown.media.empty() ? *stored : "/" + g.shown.media + "/" + *stored;
        }
        // Applies to raw and converted bytes alike. The clue is reported and not stored.
        if (bytes.find('$') != std::string::npos) {
            reading.clue_fault(IpuzProblem::dollar_in_text, direction, g.number);
            continue;
        }
        d.clues[at] = SourceClue{bytes, !g.shown.media.empty(), 0};
        if (!g.shown.media.empty()) out.media.push_back({g.shown.media, direction, g.number});
    }
    for (const SourceWord& w : *words) {
        if (reading.full()) break;
        // A clue refused for its text is still in `given`, so its word is not reported a second
        // time as having no clue.
        if (d.clue_records.count({w.col, w.row}) || given.count({w.col, w.row, w.direction})) continue;
        reading.add(IpuzFault{IpuzProblem::word_without_clue, w.col, w.row, w.direction, w.number, "", {}});
    }
    return out;
}

}  // namespace kaltis
