#pragma once
// Hands a local file to the desktop's default web browser.

#include <string>

namespace kaltis::platform {

// How long Pomoć waits for the desktop's opener to say whether it found a
// program for the page. Openers that hand the page to a browser or to the
// desktop's own launcher end well within it; one still running after it is
// the browser itself, started in the foreground, and so was reached.
inline constexpr int opener_verdict_ms = 2000;

// false when no browser could be reached: nothing registered to open it, no
// opener on the PATH, or an opener that gave up (no program for HTML pages,
// a handler that failed to start) within opener_verdict_ms.
bool open_in_default_browser(const std::string& file_path);

}  // namespace kaltis::platform
