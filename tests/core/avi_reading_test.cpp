/*
 * Builds small AVI files in memory from an AviSpec, reads them with read_avi and checks the
 * resulting movie, its pictures and its sound. Pictures are compared as lists of 32-bit colour
 * values, so an expected frame can be written out pixel by pixel. Most tests go from avi_file
 * through read_avi to a VideoDecoder or audio_pcm; the sample video test starts from a stored file
 * instead. A decoder carries its picture from frame to frame, so the order of decode_frame calls
 * matters to what a test proves. Damaged files are made by patching or cutting the bytes of a good
 * one.
 */
#include "../support/media_files.h"
#include "core/media/avi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kaltis {
namespace {

using testing::AviSpec;
using testing::avi_file;
using testing::le16;
using testing::le32;
using testing::msv1_eight;
using testing::msv1_eight8;
using testing::msv1_one;
using testing::msv1_one8;
using testing::msv1_skip;
using testing::msv1_two;
using testing::msv1_two8;

// A picture as 0xRRGGBBAA values, top row first.
std::vector<std::uint32_t> rgba_values(const RgbaImage& image) {
    // The bound i + 3 < size ignores an incomplete pixel at the end and needs no subtraction,
    // which would wrap round on an empty picture. The red byte is widened before its shift because
    // 0xFF << 24 does not fit a signed int.
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        values.push_back(static_cast<std::uint32_t>(image.pixels[i]) << 24 | image.pixels[i + 1] << 16 |
                         image.pixels[i + 2] << 8 | image.pixels[i + 3]);
    return values;
}

// Decodes in sequence with one decoder, so blocks a frame skips come from the frame before. A
// frame that fails is reported without stopping the test and leaves an empty vector in its place,
// which keeps the later indices equal to the frame numbers.
std::vector<std::vector<std::uint32_t>> all_frames(const AviMovie& movie) {
    VideoDecoder decoder(movie);
    std::vector<std::vector<std::uint32_t>> frames;
    for (std::size_t i = 0; i < decoder.frame_count(); ++i) {
        const auto frame = decoder.decode_frame(i);
        if (!frame) ADD_FAILURE() << "frame " << i << ": " << frame.error();
        frames.push_back(frame ? rgba_values(*frame) : std::vector<std::uint32_t>());
    }
    return frames;
}

// Chunk offsets count from the start of the whole file and point at the data, past the chunk's tag
// and size. An offset beyond the end would make substr throw.
std::string data_of(const AviMovie& movie, const AviChunk& chunk) { return movie.bytes->substr(chunk.offset, chunk.size); }

constexpr std::uint32_t RED = 0xFF0000FF, BLUE = 0x0000FFFF, GREEN = 0x00FF00FF;
// The level must be 0 to 255, or it would spill into the channel beside it. gray(66) gives
// 0x424242FF.
constexpr std::uint32_t gray(unsigned level) { return level << 24 | level << 16 | level << 8 | 0xFF; }

TEST(AviReading, SampleVideo) {
    const std::string vetar = testing::sample_media_item(KALTIS_SAMPLES, "vetar.avi");
    ASSERT_FALSE(vetar.empty());
    const auto movie = read_avi(vetar);
    ASSERT_TRUE(movie.ok()) << movie.error();
    EXPECT_EQ(movie->codec, VideoCodec::ms_video1);
    EXPECT_EQ(movie->codec_name, "CRAM");
    EXPECT_EQ(movie->width, 160u);
    EXPECT_EQ(movie->height, 120u);
    EXPECT_EQ(movie->bit_count, 16);
    EXPECT_EQ(movie->frames.size(), 30u);
    EXPECT_TRUE(movie->indexed);
    EXPECT_EQ(movie->microseconds_per_frame, 100000u);
    // Frame numbers start at 0, so the last of 30 frames starts after 29 x 100000 microseconds.
    EXPECT_EQ(movie->frame_start_microseconds(29), 2'900'000u);
    EXPECT_FALSE(movie->audio_stream.has_value());
    ASSERT_EQ(movie->streams.size(), 1u);
    EXPECT_EQ(movie->streams[0].type, "vids");
    EXPECT_EQ(movie->streams[0].handler, "CRAM");
    const auto frames = all_frames(*movie);
    // The sky (150, 200, 240) through RGB555 at the top left.
    EXPECT_EQ(frames[0][0], 0x94CEF7FFu);
    // The expected value follows from five bits per channel: 150 >> 3 is 18, and 18 << 3 | 18 >> 2
    // is 148, or 0x94. In the same way 200 becomes 206 (0xCE) and 240 becomes 247 (0xF7).
    EXPECT_EQ(frames[29][0], 0x94CEF7FFu);
    // The sails turn: no two frames in a row are the same.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << i;
}

// Each block kind with its flag bits (bottom row first, a set bit the first
// colour), on a picture of two blocks side by side.
TEST(AviReading, MsVideo1Blocks) {
    std::array<unsigned, 8> grays{};
    // 0x1084 holds the value 4 in each of its three 5-bit fields. The largest factor, 7, gives 28
    // per field, so nothing carries into the next channel and the top bit stays clear.
    for (unsigned i = 0; i < 8; ++i) grays[i] = i * 0x1084;  // 5-bit level 4i in every channel
    AviSpec spec;
    spec.width = 8;
    spec.height = 4;
    // Flags 0x0001 set just the bottom left pixel to the first colour, red, and leave the rest
    // blue. In the eight-colour block each 2 x 2 quarter has its own pair: 0x00FF picks the first
    // of the pair in the two bottom rows (grays 0 and 2) and the second in the two top rows (grays
    // 5 and 7).
    spec.frames = {msv1_two(0x0001, 0x7C00, 0x001F) + msv1_eight(0x00FF, grays),
                   msv1_skip(1) + msv1_one(0x03E0)};
    const auto movie = read_avi(avi_file(spec));
    ASSERT_TRUE(movie.ok()) << movie.error();
    // Level 4i widens to 33i: the top bits repeat in the low ones.
    const std::uint32_t g0 = gray(0), g2 = gray(66), g5 = gray(165), g7 = gray(231);
    const std::vector<std::uint32_t> first = {BLUE, BLUE, BLUE, BLUE, g5, g5, g7, g7,  //
                                              BLUE, BLUE, BLUE, BLUE, g5, g5, g7, g7,  //
                                              BLUE, BLUE, BLUE, BLUE, g0, g0, g2, g2,  //
                                              RED,  BLUE, BLUE, BLUE, g0, g0, g2, g2};
    // The second frame skips the left block, so that half must come through unchanged from the
    // first frame while the right one turns green.
    std::vector<std::uint32_t> second = first;
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) second[y * 8 + x] = GREEN;
    EXPECT_EQ(all_frames(*movie), (std::vector<std::vector<std::uint32_t>>{first, second}));

