/*
 * Holds the arithmetic of the zoom steps: scaling lengths, moving from one step to the next,
 * finding the largest that fits, and converting steps to and from text. The functions keep no
 * state, and the current percent and the limit come from the caller.
 */
#include "core/view/zoom_steps.h"

#include <algorithm>
#include <cmath>

namespace kaltis {

bool is_zoom_step(int percent) {
    return percent >= designed_zoom && percent <= largest_zoom && (percent - designed_zoom) % zoom_step == 0;
}

int zoomed(int design_pixels, int percent) {
    return static_cast<int>(std::lround(static_cast<double>(design_pixels) * percent / 100.0));
}

int changed_zoom(int percent, ZoomChange change, int largest) {
    const int top = std::clamp(largest, designed_zoom, largest_zoom);
    // The step at or under percent: 130 gives 125, so Larger leads to 150 and Smaller to 125,
    // while exactly 125 goes down to 100. Anything under 100 counts as 100.
    const int below = designed_zoom + (std::max(percent, designed_zoom) - designed_zoom) / zoom_step * zoom_step;
    int next = designed_zoom;
    switch (change) {
        case ZoomChange::Larger:
            next = below + zoom_step;
            break;
        case ZoomChange::Smaller:
            next = below == percent ? below - zoom_step : below;
            break;
        case ZoomChange::Designed:
            next = designed_zoom;
            break;
    }
    // The limit is returned as it stands when next passes it, so largest has to be a step itself
    // for the result to be one.
    return std::clamp(next, designed_zoom, top);
}

int largest_fitting_zoom(const ZoomedWindow& window, int area_width, int area_height) {
    for (int percent = largest_zoom; percent > designed_zoom; percent -= zoom_step) {
        // Only the client area is scaled. A client width of 800 with a frame of 10 needs 1210 at
        // 150%.
        const bool fits = zoomed(window.client_width, percent) + window.frame_width <= area_width &&
                          zoomed(window.client_height, percent) + window.frame_height <= area_height;
        if (fits) return percent;
    }
    return designed_zoom;
}

std::vector<int> zoom_steps_up_to(int largest) {
    std::vector<int> steps;
    for (int percent = designed_zoom; percent <= std::min(largest, largest_zoom); percent += zoom_step)
        steps.push_back(percent);
    // A limit under 100 leaves the loop empty; callers still get one step.
    if (steps.empty()) steps.push_back(designed_zoom);
    return steps;
}

std::string zoom_text(int percent) { return std::to_string(percent) + "%"; }

std::optional<int> zoom_from_text(std::string_view text) {
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    // The percent sign is optional, but only one is removed. Three digits at most also keep the
    // sum far from overflow.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int percent = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        percent = percent * 10 + (c - '0');
    }
    if (!is_zoom_step(percent)) return std::nullopt;
    return percent;
}

}  // namespace kaltis
