/*
 * Builds the reader texts that depend on a font, a position or a count.
 */
#include "app/view/accessible_texts.h"

#include "platform/font_map.h"

namespace kaltis::access {

read_aloud::ShownText shown_in(const platform::FontSpec& font) {
    // The font is captured by value, so the returned function does not depend on the caller's
    // FontSpec staying alive.
    return [font](std::string_view bytes) { return platform::shown_utf8(bytes, font.name, font.charset); };
}

std::string entry_box_name(int position, int length) {
    std::string name = "Slovo " + std::to_string(position);
    if (position <= length) name += " od " + std::to_string(length);
    return name;
}

std::string wrong_letter_count_shown(long count) {
    return std::string(wrong_letter_count) + ": " + std::to_string(count);
}

}  // namespace kaltis::access
