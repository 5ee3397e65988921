#pragma once
// Windows bitmaps (".bmp" media items) decoded to RGBA, as the desktop's
// picture view shows them.
//
// Read: the "BM" file header, a 12-byte core header or an info header of 40
// bytes or more (V4, V5), 1-, 4-, 8-bit palettized, 16-bit (X1R5G5B5),
// 24- and 32-bit pixels, uncompressed or RLE8 / RLE4, bottom-up or top-down
// (a negative height). Every pixel comes out opaque: the fourth byte of a
// 32-bit pixel is not read as alpha, as the desktop does not.
//
// Refused: a file that does not start with "BM" (not_this_kind); a header or
// palette cut short or uncompressed pixel rows shorter than the picture
// (truncated); a width of 0 or less, a height of 0 (bad_header); more than
// max_media_pixels (too_large); bit fields, embedded JPEG or PNG, or another
// bit depth (unsupported, the detail naming it: "BI_BITFIELDS", "2-bit").
//
// RLE data is read as far as it goes: a run is cut at the end of its row, and
// pixels the data does not reach show palette entry 0.

#include <string_view>

#include "core/media/media_decoding.h"

namespace kaltis {

MediaDecoded<RgbaImage> decode_bmp(std::string_view bytes);

}  // namespace kaltis
