/*
 * Converts between stored letter codes, typed keys and displayed bytes, with the position in
 * `alphabet` as the shared index into `cyrillic_codes` and the Cyrillic layout strings. Typed
 * input enters through typed_to_letter, which either brings a Unicode character down to one byte
 * for the key function of the chosen script and keyboard code, or looks it up among the Serbian
 * layout letters. Display runs the other way: latin_form spells out the digraphs, then
 * code_page_form picks the Windows byte, and an empty string from either means that the input
 * stands. No function keeps state, so changed choices take effect on the next call.
 */
#include "core/solving/letters.h"

#include <array>
#include <cstddef>

#include "core/utf8_text.h"
#include "core/solving/code_pages.h"

namespace kaltis {

namespace {

// The Windows-1251 code of each letter, in alphabet order.
constexpr std::array<unsigned char, 30> cyrillic_codes = {
    192, 193, 194, 195, 196, 128, 197, 198, 199, 200, 163, 202, 203, 138, 204,
    205, 140, 206, 207, 208, 209, 210, 142, 211, 212, 213, 214, 215, 143, 216,
};

constexpr unsigned char latin_small_z_caron = 158;  // ž in Windows-1250

// Upper case of the codes 0x80..0xFF by the Windows rules of each code page:
// a letter whose capital the code page lacks (ß, µ, ÿ) stays as it is.
constexpr std::array<unsigned char, 128> upper_1250_high = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,  // 80
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x8A, 0x9B, 0x8C, 0x8D, 0x8E, 0x8F,  // 90
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,  // A0
    0xB0, 0xB1, 0xB2, 0xA3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xA5, 0xAA, 0xBB, 0xBC, 0xBD, 0xBC, 0xAF,  // B0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // C0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // D0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // E0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xF7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xFF,  // F0
};

constexpr std::array<unsigned char, 128> upper_1251_high = {
    0x80, 0x81, 0x82, 0x81, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,  // 80
    0x80, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x8A, 0x9B, 0x8C, 0x8D, 0x8E, 0x8F,  // 90
    0xA0, 0xA1, 0xA1, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,  // A0
    0xB0, 0xB1, 0xB2, 0xB2, 0xA5, 0xB5, 0xB6, 0xB7, 0xA8, 0xB9, 0xAA, 0xBB, 0xA3, 0xBD, 0xBD, 0xAF,  // B0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // C0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // D0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // E0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // F0
};

// Some systems' upper-casing leaves these four Serbian letters lower case;
// typing them must work whatever the platform does.
constexpr std::array<std::array<unsigned char, 2>, 4> forced_cyrillic_upper = {{
    {159, 143},  // џ Џ
    {144, 128},  // ђ Ђ
    {247, 215},  // ч Ч
    {188, 163},  // ј Ј
}};

// `high` starts at code 0x80, so a byte is looked up at its value less 0x80: 0xE0 reads entry
// 0x60, which is 0xC0 in both tables. ASCII is folded by arithmetic and never reaches the table,
// whose index would otherwise be negative.
unsigned char upper_in(unsigned char c, const std::array<unsigned char, 128>& high) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0x80) return high[c - 0x80];
    return c;
}

std::string one(unsigned char c) { return std::string(1, static_cast<char>(c)); }

// Gives npos for a character outside the alphabet, so a caller must test the result before using
// it as an index.
std::size_t alphabet_position(char c) { return alphabet.find(c); }

// The Windows-1250 code of a YU-ASCII special that the Latin code page has a
// letter for, or 0. Lower-case specials other than ž are left to the caller.
unsigned char latin_special_code(char c) {
    switch (c) {
        case '@': return 142;
        case '`': return latin_small_z_caron;
        case '^': return 200;
        case '\\': return 208;
        case '[': return 138;
        case ']': return 198;
        default: return 0;
    }
}

// An empty string from upper_letter means rejection here, whereas display_text takes it as "keep
// the character". So "~" is stored as "^", while a digit is refused.
std::optional<TypedLetter> yu_ascii_key(unsigned char ch, const LetterChoices& choices) {
    const std::string letter = upper_letter(static_cast<char>(ch));
    if (letter.empty() || !is_letter(letter[0])) return std::nullopt;
    return TypedLetter{letter[0], display_form(letter[0], choices)};
}

