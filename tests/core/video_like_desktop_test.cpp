// The frames the core decodes against the frames the desktop's player shows:
// its GStreamer pipeline (avidemux, the libav MS Video 1 decoder, videoconvert
// to RGBA) run by gst-launch-1.0 on the same file.
//
// Pixel for pixel, alpha included, where GStreamer's frames are opaque. Two
// things differ on purpose and are left out of the comparison:
// - alpha of palettized and 32-bit frames: GStreamer takes it from the
//   palette entries' reserved byte and the fourth byte of a 32-bit pixel,
//   which Windows leaves unused (0 in every writer's files); the core's
//   frames are opaque. Red, green and blue are still compared exactly.
// - the pixels of a frame whose sides are not multiples of 4 beyond its last
//   whole MS Video 1 block: the codec never paints them, and GStreamer's
//   decoder leaves whatever its buffer held there; the core leaves black.
// Not compared because the desktop cannot show them: 16-bit uncompressed
// frames (GStreamer's AVI reader has no format for them) and top-down 8-bit
// frames (it shows them black).

#include "../support/media_files.h"
#include "../support/temp_folder.h"
#include "core/media/avi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kaltis {
namespace {

using testing::AviSpec;
using testing::avi_file;
using testing::le16;
using testing::le32;

// What the desktop's pipeline decodes: every frame in RGBA, one after the other.
std::string desktop_frames(const testing::TempFolder& folder, const std::string& avi, bool ms_video1) {
#ifndef KALTIS_GST_LAUNCH
    (void)folder, (void)avi, (void)ms_video1;
    ADD_FAILURE() << "gst-launch-1.0 was not found when the build was configured (scripts/setup.sh installs "
                     "gstreamer1.0-tools)";
    return {};
#else
    const std::string in = folder.put("movie.avi", avi);
    const std::string out = folder.path("frames.rgba");
    std::remove(out.c_str());
    const std::string command = std::string("'") + KALTIS_GST_LAUNCH + "' -q filesrc location='" + in +
                                "' ! avidemux ! " + (ms_video1 ? "avdec_msvideo1 ! " : "") +
                                "videoconvert ! video/x-raw,format=RGBA ! filesink location='" + out + "' 2>&1";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "failed: " << command;
    return testing::read_file(out);
#endif
}

enum class Compare { everything, colours, whole_blocks };

void expect_like_desktop(const std::string& avi, Compare compare) {
    const auto movie = read_avi(avi);
    ASSERT_TRUE(movie.ok()) << movie.error();
    ASSERT_NE(movie->codec, VideoCodec::unsupported) << movie->codec_name;
    testing::TempFolder folder("kaltis_video");
    const std::string desktop = desktop_frames(folder, avi, movie->codec == VideoCodec::ms_video1);
    const std::size_t w = movie->width;
    const std::size_t h = movie->height;
    const std::size_t frame_size = w * h * 4;
    ASSERT_EQ(desktop.size(), frame_size * movie->frames.size());
    VideoDecoder decoder(*movie);
    for (std::size_t i = 0; i < movie->frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto frame = decoder.decode_frame(i);
        ASSERT_TRUE(frame.ok()) << frame.error();
        const auto* theirs = reinterpret_cast<const std::uint8_t*>(desktop.data()) + i * frame_size;
        int differences = 0;
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                if (compare == Compare::whole_blocks && (x >= w / 4 * 4 || y >= h / 4 * 4)) continue;
                const std::size_t at = (y * w + x) * 4;
                const std::size_t channels = compare == Compare::colours ? 3 : 4;
                bool same = true;
                for (std::size_t c = 0; c < channels; ++c) same = same && frame->pixels[at + c] == theirs[at + c];
                EXPECT_EQ(frame->pixels[at + 3], 255);
                if (!same && ++differences <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": core " << int(frame->pixels[at]) << " "
                                  << int(frame->pixels[at + 1]) << " " << int(frame->pixels[at + 2]) << " "
                                  << int(frame->pixels[at + 3]) << ", desktop " << int(theirs[at]) << " "
                                  << int(theirs[at + 1]) << " " << int(theirs[at + 2]) << " " << int(theirs[at + 3]);
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

// Pseudo-random bytes, the same on every run.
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

// An MS Video 1 frame of every kind of block in turn, at random, over
// `blocks` blocks: skips (in later frames, also one over more than 255
// blocks), one, two and eight colours.
std::string ms_video1_frame(Noise& noise, unsigned blocks, bool eight_bit, bool first) {
    std::string out;
    for (unsigned done = 0; done < blocks;) {
        const unsigned kind = first ? 1 + noise.next(3) : noise.next(4);
        if (kind == 0) {
            const unsigned skip = std::min(blocks - done, noise.next(8) == 0 ? 256 + noise.next(200) : 1 + noise.next(3));
            out += testing::msv1_skip(skip);
            done += skip;
            continue;
        }
        const unsigned flags = noise.next(0x8000);
        if (eight_bit) {
            if (kind == 1) {
                // 0x80-0x83 and 0x88-0x8F: one colour.
                const unsigned second[] = {0x80, 0x81, 0x82, 0x83, 0x88, 0x8B, 0x8F};
                out += testing::msv1_one8(noise.next(256), second[noise.next(7)]);
            } else if (kind == 2) {
                out += le16(flags) + noise.bytes(2);
            } else {
                out += le16(0x9000 + noise.next(0x7000)) + noise.bytes(8);
            }
        } else {
            if (kind == 1) {
                unsigned colour = noise.next(0x8000);
                if ((colour >> 10) == 1) colour ^= 0x0400;  // red 1 would read as a skip code
                out += testing::msv1_one(colour);
            } else if (kind == 2) {
                out += le16(flags) + le16(noise.next(0x8000)) + le16(noise.next(0x10000));
            } else {
                out += le16(flags) + le16(0x8000 | noise.next(0x8000)) + noise.bytes(12);
            }
        }
        ++done;
    }
    return out;
}

std::vector<testing::Rgb> random_palette(Noise& noise) {
    std::vector<testing::Rgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<std::uint8_t>(noise.next(256)), static_cast<std::uint8_t>(noise.next(256)),
                           static_cast<std::uint8_t>(noise.next(256))});
    return palette;
}

TEST(VideoLikeTheDesktop, SampleVideo) {
    const std::string vetar = testing::sample_media_item(KALTIS_SAMPLES, "vetar.avi");
    ASSERT_FALSE(vetar.empty());
    expect_like_desktop(vetar, Compare::everything);
}

TEST(VideoLikeTheDesktop, MsVideo1) {
    Noise noise(21);
    AviSpec sixteen;
    sixteen.width = 80;
    sixteen.height = 64;
    for (int i = 0; i < 8; ++i) sixteen.frames.push_back(ms_video1_frame(noise, 20 * 16, false, i == 0));
    // A skip count of 0, which skips every block left, and a frame that ends
    // inside a block.
    sixteen.frames.push_back(testing::msv1_one(0x1234) + testing::msv1_skip(0) + testing::msv1_one(0x7FFF));
    sixteen.frames.push_back(ms_video1_frame(noise, 100, false, false) + le16(0x0123) + le16(0x4567));
    {
        SCOPED_TRACE("16-bit");
        expect_like_desktop(avi_file(sixteen), Compare::everything);
    }

    AviSpec eight = sixteen;
    eight.bits = 8;
    eight.compression = "MSVC";
    eight.palette = random_palette(noise);
    eight.frames.clear();
    for (int i = 0; i < 8; ++i) eight.frames.push_back(ms_video1_frame(noise, 20 * 16, true, i == 0));
    {
        SCOPED_TRACE("8-bit");
        expect_like_desktop(avi_file(eight), Compare::colours);
    }

    AviSpec odd;
    odd.width = 14;
    odd.height = 10;
    for (int i = 0; i < 4; ++i) odd.frames.push_back(ms_video1_frame(noise, 3 * 2, false, i == 0));
    {
        SCOPED_TRACE("14 x 10");
        expect_like_desktop(avi_file(odd), Compare::whole_blocks);
    }
}

TEST(VideoLikeTheDesktop, Uncompressed) {
    Noise noise(4);
    const struct {
        const char* name;
        unsigned bits;
        bool top_down;
        Compare compare;
    } cases[] = {
        {"8-bit", 8, false, Compare::colours},  {"24-bit", 24, false, Compare::everything},
        {"24-bit top-down", 24, true, Compare::everything}, {"32-bit", 32, false, Compare::colours},
        {"32-bit top-down", 32, true, Compare::colours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AviSpec spec;
        spec.width = 13;
        spec.height = c.top_down ? -7 : 7;
        spec.bits = c.bits;
        spec.compression = c.top_down ? "DIB " : le32(0);
        if (c.bits == 8) spec.palette = random_palette(noise);
        const std::size_t stride = (13 * c.bits + 31) / 32 * 4;
        for (int i = 0; i < 3; ++i) spec.frames.push_back(noise.bytes(stride * 7));
        expect_like_desktop(avi_file(spec), c.compare);
    }
}

}  // namespace
}  // namespace kaltis
