#pragma once
// AVI videos (".avi" media items): the headers, the video stream's frames
// decoded to RGBA and the sound stream's samples, so a front end shows the
// video frame by frame with its sound as the desktop's player does.
//
//   auto movie = read_avi(bytes);                 // headers and where every frame lies
//   if (!movie) ...;                              // not an AVI, cut short in its headers ...
//   if (movie->codec == VideoCodec::unsupported)  // "cannot be played here": movie->codec_name
//   VideoDecoder decoder(*movie);
//   auto frame = decoder.decode_frame(i);         // frame i, shown at movie->frame_start_microseconds(i)
//   auto sound = audio_pcm(*movie);               // wave_file(sound->format, sound->samples) plays it
//
// Decoded: Microsoft Video 1 (FOURCC "CRAM", "MSVC", "WHAM", in either case),
// 8-bit palettized or 16-bit RGB555, and uncompressed frames (BI_RGB, "DIB ",
// "RGB ", "raw "; 8-bit palettized, 16-bit X1R5G5B5, 24- and 32-bit). Any
// other compression reads as a movie of an unsupported codec, named by its
// FOURCC, so its sound and size are still there. The colours are those of
// the desktop's video path: 5-bit channels widen by repeating their top bits.
//
// The frames are found through the idx1 index when it matches the movie
// list, else by walking the movie list (also into its "rec " lists); a file
// cut short keeps the frames that are whole. Palette changes inside the movie
// list ("##pc" chunks) and the extra RIFF parts of files over 1 GB (OpenDML)
// are not read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/media_decoding.h"
#include "core/media/wav.h"

namespace kaltis {

enum class VideoCodec { ms_video1, uncompressed, unsupported };

// A stream's header (strh) as the file gives it.
struct AviStream {
    std::string type;     // "vids", "auds", "txts", ... (fourcc_text of the bytes)
    std::string handler;  // its fccHandler, "" when zero
    std::uint32_t scale = 0;  // time unit: rate / scale frames or samples a second
    std::uint32_t rate = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // in its units
};

// Where one chunk of a stream lies in the file's bytes.
struct AviChunk {
    std::size_t offset = 0;  // of its first data byte
    std::size_t size = 0;    // 0 for a dropped video frame: the one before stays
    bool key = false;        // a key frame by the index (frame 0 always counts as one)
};

struct AviMovie {
    std::shared_ptr<const std::string> bytes;  // the whole file, shared by copies of the movie

    // The main header (avih).
    std::uint32_t main_microseconds_per_frame = 0;
    std::uint32_t main_total_frames = 0;
    std::vector<AviStream> streams;  // in file order

    // The first video stream.
    std::size_t video_stream = 0;            // its number in `streams`
    std::uint32_t microseconds_per_frame = 0;  // from its scale and rate, else the main header's
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bit_count = 0;
    bool top_down = false;  // uncompressed rows stored top row first (a negative height)
    VideoCodec codec = VideoCodec::unsupported;
    std::string codec_name;  // the compression as text: "CRAM", "BI_RGB", "IV50", "0x00000003"
    std::vector<std::array<std::uint8_t, 4>> palette;  // RGBA, for 8-bit frames
    std::vector<AviChunk> frames;
    bool indexed = false;  // the frames (and sound chunks) were found through idx1

    // The first audio stream, when there is one.
    std::optional<std::size_t> audio_stream;
    WaveFormat audio_format;  // as its strf gives it (format tag, channels, rate, bits)
    std::vector<AviChunk> audio_chunks;

    // Where frame `index` starts, from the stream's rate and scale (without
    // the rounding of microseconds_per_frame adding up).
    std::uint64_t frame_start_microseconds(std::size_t index) const;
};

// Refused: not "RIFF" ... "AVI " (not_this_kind); no main header or no
// stream list (truncated or bad_header); no video stream (no_stream); a frame
// size beyond max_media_pixels (too_large); no frame timing at all (bad_header).
MediaDecoded<AviMovie> read_avi(std::string_view bytes);

// The frames of one movie as pictures. MS Video 1 frames repaint only what
// changed since the frame before, so the decoder keeps the last picture:
// asking for the next frames decodes just those; asking for an earlier one
// starts again from the key frame at or before it (from black).
class VideoDecoder {
public:
    explicit VideoDecoder(AviMovie movie);

    const AviMovie& movie() const { return movie_; }
    std::size_t frame_count() const { return movie_.frames.size(); }

    // Frame `index` (0-based): no_frame beyond the last; unsupported (the
    // detail the codec's name) for a codec not decoded here; truncated for
    // an uncompressed frame shorter than its picture, after which the
    // picture is the one before. MS Video 1 data that ends early leaves the
    // rest of the picture as it was, as the desktop's decoder does.
    MediaDecoded<RgbaImage> decode_frame(std::size_t index);

    // The picture of the frame last decoded, without a copy: width x height
    // opaque black before the first.
    const RgbaImage& picture() const { return picture_; }

private:
    // Decodes frame `index` over the picture of the one before.
    MediaDecoded<bool> apply(std::size_t index);

    AviMovie movie_;
    RgbaImage picture_;
    std::optional<std::size_t> decoded_;  // the frame the picture shows
};

// The sound stream's samples in order: no_stream without one, unsupported
// for a format other than PCM or float (the detail its tag). At most as many
// bytes as the file has.
struct PcmAudio {
    WaveFormat format;
    std::string samples;
};
MediaDecoded<PcmAudio> audio_pcm(const AviMovie& movie);

}  // namespace kaltis
