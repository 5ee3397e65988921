/*
 * Turns the bytes of an AVI into a table of where its video and sound chunks lie, then into RGBA
 * pictures and sound samples. read_avi goes through the RIFF chunks, settles on the first video
 * and the first audio stream and fills an AviMovie, taking the chunk places from read_index when
 * that accepts the index and from walk_movie_list otherwise. Chunk offsets count from the start of
 * the file, so they have meaning only with the copy of the bytes the movie keeps. VideoDecoder
 * plays the chunks over one kept picture, which makes frame order matter; audio_pcm joins the
 * sound chunks and needs no decoder.
 */
#include "core/media/avi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/media/dib.h"
#include "core/media/riff.h"

namespace kaltis {

namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr std::uint32_t index_list_entry = 0x01;  // AVIIF_LIST
constexpr std::uint32_t index_key_frame = 0x10;   // AVIIF_KEYFRAME
// Stands in for colours a palette does not hold, and for the picture before the first frame.
constexpr Rgba opaque_black{0, 0, 0, 255};

bool is_ms_video1(std::string_view id) {
    return id == "CRAM" || id == "cram" || id == "MSVC" || id == "msvc" || id == "WHAM" || id == "wham";
}

// Plain pixels may be marked by the BI_RGB number or by one of these ids in the same field, so
// both are tested.
bool is_uncompressed(std::uint32_t compression, std::string_view id) {
    return compression == dib::bi_rgb || id == "DIB " || id == "RGB " || id == "raw ";
}

std::string compression_name(std::uint32_t compression, std::string_view id) {
    switch (compression) {
    case dib::bi_rgb: return "BI_RGB";
    case dib::bi_rle8: return "BI_RLE8";
    case dib::bi_rle4: return "BI_RLE4";
    case dib::bi_bitfields: return "BI_BITFIELDS";
    default: return riff::fourcc_text(id);
    }
}

// The stream a chunk of the movie list belongs to: its id starts with the
// stream's number in two decimal digits ("00dc", "01wb").
std::optional<std::size_t> chunk_stream(std::string_view id) {
    // The length test comes first so that the indexing stays in range. "01wb" gives 0 * 10 + 1 =
    // 1; "LIST" or "JUNK" belongs to no stream.
    if (id.size() != 4 || id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9') return std::nullopt;
    return static_cast<std::size_t>((id[0] - '0') * 10 + (id[1] - '0'));
}

// The id must have at least two characters, or substr throws. Callers ask chunk_stream first,
// which lets through only ids of four.
bool is_palette_change(std::string_view id) { return id.substr(2) == "pc"; }

// The chunks of the two streams that the movie list holds, in its order.
struct StreamChunks {
    std::vector<AviChunk> video;
    std::vector<AviChunk> audio;
};

// Appends to `out` the chunks of the movie's two streams between `begin` and `end`, in file order.
// It calls itself for a "rec " list with `inside_record` set, and a list met there is passed over,
// so crafted nesting cannot deepen the recursion beyond one level. The movie's stream numbers must
// be set before the call.
void walk_movie_list(std::string_view bytes, std::size_t begin, std::size_t end, const AviMovie& movie,
                     bool inside_record, StreamChunks& out) {
    for (const riff::Chunk& chunk : riff::chunks(bytes, begin, end)) {
        if (chunk.id == "LIST") {
            // The data of a list starts with its four-character type, so its chunks begin 4 bytes
            // in.
            if (!inside_record && chunk.list_type(bytes) == "rec ")
                walk_movie_list(bytes, chunk.data + 4, chunk.data + chunk.size, movie, true, out);
            continue;
        }
        const auto stream = chunk_stream(chunk.id);
        if (!stream) continue;
        // A palette change of the video stream falls through to the audio test, whose stream
        // number differs, and so is dropped.
        if (*stream == movie.video_stream && !is_palette_change(chunk.id)) {
            // A frame cut short by the end of the file is not shown at all.
            if (!chunk.cut) out.video.push_back({chunk.data, chunk.size, out.video.empty()});
        } else if (movie.audio_stream && *stream == *movie.audio_stream) {
            out.audio.push_back({chunk.data, chunk.size, false});
        }
    }
}

// The chunks through the idx1 index, whose offsets count from the "movi" of
// the movie list or, in some writers' files, from the start of the file.
// Nothing when an entry of the two streams does not lead to a chunk of its id.
std::optional<StreamChunks> read_index(std::string_view bytes, const riff::Chunk& index, std::size_t movie_list,
                                       const AviMovie& movie) {
    // An index entry is 16 bytes: chunk id, flags, offset and size, 4 bytes each. A partial entry
    // at the end is left out by the division.
    const std::size_t count = index.size / 16;
    const auto wanted = [&movie](std::string_view id) {
        const auto stream = chunk_stream(id);
        return stream && (*stream == movie.video_stream || (movie.audio_stream && *stream == *movie.audio_stream));
    };
    // Tells whether a chunk header with this id stands at `at`. The position is 64-bit because
    // base plus offset can pass 32 bits, and it is compared with the file size before it is
    // narrowed.
    const auto leads_to = [bytes](std::uint64_t at, std::string_view id) {
        return at <= bytes.size() && riff::has(bytes, static_cast<std::size_t>(at), 8) &&
               bytes.substr(static_cast<std::size_t>(at), 4) == id;
    };
    // The first entry of a wanted stream settles the base for the whole index. With "movi" at 2000
    // and an offset of 4, a matching id at 2004 means offsets from the list; failing that, a match
    // at 4 would mean offsets from the start of the file.
    std::optional<std::uint64_t> base;
    for (std::size_t i = 0; i < count && !base; ++i) {
        const std::size_t e = index.data + 16 * i;
        const std::string_view id = bytes.substr(e, 4);
        if (!wanted(id) || (riff::u32(bytes, e + 4) & index_list_entry)) continue;
        const std::uint64_t offset = riff::u32(bytes, e + 8);
        if (leads_to(movie_list + offset, id)) base = movie_list;
        else if (leads_to(offset, id)) base = 0;
        else return std::nullopt;
    }
    // No entry belongs to either stream, so the index is of no use and the caller walks the list
    // instead.
    if (!base) return std::nullopt;

    StreamChunks found;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = index.data + 16 * i;
        const std::string_view id = bytes.substr(e, 4);
        const std::uint32_t flags = riff::u32(bytes, e + 4);
        if (!wanted(id) || (flags & index_list_entry)) continue;
        const std::uint64_t at = *base + riff::u32(bytes, e + 8);
        // One entry that misses its chunk discards all that was gathered, so the result is never a
        // mix of indexed and walked chunks.
        if (!leads_to(at, id)) return std::nullopt;
        const std::size_t data = static_cast<std::size_t>(at) + 8;
        const std::size_t room = bytes.size() - data;
        // The size stands both in the index entry and in the chunk's own header, 4 bytes before
        // the data. The smaller is taken, so when they disagree no bytes beyond either claim are
        // read.
        const std::size_t declared = std::min<std::uint64_t>(riff::u32(bytes, e + 12), riff::u32(bytes, data - 4));
        const std::size_t size = std::min(declared, room);
        if (*chunk_stream(id) == movie.video_stream) {
            if (is_palette_change(id)) continue;
            // A video frame that runs past the end of the file is dropped, while a sound chunk in
            // the same state is kept up to `room`, since the samples that are there can still be
            // played.
            if (declared > room) continue;
            // The first frame kept counts as a key frame whatever its flags say, so there is a
            // place to start from.
            found.video.push_back({data, size, found.video.empty() || (flags & index_key_frame) != 0});
        } else {
            found.audio.push_back({data, size, false});
        }
    }
    // An index with sound entries but no frames is refused too, which lets the walk look for the
    // frames.
    if (found.video.empty()) return std::nullopt;
    return found;
}

// A part that is not found is blamed on the file's end when the list that should hold it was cut,
// and on the file's contents otherwise.
MediaDecodeError missing(bool cut) { return cut ? MediaDecodeError::truncated : MediaDecodeError::bad_header; }

// The result points into `chunks` and is valid only as long as that vector lives unchanged; the
// same goes for find_list.
const riff::Chunk* find(const std::vector<riff::Chunk>& chunks, std::string_view id) {
    for (const riff::Chunk& chunk : chunks)
        if (chunk.id == id) return &chunk;
    return nullptr;
}

const riff::Chunk* find_list(std::string_view bytes, const std::vector<riff::Chunk>& chunks, std::string_view type) {
    for (const riff::Chunk& chunk : chunks)
        if (chunk.id == "LIST" && chunk.list_type(bytes) == type) return &chunk;
    return nullptr;
}

bool ends_cut(const std::vector<riff::Chunk>& chunks) { return chunks.empty() || chunks.back().cut; }

// RGBA of a 15-bit colour, its 5-bit channels widened as the desktop's video
// path widens them.
const std::vector<Rgba>& rgb555_colours() {
    // Built on the first call and shared from then on; the initialisation of a local static is
    // safe across threads. Its 32768 entries cover each 15-bit value, so a lookup needs no range
    // check once the top bit is masked off.
    static const std::vector<Rgba> table = [] {
        std::vector<Rgba> colours(1 << 15);
        for (unsigned v = 0; v < colours.size(); ++v) {
            // The top three bits are repeated below the five: 31 gives 248 | 7 = 255 and 16 gives
            // 128 | 4 = 132, so full intensity reaches 255.
            const auto widen = [](unsigned c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); };
            colours[v] = {widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31), 255};
        }
        return colours;
    }();
    return table;
}

