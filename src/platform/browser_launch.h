#pragma once
// Hands a local file to the desktop's default web browser.

#include <string>

namespace kaltis::platform {

// false when no browser could be reached (nothing registered to open it, no
// launcher on the PATH). A browser that fails after starting goes unnoticed:
// the launch does not wait for it.
bool open_in_default_browser(const std::string& file_path);

}  // namespace kaltis::platform
