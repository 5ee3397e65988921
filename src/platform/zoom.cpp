/*
 * Keeps each control's designed place and font as dynamic properties on the widget and derives
 * what is shown from them, so that repeated zoom changes don't add up rounding errors. The setters
 * store the design and show it at once at the window's current zoom; show_controls_at_zoom goes
 * through the stored values again when the zoom changes. ZoomingStyle scales the style's own
 * measures by the same percentage.
 */
#include "platform/zoom.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "core/view/zoom_steps.h"
#include "platform/controls.h"

namespace kaltis::platform {

namespace {

constexpr const char* geometry_property = "kaltis_design_geometry";
constexpr const char* font_property = "kaltis_design_font";

QFont zoomed_font(const QFont& design, int percent) {
    if (percent == designed_zoom) return design;
    QFont shown = design;
    // A font has either a pixel size or a point size, and the other reads as -1. Pixels are kept
    // at 1 or more because Qt refuses a size of 0; 9 points at 150% become 13.5.
    if (design.pixelSize() > 0) shown.setPixelSize(std::max(1, zoomed(design.pixelSize(), percent)));
    else if (design.pointSizeF() > 0) shown.setPointSizeF(design.pointSizeF() * percent / 100.0);
    return shown;
}

void show_geometry(QWidget& w, const QRect& design, int percent) {
    const QRect shown = zoomed_rect(design, percent);
    // Equal limits mean a fixed size. They must move first, or setGeometry would be held to the
    // old size.
    if (w.minimumSize() == w.maximumSize()) w.setFixedSize(shown.size());
    w.setGeometry(shown);
}

class ZoomingStyle : public QProxyStyle {
public:
    explicit ZoomingStyle(const QString& base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int designed = QProxyStyle::pixelMetric(metric, option, widget);
        // Some callers pass no widget; the option may still name the object being styled. Without
        // either, the measure stays as designed.
        if (widget == nullptr && option != nullptr) widget = qobject_cast<const QWidget*>(option->styleObject);
        const int percent = widget == nullptr ? designed_zoom : zoom_of(*widget);
        return percent == designed_zoom ? designed : zoomed(designed, percent);
    }
};

}  // namespace

int zoom_of(const QWidget& w) {
    const QWidget* top = w.window();
    if (const auto* window = qobject_cast<const Window*>(top)) return window->zoom();
    if (top->parentWidget() != nullptr) return zoom_of(*top->parentWidget());
    return designed_zoom;
}

// Width and height are differences of rounded edges, not rounded themselves. At 125%, x 1 with
// width 2 has its edges at 1.25 and 3.75, shown as 1 and 4, and a neighbour starting at 3 also
// begins at 4, leaving no gap.
QRect zoomed_rect(const QRect& design, int percent) {
    if (percent == designed_zoom) return design;
    const int left = zoomed(design.x(), percent);
    const int top = zoomed(design.y(), percent);
    return {left, top, zoomed(design.x() + design.width(), percent) - left,
            zoomed(design.y() + design.height(), percent) - top};
}

void set_design_geometry(QWidget& w, const QRect& design) {
    w.setProperty(geometry_property, design);
    show_geometry(w, design, zoom_of(w));
}

QRect design_geometry(const QWidget& w) {
    const QVariant design = w.property(geometry_property);
    if (design.isValid()) return design.toRect();
    // Never placed in the design: where it is, taken back to the design.
    const QRect shown = w.geometry();
    const int percent = zoom_of(w);
    if (percent == designed_zoom) return shown;
    const auto back = [percent](int length) { return static_cast<int>(std::lround(length * 100.0 / percent)); };
    return {back(shown.x()), back(shown.y()), back(shown.width()), back(shown.height())};
}

bool has_design_geometry(const QWidget& w) { return w.property(geometry_property).isValid(); }

// A control without a stored place gets one here, worked back from where it is, and follows the
// zoom from then on.
void move_in_design(QWidget& w, int x, int y) {
    QRect design = design_geometry(w);
    design.moveTo(x, y);
    set_design_geometry(w, design);
}

void resize_in_design(QWidget& w, int width, int height) {
    QRect design = design_geometry(w);
    design.setSize(QSize(width, height));
    set_design_geometry(w, design);
}

void set_design_font(QWidget& w, const QFont& design) {
    w.setProperty(font_property, design);
    w.setFont(zoomed_font(design, zoom_of(w)));
}

// Places are set after fonts so that the designed geometry has the last word, and zoom_changed
// comes last, when the control already has its new size.
void show_controls_at_zoom(QWidget& window, int percent) {
    // Controls that set no font of their own (the lists of the open dialog)
    // take the window's. At the design it goes back to none of its own.
    if (percent == designed_zoom) window.setFont(QFont());
    else window.setFont(zoomed_font(QApplication::font(&window), percent));

    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* c : controls) {
        const QVariant font = c->property(font_property);
        if (font.isValid()) c->setFont(zoomed_font(font.value<QFont>(), percent));
    }
    for (QWidget* c : controls) {
        // A window of its own (a popup list) places itself.
        if (c->isWindow()) continue;
        const QVariant design = c->property(geometry_property);
        if (design.isValid()) show_geometry(*c, design.toRect(), percent);
    }
    for (QWidget* c : controls)
        if (auto* aware = dynamic_cast<ZoomAware*>(c)) aware->zoom_changed(percent);
}

void zoom_like_owner(QWidget& window, const QWidget* owner) {
    const int percent = owner == nullptr ? designed_zoom : zoom_of(*owner);
    if (percent != designed_zoom) window.setFont(zoomed_font(QApplication::font(&window), percent));
}

void use_zooming_style() {
    if (dynamic_cast<ZoomingStyle*>(QApplication::style()) != nullptr) return;
    // The base is passed by name, so the proxy makes its own instance: setStyle deletes the
    // application's previous style.
    QApplication::setStyle(new ZoomingStyle(QApplication::style()->name()));
}

}  // namespace kaltis::platform