// One frame of Microsoft Video 1 painted over `picture`. The frame is a run
// of 4 x 4 blocks from the bottom block row up, left to right; a block's 16
// flag bits go from its bottom row up, left to right, a set bit taking the
// first colour of the pair. Each block is a skip code (0x84-0x87 in its second
// byte: this and the next blocks keep the picture before), one colour, two
// colours, or eight (two for each quarter of the block). Rows and columns
// beyond the last whole block are never painted; data that ends early leaves
// the blocks after it as they were.
void paint_ms_video1(std::string_view data, bool eight_bit, const std::vector<Rgba>& palette, RgbaImage& picture) {
    // Read as unsigned bytes, since a plain char may be signed and values from 0x80 up would then
    // break the comparisons below.
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::size_t n = data.size();
    // The division leaves out a partial block: a width of 10 gives 2 blocks, and columns 8 and 9
    // stay untouched.
    const std::uint32_t blocks_wide = picture.width / 4;
    const std::uint32_t blocks_high = picture.height / 4;
    const std::vector<Rgba>& rgb555 = rgb555_colours();
    const auto indexed = [&palette](unsigned i) -> const Rgba& {
        return i < palette.size() ? palette[i] : opaque_black;
    };
    const auto direct = [&rgb555](unsigned v) -> const Rgba& { return rgb555[v & 0x7FFF]; };
    const auto u16 = [b](std::size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
    std::size_t at = 0;
    // A skip code of 0 skips every block left, as the desktop's decoder reads it.
    long long skip = 0;
    for (std::uint32_t by = 0; by < blocks_high; ++by) {
        // The lowest pixel row of this block row: with 3 block rows, the first read has its bottom
        // at row 11 and the last at row 3.
        const std::uint32_t bottom = (blocks_high - by) * 4 - 1;
        for (std::uint32_t bx = 0; bx < blocks_wide; ++bx) {
            // Counts down blocks still to be left alone. A negative count never reaches 0 here,
            // which is how a skip code of 0 lasts until the end of the frame.
            if (skip != 0) {
                --skip;
                continue;
            }
            // Each advance of `at` follows a check like this one, so `at` never passes `n` and the
            // unsigned subtraction cannot wrap.
            if (n - at < 2) return;
            const unsigned byte_a = b[at];
            const unsigned byte_b = b[at + 1];
            at += 2;
            if ((byte_b & 0xFC) == 0x84) {
                // The block just read is itself one of those skipped, hence the minus 1. Bytes 05
                // 85 give 256 + 5 - 1 = 260 more blocks; 01 84 gives 0, this block alone; 00 84
                // gives -1.
                skip = static_cast<long long>((byte_b - 0x84) << 8) + byte_a - 1;
                continue;
            }
            Rgba colours[8];
            unsigned flags = 0;
            int kinds = 1;  // 1, 2 or 8 colours
            if (eight_bit) {
                // In 8-bit data the second byte selects the form: below 0x80 two palette indexes
                // follow, from 0x90 up eight follow, and what lies between, apart from the skip
                // codes, is one colour whose index is the first byte.
                if (byte_b < 0x80) {
                    if (n - at < 2) return;
                    colours[0] = indexed(b[at]);
                    colours[1] = indexed(b[at + 1]);
                    at += 2;
                    kinds = 2;
                } else if (byte_b >= 0x90) {
                    if (n - at < 8) return;
                    for (int i = 0; i < 8; ++i) colours[i] = indexed(b[at + i]);
                    at += 8;
                    kinds = 8;
                } else {
                    colours[0] = indexed(byte_a);
                }
            } else if (byte_b < 0x80) {
                if (n - at < 4) return;
                // In 16-bit data the top bit of the first colour is no part of the colour: when
                // set, six more colours follow the first two. `direct` masks it off for the
                // lookup.
                const unsigned first = u16(at);
                colours[0] = direct(first);
                colours[1] = direct(u16(at + 2));
                at += 4;
                kinds = 2;
                if (first & 0x8000) {
                    if (n - at < 12) return;
                    for (int i = 2; i < 8; ++i) colours[i] = direct(u16(at + 2 * (i - 2)));
                    at += 12;
                    kinds = 8;
                }
            } else {
                // With the top bit of the code word set, the word itself is the colour and no data
                // follows it.
                colours[0] = direct(byte_b << 8 | byte_a);
            }
            // The two code bytes double as the flag bits, lowest bit first, and the loop below
            // shifts one out for each pixel. A block of one colour ignores them.
            flags = byte_b << 8 | byte_a;
            for (unsigned py = 0; py < 4; ++py) {
                std::uint8_t* row = picture.pixels.data() + (static_cast<std::size_t>(bottom - py) * picture.width + bx * 4) * 4;
                for (unsigned px = 0; px < 4; ++px, flags >>= 1) {
                    // Inverted, so that a set bit picks colour 0 of the pair and a clear bit
                    // colour 1.
                    const unsigned pick = (flags & 1) ^ 1;
                    // With eight colours, the pair depends on the quarter: py of 2 or 3 (the upper
                    // half) adds 4 and px of 2 or 3 adds 2. For py = 3, px = 2 and a clear bit the
                    // index is 4 + 2 + 1 = 7.
                    const Rgba& colour = kinds == 1   ? colours[0]
                                         : kinds == 2 ? colours[pick]
                                                      : colours[((py & 2) << 1) + (px & 2) + pick];
                    std::memcpy(row + 4 * px, colour.data(), 4);
                }
            }
        }
    }
}

void fill_black(RgbaImage& picture) {
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) std::memcpy(&picture.pixels[i], opaque_black.data(), 4);
}

}  // namespace

