#include "../support/media_files.h"
#include "core/media/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kaltis {
namespace {

using testing::BmpSpec;
using testing::bmp_file;
using testing::le16;
using testing::le32;
using testing::Rgb;

// A decoded picture as 0xRRGGBBAA values, top row first.
std::vector<std::uint32_t> rgba_values(const RgbaImage& image) {
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        values.push_back(static_cast<std::uint32_t>(image.pixels[i]) << 24 | image.pixels[i + 1] << 16 |
                         image.pixels[i + 2] << 8 | image.pixels[i + 3]);
    return values;
}

std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out += static_cast<char>(v);
    return out;
}

const std::vector<Rgb> four_colours = {{200, 100, 50}, {10, 20, 30}, {255, 0, 0}, {0, 0, 255}};
constexpr std::uint32_t P0 = 0xC86432FF, P1 = 0x0A141EFF, P2 = 0xFF0000FF, P3 = 0x0000FFFF, BLACK = 0x000000FF;

struct Decoded {
    const char* name;
    BmpSpec spec;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> pixels;  // top row first
};

TEST(BmpDecoding, PixelsOfEveryDepthAndCompression) {
    const Decoded cases[] = {
        // Rows are stored bottom-up and padded to 4 bytes.
        {"1-bit", {10, 2, 1, 0, {{1, 2, 3}, {250, 251, 252}}, bytes({0b10110000, 0b01000000, 0, 0, 0xFF, 0xC0, 0, 0})},
         10, 2,
         {0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF, 0xFAFBFCFF,
          0xFAFBFCFF, 0xFAFBFCFF, 0x010203FF, 0xFAFBFCFF, 0xFAFBFCFF, 0x010203FF, 0x010203FF, 0x010203FF, 0x010203FF,
          0x010203FF, 0xFAFBFCFF}},
        {"4-bit, odd width", {3, 1, 4, 0, four_colours, bytes({0x12, 0x30, 0, 0})}, 3, 1, {P1, P2, P3}},
        {"8-bit bottom-up", {2, 2, 8, 0, four_colours, bytes({1, 2, 0, 0, 3, 0, 0, 0})}, 2, 2, {P3, P0, P1, P2}},
        {"8-bit top-down", {2, -2, 8, 0, four_colours, bytes({1, 2, 0, 0, 3, 0, 0, 0})}, 2, 2, {P1, P2, P3, P0}},
        // An index past the palette is black.
        {"8-bit index without entry", {2, 1, 8, 0, four_colours, bytes({4, 255, 0, 0})}, 2, 1, {BLACK, BLACK}},
        // X1R5G5B5, each channel shifted up: 31 reads 248.
        {"16-bit", {4, 1, 16, 0, {}, le16(0x7FFF) + le16(0x001F) + le16(0x03E0) + le16(0xFC00)}, 4, 1,
         {0xF8F8F8FF, 0x0000F8FF, 0x00F800FF, 0xF80000FF}},
        {"24-bit with row padding", {1, 2, 24, 0, {}, bytes({1, 2, 3, 0, 4, 5, 6, 0})}, 1, 2, {0x060504FF, 0x030201FF}},
        // The fourth byte is not alpha.
        {"32-bit", {2, 1, 32, 0, {}, bytes({1, 2, 3, 0, 4, 5, 6, 128})}, 2, 1, {0x030201FF, 0x060504FF}},
        // The last row may lack its padding.
        {"24-bit, last row unpadded", {1, 2, 24, 0, {}, bytes({1, 2, 3, 0, 4, 5, 6})}, 1, 2, {0x060504FF, 0x030201FF}},
        // A run, end of line; a run, a delta over two pixels, a run; end of
        // bitmap before the top row: what is not reached is palette entry 0.
        {"RLE8 runs, delta, ends", {4, 3, 8, 1, four_colours, bytes({2, 1, 0, 0, 1, 2, 0, 2, 2, 0, 1, 3, 0, 1})}, 4, 3,
         {P0, P0, P0, P0, P2, P0, P0, P3, P1, P1, P0, P0}},
        // A literal run of three, padded to an even length; a delta up a row;
        // a run cut at the end of its row (not going on in the next one).
        {"RLE8 literal, delta up, cut run",
         {4, 3, 8, 1, four_colours, bytes({0, 3, 1, 2, 3, 0, 0, 2, 0, 1, 9, 2, 0, 0, 0, 2, 2, 0, 1, 3})}, 4, 3,
         {P0, P0, P3, P0, P0, P0, P0, P2, P1, P2, P3, P0}},
        // Without an end-of-bitmap code the data just ends.
        {"RLE8 without end", {2, 2, 8, 1, four_colours, bytes({2, 3})}, 2, 2, {P0, P0, P3, P3}},
        // Runs alternate the two nibbles; a literal run of four nibbles.
        {"RLE4", {4, 2, 4, 2, four_colours, bytes({3, 0x12, 0, 0, 0, 4, 0x32, 0x10, 0, 1})}, 4, 2,
         {P3, P2, P1, P0, P1, P2, P1, P0}},
    };
    for (const Decoded& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = decode_bmp(bmp_file(c.spec));
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(rgba_values(*image), c.pixels);
    }
}

