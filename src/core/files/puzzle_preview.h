#pragma once
// The open dialog's short description of a puzzle file, read from its header.

#include <cstddef>
#include <string>
#include <string_view>

namespace kaltis {

// The preview lines joined by CR, in YU-ASCII. An incomplete header gives the
// items built before the first missing line.
std::string preview_text(std::string_view file_bytes);

// How much of one header line the preview keeps. A longer line is cut there
// and "..." put after it, so that a file with a giant line costs no more than
// a label's worth of memory; the loader reads such lines whole.
inline constexpr std::size_t preview_line_limit = 256;

// The first nine lines of the file at `path` (fewer when the file ends
// sooner), each cut to preview_line_limit bytes, every one ended by CR LF:
// the input of preview_text. Only a regular file is read: a named pipe, a
// device or a folder gives "" at once instead of waiting for a writer. At
// most max_puzzle_file_size bytes are read, in 64 KiB pieces: a file that
// holds fewer lines in that much has no more header to show.
std::string read_preview_header(const std::string& path);

}  // namespace kaltis
