/*
 * Reads the bitmap info header and the pixel layouts shared by picture files and video frames.
 * read_header checks sizes and dimensions and gathers the palette; decode_rows and decode_rle then
 * turn pixel data into RGBA, top row first, using the Header. Both write into memory of the
 * caller, which must hold width * height * 4 bytes, and rely on the height being positive, with
 * the direction kept in top_down.
 */
#include "core/media/dib.h"

#include <algorithm>
#include <string>

#include "core/media/riff.h"

namespace kaltis::dib {

namespace {

constexpr Rgba opaque_black{0, 0, 0, 255};

// The largest info header written (BITMAPV5HEADER is 124 bytes) with room to spare.
constexpr std::uint32_t max_header_size = 1024;

void put(std::uint8_t* at, const Rgba& colour) { std::copy(colour.begin(), colour.end(), at); }

// For 20, shifting gives 160 and repeating the top bits gives 160 | 5 = 165.
std::uint8_t widen5(unsigned value, Widen5 widen) {
    return static_cast<std::uint8_t>(widen == Widen5::shift ? value << 3 : (value << 3) | (value >> 2));
}

}  // namespace

// `at` is where the info header starts and `palette_end` where its palette must stop. With
// `short_palette_ok` a palette that is cut off yields the entries present; without it that is an
// error.
MediaDecoded<Header> read_header(std::string_view bytes, std::size_t at, std::size_t palette_end,
                                 bool short_palette_ok) {
    using riff::has;
    if (!has(bytes, at, 4)) return media_error(MediaDecodeError::truncated, "info header");
    Header header;
    header.header_size = riff::u32(bytes, at);
    const std::uint32_t size = header.header_size;
    // The size picks the layout: 12 is the core header, and the others need at least 16 bytes to
    // reach the bit count at offset 14. The upper limit refuses absurd sizes before they are used.
    if (size < 12 || (size > 12 && size < 16) || size > max_header_size)
        return media_error(MediaDecodeError::bad_header, "info header size " + std::to_string(size));
    if (!has(bytes, at, size)) return media_error(MediaDecodeError::truncated, "info header");

    // 64-bit, so that negating the lowest 32-bit height, -2147483648, does not overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::size_t entry_size = 4;
    if (size == 12) {
        // The core header holds unsigned 16-bit dimensions, so it cannot express a top-down
        // picture.
        width = riff::u16(bytes, at + 4);
        height = riff::u16(bytes, at + 6);
        header.bit_count = riff::u16(bytes, at + 10);
        entry_size = 3;
    } else {
        width = riff::i32(bytes, at + 4);
        height = riff::i32(bytes, at + 8);
        header.bit_count = riff::u16(bytes, at + 14);
        // Fields beyond the stated size belong to whatever follows the header, so they are read
        // only when the size covers them.
        if (size >= 20) {
            header.compression = riff::u32(bytes, at + 16);
            header.compression_id = bytes.substr(at + 16, 4);
        }
        if (size >= 36) header.colors_used = riff::u32(bytes, at + 32);
    }
    if (width <= 0) return media_error(MediaDecodeError::bad_header, "width " + std::to_string(width));
    if (height == 0) return media_error(MediaDecodeError::bad_header, "height 0");
    header.top_down = height < 0;
    if (height < 0) height = -height;
    if (width > max_media_side || height > max_media_side ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_media_pixels)
        return media_error(MediaDecodeError::too_large, std::to_string(width) + " x " + std::to_string(height));
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);

    if (header.bit_count >= 1 && header.bit_count <= 8) {
        const std::uint32_t full = 1u << header.bit_count;
        // A count of 0 stands for the full palette, and a count above it is cut: at 8 bits, 300
        // becomes 256.
        const std::uint32_t wanted =
            header.colors_used == 0 ? full : std::min<std::uint32_t>(header.colors_used, full);
        // Bit-field masks stand between a 40-byte header and the palette.
        std::size_t first = at + size;
        if (size == 40 && header.compression == bi_bitfields) first += 12;
        const std::size_t end = std::min(palette_end, bytes.size());
        // Whole entries that fit before the end. The comparison keeps the subtraction from
        // wrapping when the header reaches the limit.
        const std::size_t room = first < end ? (end - first) / entry_size : 0;
        if (room < wanted && !short_palette_ok) return media_error(MediaDecodeError::truncated, "palette");
        const std::size_t count = std::min<std::size_t>(room, wanted);
        header.palette.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t e = first + i * entry_size;
            // Entries are stored blue, green, red. A fourth byte, if there is one, is not read,
            // and alpha is set to opaque.
            header.palette.push_back({static_cast<std::uint8_t>(bytes[e + 2]), static_cast<std::uint8_t>(bytes[e + 1]),
                                      static_cast<std::uint8_t>(bytes[e]), 255});
        }
    }
    return header;
}

std::uint64_t row_stride(std::uint32_t width, std::uint16_t bits) {
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
}

