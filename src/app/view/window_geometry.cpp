#include "app/view/window_geometry.h"

#include <algorithm>

#include "app/view/main_window.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace kaltis {

namespace {

// Centred on one axis (rounded down, as Int does). A window larger than the
// area starts where the area does, so that its title bar and the row of
// commands stay on the screen; only a border before the client area
// (`overhang`) may then hang over the edge, so that the client area itself
// keeps what room there is.
int centred_start(int area_start, int area_length, int window_length, int overhang) {
    const int room = area_length - window_length;
    const int centred = area_start + (room >= 0 ? room / 2 : -((1 - room) / 2));
    return std::max(area_start - overhang, std::min(centred, area_start + room));
}

void place_on_screen(platform::Window& window) {
    const platform::ScreenArea area = platform::screen_area(window);
    if (area.width <= 0 || area.height <= 0) return;
    const platform::OuterSize outer = platform::outer_size(window);
    const platform::FrameMargins frame = platform::frame_margins(window);
    platform::move_frame_to(window, centred_start(area.left, area.width, outer.width, frame.left),
                            centred_start(area.top, area.height, outer.height, 0));
}

}  // namespace

void apply_startup_geometry(platform::Window& window) {
    // Screen and window both in logical pixels, the frame of the window
    // manager included.
    const platform::ScreenArea area = platform::screen_area(window);
    if (area.height > 0 && platform::outer_size(window).height > area.height) {
        window.set_caption("");
        window.setFixedHeight(window.height() + platform::px(300));
        // A window without a caption has no title bar, as on the desktop the
        // program was made for: the whole row of commands fits on the
        // screen.
        platform::drop_frame(window);
    }
    centre_on_screen(window);
}

void centre_on_screen(platform::Window& window) {
    place_on_screen(window);
    // Once framed, with the frame's real size.
    window.on_frame_change = [&window] { place_on_screen(window); };
}

void save_window_size(SavedSize& saved, platform::Window& window) {
    const platform::OuterSize outer = platform::outer_size(window);
    saved.saved_width = static_cast<Integer>(outer.width * platform::twips_per_pixel);
    saved.saved_height = static_cast<Integer>(outer.height * platform::twips_per_pixel);
}

void spring_back_to_saved_size(const SavedSize& saved, MainWindow& w) {
    if (saved.saved_width <= 0 || saved.saved_height <= 0) return;
    if (w.isMinimized()) return;
    // The frame around the client area is measured as it was when the size
    // was saved, so the client area comes back to what it was then.
    const platform::OuterSize outer = platform::outer_size(w);
    const int width = saved.saved_width / platform::twips_per_pixel - (outer.width - w.width());
    const int height = saved.saved_height / platform::twips_per_pixel - (outer.height - w.height());
    if (w.width() != width || w.height() != height) w.resize(width, height);
}

}  // namespace kaltis