std::optional<TypedLetter> cyrillic_unikod_key(unsigned char ch) {
    unsigned char upper = upper_in(ch, upper_1251_high);
    // Runs after the table lookup so that these four pairs have the last word on the capital.
    for (const auto& [lower, capital] : forced_cyrillic_upper)
        if (ch == lower) upper = capital;
    // The position found in the code page list is also the position in `alphabet`, so both must
    // keep the same order and length. Code 188, for example, is raised to 163, found at position
    // 10 and stored as "J".
    for (std::size_t p = 0; p < cyrillic_codes.size(); ++p)
        if (cyrillic_codes[p] == upper) return TypedLetter{alphabet[p], one(upper)};
    return std::nullopt;
}

// Works backwards: for each stored letter it computes the Windows-1250 byte that letter has, and
// compares it with the raised key. Small ž, 158, is raised to 142, which is the code of "@", so
// "@" is stored.
std::optional<TypedLetter> latin_unikod_key(unsigned char ch) {
    const unsigned char upper = upper_in(ch, upper_1250_high);
    for (std::size_t p = 0; p < alphabet.size(); ++p) {
        const char stored = alphabet[p];
        const unsigned char special = latin_special_code(stored);
        // A special is compared only by its Windows-1250 code, so the ASCII key "[" does not match
        // the stored "[", whose code is 138, and is rejected.
        const unsigned char code = special != 0 ? special : static_cast<unsigned char>(stored);
        if (code != upper) continue;
        // Q, W and X arrive as plain ASCII keys but stand for digraphs, so their shown text has
        // two bytes. It has to equal what display_form gives for the same stored letter.
        switch (stored) {
            case 'Q': return TypedLetter{stored, "Lj"};
            case 'W': return TypedLetter{stored, "Nj"};
            case 'X': return TypedLetter{stored, "D" + one(latin_small_z_caron)};
            default: return TypedLetter{stored, one(upper)};
        }
    }
    return std::nullopt;
}

bool is_capital_letter(char c) { return alphabet_position(c) != std::string_view::npos; }

// The brackets and the backslash also count as small here, because upper_letter maps them to
// themselves. A caller that must tell the cases apart has to ask is_capital_letter first, as
// digraph_in_capitals does.
bool is_small_letter(char c) {
    if (c >= 'A' && c <= 'Z') return false;
    const std::string upper = upper_letter(c);
    return !upper.empty() && is_capital_letter(upper[0]);
}

}  // namespace

// The letters of its own word decide, the next one first; a digraph that
// stands alone, or among digraphs only, goes with the nearest letter before
// it, else after it. Q, W and X decide nothing themselves (they are one code
// for Lj and LJ alike). The look goes no further than a few words, so that
// a long text is shown in linear time.
bool digraph_in_capitals(std::string_view text, std::size_t i) {
    constexpr std::size_t reach = 32;
    const auto is_word_letter = [](char c) { return is_capital_letter(c) || is_small_letter(c); };
    // Three answers are possible: capital, small, or no evidence, which makes the search go on.
    // The capital test must precede the small one, since "[", "\" and "]" pass both.
    const auto decided = [](char c) -> std::optional<bool> {
        if (c == 'Q' || c == 'W' || c == 'X') return std::nullopt;
        if (is_capital_letter(c)) return true;
        if (is_small_letter(c)) return false;
        return std::nullopt;
    };
    // The window covers at most 32 characters on each side of i, cut at the ends of the text;
    // `last` is exclusive and `first` inclusive.
    const std::size_t last = std::min(text.size(), i + 1 + reach);
    const std::size_t first = i > reach ? i - reach : 0;
    // `k` and `before` outlive their loops: each stops at the edge of the digraph's own word, and
    // the wider searches below resume from there instead of reading the word again.
    std::size_t k = i + 1;
    for (; k < last && is_word_letter(text[k]); ++k)
        if (const auto d = decided(text[k])) return *d;
    std::size_t before = i;
    for (; before > first && is_word_letter(text[before - 1]); --before)
        if (const auto d = decided(text[before - 1])) return *d;
    // Reached only when the word itself decided nothing. In "@UT I Q" the space before Q ends the
    // word at once, and this loop steps over it to the capital I, so the digraph is drawn as LJ.
    for (std::size_t b = before; b > first; --b)
        if (const auto d = decided(text[b - 1])) return *d;
    for (; k < last; ++k)
        if (const auto d = decided(text[k])) return *d;
    // No deciding letter within reach, as in a text that is only "Q": the form stays Lj.
    return false;
}

