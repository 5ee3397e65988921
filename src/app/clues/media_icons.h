#pragma once
// The four 12 x 12 icons that tell a media clue's kind at the start of its
// first line: 0 picture, 1 text page, 2 sound, 3 video.

#include <optional>
#include <string_view>

namespace kaltis {

namespace platform {
class PictureBox;
}

inline constexpr int media_icon_size = 12;

enum class MediaIcon : int { Picture = 0, Text = 1, Sound = 2, Video = 3 };

// The icon of a media name by its last four characters. The endings are
// compared exactly: ".bmp" and ".BMP" are pictures, ".Bmp" is nothing.
std::optional<MediaIcon> media_icon_for(std::string_view media_name);

// Draws the icon with its top-left corner at (x, y); it covers its whole
// 12 x 12 square, background included.
void draw_media_icon(platform::PictureBox& picture, MediaIcon icon, int x, int y);

}  // namespace kaltis
