#pragma once
// How the program's logical display fonts show a text of bytes as Unicode.
//
// The stored texts are bytes: YU-ASCII for the "Kaltis" and "C_Kaltis" fonts,
// Windows-1251 or Windows-1250 codes for "Arial" with character set 204 or 238.
// We draw every one of them as Unicode letters in one standard font, so this
// table is the whole of what the special fonts used to do. Plain C++: the
// Qt-facing part of the layer (fonts.h) turns the result into a QString.

#include <string>
#include <string_view>

namespace kaltis::platform {

// One byte as the Unicode character it shows in the named font and character
// set. Unknown font names behave as "Arial" with the given character set.
char32_t shown_char(unsigned char code, std::string_view font_name, int charset);

// A whole text, byte by byte.
std::u32string shown_text(std::string_view bytes, std::string_view font_name, int charset);

// The same as UTF-8, for a terminal: the authoring tool's messages.
std::string shown_utf8(std::string_view bytes, std::string_view font_name, int charset);

// Windows code pages, 0x80..0xFF; bytes below 0x80 are ASCII.
char32_t windows_1250_char(unsigned char code);
char32_t windows_1251_char(unsigned char code);
// The inverse, for typed characters: the code page byte of a Unicode
// character, or 0 when the code page has none.
unsigned char windows_1250_code(char32_t ch);
unsigned char windows_1251_code(char32_t ch);

}  // namespace kaltis::platform
