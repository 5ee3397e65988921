/*
 * Decodes a whole bitmap file to an RGBA picture. decode_bmp checks the signature, lets
 * dib::read_header read the info header and palette, refuses what cannot be decoded, finds the
 * pixel data and hands it to dib::decode_rle or dib::decode_rows. All checks on compression and
 * depth come before the picture is allocated.
 */
#include "core/media/bmp.h"

#include <string>

#include "core/media/dib.h"
#include "core/media/riff.h"

namespace kaltis {

namespace {

constexpr std::size_t file_header_size = 14;

std::string compression_name(const dib::Header& header) {
    switch (header.compression) {
    case dib::bi_bitfields: return "BI_BITFIELDS";
    case 4: return "JPEG";
    case 5: return "PNG";
    case 6: return "BI_ALPHABITFIELDS";
    default: return "compression " + std::to_string(header.compression);
    }
}

}  // namespace

MediaDecoded<RgbaImage> decode_bmp(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.substr(0, 2) != "BM") return media_error(MediaDecodeError::not_this_kind);
    if (bytes.size() < file_header_size) return media_error(MediaDecodeError::truncated, "file header");
    auto header = dib::read_header(bytes, file_header_size, bytes.size(), false);
    if (!header) return header.error();
    const std::uint32_t compression = header->compression;
    const std::uint16_t bits = header->bit_count;
    // Each RLE kind is tied to one depth; the other pairing is a contradiction in the header and
    // is reported as such below.
    const bool rle = (compression == dib::bi_rle8 && bits == 8) || (compression == dib::bi_rle4 && bits == 4);
    if (compression != dib::bi_rgb && !rle) {
        if (compression == dib::bi_rle8 || compression == dib::bi_rle4)
            return media_error(MediaDecodeError::bad_header,
                               compression_name(*header) + " with " + std::to_string(bits) + "-bit pixels");
        return media_error(MediaDecodeError::unsupported, compression_name(*header));
    }
    if (!rle && !dib::uncompressed_depth(bits))
        return media_error(MediaDecodeError::unsupported, std::to_string(bits) + "-bit");

    // The offset of the pixels; 0, which some writers leave, means right
    // after the headers and the palette.
    std::size_t offset = riff::u32(bytes, 10);
    if (offset == 0) {
        // Palette entries take 3 bytes after a 12-byte header and 4 after the others: 14 + 40 +
        // 256 * 4 = 1078 for a full 8-bit palette.
        offset = file_header_size + header->header_size + header->palette.size() * (header->header_size == 12 ? 3 : 4);
    }
    // An offset equal to the file size passes and gives empty data, which for RLE shows the
    // background alone.
    if (offset > bytes.size()) return media_error(MediaDecodeError::truncated, "pixel data");
    const std::string_view data = bytes.substr(offset);
    // RLE rows have no fixed length, so only uncompressed data can be measured beforehand.
    if (!rle && !dib::rows_fit(*header, data.size()))
        return media_error(MediaDecodeError::truncated, "pixel data");

    RgbaImage image;
    image.width = header->width;
    image.height = header->height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (rle) {
        dib::decode_rle(*header, data, image.pixels.data());
    } else {
        // Shifting makes the brightest 5-bit value 248, where the video path, which repeats bits,
        // gets 255.
        auto rows = dib::decode_rows(*header, data, dib::Widen5::shift, image.pixels.data());
        if (!rows) return rows.error();
    }
    return image;
}

}  // namespace kaltis