namespace {

// latin_form of text[i], in capitals where the text around it is.
std::string latin_form_in(std::string_view text, std::size_t i, const LetterChoices& choices) {
    std::string latin = latin_form(text[i], choices);
    // Only a pair that begins with a capital is changed, so "lj" from a stored "q" stays small
    // even among capitals. The second character needs two rules, because "`" is not a letter of
    // ASCII: its capital is "@", while "j" is raised by arithmetic.
    if (latin.size() == 2 && latin[0] >= 'A' && latin[0] <= 'Z' && digraph_in_capitals(text, i))
        latin[1] = latin[1] == '`' ? '@' : static_cast<char>(latin[1] - 'a' + 'A');
    return latin;
}

}  // namespace

bool is_letter(char c) { return alphabet_position(c) != std::string_view::npos; }

// Accepts small letters, the small specials, and the brackets and backslash in either form. A
// character that needs no change, such as "A", "@" or "^", gives the empty string just as a digit
// does, so empty alone does not tell a letter from a non-letter.
std::string upper_letter(char c) {
    switch (c) {
        case 'a': case 'b': case 'v': case 'g': case 'd': case 'e': case 'z':
        case 'i': case 'j': case 'k': case 'l': case 'q': case 'm': case 'n':
        case 'w': case 'o': case 'p': case 'r': case 's': case 't': case 'u':
        case 'f': case 'h': case 'c': case 'x':
            return std::string(1, static_cast<char>(c - 'a' + 'A'));
        case '|': case '\\': return "\\";
        case '`': return "@";
        case '}': case ']': return "]";
        case '~': return "^";
        case '{': case '[': return "[";
        default: return {};
    }
}

std::string latin_form(char c, const LetterChoices& choices) {
    if (choices.script != Script::Latin) return {};
    switch (c) {
        case 'Q': return "Lj";
        case 'q': return "lj";
        case 'W': return "Nj";
        case 'w': return "nj";
        case 'X': return std::string(dz_pair);
        case 'x': return std::string(dz_pair_lower);
        default: return {};
    }
}

// Expects capitals: in Cyrillic a small letter is not found in `alphabet` and gives the empty
// string. In Latin the empty string is also the normal answer for plain letters, whose ASCII byte
// is already right.
std::string code_page_form(std::string_view c, const LetterChoices& choices) {
    if (choices.keyboard_code != KeyboardCode::Unikod) return {};
    if (choices.script == Script::Latin) {
        if (c == dz_pair) return "D" + one(latin_small_z_caron);
        if (c.size() != 1) return {};
        const unsigned char code = latin_special_code(c[0]);
        return code != 0 ? one(code) : std::string();
    }
    if (c.size() != 1) return {};
    const std::size_t p = alphabet_position(c[0]);
    return p != std::string_view::npos ? one(cyrillic_codes[p]) : std::string();
}

// latin_form has to come first, because code_page_form recognises the Dž pair only in its
// spelled-out form. In Latin Unikod, X becomes "D`" and then D with byte 158; Q becomes "Lj",
// which has no code page form and is shown as it is. In Cyrillic Unikod, Q stays one character and
// becomes byte 138.
std::string display_form(char c, const LetterChoices& choices) {
    std::string d = latin_form(c, choices);
    if (d.empty()) d = std::string(1, c);
    std::string shown = code_page_form(d, choices);
    return shown.empty() ? d : shown;
}

std::string words_in_utf8(std::string_view yu_ascii) {
    std::string out;
    out.reserve(yu_ascii.size() + yu_ascii.size() / 8);
    for (const char c : yu_ascii) {
        char32_t letter = 0;
        switch (c) {
            case '[': letter = U'\u0160'; break;  // Š
            case '\\': letter = U'\u0110'; break;  // Đ
            case ']': letter = U'\u0106'; break;  // Ć
            case '^': letter = U'\u010C'; break;  // Č
            case '@': letter = U'\u017D'; break;  // Ž
            case '{': letter = U'\u0161'; break;  // š
            case '|': letter = U'\u0111'; break;  // đ
            case '}': letter = U'\u0107'; break;  // ć
            case '~': letter = U'\u010D'; break;  // č
            case '`': letter = U'\u017E'; break;  // ž
            default: break;
        }
        if (letter == 0) out += c;
        else append_utf8(out, letter);
    }
    return out;
}

