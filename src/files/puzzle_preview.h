#pragma once
// The open dialog's short description of a puzzle file, read from its header.

#include <string>
#include <string_view>

namespace kaltis {

// The preview lines joined by CR, in YU-ASCII. An incomplete header gives the
// items built before the first missing line.
std::string preview_text(std::string_view file_bytes);

}  // namespace kaltis