    // The 8-bit form: palette indices; eight colours when the flags' top
    // byte is 0x90 or more.
    AviSpec indexed = spec;
    indexed.bits = 8;
    // Red alone varies, in steps of 30, so each index has its own colour and the largest, 7 x 30 =
    // 210, still fits a byte.
    for (unsigned i = 0; i < 8; ++i) indexed.palette.push_back({static_cast<std::uint8_t>(i * 30), 0, 0});
    indexed.frames = {msv1_two8(0x0001, 2, 3) + msv1_eight8(0x90FF, {0, 1, 2, 3, 4, 5, 6, 7}),
                      msv1_skip(1) + msv1_one8(5)};
    const auto movie8 = read_avi(avi_file(indexed));
    ASSERT_TRUE(movie8.ok()) << movie8.error();
    const auto p = [](unsigned i) { return (i * 30) << 24 | 0xFF; };
    // The flags 0x90FF have 1001 as their top four bits, which describe the top row from right to
    // left: set, clear, clear, set. The right block's top row is therefore 4, 5 from the pair (4,
    // 5) and 7, 6 from the pair (6, 7). The next row has no bits set and reads 5, 5, 7, 7.
    const std::vector<std::uint32_t> first8 = {p(3), p(3), p(3), p(3), p(4), p(5), p(7), p(6),  //
                                               p(3), p(3), p(3), p(3), p(5), p(5), p(7), p(7),  //
                                               p(3), p(3), p(3), p(3), p(0), p(0), p(2), p(2),  //
                                               p(2), p(3), p(3), p(3), p(0), p(0), p(2), p(2)};
    std::vector<std::uint32_t> second8 = first8;
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) second8[y * 8 + x] = p(5);
    EXPECT_EQ(all_frames(*movie8), (std::vector<std::vector<std::uint32_t>>{first8, second8}));
}

