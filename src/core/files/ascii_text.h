#pragma once
// Case and blanks of 8-bit text, by the ASCII rules only: the YU-ASCII
// letters "[", "^", "@"... are punctuation to the C library's locale rules
// and must stay what they are, and a file name's bytes beyond ASCII are
// never touched.

#include <string>
#include <string_view>

namespace kaltis {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

inline char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lower_ascii(c);
    return lower;
}

// Equal when compared without regard to ASCII case.
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

// Blanks (space and tab) removed at both ends.
inline std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace kaltis
