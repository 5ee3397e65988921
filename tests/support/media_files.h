#pragma once
// Media files made byte by byte for the decoder tests (bitmaps, waves, AVI
// movies with MS Video 1 or uncompressed frames), and the sample puzzle's
// media items read out of its archive as the program reads them. No Qt: the
// core tests and the window tests both use it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/media_archive.h"

namespace kaltis::testing {

inline std::string le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
inline std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

// A chunk with its pad byte; a LIST of a type.
inline std::string riff_chunk(std::string_view id, std::string_view data) {
    std::string out = std::string(id) + le32(static_cast<std::uint32_t>(data.size())) + std::string(data);
    if (data.size() % 2) out += '\0';
    return out;
}
inline std::string riff_list(std::string_view type, std::string_view data) {
    return riff_chunk("LIST", std::string(type) + std::string(data));
}

using Rgb = std::array<std::uint8_t, 3>;

// Palette entries as a DIB stores them: blue, green, red, and a reserved 0.
inline std::string palette_bytes(const std::vector<Rgb>& palette) {
    std::string out;
    for (const Rgb& c : palette) out += std::string{static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), '\0'};
    return out;
}

// BITMAPINFOHEADER.
inline std::string info_header(std::int32_t width, std::int32_t height, unsigned bits, std::string_view compression,
                               std::uint32_t colours_used, std::uint32_t image_size = 0) {
    return le32(40) + le32(static_cast<std::uint32_t>(width)) + le32(static_cast<std::uint32_t>(height)) + le16(1) +
           le16(bits) + std::string(compression) + le32(image_size) + le32(2835) + le32(2835) + le32(colours_used) +
           le32(0);
}

inline std::string compression_code(std::uint32_t value) { return le32(value); }

struct BmpSpec {
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    unsigned bits = 24;
    std::uint32_t compression = 0;
    std::vector<Rgb> palette;
    std::string pixels;
};

inline std::string bmp_file(const BmpSpec& spec) {
    const std::string palette = palette_bytes(spec.palette);
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size());
    return "BM" + le32(offset + static_cast<std::uint32_t>(spec.pixels.size())) + le32(0) + le32(offset) +
           info_header(spec.width, spec.height, spec.bits, compression_code(spec.compression),
                       static_cast<std::uint32_t>(spec.palette.size()),
                       static_cast<std::uint32_t>(spec.pixels.size())) +
           palette + spec.pixels;
}

