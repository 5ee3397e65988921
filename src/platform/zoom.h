#pragma once
// A window shown larger than its design: every control keeps what the
// program gave it in the design's terms (its place in design pixels, its
// font at its designed size) and is shown at its window's zoom, a step of
// core/view/zoom_steps.h. Places, fonts and the style's own measures (frame
// widths, scroll bar arrows, the circles of option buttons) grow together;
// pictures are drawn again at the new resolution, never scaled up, so that
// lines and letters stay sharp. At 100% a control is exactly what its design
// gives, as if there were no zoom.

#include <QFont>
#include <QRect>
#include <QWidget>

namespace kaltis::platform {

// The zoom of the window `w` is in, in percent. A window that is not one of
// the program's (a message box) takes the zoom of the window it was opened
// over; 100 for one over none.
int zoom_of(const QWidget& w);

// `design` (design pixels, in the parent) shown at `percent`: each edge
// rounded, so that controls that touch in the design touch at every step.
QRect zoomed_rect(const QRect& design, int percent);

// The control's place in design pixels, shown at its window's zoom. A
// control whose size is fixed keeps it fixed at the shown size.
void set_design_geometry(QWidget& w, const QRect& design);
// Its design place; for a control never given one, where it is, taken back
// to the design.
QRect design_geometry(const QWidget& w);
bool has_design_geometry(const QWidget& w);
void move_in_design(QWidget& w, int x, int y);
void resize_in_design(QWidget& w, int width, int height);

// The control's font as designed (a pixel size, as make_font gives), shown at
// its window's zoom.
void set_design_font(QWidget& w, const QFont& design);

// A control that draws itself and follows its window's zoom on its own (a
// picture drawn again at the new resolution).
class ZoomAware {
public:
    virtual void zoom_changed(int percent) = 0;

protected:
    ~ZoomAware() = default;
};

// Every control inside `window` shown at `percent`: fonts, then places, then
// the controls that draw themselves. Window::set_zoom runs it.
void show_controls_at_zoom(QWidget& window, int percent);

// A window Qt lays out itself (a message box) shown at the zoom of the
// window it is opened over: its font; the style's measures follow by
// themselves.
void zoom_like_owner(QWidget& window, const QWidget* owner);

// The style's measures at the zoom of the control they are asked for. Set
// once for the process: at 100% it answers what the desktop's style answers.
void use_zooming_style();

}  // namespace kaltis::platform
