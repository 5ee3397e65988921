#include "app/view/window_geometry.h"

#include "app/view/main_window.h"
#include "core/session.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace kaltis {

void apply_startup_geometry(platform::Window& window) {
    const platform::ScreenSize screen = platform::screen_size();
    if (screen.height > 0 && platform::outer_size(window).height > screen.height) {
        window.set_caption("");
        window.setFixedHeight(window.height() + platform::px(300));
    }
    centre_on_screen(window);
}

void centre_on_screen(platform::Window& window) {
    const platform::ScreenSize screen = platform::screen_size();
    const platform::OuterSize outer = platform::outer_size(window);
    window.move((screen.width - outer.width) / 2, (screen.height - outer.height) / 2);
}

void save_window_size(platform::Window& window) {
    const platform::OuterSize outer = platform::outer_size(window);
    SavedSize& saved = session().saved_size;
    saved.saved_width = static_cast<Integer>(outer.width * platform::twips_per_pixel);
    saved.saved_height = static_cast<Integer>(outer.height * platform::twips_per_pixel);
}

void frm_glavni_Form_Resize() {
    const SavedSize& saved = session().saved_size;
    if (saved.saved_width <= 0 || saved.saved_height <= 0) return;
    MainWindow& w = frm_glavni();
    if (w.isMinimized()) return;
    // The frame around the client area is measured as it was when the size
    // was saved, so the client area comes back to what it was then.
    const platform::OuterSize outer = platform::outer_size(w);
    const int width = saved.saved_width / platform::twips_per_pixel - (outer.width - w.width());
    const int height = saved.saved_height / platform::twips_per_pixel - (outer.height - w.height());
    if (w.width() != width || w.height() != height) w.resize(width, height);
}

}  // namespace kaltis
