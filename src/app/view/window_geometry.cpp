#include "app/view/window_geometry.h"

#include <algorithm>

#include "app/program.h"
#include "app/view/main_window.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace kaltis {

namespace {

// Where a window that would start at `wanted` on one axis starts so that it
// stays on the screen. A window larger than the area starts where the area
// does, so that its title bar and the row of commands stay on the screen;
// only a border before the client area (`overhang`) may then hang over the
// edge, so that the client area itself keeps what room there is.
int kept_start(int area_start, int area_length, int window_length, int wanted, int overhang) {
    const int room = area_length - window_length;
    return std::max(area_start - overhang, std::min(std::max(wanted, area_start), area_start + room));
}

// Centred on one axis (rounded down, as Int does).
int centred_start(int area_start, int area_length, int window_length, int overhang) {
    const int room = area_length - window_length;
    const int centred = area_start + (room >= 0 ? room / 2 : -((1 - room) / 2));
    return kept_start(area_start, area_length, window_length, centred, overhang);
}

void place_on_screen(platform::Window& window) {
    const platform::ScreenArea area = platform::screen_area(window);
    if (area.width <= 0 || area.height <= 0) return;
    const platform::OuterSize outer = platform::outer_size(window);
    const platform::FrameMargins frame = platform::frame_margins(window);
    platform::move_frame_to(window, centred_start(area.left, area.width, outer.width, frame.left),
                            centred_start(area.top, area.height, outer.height, 0));
}

// The frame's centre, before a change of size.
QPoint frame_centre(const platform::Window& window) {
    const platform::FrameMargins frame = platform::frame_margins(window);
    const platform::OuterSize outer = platform::outer_size(window);
    const QPoint client = window.geometry().topLeft();
    return {client.x() - frame.left + outer.width / 2, client.y() - frame.top + outer.height / 2};
}

// Its frame's centre at `centre` as far as the screen lets it.
void keep_on_screen(platform::Window& window, QPoint centre) {
    const platform::ScreenArea area = platform::screen_area(window);
    if (area.width <= 0 || area.height <= 0) return;
    const platform::OuterSize outer = platform::outer_size(window);
    const platform::FrameMargins frame = platform::frame_margins(window);
    platform::move_frame_to(window,
                            kept_start(area.left, area.width, outer.width, centre.x() - outer.width / 2, frame.left),
                            kept_start(area.top, area.height, outer.height, centre.y() - outer.height / 2, 0));
}

// Shown, a window stays about where the user sees it; hidden, it opens
// centred, as at start-up.
void zoom_window(platform::Window& window, int percent) {
    const bool shown = window.isVisible();
    const QPoint centre = frame_centre(window);
    window.set_zoom(percent);
    if (shown) keep_on_screen(window, centre);
    else place_on_screen(window);
}

}  // namespace

void apply_startup_geometry(platform::Window& window) {
    // Screen and window both in logical pixels, the frame of the window
    // manager included.
    const platform::ScreenArea area = platform::screen_area(window);
    if (area.height > 0 && platform::outer_size(window).height > area.height) {
        window.set_caption("");
        window.set_design_client_size(window.design_client_size().width(),
                                      window.design_client_size().height() + platform::px(300));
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

int largest_zoom_on_screen(Program& p) {
    MainWindow& w = p.main_window;
    const platform::ScreenArea area = platform::screen_area(w);
    const platform::FrameMargins frame = platform::frame_margins(w);
    const ZoomedWindow designed{w.design_client_size().width(), w.design_client_size().height(),
                                frame.left + frame.right, frame.top + frame.bottom};
    return largest_fitting_zoom(designed, area.width, area.height);
}

void show_at_zoom(Program& p, int percent) {
    const int step = is_zoom_step(percent) ? percent : designed_zoom;
    const int shown = std::min(step, largest_zoom_on_screen(p));
    if (shown == p.main_window.zoom()) {
        p.session.zoom_percent = shown;
        return;
    }
    // No spring-back to the old size while the window takes the new one.
    p.session.saved_size = SavedSize{};
    zoom_window(p.main_window, shown);
    zoom_window(p.open_dialog, shown);
    zoom_window(p.options_window, shown);
    save_window_size(p.session.saved_size, p.main_window);
    p.session.zoom_percent = shown;
}

void change_zoom(Program& p, ZoomChange change) {
    show_at_zoom(p, changed_zoom(p.main_window.zoom(), change, largest_zoom_on_screen(p)));
}

void connect_zoom_keys(Program& p) {
    struct ZoomKey {
        QKeyCombination keys;
        ZoomChange change;
    };
    const ZoomKey keys[] = {
        {Qt::CTRL | Qt::Key_Plus, ZoomChange::Larger},
        {Qt::CTRL | Qt::Key_Equal, ZoomChange::Larger},
        {Qt::CTRL | Qt::Key_Minus, ZoomChange::Smaller},
        {Qt::CTRL | Qt::Key_0, ZoomChange::Designed},
    };
    for (const ZoomKey& k : keys)
        p.main_window.set_shortcut(QKeySequence(k.keys), [&p, change = k.change] { change_zoom(p, change); });
}

}  // namespace kaltis