// Computes from the frame number in one step, so rounding does not add up: at rate 15 and scale 1,
// frame 15 starts at exactly 1000000, where 15 times the rounded 66667 would give 1000005. The
// rounded frame time is used only when scale or rate is 0.
std::uint64_t AviMovie::frame_start_microseconds(std::size_t index) const {
    if (video_stream < streams.size()) {
        const AviStream& video = streams[video_stream];
        if (video.scale != 0 && video.rate != 0)
            return static_cast<std::uint64_t>(
                std::llround(static_cast<double>(index) * 1e6 * video.scale / video.rate));
    }
    return static_cast<std::uint64_t>(index) * microseconds_per_frame;
}

// Reads the headers in the order they depend on each other: main header, stream list, video
// format, frame time, and last the movie list, since finding chunks needs both stream numbers.
// Missing headers are errors, but a file without a movie list still gives a movie, with no frames.
MediaDecoded<AviMovie> read_avi(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "AVI ")
        return media_error(MediaDecodeError::not_this_kind);
    // The RIFF size is not trusted: the chunks run to the end of the bytes.
    const std::vector<riff::Chunk> top = riff::chunks(bytes, 12, bytes.size());
    const riff::Chunk* header_list = find_list(bytes, top, "hdrl");
    if (!header_list) return media_error(missing(ends_cut(top)), "hdrl");
    const std::vector<riff::Chunk> headers =
        riff::chunks(bytes, header_list->data + 4, header_list->data + header_list->size);
    const riff::Chunk* main = find(headers, "avih");
    if (!main || main->size < 40) return media_error(missing(header_list->cut), "avih");

    AviMovie movie;
    movie.main_microseconds_per_frame = riff::u32(bytes, main->data);
    movie.main_total_frames = riff::u32(bytes, main->data + 16);

    // Holds a value only once a "vids" stream was met, which tells stream 0 from no stream at all.
    std::optional<std::size_t> video;
    std::optional<riff::Chunk> video_format;  // a copy: each list's chunks go with it
    for (const riff::Chunk& list : headers) {
        if (list.id != "LIST" || list.list_type(bytes) != "strl") continue;
        const std::vector<riff::Chunk> parts = riff::chunks(bytes, list.data + 4, list.data + list.size);
        const riff::Chunk* strh = find(parts, "strh");
        if (!strh || strh->size < 36) return media_error(missing(list.cut), "strh");
        const riff::Chunk* strf = find(parts, "strf");
        AviStream stream;
        stream.type = riff::fourcc_text(bytes.substr(strh->data, 4));
        if (riff::u32(bytes, strh->data + 4) != 0) stream.handler = riff::fourcc_text(bytes.substr(strh->data + 4, 4));
        stream.scale = riff::u32(bytes, strh->data + 20);
        stream.rate = riff::u32(bytes, strh->data + 24);
        stream.start = riff::u32(bytes, strh->data + 28);
        stream.length = riff::u32(bytes, strh->data + 32);
        // Streams of other types are counted and stored as well, because the digits in chunk ids
        // number the streams in file order.
        const std::size_t number = movie.streams.size();
        if (stream.type == "vids" && !video) {
            if (!strf) return media_error(missing(list.cut), "video strf");
            video = number;
            video_format = *strf;
        } else if (stream.type == "auds" && !movie.audio_stream) {
            movie.audio_stream = number;
            // The tag stays 0 when the strf is absent or shorter than the 16 bytes read below, so
            // no format is claimed that the file did not give.
            movie.audio_format.format_tag = 0;
            if (strf && strf->size >= 16) {
                const std::size_t f = strf->data;
                movie.audio_format.format_tag = riff::u16(bytes, f);
                movie.audio_format.channels = riff::u16(bytes, f + 2);
                movie.audio_format.sample_rate = riff::u32(bytes, f + 4);
                movie.audio_format.block_align = riff::u16(bytes, f + 12);
                movie.audio_format.bits_per_sample = riff::u16(bytes, f + 14);
                // 0xFFFE marks the extensible wave format, whose real tag is the first two bytes
                // of the sub-format 24 bytes in.
                if (movie.audio_format.format_tag == 0xFFFE && strf->size >= 40)
                    movie.audio_format.format_tag = riff::u16(bytes, f + 24);
            }
        }
        movie.streams.push_back(std::move(stream));
    }
    if (!video) return media_error(MediaDecodeError::no_stream, "video");
    movie.video_stream = *video;

    // The strf of a video stream is a DIB info header with the palette after it.
    const std::size_t format_end = video_format->data + video_format->size;
    // The view is cut at the end of the strf, so neither header nor palette can be read from the
    // chunks behind it. A short palette is accepted here; its missing colours show as black.
    auto format = dib::read_header(bytes.substr(0, format_end), video_format->data, format_end, true);
    if (!format) return format.error();
    movie.width = format->width;
    movie.height = format->height;
    movie.bit_count = format->bit_count;
    movie.top_down = format->top_down;
    movie.palette = format->palette;
    movie.codec_name = compression_name(format->compression, format->compression_id);
    const std::uint16_t bits = format->bit_count;
    if (is_ms_video1(format->compression_id) && (bits == 8 || bits == 16)) {
        movie.codec = VideoCodec::ms_video1;
    } else if (is_uncompressed(format->compression, format->compression_id) &&
               (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        // Reached only for depths dib::decode_rows handles with a byte or more per pixel.
        movie.codec = VideoCodec::uncompressed;
    } else if (is_ms_video1(format->compression_id) || is_uncompressed(format->compression, format->compression_id)) {
        // A known compression at a depth not decoded here stays unsupported, and the depth is
        // added to the name to say why, as in "CRAM 24-bit".
        movie.codec_name += " " + std::to_string(bits) + "-bit";
    }

    const AviStream& stream = movie.streams[movie.video_stream];
    std::uint64_t per_frame = movie.main_microseconds_per_frame;
    // A scale of 1001 and a rate of 30000 give 33367 microseconds. The result is 0 when the rate
    // is very large against the scale, so the check below covers this case as well as an empty
    // main header.
    if (stream.scale != 0 && stream.rate != 0)
        per_frame = static_cast<std::uint64_t>(std::llround(1e6 * stream.scale / stream.rate));
    if (per_frame == 0) return media_error(MediaDecodeError::bad_header, "frame rate");
    movie.microseconds_per_frame = static_cast<std::uint32_t>(std::min<std::uint64_t>(per_frame, UINT32_MAX));

    if (const riff::Chunk* movie_list = find_list(bytes, top, "movi")) {
        std::optional<StreamChunks> chunks;
        if (const riff::Chunk* index = find(top, "idx1")) chunks = read_index(bytes, *index, movie_list->data, movie);
        movie.indexed = chunks.has_value();
        if (!chunks) {
            chunks.emplace();
            walk_movie_list(bytes, movie_list->data + 4, movie_list->data + movie_list->size, movie, false, *chunks);
        }
        movie.frames = std::move(chunks->video);
        movie.audio_chunks = std::move(chunks->audio);
    }
    // The caller's view may go away, so the movie takes its own copy; the offsets found above hold
    // for it unchanged.
    movie.bytes = std::make_shared<const std::string>(bytes);
    return movie;
}

