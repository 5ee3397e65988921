// The bitmap decoder on the input as a .bmp file. A picture it accepts has
// the size it says, within the limits, every pixel opaque; the same bytes
// with more after them decode to the same picture when the pixels are
// uncompressed (what follows the rows is never read).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/media/bmp.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto image = kaltis::decode_bmp(input);
    if (!image) {
        require(image.error().code != kaltis::MediaDecodeError{});
        return 0;
    }
    require(image->width >= 1 && image->height >= 1);
    require(image->width <= kaltis::max_media_side && image->height <= kaltis::max_media_side);
    require(static_cast<std::uint64_t>(image->width) * image->height <= kaltis::max_media_pixels);
    require(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4);
    for (std::size_t i = 3; i < image->pixels.size(); i += 4) require(image->pixels[i] == 255);

    // The compression field (offset 30) is there from a 20-byte info header on.
    const auto u32 = [data](std::size_t at) {
        return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
               static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    const std::uint32_t header = u32(14);
    const bool uncompressed = header >= 16 && (header < 20 || u32(30) == 0);
    if (uncompressed) {
        const auto longer = kaltis::decode_bmp(std::string(input) + std::string(64, '\x5A'));
        require(longer.ok() && *longer == *image);
    }
    return 0;
}
