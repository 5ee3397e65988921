/*
 * Walks the chunks of a RIFF container by offset and spells FOURCCs for messages. Chunk ids are
 * views into the bytes walked, which must outlive them, and list_type needs those same bytes
 * because the offsets count from their start.
 */
#include "core/media/riff.h"

#include <cstdio>

namespace kaltis::riff {

std::string fourcc_text(std::string_view four) {
    bool printable = four.size() == 4;
    for (char c : four) printable = printable && c >= 0x20 && c <= 0x7E;
    if (printable) return std::string(four);
    std::uint32_t value = 0;
    // Runs from the last byte to the first, so the first ends up lowest: 02 00 00 00 gives
    // 0x00000002.
    for (std::size_t i = four.size(); i-- > 0;) value = value << 8 | static_cast<unsigned char>(four[i]);
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string_view Chunk::list_type(std::string_view bytes) const {
    if ((id != "LIST" && id != "RIFF") || size < 4) return {};
    return bytes.substr(data, 4);
}

std::vector<Chunk> chunks(std::string_view bytes, std::size_t begin, std::size_t end) {
    std::vector<Chunk> found;
    if (end > bytes.size()) end = bytes.size();
    std::size_t at = begin;
    while (at < end && end - at >= 8) {
        Chunk chunk;
        chunk.id = bytes.substr(at, 4);
        chunk.header = at;
        chunk.data = at + 8;
        const std::uint64_t declared = u32(bytes, at + 4);
        const std::size_t room = end - chunk.data;
        chunk.cut = declared > room;
        chunk.size = chunk.cut ? room : static_cast<std::size_t>(declared);
        found.push_back(chunk);
        if (chunk.cut) break;
        const std::size_t padded = chunk.size + (chunk.size & 1);
        // Stops before the offset could pass the end, also when the last chunk lacks its pad byte.
        if (padded >= room) break;
        at = chunk.data + padded;
    }
    return found;
}

}  // namespace kaltis::riff
