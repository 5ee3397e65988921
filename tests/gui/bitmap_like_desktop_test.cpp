// The core's bitmap decoder against the desktop's picture view reading the
// same file (MediaPicture::load_bitmap, through Qt's reader): pixel for
// pixel. Left out: pixels an RLE8 stream never reaches (skipped by a delta,
// after an early end of line), which Qt leaves as its buffer held them; the
// core shows palette entry 0 there. Top-down bitmaps are compared with Qt's
// reader itself: the picture view turns them away, since the reader gives
// their height as negative before reading them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/media_files.h"
#include "../support/temp_folder.h"
#include "core/media/bmp.h"
#include "platform/media_controls.h"

namespace kaltis {
namespace {

using testing::BmpSpec;
using testing::bmp_file;
using testing::le16;
using testing::le32;

enum class Through { picture_view, reader };

void expect_like_desktop(const std::string& bmp, Through through = Through::picture_view) {
    const auto ours = decode_bmp(bmp);
    ASSERT_TRUE(ours.ok()) << ours.error();
    testing::TempFolder folder("kaltis_bitmap");
    platform::MediaPicture picture(nullptr);
    QImage theirs;
    if (through == Through::picture_view) {
        ASSERT_TRUE(picture.load_bitmap(folder.put("picture.bmp", bmp)));
        theirs = picture.picture();
    } else {
        QByteArray data(bmp.data(), static_cast<qsizetype>(bmp.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "BMP");
        theirs = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(theirs.isNull());
    }
    ASSERT_EQ(theirs.width(), static_cast<int>(ours->width));
    ASSERT_EQ(theirs.height(), static_cast<int>(ours->height));
    int differences = 0;
    for (int y = 0; y < theirs.height(); ++y) {
        for (int x = 0; x < theirs.width(); ++x) {
            const QRgb desktop = theirs.pixel(x, y);
            const std::uint8_t* core = &ours->pixels[(static_cast<std::size_t>(y) * ours->width + x) * 4];
            const bool same = core[0] == qRed(desktop) && core[1] == qGreen(desktop) && core[2] == qBlue(desktop) &&
                              core[3] == qAlpha(desktop);
            if (!same && ++differences <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": core " << int(core[0]) << " " << int(core[1]) << " "
                              << int(core[2]) << " " << int(core[3]) << ", desktop " << qRed(desktop) << " "
                              << qGreen(desktop) << " " << qBlue(desktop) << " " << qAlpha(desktop);
        }
    }
    EXPECT_EQ(differences, 0);
}

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    unsigned next(unsigned below) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % below;
    }
    std::string bytes(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(next(256));
        return out;
    }

private:
    std::uint32_t state_;
};

std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out += static_cast<char>(v);
    return out;
}

TEST(BitmapLikeTheDesktop, SamplePicture) {
    const std::string kos = testing::sample_media_item(KALTIS_SAMPLES_DIR, "kos.bmp");
    ASSERT_FALSE(kos.empty());
    expect_like_desktop(kos);
}

TEST(BitmapLikeTheDesktop, EveryDepthAndCompression) {
    Noise noise(7);
    std::vector<testing::Rgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<std::uint8_t>(noise.next(256)), static_cast<std::uint8_t>(noise.next(256)),
                           static_cast<std::uint8_t>(noise.next(256))});
    const auto first = [&palette](std::size_t count) {
        return std::vector<testing::Rgb>(palette.begin(), palette.begin() + static_cast<long>(count));
    };
    const auto rows = [&noise](std::int32_t width, std::int32_t height, unsigned bits) {
        const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
        return noise.bytes(stride * static_cast<std::size_t>(height < 0 ? -height : height));
    };
    // RLE8 over 9 x 3: a run, a literal run of odd length with its pad, the
    // end of the line; a literal run of 9; a run cut at the row's end.
    const std::string rle8 = bytes({4, 17, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0,  //
                                    0, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0,  //
                                    12, 200, 0, 1});
    // RLE4 over 7 x 2: runs of two nibbles, a literal run of three nibbles.
    const std::string rle4 = bytes({4, 0x1F, 0, 3, 0x23, 0x40, 0, 0,  //
                                    7, 0xE2, 0, 1});
    const struct {
        const char* name;
        std::string bytes;
        Through through = Through::picture_view;
    } cases[] = {
        {"1-bit", bmp_file({37, 5, 1, 0, first(2), rows(37, 5, 1)})},
        {"4-bit", bmp_file({13, 6, 4, 0, first(16), rows(13, 6, 4)})},
        {"4-bit, part of a palette", bmp_file({13, 6, 4, 0, first(9), rows(13, 6, 4)})},
        {"8-bit", bmp_file({31, 9, 8, 0, palette, rows(31, 9, 8)})},
        {"8-bit top-down", bmp_file({31, -9, 8, 0, palette, rows(31, 9, 8)}), Through::reader},
        {"16-bit", bmp_file({11, 4, 16, 0, {}, rows(11, 4, 16)})},
        {"24-bit", bmp_file({17, 5, 24, 0, {}, rows(17, 5, 24)})},
        {"24-bit top-down", bmp_file({17, -5, 24, 0, {}, rows(17, 5, 24)}), Through::reader},
        {"32-bit", bmp_file({9, 4, 32, 0, {}, rows(9, 4, 32)})},
        {"RLE8", bmp_file({9, 3, 8, 1, palette, rle8})},
        {"RLE4", bmp_file({7, 2, 4, 2, first(16), rle4})},
        {"core header", "BM" + le32(0) + le32(0) + le32(14 + 12 + 6) + le32(12) + le16(2) + le16(1) + le16(1) +
                            le16(1) + bytes({3, 2, 1, 6, 5, 4}) + bytes({0x40, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_like_desktop(c.bytes, c.through);
    }
}

}  // namespace
}  // namespace kaltis