TEST(AviReading, MsVideo1DataThatEndsEarlyOrSkipsTheRest) {
    AviSpec spec;
    spec.width = 12;
    spec.height = 4;
    // Three blocks of red fill the 12 x 4 picture, so a block that a later frame fails to reach is
    // recognisable by staying red.
    const std::string full = msv1_one(0x7C00) + msv1_one(0x7C00) + msv1_one(0x7C00);
    spec.frames = {full,
                   // A skip count of 0 skips every block left.
                   msv1_one(0x001F) + msv1_skip(0) + msv1_one(0x001F),
                   // The second block lacks one colour: it and the third keep the picture.
                   msv1_one(0x03E0) + le16(0x1234) + le16(0x001F)};
    const auto movie = read_avi(avi_file(spec));
    ASSERT_TRUE(movie.ok()) << movie.error();
    // Data that ends early is no error for this codec: all_frames would report a failure if
    // decode_frame refused one of these frames. Uncompressed frames that are too short are refused
    // instead.
    const auto frames = all_frames(*movie);
    ASSERT_EQ(frames.size(), 3u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The blue code after the zero skip must have no effect, so the third block is still
            // red from frame 0.
            EXPECT_EQ(frames[1][y * 12 + x], x < 4 ? BLUE : RED) << x << "," << y;
            // Frame 2 builds on frame 1, and its green replaces the blue in the first block. The
            // flags 0x1234 ask for two colours but one follows, so the second block may not be
            // half drawn.
            EXPECT_EQ(frames[2][y * 12 + x], x < 4 ? GREEN : RED) << x << "," << y;
        }
    }
}

