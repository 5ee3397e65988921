/*
 * Locates the format and samples of a WAVE file and can write them out again as a minimal one.
 * read_wave finds the chunks, has checked_wave_format accept the format, and returns offsets
 * instead of a copy of the samples. playable_wave therefore applies them to the same bytes before
 * passing the samples to wave_file. The block size that checked_wave_format sets is never zero,
 * which the later divisions by it depend on.
 */
#include "core/media/wav.h"

#include <cstdio>

#include "core/media/riff.h"

namespace kaltis {

namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;

std::string tag_text(std::uint16_t tag) {
    char text[7];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(tag));
    return text;
}

void append_u16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void append_u32(std::string& out, std::uint32_t value) {
    append_u16(out, value & 0xFFFF);
    append_u16(out, value >> 16);
}

}  // namespace

std::uint64_t WaveData::duration_microseconds() const {
    if (format.sample_rate == 0) return 0;
    // Multiplies first so that fractions of a second survive: 11025 frames at 22050 Hz give
    // 500000.
    return frames() * 1'000'000 / format.sample_rate;
}

MediaDecoded<WaveFormat> checked_wave_format(WaveFormat format) {
    const std::uint16_t bits = format.bits_per_sample;
    if (format.format_tag == format_pcm) {
        // Only whole-byte samples pass: 8, 16, 24 or 32 bits, while 12 is refused as "12-bit PCM".
        if (bits < 8 || bits > 32 || bits % 8 != 0)
            return media_error(MediaDecodeError::unsupported, std::to_string(bits) + "-bit PCM");
    } else if (format.format_tag == format_float) {
        if (bits != 32 && bits != 64)
            return media_error(MediaDecodeError::unsupported, std::to_string(bits) + "-bit float");
    } else {
        return media_error(MediaDecodeError::unsupported, tag_text(format.format_tag));
    }
    // With at most 32 channels of at most 8 bytes, the block size computed below stays within 256
    // and fits its 16 bits.
    if (format.channels < 1 || format.channels > 32)
        return media_error(MediaDecodeError::bad_header, std::to_string(format.channels) + " channels");
    if (format.sample_rate < 1 || format.sample_rate > 1'000'000)
        return media_error(MediaDecodeError::bad_header, std::to_string(format.sample_rate) + " Hz");
    // The block size follows from the rest; some writers get it wrong, and
    // the desktop's player does not go by it either.
    format.block_align = static_cast<std::uint16_t>(format.channels * (bits / 8));
    return format;
}

MediaDecoded<WaveData> read_wave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return media_error(MediaDecodeError::not_this_kind);
    // The RIFF size is not trusted: the chunks run to the end of the bytes.
    const std::vector<riff::Chunk> found = riff::chunks(bytes, 12, bytes.size());
    const riff::Chunk* fmt = nullptr;
    const riff::Chunk* data = nullptr;
    for (const riff::Chunk& chunk : found) {
        // The first chunk of each kind wins and later duplicates are ignored. The pointers refer
        // into found, which must stay unchanged while they are used.
        if (chunk.id == "fmt " && !fmt) fmt = &chunk;
        if (chunk.id == "data" && !data) data = &chunk;
    }
    if (!fmt) return media_error(MediaDecodeError::truncated, "no fmt chunk");
    if (fmt->size < 16) return media_error(MediaDecodeError::truncated, "fmt chunk");
    WaveFormat format;
    const std::size_t f = fmt->data;
    format.format_tag = riff::u16(bytes, f);
    format.channels = riff::u16(bytes, f + 2);
    format.sample_rate = riff::u32(bytes, f + 4);
    format.block_align = riff::u16(bytes, f + 12);
    format.bits_per_sample = riff::u16(bytes, f + 14);
    if (format.format_tag == format_extensible) {
        // WAVEFORMATEXTENSIBLE: the sub-format GUID begins with the tag.
        if (fmt->size < 40) return media_error(MediaDecodeError::truncated, "fmt chunk");
        // The sub-format replaces the extensible tag before the check, so callers see plain PCM or
        // float, and wave_file can describe it in a 16-byte fmt chunk.
        format.format_tag = riff::u16(bytes, f + 24);
    }
    auto checked = checked_wave_format(format);
    if (!checked) return checked.error();
    if (!data) return media_error(MediaDecodeError::truncated, "no data chunk");

    WaveData wave;
    wave.format = *checked;
    wave.data_offset = data->data;
    // Drops a partial frame at the end: 1003 bytes of 4-byte frames become 1000. The checked
    // format is used here, since the file's own block size could be zero.
    wave.data_size = data->size - data->size % wave.format.block_align;
    wave.truncated = data->cut;
    return wave;
}

std::string wave_file(const WaveFormat& format, std::string_view samples) {
    std::string out;
    // 44 is 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
    out.reserve(44 + samples.size());
    const std::uint32_t size = static_cast<std::uint32_t>(samples.size());
    // Nothing follows the data, so an odd one goes without its pad byte, as
    // most writers leave it.
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    append_u32(out, 36 + size);
    out += "WAVEfmt ";
    append_u32(out, 16);
    append_u16(out, format.format_tag);
    append_u16(out, format.channels);
    append_u32(out, format.sample_rate);
    // Bytes per second; for a checked format this is at most 1000000 * 256, well inside 32 bits.
    append_u32(out, format.sample_rate * format.block_align);
    append_u16(out, format.block_align);
    append_u16(out, format.bits_per_sample);
    out += "data";
    append_u32(out, size);
    out += samples;
    return out;
}

MediaDecoded<std::string> playable_wave(std::string_view bytes) {
    auto wave = read_wave(bytes);
    if (!wave) return wave.error();
    return wave_file(wave->format, bytes.substr(wave->data_offset, wave->data_size));
}

}  // namespace kaltis
