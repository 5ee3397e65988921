#include "platform/font_map.h"

#include <array>
#include <cstddef>

#include "core/files/utf8_text.h"

namespace kaltis::platform {

namespace {

// Codes 0x80..0xFF of Windows-1252, which shows bytes of fonts with neither
// Serbian character set. Undefined slots show U+FFFD, as in the other code
// pages (core/solving/code_pages.h).
constexpr std::array<char32_t, 128> windows_1252_high = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

char32_t windows_1252_char(unsigned char code) {
    return code < 0x80 ? char32_t{code} : windows_1252_high[code - 0x80];
}

// The Latin YU-ASCII font. No stored letter reaches it above 0x7F; such bytes
// show as Windows-1250, the code page of Serbian in Latin script.
char32_t kaltis_char(unsigned char code) {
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

char32_t shown_char(unsigned char code, std::string_view font_name, int charset) {
    if (font_name == "Kaltis") return kaltis_char(code);
    if (font_name == "C_Kaltis") return c_kaltis_char(code);
    switch (charset) {
        case 204: return windows_1251_char(code);
        case 238: return windows_1250_char(code);
        default: return windows_1252_char(code);
    }
}

std::u32string shown_text(std::string_view bytes, std::string_view font_name, int charset) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char b : bytes) text += shown_char(static_cast<unsigned char>(b), font_name, charset);
    return text;
}

std::string shown_utf8(std::string_view bytes, std::string_view font_name, int charset) {
    std::string out;
    // Every letter of the tables lies below U+10000.
    for (const char32_t c : shown_text(bytes, font_name, charset)) append_utf8(out, c);
    return out;
}

}  // namespace kaltis::platform
