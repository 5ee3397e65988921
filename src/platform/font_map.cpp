/*
 * Turns stored bytes into the Unicode letters a font shows for them. shown_char() makes the
 * choice, by font name first and by charset for other fonts; shown_text() applies it byte by byte,
 * and shown_utf8() encodes that result. No state is kept between bytes, so a letter depends on its
 * own byte, the font and the charset. Codes without an entry in the two font tables fall through
 * to a Windows code page.
 */
#include "platform/font_map.h"

#include <array>
#include <cstddef>

#include "core/utf8_text.h"

namespace kaltis::platform {

namespace {

// The Latin YU-ASCII font. No stored letter reaches it above 0x7F; such bytes
// show as Windows-1250, the code page of Serbian in Latin script.
char32_t kaltis_char(unsigned char code) {
    // Ten ASCII signs give up their places to letters: "^" (0x5E) shows as Č and "~" (0x7E) as č.
    // A capital and its small letter lie 0x20 apart, as in ASCII. The signs themselves cannot be
    // shown in this font.
    switch (code) {
        case 0x5B: return U'Š';
        case 0x5C: return U'Đ';
        case 0x5D: return U'Ć';
        case 0x5E: return U'Č';
        case 0x40: return U'Ž';
        case 0x7B: return U'š';
        case 0x7C: return U'đ';
        case 0x7D: return U'ć';
        case 0x7E: return U'č';
        case 0x60: return U'ž';
        default: return windows_1250_char(code);
    }
}

// The Cyrillic YU-ASCII font: every letter code, capital or small, shows its
// Cyrillic letter; Y and y are not Serbian letters and stay Latin.
char32_t c_kaltis_char(unsigned char code) {
    // Many results look like Latin letters but are different characters: 'A' gives U+0410, not
    // U+0041, so comparing shown text with ASCII fails. Љ, Њ and Џ take one code each: Q, W and X.
    // Digits and other signs go to the default.
    switch (code) {
        case 'A': return U'А';
        case 'B': return U'Б';
        case 'V': return U'В';
        case 'G': return U'Г';
        case 'D': return U'Д';
        case '\\': return U'Ђ';
        case 'E': return U'Е';
        case '@': return U'Ж';
        case 'Z': return U'З';
        case 'I': return U'И';
        case 'J': return U'Ј';
        case 'K': return U'К';
        case 'L': return U'Л';
        case 'Q': return U'Љ';
        case 'M': return U'М';
        case 'N': return U'Н';
        case 'W': return U'Њ';
        case 'O': return U'О';
        case 'P': return U'П';
        case 'R': return U'Р';
        case 'S': return U'С';
        case 'T': return U'Т';
        case ']': return U'Ћ';
        case 'U': return U'У';
        case 'F': return U'Ф';
        case 'H': return U'Х';
        case 'C': return U'Ц';
        case '^': return U'Ч';
        case 'X': return U'Џ';
        case '[': return U'Ш';
        case 'a': return U'а';
        case 'b': return U'б';
        case 'v': return U'в';
        case 'g': return U'г';
        case 'd': return U'д';
        case '|': return U'ђ';
        case 'e': return U'е';
        case '`': return U'ж';
        case 'z': return U'з';
        case 'i': return U'и';
        case 'j': return U'ј';
        case 'k': return U'к';
        case 'l': return U'л';
        case 'q': return U'љ';
        case 'm': return U'м';
        case 'n': return U'н';
        case 'w': return U'њ';
        case 'o': return U'о';
        case 'p': return U'п';
        case 'r': return U'р';
        case 's': return U'с';
        case 't': return U'т';
        case '}': return U'ћ';
        case 'u': return U'у';
        case 'f': return U'ф';
        case 'h': return U'х';
        case 'c': return U'ц';
        case '~': return U'ч';
        case 'x': return U'џ';
        case '{': return U'ш';
        default: return windows_1251_char(code);
    }
}

}  // namespace

// The font name must match exactly, case included, and then the charset is ignored: 0x5E in
// "Kaltis" is Č even with charset 204. An unlisted charset is read as Windows-1252.
char32_t shown_char(unsigned char code, std::string_view font_name, int charset) {
    if (font_name == "Kaltis") return kaltis_char(code);
    if (font_name == "C_Kaltis") return c_kaltis_char(code);
    switch (charset) {
        case 204: return windows_1251_char(code);
        case 238: return windows_1250_char(code);
        default: return windows_1252_char(code);
    }
}

// One character comes out for each byte, so positions in the text and in the bytes agree.
std::u32string shown_text(std::string_view bytes, std::string_view font_name, int charset) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char b : bytes) text += shown_char(static_cast<unsigned char>(b), font_name, charset);
    return text;
}

// Here positions no longer agree: the single byte "^" in "Kaltis" becomes the two bytes of Č.
std::string shown_utf8(std::string_view bytes, std::string_view font_name, int charset) {
    std::string out;
    // Every letter of the tables lies below U+10000.
    for (const char32_t c : shown_text(bytes, font_name, charset)) append_utf8(out, c);
    return out;
}

}  // namespace kaltis::platform
