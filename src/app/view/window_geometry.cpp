#include "app/view/window_geometry.h"

#include <QApplication>
#include <QStyle>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "app/shell/main_window.h"

namespace kaltis {

namespace {

SavedSize saved;

// The outer size before the window manager has framed the window: the client
// area plus the title bar and borders the style draws.
QSize outer_size(const platform::Window& w) {
    if (w.frameGeometry().size() != w.size()) return w.frameGeometry().size();
    const QStyle* style = QApplication::style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return QSize(w.width() + 2 * frame, w.height() + title + 2 * frame);
}

}  // namespace

const SavedSize& saved_size() { return saved; }

void apply_startup_geometry(platform::Window& window) {
    const platform::ScreenSize screen = platform::screen_size();
    if (screen.height > 0 && outer_size(window).height() > screen.height) {
        window.setWindowTitle(QString());
        window.setFixedHeight(window.height() + platform::px(300));
    }
    centre_on_screen(window);
}

void centre_on_screen(platform::Window& window) {
    const platform::ScreenSize screen = platform::screen_size();
    const QSize outer = outer_size(window);
    window.move((screen.width - outer.width()) / 2, (screen.height - outer.height()) / 2);
}

void save_window_size(platform::Window& window) {
    const QSize outer = outer_size(window);
    saved.saved_width = static_cast<Integer>(outer.width() * platform::twips_per_pixel);
    saved.saved_height = static_cast<Integer>(outer.height() * platform::twips_per_pixel);
}

void frm_glavni_Form_Resize() {
    if (saved.saved_width <= 0 || saved.saved_height <= 0) return;
    MainWindow& w = frm_glavni();
    if (w.isMinimized()) return;
    // The frame around the client area is measured as it was when the size
    // was saved, so the client area comes back to what it was then.
    const QSize frame = outer_size(w) - w.size();
    const QSize client(saved.saved_width / platform::twips_per_pixel - frame.width(),
                       saved.saved_height / platform::twips_per_pixel - frame.height());
    if (w.size() != client) w.resize(client);
}

}  // namespace kaltis