VideoDecoder::VideoDecoder(AviMovie movie) : movie_(std::move(movie)) {
    picture_.width = movie_.width;
    picture_.height = movie_.height;
    picture_.pixels.resize(static_cast<std::size_t>(movie_.width) * movie_.height * 4);
    fill_black(picture_);
}

// The index must be in range; decode_frame checks that. An empty chunk succeeds and leaves the
// picture as it is.
MediaDecoded<bool> VideoDecoder::apply(std::size_t index) {
    const AviChunk& chunk = movie_.frames[index];
    if (chunk.size == 0) return true;
    const std::string_view data = std::string_view(*movie_.bytes).substr(chunk.offset, chunk.size);
    if (movie_.codec == VideoCodec::ms_video1) {
        paint_ms_video1(data, movie_.bit_count == 8, movie_.palette, picture_);
        return true;
    }
    // Only the fields decode_rows reads are filled in. It checks the data's length before it
    // writes, so a short frame leaves the picture untouched.
    dib::Header header;
    header.width = movie_.width;
    header.height = movie_.height;
    header.top_down = movie_.top_down;
    header.bit_count = movie_.bit_count;
    header.palette = movie_.palette;
    return dib::decode_rows(header, data, dib::Widen5::repeat, picture_.pixels.data());
}

