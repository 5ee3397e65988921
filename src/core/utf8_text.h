#pragma once
// UTF-8, the encoding of what the program reads and writes outside its own
// 8-bit files: the authoring tool's sources and its messages to a terminal.

#include <string>

namespace kaltis {

// Appends the code point (below U+10000: every letter the program knows).
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace kaltis