bool rows_fit(const Header& header, std::size_t size) {
    // The last row may lack its padding: two rows of 5 pixels at 24 bits need 16 + 15 = 31 bytes,
    // not 32. The height must be at least 1, or height - 1 wraps.
    const std::uint64_t last_row = (static_cast<std::uint64_t>(header.width) * header.bit_count + 7) / 8;
    return size >= row_stride(header.width, header.bit_count) * (header.height - 1) + last_row;
}

bool uncompressed_depth(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Depth and length are checked before the first write, so on an error `out` is unchanged and the
// loops need no bounds tests of their own.
MediaDecoded<bool> decode_rows(const Header& header, std::string_view data, Widen5 widen, std::uint8_t* out) {
    const std::uint32_t w = header.width;
    const std::uint32_t h = header.height;
    const std::uint16_t bits = header.bit_count;
    if (!uncompressed_depth(bits)) return media_error(MediaDecodeError::unsupported, std::to_string(bits) + "-bit");
    const std::uint64_t stride = row_stride(w, bits);
    if (!rows_fit(header, data.size())) return media_error(MediaDecodeError::truncated, "pixel data");
    // A pixel may name an index the palette lacks, as files can store fewer colours than the depth
    // allows.
    const auto colour = [&header](unsigned index) -> const Rgba& {
        return index < header.palette.size() ? header.palette[index] : opaque_black;
    };
    for (std::uint32_t r = 0; r < h; ++r) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(data.data()) + r * stride;
        // Output runs from the top row down, so data row 0 of a bottom-up picture lands in row h -
        // 1.
        std::uint8_t* dest = out + static_cast<std::size_t>(header.top_down ? r : h - 1 - r) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x, dest += 4) {
            switch (bits) {
            // The leftmost pixel is in the highest bit, so x = 0 shifts by 7 and x = 7 by 0.
            case 1: put(dest, colour(row[x >> 3] >> (7 - (x & 7)) & 1)); break;
            // The left pixel of each pair is in the high four bits.
            case 4: put(dest, colour(x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4)); break;
            case 8: put(dest, colour(row[x])); break;
            case 16: {
                // Little-endian, with red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4;
                // the top bit is ignored.
                const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
                put(dest, {widen5(v >> 10 & 31, widen), widen5(v >> 5 & 31, widen), widen5(v & 31, widen), 255});
                break;
            }
            case 24: put(dest, {row[3 * x + 2], row[3 * x + 1], row[3 * x], 255}); break;
            default: put(dest, {row[4 * x + 2], row[4 * x + 1], row[4 * x], 255}); break;
            }
        }
    }
    return true;
}

// Follows the run codes with a pen at x, y. It reports no error: data that ends early or jumps
// ahead simply leaves the background in the places not reached. Rows are flipped while writing, as
// in decode_rows.
void decode_rle(const Header& header, std::string_view data, std::uint8_t* out) {
    const std::uint32_t w = header.width;
    const std::uint32_t h = header.height;
    const bool four = header.compression == bi_rle4;
    const Rgba background = header.palette.empty() ? opaque_black : header.palette[0];
    // Painted first, because end-of-line codes and deltas pass over pixels without setting them.
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) put(out + 4 * i, background);
    const auto colour = [&header](unsigned index) -> const Rgba& {
        return index < header.palette.size() ? header.palette[index] : opaque_black;
    };
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::size_t n = data.size();
    // x may run past the row (a run is cut there); y counts rows in data order.
    std::uint64_t x = 0;
    std::uint32_t y = 0;
    std::size_t at = 0;
    // Puts one pixel and moves the pen. y needs no test here, since the loop goes on only while y
    // < h and y does not change within a run.
    const auto dot = [&](unsigned index) {
        if (x < w) {
            const std::uint32_t row = header.top_down ? y : h - 1 - y;
            put(out + (static_cast<std::size_t>(row) * w + x) * 4, colour(index));
        }
        ++x;
    };
    while (y < h && n - at >= 2) {
        const unsigned count = b[at];
        const unsigned value = b[at + 1];
        at += 2;
        if (count > 0) {
            // In the 4-bit form a run alternates between the two halves of the byte, high one
            // first: count 3 with value 0x12 gives 1, 2, 1.
            for (unsigned i = 0; i < count && x < w; ++i) dot(four ? (i & 1 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            if (n - at < 2) break;
            // Both moves are relative to the pen. A y beyond the last row ends the loop at its
            // next test, before anything is drawn.
            x += b[at];
            y += b[at + 1];
            at += 2;
        } else {  // a literal run of `value` pixels, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and the padding below makes that 4.
            const std::size_t length = four ? (value + 1) / 2 : value;
            // The run may claim more bytes than are left; only those present are drawn.
            const std::size_t present = std::min(length, n - at);
            for (unsigned i = 0; i < value; ++i) {
                const std::size_t byte = four ? i / 2 : i;
                if (byte >= present) break;
                dot(four ? (i & 1 ? b[at + byte] & 15 : b[at + byte] >> 4) : b[at + byte]);
            }
            // Held to the data's end, so `at` never passes `n` and the loop's n - at cannot wrap.
            at += std::min(n - at, length + (length & 1));
        }
    }
}

}  // namespace kaltis::dib