MediaDecoded<RgbaImage> VideoDecoder::decode_frame(std::size_t index) {
    if (index >= movie_.frames.size())
        return media_error(MediaDecodeError::no_frame, std::to_string(index) + " of " +
                                                           std::to_string(movie_.frames.size()));
    if (movie_.codec == VideoCodec::unsupported) return media_error(MediaDecodeError::unsupported, movie_.codec_name);
    if (decoded_ == index) return picture_;

    // The frame to start from: the last at or before `index` that needs no
    // picture before it (every whole uncompressed frame is one).
    const auto starts = [this](std::size_t i) {
        // Frame 0 always qualifies, which ends the backward search below. An empty frame does not,
        // as it repeats the picture before it.
        const AviChunk& frame = movie_.frames[i];
        return i == 0 || (frame.size > 0 && (frame.key || movie_.codec == VideoCodec::uncompressed));
    };
    std::size_t start = index;
    while (!starts(start)) --start;
    std::size_t from = start;
    // Goes on from the kept picture if it lies between the start and the wanted frame. With a key
    // frame at 8 and frame 10 decoded, asking for 13 decodes 11 to 13; asking for 9 goes back to
    // 8.
    if (decoded_ && *decoded_ >= start && *decoded_ < index) {
        from = *decoded_ + 1;
    } else if (movie_.codec == VideoCodec::ms_video1) {
        // A frame may skip blocks even at the starting point, and those must show black instead of
        // remains of the picture decoded last.
        fill_black(picture_);
    }
    MediaDecoded<bool> last = true;
    // Only the result of the wanted frame is kept; a failure in a frame on the way does not stop
    // the run.
    for (std::size_t i = from; i <= index; ++i) last = apply(i);
    decoded_ = index;
    if (!last) return last.error();
    return picture_;
}

MediaDecoded<PcmAudio> audio_pcm(const AviMovie& movie) {
    if (!movie.audio_stream) return media_error(MediaDecodeError::no_stream, "audio");
    auto format = checked_wave_format(movie.audio_format);
    if (!format) return format.error();
    PcmAudio audio;
    audio.format = *format;
    const std::string_view bytes = movie.bytes ? std::string_view(*movie.bytes) : std::string_view();
    // An index may name one chunk many times: the samples stay within the
    // size of the file.
    for (const AviChunk& chunk : movie.audio_chunks) {
        // The room left is the file size less what was gathered, held at 0 so that the subtraction
        // cannot wrap.
        const std::size_t room = bytes.size() - std::min(bytes.size(), audio.samples.size());
        audio.samples.append(bytes.substr(chunk.offset, std::min(chunk.size, room)));
    }
    // Drops a partial sample block at the end: 10 bytes with a block_align of 4 become 8.
    // block_align must not be 0 here.
    audio.samples.resize(audio.samples.size() - audio.samples.size() % audio.format.block_align);
    return audio;
}

}  // namespace kaltis
