#pragma once
// Media items decoded in memory: bytes in, pixels or samples out, so a front
// end without a media framework (the browser page) shows what the desktop
// shows through its own. Everything here takes outside input: sizes are
// checked against the bytes present and against the limits below before
// anything is allocated, and no input makes a decoder loop without end.
//
// The decoders: core/media/bmp.h (Windows bitmaps), core/media/wav.h (RIFF
// WAVE), core/media/avi.h (RIFF AVI: MS Video 1, uncompressed frames, PCM
// sound).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace kaltis {

// A picture or video frame: 8-bit red, green, blue, alpha per pixel, rows top
// row first with no padding between them (pixels.size() == width * height *
// 4), the layout of a canvas's ImageData, so a page can hand the bytes over
// as they are (with embind, typed_memory_view(pixels.size(), pixels.data())).
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const RgbaImage&) const = default;
};

// A decoded picture or frame has at most this many pixels (64 MiB of RGBA)
// and neither side longer than max_media_side; a header asking for more is
// refused before anything is allocated. A puzzle's pictures and videos are a
// few hundred pixels a side.
inline constexpr std::uint64_t max_media_pixels = 16u << 20;
inline constexpr std::uint32_t max_media_side = 16384;

enum class MediaDecodeError {
    not_this_kind = 1,  // the bytes do not start as the kind of file asked for
    truncated,          // they end before a header or the data it declares
    bad_header,         // a header field that no such file can have (detail: which)
    too_large,          // a picture beyond max_media_pixels or max_media_side
    unsupported,        // a well-formed file in a form not decoded here; the
                        // detail names it: a compression, a bit depth, a
                        // FOURCC ("IV50"), a sound format ("0x0055")
    no_stream,          // an AVI without the video (or, for audio_pcm, sound) stream asked for
    no_frame,           // a frame index beyond the movie's frames
};

// What went wrong, in a few words for a log.
std::string_view media_decode_error_text(MediaDecodeError error);

template <typename T>
using MediaDecoded = Result<T, MediaDecodeError>;

inline Error<MediaDecodeError> media_error(MediaDecodeError code, std::string detail = {}) {
    return {code, std::move(detail)};
}

}  // namespace kaltis
