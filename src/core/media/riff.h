#pragma once
// The byte-level pieces the media decoders share: little-endian fields read
// at offsets the caller has checked, FOURCCs as text, and the walk over the
// chunks of a RIFF container (WAVE, AVI), which never reads past the bytes it
// is given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis::riff {

// Fields at `at`; the caller has made sure that the bytes are there.
inline std::uint16_t u16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
inline std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}
inline std::int32_t i32(std::string_view bytes, std::size_t at) { return static_cast<std::int32_t>(u32(bytes, at)); }

// Whether `count` bytes lie at `at` (without overflowing on hostile offsets).
inline bool has(std::string_view bytes, std::size_t at, std::size_t count) {
    return at <= bytes.size() && count <= bytes.size() - at;
}

// Four bytes as they are spelt in a file, for messages: the four characters
// when all are printable ASCII ("CRAM", "DIB "), else "0x" and the value of
// the little-endian number they make, in 8 hex digits ("0x00000002").
std::string fourcc_text(std::string_view four);

struct Chunk {
    std::string_view id;  // the four bytes of its FOURCC
    std::size_t header;   // offset of the id in the bytes walked
    std::size_t data;     // offset of the first data byte
    std::size_t size;     // data bytes present: the declared size, cut at the container's end
    bool cut = false;     // the declared size runs past the container's end

    // A LIST's type ("hdrl", "movi"), "" for any other chunk or a LIST too short to have one.
    std::string_view list_type(std::string_view bytes) const;
};

// The chunks lying in bytes[begin, end), in order: each is an 8-byte header
// (id, 32-bit size) and its data, padded to an even length. A chunk whose
// size runs past `end` is cut there and is the last one; fewer than 8 bytes
// left end the walk.
std::vector<Chunk> chunks(std::string_view bytes, std::size_t begin, std::size_t end);

}  // namespace kaltis::riff
