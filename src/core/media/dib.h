#pragma once
// The device-independent bitmap both Windows bitmaps and uncompressed AVI
// frames are made of: the info header with its palette, and the pixel rows
// turned into RGBA. Used by core/media/bmp and core/media/avi.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/media/media_decoding.h"

namespace kaltis::dib {

inline constexpr std::uint32_t bi_rgb = 0;
inline constexpr std::uint32_t bi_rle8 = 1;
inline constexpr std::uint32_t bi_rle4 = 2;
inline constexpr std::uint32_t bi_bitfields = 3;

using Rgba = std::array<std::uint8_t, 4>;

struct Header {
    std::uint32_t header_size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool top_down = false;  // a negative height: the first row in the data is the top one
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;  // bi_rgb, ..., or a FOURCC
    std::string_view compression_id;  // the four bytes of `compression` as they lie in the header
    std::uint32_t colors_used = 0;
    std::vector<Rgba> palette;  // opaque entries, for bit counts up to 8
};

// The info header at bytes[at] (a 12-byte core header or an info header of
// 40 bytes or more) and its palette after it: up to `colors_used` entries
// (all 2^bits when 0), as many as the bytes up to `palette_end` hold when
// `short_palette_ok`, else all of them or `truncated`. The sides are checked
// against the decoders' limits; the bit count and compression are not.
MediaDecoded<Header> read_header(std::string_view bytes, std::size_t at, std::size_t palette_end,
                                 bool short_palette_ok);

// How 5-bit channels of 16-bit pixels widen to 8 bits: the desktop's bitmap
// reader shifts them (31 -> 248), its video path repeats the top bits
// (31 -> 255). Each decoder follows the one that shows its kind of file.
enum class Widen5 { shift, repeat };

// Bytes in one stored row of `width` pixels of `bits` each, padded to 4.
std::uint64_t row_stride(std::uint32_t width, std::uint16_t bits);

// Whether `size` bytes hold the uncompressed rows of the picture, the last
// one perhaps without its padding.
bool rows_fit(const Header& header, std::size_t size);

// Whether `bits` is a depth the uncompressed decoder reads: 1, 4, 8, 16, 24, 32.
bool uncompressed_depth(std::uint16_t bits);

// Uncompressed rows from `data` into `out` (width * height * 4 bytes, top
// row first): rows bottom-up unless top_down, each `row_stride` long; the last
// row may lack its padding. A palette index without an entry is opaque black;
// 16-bit pixels are X1R5G5B5, 32-bit ones X8R8G8B8 (the fourth byte is not
// alpha: the pixel is opaque). `truncated` when data is too short.
MediaDecoded<bool> decode_rows(const Header& header, std::string_view data, Widen5 widen, std::uint8_t* out);

// RLE8 or RLE4 data into `out`: runs and literal runs cut at the end of their
// row, end of line, delta moves, end of bitmap. Pixels the data never reaches
// (skipped by a delta, after an early end of line or of the data) show palette
// entry 0. The data may end without its end-of-bitmap code.
void decode_rle(const Header& header, std::string_view data, std::uint8_t* out);

}  // namespace kaltis::dib
