// The AVI reader on the input as an .avi file. Every chunk it finds lies
// inside the input; frames decode to pictures of the movie's size, opaque,
// and a frame asked for out of order is the frame decoded in sequence
// wherever the movie restarts only at its first frame (or every frame is
// whole); the sound stays within the file's size in whole sample frames and
// reads back through the wave it is played as.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/avi.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Frames decoded per input, counted in pixels, so that a movie of many large
// frames stays quick.
constexpr std::uint64_t pixel_budget = 4u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto movie = kaltis::read_avi(input);
    if (!movie) return 0;
    require(movie->bytes && *movie->bytes == input);
    require(movie->width >= 1 && movie->height >= 1 &&
            static_cast<std::uint64_t>(movie->width) * movie->height <= kaltis::max_media_pixels);
    require(movie->microseconds_per_frame > 0);
    require(movie->video_stream < movie->streams.size());
    for (const auto* chunks : {&movie->frames, &movie->audio_chunks})
        for (const kaltis::AviChunk& chunk : *chunks) require(chunk.offset <= size && chunk.size <= size - chunk.offset);

    const std::uint64_t frame_pixels = static_cast<std::uint64_t>(movie->width) * movie->height;
    const std::size_t frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(movie->frames.size(), std::max<std::uint64_t>(1, pixel_budget / frame_pixels)));
    bool restarts_at_zero = movie->codec == kaltis::VideoCodec::uncompressed;
    if (!restarts_at_zero) {
        restarts_at_zero = true;
        for (std::size_t i = 1; i < movie->frames.size(); ++i) restarts_at_zero = restarts_at_zero && !movie->frames[i].key;
    }
    kaltis::VideoDecoder decoder(*movie);
    std::vector<kaltis::RgbaImage> in_sequence;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto frame = decoder.decode_frame(i);
        if (movie->codec == kaltis::VideoCodec::unsupported) require(!frame.ok());
        in_sequence.push_back(frame.ok() ? *frame : kaltis::RgbaImage{});
        if (!frame) continue;
        require(frame->width == movie->width && frame->height == movie->height);
        require(frame->pixels.size() == frame_pixels * 4);
        for (std::size_t p = 3; p < frame->pixels.size(); p += 4) require(frame->pixels[p] == 255);
    }
    if (restarts_at_zero && frames > 0) {
        kaltis::VideoDecoder seeking(*movie);
        for (std::size_t i : {frames - 1, frames / 2, std::size_t{0}}) {
            const auto frame = seeking.decode_frame(i);
            if (frame.ok() && !in_sequence[i].pixels.empty()) require(*frame == in_sequence[i]);
        }
    }
    require(!decoder.decode_frame(movie->frames.size()).ok());

    const auto sound = kaltis::audio_pcm(*movie);
    if (sound) {
        require(sound->samples.size() <= size);
        require(sound->samples.size() % sound->format.block_align == 0);
        const auto wave = kaltis::read_wave(kaltis::wave_file(sound->format, sound->samples));
        require(wave.ok() && wave->format == sound->format && wave->data_size == sound->samples.size());
    }
    return 0;
}