// Raises the whole text before converting it, so digraph_in_capitals sees capitals only. A digraph
// therefore keeps its small second letter only when no other letter within reach can decide.
std::string display_text(std::string_view text, const LetterChoices& choices) {
    std::string upper(text);
    for (char& c : upper) {
        const std::string u = upper_letter(c);
        if (!u.empty()) c = u[0];
    }
    std::string shown;
    shown.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        // Reads `upper`, which stays unchanged during this loop, so the neighbours are still
        // stored codes and not display bytes.
        std::string latin = latin_form_in(upper, i, choices);
        if (latin.empty()) latin = std::string(1, upper[i]);
        // The Dž pair is one letter to the code page; Lj and Nj (and DŽ in
        // capitals) convert character by character.
        if (latin == dz_pair) {
            const std::string code = code_page_form(latin, choices);
            shown += code.empty() ? latin : code;
            continue;
        }
        for (const char l : latin) {
            const std::string code = code_page_form(std::string_view(&l, 1), choices);
            shown += code.empty() ? std::string(1, l) : code;
        }
    }
    return shown;
}

// Unlike display_text, this leaves the case of the text alone and applies no code page, so the
// neighbours' real case decides how a digraph is drawn.
std::string latin_text(std::string_view text, const LetterChoices& choices) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string latin = latin_form_in(text, i, choices);
        if (latin.empty()) out += text[i];
        else out += latin;
    }
    return out;
}

std::optional<TypedLetter> key_to_letter(unsigned char ch, const LetterChoices& choices) {
    if (choices.keyboard_code == KeyboardCode::YuAscii) return yu_ascii_key(ch, choices);
    return choices.script == Script::Cyrillic ? cyrillic_unikod_key(ch) : latin_unikod_key(ch);
}

char serbian_layout_letter(char32_t ch) {
    // Cyrillic capitals and small letters in alphabet order; the Latin ones
    // the Latin layout adds to ASCII.
    static constexpr std::u32string_view cyrillic_capitals = U"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ";
    static constexpr std::u32string_view cyrillic_small = U"абвгдђежзијклљмнњопрстћуфхцчџш";
    static constexpr std::u32string_view latin_specials = U"ŠĐČĆŽšđčćž";
    // Matches `latin_specials` position by position, capitals first and then small letters, so
    // both strings must keep the same order and length. Both Č and č, at positions 2 and 7, give
    // "^".
    static constexpr std::string_view latin_stored = "[\\^]@[\\^]@";
    // Both strings follow the order of `alphabet`, so one index serves for either case: Љ and љ
    // are at position 13, which is Q.
    for (const std::u32string_view letters : {cyrillic_capitals, cyrillic_small}) {
        const std::size_t p = letters.find(ch);
        if (p != std::u32string_view::npos) return alphabet[p];
    }
    const std::size_t p = latin_specials.find(ch);
    return p != std::u32string_view::npos ? latin_stored[p] : '\0';
}

std::optional<TypedLetter> typed_to_letter(char32_t ch, const LetterChoices& choices) {
    if (choices.keyboard_code == KeyboardCode::YuAscii) {
        if (ch < 0x80) return yu_ascii_key(static_cast<unsigned char>(ch), choices);
        const char stored = serbian_layout_letter(ch);
        if (stored == '\0') return std::nullopt;
        return TypedLetter{stored, display_form(stored, choices)};
    }
    unsigned char code = 0;
    if (ch < 0x80) code = static_cast<unsigned char>(ch);
    else code = choices.script == Script::Cyrillic ? windows_1251_code(ch) : windows_1250_code(ch);
    // Zero stands for a character without a code in the script's code page, and a typed NUL ends
    // here too.
    if (code == 0) return std::nullopt;
    return key_to_letter(code, choices);
}

std::string display_font_for(const LetterChoices& choices) {
    if (choices.keyboard_code == KeyboardCode::Unikod) return std::string(font_arial);
    return std::string(choices.script == Script::Cyrillic ? font_c_kaltis : font_kaltis);
}

// In YU-ASCII the character set is the same for both scripts, because there the font chosen by
// display_font_for makes the difference. In Unikod the font is the same and the character set
// tells the scripts apart.
int charset_for(const LetterChoices& choices) {
    if (choices.keyboard_code == KeyboardCode::YuAscii) return charset_ansi;
    return choices.script == Script::Cyrillic ? charset_cyrillic : charset_east_europe;
}

int clue_font_size_for(const LetterChoices& choices) {
    return choices.keyboard_code == KeyboardCode::Unikod ? 8 : 9;
}

}  // namespace kaltis
