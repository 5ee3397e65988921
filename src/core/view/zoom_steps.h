#pragma once
// The sizes a window is shown at: its design, positions and fonts and
// pictures alike, times a factor from 100% to 300% in steps of 25%. At
// those steps a 28-pixel field stays a whole number of pixels, so the grid
// lines fall on pixels at every step.
//
// A window is never made larger than the screen can show: the largest step
// offered is the one at which the window, its frame included, still fits.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis {

inline constexpr int designed_zoom = 100;
inline constexpr int largest_zoom = 300;
inline constexpr int zoom_step = 25;

// 100, 125, ... 300.
bool is_zoom_step(int percent);

// A length of the design, in pixels, at `percent`: rounded to the nearest
// pixel, halves away from zero. Both edges of a control are rounded, not its
// width, so that controls that touch at 100% touch at every step.
int zoomed(int design_pixels, int percent);

enum class ZoomChange {
    Larger,    // Ctrl++
    Smaller,   // Ctrl+-
    Designed,  // Ctrl+0
};
// The step a change leads to from `percent`, never above `largest` (the
// largest that fits) nor below the design. A percent between steps goes to
// the step in the direction asked for.
int changed_zoom(int percent, ZoomChange change, int largest);

struct ZoomedWindow {
    int client_width = 0;   // at 100%
    int client_height = 0;
    int frame_width = 0;    // the window manager's frame, both sides together: it does not grow
    int frame_height = 0;
};
// The largest step at which the window fits into an area of that size;
// 100% when none does (the window is then placed as it always was).
int largest_fitting_zoom(const ZoomedWindow& window, int area_width, int area_height);

// 100%, 125%, ... up to `largest`.
std::vector<int> zoom_steps_up_to(int largest);

// "150%" and back. Text that is not a step (a hand-edited settings line)
// gives none.
std::string zoom_text(int percent);
std::optional<int> zoom_from_text(std::string_view text);

}  // namespace kaltis