TEST(AviReading, UncompressedFrames) {
    // 16-bit X1R5G5B5 widens as the video path widens it; rows bottom-up.
    AviSpec spec;
    spec.width = 2;
    spec.height = 2;
    // The compression field is four raw bytes, here the number 0 and not a four-character code.
    spec.compression = le32(0);
    // A row is 2 pixels x 2 bytes = 4 bytes, so no padding is needed. The first two values are the
    // bottom row, which is why red and blue come first in the expected picture. 0x0421 has level 1
    // in each channel, and 1 << 3 | 1 >> 2 is 8.
    spec.frames = {le16(0x7FFF) + le16(0x0421) + le16(0x7C00) + le16(0x001F),
                   "",  // dropped: the frame before stays
                   le16(0x03E0) + le16(0x03E0),  // a frame short of its picture
                   le16(0) + le16(0) + le16(0) + le16(0)};
    spec.bits = 16;
    const auto movie = read_avi(avi_file(spec));
    ASSERT_TRUE(movie.ok()) << movie.error();
    EXPECT_EQ(movie->codec, VideoCodec::uncompressed);
    EXPECT_EQ(movie->codec_name, "BI_RGB");
    // One decoder serves the four frames in order, because the checks after the dropped and the
    // short frame depend on the picture it has kept.
    VideoDecoder decoder(*movie);
    const std::vector<std::uint32_t> first = {RED, BLUE, 0xFFFFFFFF, 0x080808FF};
    const auto frame0 = decoder.decode_frame(0);
    ASSERT_TRUE(frame0.ok());
    EXPECT_EQ(rgba_values(*frame0), first);
    const auto frame1 = decoder.decode_frame(1);
    ASSERT_TRUE(frame1.ok());
    EXPECT_EQ(rgba_values(*frame1), first);
    const auto frame2 = decoder.decode_frame(2);
    ASSERT_FALSE(frame2.ok());
    EXPECT_EQ(frame2.error(), (Error<MediaDecodeError>{MediaDecodeError::truncated, "pixel data"}));
    // A failed decode must leave the kept picture untouched, without a partly written row.
    EXPECT_EQ(rgba_values(decoder.picture()), first);
    // The decoder remains usable after an error, and a complete frame replaces the whole picture
    // with opaque black.
    const auto frame3 = decoder.decode_frame(3);
    ASSERT_TRUE(frame3.ok());
    EXPECT_EQ(rgba_values(*frame3), std::vector<std::uint32_t>(4, 0x000000FF));
    // A dropped frame seeked to directly shows the one before it.
    VideoDecoder seeking(*movie);
    // This decoder has shown nothing yet, so it has to decode frame 0 itself to answer for frame
    // 1.
    const auto seeked = seeking.decode_frame(1);
    ASSERT_TRUE(seeked.ok());
    EXPECT_EQ(rgba_values(*seeked), first);

    // 8-bit with the palette of the format; top-down 24-bit.
    AviSpec eight = spec;
    eight.bits = 8;
    eight.palette = {{1, 2, 3}, {4, 5, 6}};
    // The braces build the string from single chars, so the zero bytes are kept where a literal
    // would end at them. Each row is two indices and two bytes of padding. Index 9 has no palette
    // entry and comes out black, at the right of the top row.
    eight.frames = {std::string{0, 1, 0, 0, 1, 9, 0, 0}};
    const auto movie8 = read_avi(avi_file(eight));
    ASSERT_TRUE(movie8.ok()) << movie8.error();
    EXPECT_EQ(all_frames(*movie8),
              (std::vector<std::vector<std::uint32_t>>{{0x040506FF, 0x000000FF, 0x010203FF, 0x040506FF}}));
    AviSpec top_down = spec;
    top_down.bits = 24;
    // A negative height means that rows are stored top first, so the expected pixels follow the
    // data order. Each row is 6 bytes of pixels and 2 of padding, and a pixel is stored blue,
    // green, red: 1, 2, 3 reads 0x030201.
    top_down.height = -2;
    top_down.compression = "DIB ";
    top_down.frames = {std::string{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}};
    const auto movie24 = read_avi(avi_file(top_down));
    ASSERT_TRUE(movie24.ok()) << movie24.error();
    EXPECT_TRUE(movie24->top_down);
    EXPECT_EQ(all_frames(*movie24),
              (std::vector<std::vector<std::uint32_t>>{{0x030201FF, 0x060504FF, 0x090807FF, 0x0C0B0AFF}}));
}

// A movie of six MS Video 1 frames, each changing one block, with a sound
// chunk after each frame.
AviSpec interleaved_movie() {
    AviSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.audio_format = testing::wave_format_bytes(1, 2, 8000, 16);
    std::string first;
    // An 8 x 8 picture has four blocks. Each starts as its own gray, with level 2, 3, 4 or 5 in
    // all three channels, so a block drawn in the wrong place shows.
    for (unsigned i = 0; i < 4; ++i) first += msv1_one(0x0421 * (i + 2));
    spec.frames.push_back(first);
    for (unsigned i = 1; i < 6; ++i) {
        // The changed blocks are 1, 2, 3, 0 and 1, each in a red with its own blue level. Skips
        // before and after bring the count to four blocks. They are left out when their count
        // would be 0, because a zero skip ends the frame: with block 0 the colour comes first, and
        // with block 3 it comes last.
        const unsigned block = i % 4;
        spec.frames.push_back((block > 0 ? msv1_skip(block) : "") + msv1_one(0x7C00 + i) +
                              (block < 3 ? msv1_skip(3 - block) : ""));
    }
    // Chunk lengths grow from 4 to 24 bytes, whole sample frames of 4 bytes each, and each chunk
    // has its own letter. A chunk lost, repeated or out of order therefore changes the joined
    // sound.
    for (int i = 0; i < 6; ++i) spec.audio.push_back(std::string(4 * (i + 1), static_cast<char>('a' + i)));
    return spec;
}

