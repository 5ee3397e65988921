#pragma once
// RIFF WAVE sounds (".wav" media items and the sound of an AVI): the format
// and where the samples lie. The browser plays a sound through its own
// decoder; this checks the file first and hands it a clean one, which also
// plays a file cut short (its data chunk trimmed to what is there).
//
// Read: "RIFF" ... "WAVE" with a "fmt " and a "data" chunk in any order among
// other chunks; PCM (format 1, 8 to 32 bits) and IEEE float (format 3, 32 or
// 64 bits), also as WAVE_FORMAT_EXTENSIBLE (0xFFFE) of either. Other formats
// (ADPCM, a-law, MP3 ...) are unsupported with the tag as detail ("0x0002").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/media/media_decoding.h"

namespace kaltis {

struct WaveFormat {
    std::uint16_t format_tag = 1;  // 1 PCM, 3 IEEE float (an extensible format is given as its sub-format)
    std::uint16_t channels = 1;
    std::uint32_t sample_rate = 0;   // sample frames a second
    std::uint16_t bits_per_sample = 8;
    std::uint16_t block_align = 1;  // bytes of one sample frame: channels * whole bytes of a sample

    bool operator==(const WaveFormat&) const = default;
};

struct WaveData {
    WaveFormat format;
    std::size_t data_offset = 0;  // the first sample byte in the bytes read
    std::size_t data_size = 0;    // whole sample frames present, in bytes
    bool truncated = false;       // the file ends before the data chunk's declared size

    std::uint64_t frames() const { return data_size / format.block_align; }
    std::uint64_t duration_microseconds() const;
};

MediaDecoded<WaveData> read_wave(std::string_view bytes);

// Checks the format: a supported tag and sizes within reason (1 to 32
// channels, 1 Hz to 1 MHz, the bit depths above), and sets block_align.
MediaDecoded<WaveFormat> checked_wave_format(WaveFormat format);

// A WAVE file of exactly a "fmt " chunk (16 bytes) and a "data" chunk with
// these samples (under 4 GiB): what the browser is given to play.
std::string wave_file(const WaveFormat& format, std::string_view samples);

// read_wave, then wave_file of the samples found.
MediaDecoded<std::string> playable_wave(std::string_view bytes);

}  // namespace kaltis
