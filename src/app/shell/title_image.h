#pragma once

namespace kaltis {
namespace platform { class PictureBox; }

// The 420 x 420 picture the grid shows until the first puzzle is loaded.
void draw_title_image(platform::PictureBox& picture);

}  // namespace kaltis
