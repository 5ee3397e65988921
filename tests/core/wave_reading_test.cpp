/*
 * Checks how a WAVE file is read from a string of bytes and how it is rewritten for playing. The
 * test files are put together chunk by chunk and wrapped by riff_wave, then handed to read_wave,
 * which gives the format and the place of the samples, or an error with a code and a detail. The
 * same bytes go to playable_wave, which must give a plain file of the same samples, or fail where
 * read_wave fails. The sample recording is the one sound that is not built here.
 */
#include "../support/media_files.h"
#include "core/media/wav.h"

#include <gtest/gtest.h>

#include <string>

namespace kaltis {
namespace {

using testing::le16;
using testing::le32;
using testing::riff_chunk;
using testing::wave_format_bytes;

// The RIFF size counts the form name and the chunks, but not the 8 bytes up to its own end. A
// 24-byte fmt chunk and a data chunk of 8 + 12 bytes give 4 + 44 = 48, in a file of 56 bytes.
std::string riff_wave(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

TEST(WaveReading, SampleSoundIsAlreadyPlayable) {
    const std::string la = testing::sample_media_item(KALTIS_SAMPLES, "la.wav");
    ASSERT_FALSE(la.empty());
    const auto wave = read_wave(la);
    ASSERT_TRUE(wave.ok()) << wave.error();
    EXPECT_EQ(wave->format, (WaveFormat{1, 1, 11025, 8, 1}));
    // A plain header takes 44 bytes: 12 up to the form name, 8 + 16 for the fmt chunk and 8 for
    // the header of the data chunk. The samples then run to the last byte of the file.
    EXPECT_EQ(wave->data_offset, 44u);
    EXPECT_EQ(wave->data_size, la.size() - 44);
    EXPECT_FALSE(wave->truncated);
    // The time is cut, not rounded: 16537 / 11025 s is about 1,499,954.6 microseconds.
    EXPECT_EQ(wave->duration_microseconds(), 1'499'954u);  // 16537 samples at 11025 Hz
    // A file already in the plain form must come back byte for byte. Comparing inside EXPECT_TRUE
    // keeps the binary content out of a failure message.
    const auto playable = playable_wave(la);
    ASSERT_TRUE(playable.ok());
    EXPECT_TRUE(*playable == la);
}

TEST(WaveReading, FindsTheSamplesAmongOtherChunks) {
    const std::string samples = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c";
    const struct {
        const char* name;
        std::string bytes;
        // The last number is the block size, channels times bits / 8, so 2 x 16 / 8 = 4.
        // Extensible PCM is expected with tag 1, the code its tail carries, not with 0xFFFE.
        WaveFormat format;
        std::size_t size;
        // True where the file ends before the stated size of its data chunk: the cut file keeps 14
        // of 24 sample bytes, and 12 of them make 3 whole frames of 4.
        bool truncated;
    } cases[] = {
        {"a LIST and an odd chunk before fmt",
         riff_wave(riff_chunk("LIST", "INFOabc") + riff_chunk("junk", "x") + riff_chunk("fmt ", wave_format_bytes(1, 2, 44100, 16)) +
                   riff_chunk("data", samples)),
         {1, 2, 44100, 16, 4}, 12, false},
        {"data before fmt",
         riff_wave(riff_chunk("data", samples) + riff_chunk("fmt ", wave_format_bytes(1, 1, 8000, 8))),
         {1, 1, 8000, 8, 1}, 12, false},
        {"an 18-byte fmt of float",
         riff_wave(riff_chunk("fmt ", wave_format_bytes(3, 1, 48000, 32) + le16(0)) + riff_chunk("data", samples)),
         {3, 1, 48000, 32, 4}, 12, false},
        {"extensible PCM",
         riff_wave(riff_chunk("fmt ", wave_format_bytes(0xFFFE, 2, 22050, 16) + le16(22) + le16(16) + le32(3) +
                                          le16(1) + std::string(14, '\x10')) +
                   riff_chunk("data", samples)),
         {1, 2, 22050, 16, 4}, 12, false},
        // A wrong block size in the header is corrected from the rest.
        {"wrong block align",
         riff_wave(riff_chunk("fmt ", le16(1) + le16(2) + le32(8000) + le32(0) + le16(7) + le16(16)) + riff_chunk("data", samples)),
         {1, 2, 8000, 16, 4}, 12, false},
        // Cut in the data chunk, inside a sample frame: trimmed to whole frames.
        {"cut short",
         riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 2, 8000, 16)) + riff_chunk("data", samples + samples)).substr(0, 44 + 14),
         {1, 2, 8000, 16, 4}, 12, true},
        // A RIFF size too small is not believed.
        {"RIFF size too small",
         "RIFF" + le32(4) + "WAVE" + riff_chunk("fmt ", wave_format_bytes(1, 1, 8000, 8)) + riff_chunk("data", samples),
         {1, 1, 8000, 8, 1}, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wave = read_wave(c.bytes);
        ASSERT_TRUE(wave.ok()) << wave.error();
        EXPECT_EQ(wave->format, c.format);
        EXPECT_EQ(wave->data_size, c.size);
        EXPECT_EQ(wave->truncated, c.truncated);
        // The offset differs from case to case, so it is checked by the bytes it points at.
        EXPECT_EQ(c.bytes.substr(wave->data_offset, wave->data_size), samples.substr(0, c.size));

        // What the browser is given: a canonical file of the same samples.
        const auto playable = playable_wave(c.bytes);
        ASSERT_TRUE(playable.ok());
        // Whatever the order and the extra chunks of the input, the result is a 16-byte fmt chunk
        // followed by the data, with the corrected format.
        EXPECT_TRUE(*playable == riff_wave(riff_chunk("fmt ", wave_format_bytes(c.format.format_tag, c.format.channels,
                                                                              c.format.sample_rate, c.format.bits_per_sample)) +
                                           riff_chunk("data", samples.substr(0, c.size))));
    }
}

TEST(WaveReading, RefusesWhatTheBrowserCannotBeGiven) {
    const std::string data = riff_chunk("data", "abcd");
    // The cut fmt chunk keeps its 8-byte header and 8 of its 16 bytes. The extensible one has all
    // 16, but the code of the real format would lie beyond them.
    const struct {
        const char* name;
        std::string bytes;
        MediaDecodeError code;
        // Compared whole. An unsupported codec is told by its tag, even where the bits are 0 as in
        // the MP3 case, and a file of another kind has no detail.
        std::string detail;
    } cases[] = {
        {"empty", "", MediaDecodeError::not_this_kind, ""},
        {"an AVI", "RIFF" + le32(4) + "AVI ", MediaDecodeError::not_this_kind, ""},
        {"no fmt", riff_wave(data), MediaDecodeError::truncated, "no fmt chunk"},
        {"fmt cut", riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 1, 8000, 8)).substr(0, 16)),
         MediaDecodeError::truncated, "fmt chunk"},
        {"no data", riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 1, 8000, 8))), MediaDecodeError::truncated,
         "no data chunk"},
        {"extensible without its tail", riff_wave(riff_chunk("fmt ", wave_format_bytes(0xFFFE, 1, 8000, 16)) + data),
         MediaDecodeError::truncated, "fmt chunk"},
        {"ADPCM", riff_wave(riff_chunk("fmt ", wave_format_bytes(2, 1, 8000, 4)) + data), MediaDecodeError::unsupported,
         "0x0002"},
        {"MP3", riff_wave(riff_chunk("fmt ", wave_format_bytes(0x55, 1, 8000, 0)) + data), MediaDecodeError::unsupported,
         "0x0055"},
        {"12-bit PCM", riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 1, 8000, 12)) + data),
         MediaDecodeError::unsupported, "12-bit PCM"},
        {"16-bit float", riff_wave(riff_chunk("fmt ", wave_format_bytes(3, 1, 8000, 16)) + data),
         MediaDecodeError::unsupported, "16-bit float"},
        {"no channels", riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 0, 8000, 8)) + data),
         MediaDecodeError::bad_header, "0 channels"},
        {"no rate", riff_wave(riff_chunk("fmt ", wave_format_bytes(1, 1, 0, 8)) + data), MediaDecodeError::bad_header,
         "0 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wave = read_wave(c.bytes);
        ASSERT_FALSE(wave.ok());
        EXPECT_EQ(wave.error().code, c.code);
        EXPECT_EQ(wave.error().detail, c.detail);
        EXPECT_FALSE(playable_wave(c.bytes).ok());
    }
}

}  // namespace
}  // namespace kaltis