// WAVEFORMATEX (without cbSize) of a PCM-like format.
inline std::string wave_format_bytes(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits) {
    const unsigned align = channels * (bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

// MS Video 1 blocks as an encoder writes them.
inline std::string msv1_skip(unsigned blocks) { return {static_cast<char>(blocks & 0xFF), static_cast<char>(0x84 + (blocks >> 8))}; }
inline std::string msv1_one(unsigned rgb555) { return le16(0x8000 | rgb555); }  // 16-bit
inline std::string msv1_two(unsigned flags, unsigned c0, unsigned c1) { return le16(flags) + le16(c0) + le16(c1); }
inline std::string msv1_eight(unsigned flags, const std::array<unsigned, 8>& c) {
    std::string out = le16(flags) + le16(0x8000 | c[0]);
    for (int i = 1; i < 8; ++i) out += le16(c[i]);
    return out;
}
inline std::string msv1_one8(unsigned index, unsigned second = 0x80) {  // 8-bit
    return {static_cast<char>(index), static_cast<char>(second)};
}
inline std::string msv1_two8(unsigned flags, unsigned i0, unsigned i1) {
    return le16(flags) + std::string{static_cast<char>(i0), static_cast<char>(i1)};
}
inline std::string msv1_eight8(unsigned flags, const std::array<unsigned, 8>& i) {
    std::string out = le16(flags);
    for (unsigned v : i) out += static_cast<char>(v);
    return out;
}

struct AviSpec {
    std::int32_t width = 8;
    std::int32_t height = 8;  // negative: top-down
    unsigned bits = 16;
    std::string compression = "CRAM";  // four bytes; le32(0) for BI_RGB
    std::vector<Rgb> palette;
    std::vector<std::string> frames;
    std::uint32_t scale = 1;
    std::uint32_t rate = 10;
    std::uint32_t main_microseconds = 100000;
    // A sound stream (its strf) with one chunk after each frame.
    std::string audio_format;
    std::vector<std::string> audio;
    bool index = true;
    bool absolute_index = false;  // idx1 offsets from the start of the file
    bool records = false;         // each frame (and its sound) in a "rec " list
};

inline std::string avi_file(const AviSpec& spec) {
    const bool sound = !spec.audio_format.empty();
    std::string strl = riff_list(
        "strl", riff_chunk("strh", "vids" + spec.compression + le32(0) + le32(0) + le32(0) + le32(spec.scale) +
                                        le32(spec.rate) + le32(0) + le32(static_cast<std::uint32_t>(spec.frames.size())) +
                                        le32(0) + le32(0xFFFFFFFF) + le32(0) + le16(0) + le16(0) + le16(spec.width) +
                                        le16(spec.height)) +
                    riff_chunk("strf", info_header(spec.width, spec.height, spec.bits, spec.compression,
                                                   static_cast<std::uint32_t>(spec.palette.size())) +
                                           palette_bytes(spec.palette)));
    if (sound)
        strl += riff_list("strl", riff_chunk("strh", "auds" + le32(0) + le32(0) + le32(0) + le32(0) + le32(1) +
                                                         le32(8000) + le32(0) + le32(0) + le32(0) + le32(0) +
                                                         le32(1) + le32(0) + le32(0)) +
                                      riff_chunk("strf", spec.audio_format));
    const std::string avih = le32(spec.main_microseconds) + le32(0) + le32(0) + le32(0x10) +
                             le32(static_cast<std::uint32_t>(spec.frames.size())) + le32(0) + le32(sound ? 2 : 1) +
                             le32(0) + le32(static_cast<std::uint32_t>(spec.width)) +
                             le32(static_cast<std::uint32_t>(spec.height)) + std::string(16, '\0');
    const std::string hdrl = riff_list("hdrl", riff_chunk("avih", avih) + strl);

    std::string movi = "movi";
    std::string index;
    const std::size_t movi_at = 12 + hdrl.size() + 8;  // where "movi" lies in the file
    const auto add = [&](std::string_view id, const std::string& data, bool key) {
        const std::uint32_t offset = static_cast<std::uint32_t>(movi.size() + (spec.absolute_index ? movi_at : 0));
        index += std::string(id) + le32(key ? 0x10 : 0) + le32(offset) + le32(static_cast<std::uint32_t>(data.size()));
        movi += riff_chunk(id, data);
    };
    for (std::size_t i = 0; i < spec.frames.size(); ++i) {
        const std::size_t record = movi.size();
        // The record list's size is filled in once its chunks are in.
        if (spec.records) movi += "LIST" + le32(0) + "rec ";
        add(spec.compression == le32(0) ? "00db" : "00dc", spec.frames[i], i == 0);
        if (sound && i < spec.audio.size()) add("01wb", spec.audio[i], true);
        if (spec.records) movi.replace(record + 4, 4, le32(static_cast<std::uint32_t>(movi.size() - record - 8)));
    }
    std::string body = "AVI " + hdrl + riff_chunk("LIST", movi);
    if (spec.index) body += riff_chunk("idx1", index);
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

// A media item of the sample puzzle, read out of ukrstenica.pzd through the
// index line of ukrstenica.pzm as the program reads it; "" when missing.
inline std::string sample_media_item(const std::filesystem::path& samples, std::string_view name) {
    std::ifstream puzzle(samples / "ukrstenica.pzm", std::ios::binary);
    std::string index;
    std::getline(puzzle, index);
    if (!index.empty() && index.back() == '\r') index.pop_back();
    const std::optional<MediaSlot> slot = find_media_slot(index, name);
    if (!slot) return {};
    std::ifstream archive(samples / "ukrstenica.pzd", std::ios::binary);
    std::ostringstream out;
    const MediaRead read = read_media_item(archive, *slot, out);
    return read.found && !read.truncated ? out.str() : std::string();
}

}  // namespace kaltis::testing
