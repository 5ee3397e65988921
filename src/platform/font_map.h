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

#include "core/solving/code_pages.h"

namespace kaltis::platform {

// One byte as the Unicode character it shows in the named font and character
// set. Unknown font names behave as "Arial" with the given character set.
char32_t shown_char(unsigned char code, std::string_view font_name, int charset);

// A whole text, byte by byte.
std::u32string shown_text(std::string_view bytes, std::string_view font_name, int charset);

// The same as UTF-8, for a terminal: the authoring tool's messages.
std::string shown_utf8(std::string_view bytes, std::string_view font_name, int charset);

// The Windows code pages are the core's (typed keys are read through them).
using kaltis::windows_1250_char;
using kaltis::windows_1250_code;
using kaltis::windows_1251_char;
using kaltis::windows_1251_code;
using kaltis::windows_1252_char;

}  // namespace kaltis::platform