TEST(AviReading, FramesAndSoundWithOrWithoutTheIndex) {
    const AviSpec base = interleaved_movie();
    const auto reference = read_avi(avi_file(base));
    ASSERT_TRUE(reference.ok()) << reference.error();
    ASSERT_TRUE(reference->indexed);
    // The layouts below must reproduce these pictures, whatever way the reader finds the chunks.
    const auto expected_frames = all_frames(*reference);
    std::string expected_sound;
    for (const std::string& chunk : base.audio) expected_sound += chunk;

    std::string broken_index = avi_file(base);
    // The first index entry's offset, somewhere that is not its chunk.
    const std::size_t idx1 = broken_index.rfind("idx1");
    // After the tag and size of the index (8 bytes) an entry begins with its chunk id and flags (8
    // more), and then comes the offset. Replacing four bytes by four leaves the rest of the file
    // in place, so the chunks can still be found without the index.
    broken_index.replace(idx1 + 8 + 8, 4, le32(3));
    AviSpec absolute = base;
    absolute.absolute_index = true;
    AviSpec no_index = base;
    no_index.index = false;
    AviSpec records = base;
    records.records = true;
    AviSpec records_no_index = records;
    records_no_index.index = false;
    const struct {
        const char* name;
        std::string bytes;
        bool indexed;
    } cases[] = {
        {"offsets from the start of the file", avi_file(absolute), true},
        {"no index", avi_file(no_index), false},
        {"an index that does not match", broken_index, false},
        {"records", avi_file(records), true},
        {"records without index", avi_file(records_no_index), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto movie = read_avi(c.bytes);
        ASSERT_TRUE(movie.ok()) << movie.error();
        // A mismatched index counts as no index: the reader falls back to the chunks themselves
        // and still succeeds.
        EXPECT_EQ(movie->indexed, c.indexed);
        ASSERT_EQ(movie->frames.size(), base.frames.size());
        // The raw chunk data is compared before the pictures, so a wrong offset or size shows here
        // and not as a puzzling picture.
        for (std::size_t i = 0; i < base.frames.size(); ++i) EXPECT_EQ(data_of(*movie, movie->frames[i]), base.frames[i]);
        EXPECT_EQ(all_frames(*movie), expected_frames);
        const auto sound = audio_pcm(*movie);
        ASSERT_TRUE(sound.ok()) << sound.error();
        // The last number is the size of a sample frame: 2 channels x 16 bits = 4 bytes.
        EXPECT_EQ(sound->format, (WaveFormat{1, 2, 8000, 16, 4}));
        EXPECT_EQ(sound->samples, expected_sound);
    }
}

TEST(AviReading, FileCutShortKeepsItsWholeFrames) {
    AviSpec spec = interleaved_movie();
    const std::string whole = avi_file(spec);
    const auto full = read_avi(whole);
    ASSERT_TRUE(full.ok());
    // Cut inside the fourth frame: the index at the end is gone.
    const auto movie = read_avi(whole.substr(0, full->frames[3].offset + 1));
    ASSERT_TRUE(movie.ok()) << movie.error();
    EXPECT_FALSE(movie->indexed);
    ASSERT_EQ(movie->frames.size(), 3u);
    const auto sound = audio_pcm(*movie);
    ASSERT_TRUE(sound.ok());
    EXPECT_EQ(sound->samples, spec.audio[0] + spec.audio[1] + spec.audio[2]);
}

TEST(AviReading, FramesInAnyOrderMatchFramesInSequence) {
    const auto movie = read_avi(avi_file(interleaved_movie()));
    ASSERT_TRUE(movie.ok()) << movie.error();
    const auto in_sequence = all_frames(*movie);
    VideoDecoder decoder(*movie);
    // The order starts with a jump to the end, then goes back, forward, to the same frame again,
    // back to the first and forward over a gap. Since each frame after the first draws one block,
    // frame 5 is right just when the frames before it have been applied, and going back must not
    // leave later blocks in the picture.
    for (std::size_t i : {5u, 2u, 3u, 3u, 0u, 4u, 1u}) {
        const auto frame = decoder.decode_frame(i);
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(rgba_values(*frame), in_sequence[i]) << i;
    }
    // Frame numbers run from 0 to 5, so asking for 6 is the first number out of range.
    EXPECT_EQ(decoder.decode_frame(6).error(), (Error<MediaDecodeError>{MediaDecodeError::no_frame, "6 of 6"}));
}

TEST(AviReading, OtherCodecsAreNamed) {
    const auto named = [](const std::string& compression, unsigned bits) {
        AviSpec spec = interleaved_movie();
        spec.compression = compression;
        spec.bits = bits;
        return read_avi(avi_file(spec));
    };
    // The codec name is also the error detail, so it has to say what was not supported: a
    // four-character code, the name of a known number, an unknown number in hex, or a known codec
    // with a depth it is not decoded at.
    const struct {
        std::string compression;
        unsigned bits;
        std::string name;
    } cases[] = {
        {"IV50", 24, "IV50"}, {le32(1), 8, "BI_RLE8"}, {le32(3), 16, "BI_BITFIELDS"}, {le32(7), 8, "0x00000007"},
        {"CRAM", 24, "CRAM 24-bit"}, {le32(0), 4, "BI_RGB 4-bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading succeeds with a codec that cannot be decoded, and the refusal waits until a
        // frame is asked for. That keeps the frame list and the sound within reach.
        const auto movie = named(c.compression, c.bits);
        ASSERT_TRUE(movie.ok()) << movie.error();
        EXPECT_EQ(movie->codec, VideoCodec::unsupported);
        EXPECT_EQ(movie->codec_name, c.name);
        EXPECT_EQ(movie->frames.size(), 6u);
        VideoDecoder decoder(*movie);
        EXPECT_EQ(decoder.decode_frame(0).error(), (Error<MediaDecodeError>{MediaDecodeError::unsupported, c.name}));
        // The sound is still there.
        EXPECT_TRUE(audio_pcm(*movie).ok());
    }
}

TEST(AviReading, Timing) {
    AviSpec ntsc = interleaved_movie();
    ntsc.scale = 1001;
    ntsc.rate = 30000;
    const auto movie = read_avi(avi_file(ntsc));
    ASSERT_TRUE(movie.ok()) << movie.error();
    // A frame lasts 1001 / 30000 s, or 33366.67 microseconds, rounded up here. Start times must be
    // computed from the fraction: 30 frames take exactly 1001000 microseconds, while 30 x 33367
    // would give 1001010.
    EXPECT_EQ(movie->microseconds_per_frame, 33367u);
    EXPECT_EQ(movie->frame_start_microseconds(30), 1'001'000u);
    // Without a rate in the stream header the main header's time counts.
    AviSpec main_only = interleaved_movie();
    main_only.rate = 0;
    main_only.main_microseconds = 66666;
    const auto from_main = read_avi(avi_file(main_only));
    ASSERT_TRUE(from_main.ok());
    EXPECT_EQ(from_main->microseconds_per_frame, 66666u);
    EXPECT_EQ(from_main->frame_start_microseconds(3), 199'998u);
}

TEST(AviReading, Refusals) {
    const std::string good = avi_file(interleaved_movie());
    AviSpec huge = interleaved_movie();
    // The frame data still fits an 8 x 8 picture, but the size in the header is enough for
    // read_avi to refuse the file before any decoder exists.
    huge.width = 5000;
    huge.height = 5000;
    AviSpec no_time = interleaved_movie();
    // Both sources of the frame time are zero, so the fallback to the main header has nothing to
    // offer either.
    no_time.rate = 0;
    no_time.main_microseconds = 0;
    // The video stream list renamed: a movie of sound only.
    std::string sound_only = good;
    // The new type has the same four bytes of length, so the sizes and offsets around it stay
    // valid and the missing video stream is the one thing at fault.
    sound_only.replace(sound_only.find("vids"), 4, "txts");
    std::string short_main = good;
    // The four bytes after the tag are the chunk's size. Twenty bytes are too few for the main
    // header, though the file itself is not cut.
    short_main.replace(short_main.find("avih") + 4, 4, le32(20));
    // The wave is a proper RIFF file of another form type, so it is not this kind of file; the cut
    // ones begin as AVI files and count as truncated. The detail names the part at which reading
    // stopped.
    const struct {
        const char* name;
        std::string bytes;
        MediaDecodeError code;
        std::string detail;
    } cases[] = {
        {"a wave", "RIFF" + le32(4) + "WAVE", MediaDecodeError::not_this_kind, ""},
        {"only the RIFF header", good.substr(0, 12), MediaDecodeError::truncated, "hdrl"},
        {"cut in the stream header", good.substr(0, 100), MediaDecodeError::truncated, "strh"},
        {"short main header", short_main, MediaDecodeError::bad_header, "avih"},
        {"no video", sound_only, MediaDecodeError::no_stream, "video"},
        {"5000 x 5000", avi_file(huge), MediaDecodeError::too_large, "5000 x 5000"},
        {"no frame rate", avi_file(no_time), MediaDecodeError::bad_header, "frame rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto movie = read_avi(c.bytes);
        ASSERT_FALSE(movie.ok());
        EXPECT_EQ(movie.error().code, c.code);
        EXPECT_EQ(movie.error().detail, c.detail);
    }
}

TEST(AviReading, SoundOfTheMovie) {
    AviSpec spec = interleaved_movie();
    spec.audio = {"abcd", "efghij"};  // the second chunk ends inside a sample frame
    const auto movie = read_avi(avi_file(spec));
    ASSERT_TRUE(movie.ok()) << movie.error();
    const auto sound = audio_pcm(*movie);
    ASSERT_TRUE(sound.ok());
    // The chunks hold 4 + 6 = 10 bytes and a sample frame takes 4, so the last two bytes, i and j,
    // are left out.
    EXPECT_EQ(sound->samples, "abcdefgh");
    EXPECT_EQ(wave_file(sound->format, sound->samples).substr(0, 4), "RIFF");
    // Reading the written wave back shows that its header agrees with the samples: the same format
    // and 8 bytes of data.
    const auto again = read_wave(wave_file(sound->format, sound->samples));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->format, sound->format);
    EXPECT_EQ(again->data_size, 8u);

    AviSpec mp3 = spec;
    // A sound format that is not PCM does not stop the movie from being read; audio_pcm refuses it
    // and gives the format tag as four hex digits.
    mp3.audio_format = testing::wave_format_bytes(0x55, 2, 44100, 0);
    const auto mp3_movie = read_avi(avi_file(mp3));
    ASSERT_TRUE(mp3_movie.ok());
    EXPECT_EQ(audio_pcm(*mp3_movie).error(), (Error<MediaDecodeError>{MediaDecodeError::unsupported, "0x0055"}));
    AviSpec silent = spec;
    // Without a format there is no sound stream, although the spec still lists sound chunks. That
    // is a different error from a format that cannot be read.
    silent.audio_format.clear();
    const auto silent_movie = read_avi(avi_file(silent));
    ASSERT_TRUE(silent_movie.ok());
    EXPECT_EQ(audio_pcm(*silent_movie).error(), (Error<MediaDecodeError>{MediaDecodeError::no_stream, "audio"}));
}

}  // namespace
}  // namespace kaltis
