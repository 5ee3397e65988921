/*
 * Gives each decode error a short fixed phrase for logs; the switch has no default, so a value
 * outside the enumerators drops past it to "unknown error".
 */
#include "core/media/media_decoding.h"

namespace kaltis {

std::string_view media_decode_error_text(MediaDecodeError error) {
    switch (error) {
    case MediaDecodeError::not_this_kind: return "not a file of this kind";
    case MediaDecodeError::truncated: return "cut short";
    case MediaDecodeError::bad_header: return "broken header";
    case MediaDecodeError::too_large: return "too large";
    case MediaDecodeError::unsupported: return "unsupported form";
    case MediaDecodeError::no_stream: return "no such stream";
    case MediaDecodeError::no_frame: return "no such frame";
    }
    return "unknown error";
}

}  // namespace kaltis