TEST(BmpDecoding, OlderAndNewerInfoHeaders) {
    // A 12-byte core header with a palette of 3-byte entries.
    const std::string core = "BM" + le32(0) + le32(0) + le32(14 + 12 + 6) + le32(12) + le16(2) + le16(1) + le16(1) +
                             le16(1) + bytes({3, 2, 1, 6, 5, 4}) + bytes({0x40, 0, 0, 0});
    const auto from_core = decode_bmp(core);
    ASSERT_TRUE(from_core.ok()) << from_core.error();
    EXPECT_EQ(rgba_values(*from_core), (std::vector<std::uint32_t>{0x010203FF, 0x040506FF}));

    // A V5 header (124 bytes): the palette follows it.
    std::string v5_info = le32(124) + le32(1) + le32(1) + le16(1) + le16(8) + le32(0) + le32(4) + le32(0) + le32(0) +
                          le32(1) + le32(0);
    v5_info.resize(124, '\0');
    const std::string v5 = "BM" + le32(0) + le32(0) + le32(14 + 124 + 4) + v5_info + bytes({9, 8, 7, 0}) + bytes({0, 0, 0, 0});
    const auto from_v5 = decode_bmp(v5);
    ASSERT_TRUE(from_v5.ok()) << from_v5.error();
    EXPECT_EQ(rgba_values(*from_v5), (std::vector<std::uint32_t>{0x070809FF}));
}

TEST(BmpDecoding, RefusesWhatItCannotShow) {
    const std::string good = bmp_file({2, 2, 24, 0, {}, std::string(16, '\x11')});
    std::string huge = good;
    huge.replace(18, 8, le32(100000) + le32(100000));
    std::string wide = good;
    wide.replace(18, 4, le32(max_media_side + 1));
    std::string many = good;
    many.replace(18, 8, le32(8192) + le32(4097));
    std::string zero_width = good;
    zero_width.replace(18, 4, le32(0));
    std::string negative_width = good;
    negative_width.replace(18, 4, le32(0xFFFFFFFF));
    std::string zero_height = good;
    zero_height.replace(22, 4, le32(0));
    std::string header_size = good;
    header_size.replace(14, 4, le32(13));
    std::string beyond = good;
    beyond.replace(10, 4, le32(100000));
    const struct {
        const char* name;
        std::string bytes;
        MediaDecodeError code;
        std::string detail;
    } cases[] = {
        {"empty", "", MediaDecodeError::not_this_kind, ""},
        {"a wave", "RIFF", MediaDecodeError::not_this_kind, ""},
        {"file header cut", good.substr(0, 10), MediaDecodeError::truncated, "file header"},
        {"info header cut", good.substr(0, 30), MediaDecodeError::truncated, "info header"},
        {"pixels cut", good.substr(0, good.size() - 4), MediaDecodeError::truncated, "pixel data"},
        {"pixels beyond the end", beyond, MediaDecodeError::truncated, "pixel data"},
        {"palette cut", bmp_file({2, 1, 8, 0, four_colours, "\1\2\0\0"}).substr(0, 14 + 40 + 8),
         MediaDecodeError::truncated, "palette"},
        {"odd header size", header_size, MediaDecodeError::bad_header, "info header size 13"},
        {"zero width", zero_width, MediaDecodeError::bad_header, "width 0"},
        {"negative width", negative_width, MediaDecodeError::bad_header, "width -1"},
        {"zero height", zero_height, MediaDecodeError::bad_header, "height 0"},
        {"100000 a side", huge, MediaDecodeError::too_large, "100000 x 100000"},
        {"one pixel too wide", wide, MediaDecodeError::too_large, "16385 x 2"},
        {"too many pixels", many, MediaDecodeError::too_large, "8192 x 4097"},
        {"RLE8 of 4-bit pixels", bmp_file({2, 1, 4, 1, four_colours, "\0\1"}), MediaDecodeError::bad_header,
         "compression 1 with 4-bit pixels"},
        {"bit fields", bmp_file({2, 1, 16, 3, {}, std::string(16, '\0')}), MediaDecodeError::unsupported, "BI_BITFIELDS"},
        {"embedded PNG", bmp_file({2, 1, 24, 5, {}, "\x89PNG"}), MediaDecodeError::unsupported, "PNG"},
        {"2-bit", bmp_file({2, 1, 2, 0, four_colours, "\0\0\0\0"}), MediaDecodeError::unsupported, "2-bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = decode_bmp(c.bytes);
        ASSERT_FALSE(image.ok());
        EXPECT_EQ(image.error().code, c.code);
        EXPECT_EQ(image.error().detail, c.detail);
    }
}

TEST(BmpDecoding, SamplePicture) {
    const std::string kos = testing::sample_media_item(KALTIS_SAMPLES, "kos.bmp");
    ASSERT_FALSE(kos.empty());
    const auto image = decode_bmp(kos);
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image->width, 150u);
    ASSERT_EQ(image->height, 110u);
    const std::vector<std::uint32_t> values = rgba_values(*image);
    // The sky at the top left, the grass at the bottom left, the beak.
    EXPECT_EQ(values[0], 0x96C8F0FFu);
    EXPECT_EQ(values[109 * 150], 0x46963CFFu);
    EXPECT_EQ(values[40 * 150 + 105], 0xFAAA14FFu);
}

}  // namespace
}  // namespace kaltis
