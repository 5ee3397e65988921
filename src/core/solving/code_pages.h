#pragma once
// The Windows code pages the program meets, in one place: Windows-1250 for
// the Latin script and Windows-1251 for the Cyrillic one (letters in "Unikod"
// are stored and shown as their bytes, and typed Unicode characters are read
// through them), and Windows-1252, which shows the bytes of a font with
// neither Serbian character set.

namespace kaltis {

// Codes 0x80..0xFF as Unicode; bytes below 0x80 are ASCII. Slots a code page
// leaves undefined give U+FFFD.
char32_t windows_1250_char(unsigned char code);
char32_t windows_1251_char(unsigned char code);
char32_t windows_1252_char(unsigned char code);
// The inverse, for typed characters: the code page byte of a Unicode
// character, or 0 when the code page has none.
unsigned char windows_1250_code(char32_t ch);
unsigned char windows_1251_code(char32_t ch);

}  // namespace kaltis
