#pragma once
// A picture control: a drawing surface in pixels that the widget merely shows.
//
// Everything is drawn into an image, so exclusive-or marks are exact and a
// test can read the pixels back without a screen. Positions and sizes are
// pixels of the design; the image has the screen's device pixel ratio times
// the window's zoom, so that on a HiDPI screen or a zoomed window lines and
// letters are drawn at the device's resolution. At a ratio of 1 a pixel of
// the design is an image pixel.
//
// A picture keeps what was drawn on it since it was last cleared, so that
// at another zoom it is drawn again, as sharp as at the design, with the
// same pixels an exclusive-or took off again left out.

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/zoom.h"

namespace kaltis::platform {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb grey{0xC0, 0xC0, 0xC0};
inline constexpr Rgb xor_pen{0x00, 0x00, 0x80};

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// Hands a mouse-down to a control's callback as button and position in
// pixels of the design, the control being shown at `zoom` percent.
void report_mouse_down(const QMouseEvent& event, const std::function<void(MouseButton, int, int)>& on_mouse_down,
                       int zoom = 100);

class PaintBatch;

class PictureBox : public QWidget, public ZoomAware {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, int width, int height, Rgb background = white);
    ~PictureBox() override;

    // In pixels of the design.
    int surface_width() const { return width_; }
    int surface_height() const { return height_; }
    // Device pixels per logical pixel of the image.
    qreal device_ratio() const { return image_.devicePixelRatio(); }
    Rgb background() const { return background_; }
    void set_background(Rgb c) { background_ = c; }

    // Drawing; rectangles include both corner pixels.
    void clear();
    void fill_rect(int x1, int y1, int x2, int y2, Rgb c);
    void xor_rect(int x1, int y1, int x2, int y2, Rgb pen = xor_pen);
    void line(int x1, int y1, int x2, int y2, Rgb c);
    // Counter-clockwise on the screen from angle a1 to a2 (radians).
    void arc(int cx, int cy, int radius, double a1, double a2, Rgb c);
    // Top-left corner of the text at (x, y), transparent background.
    void draw_text(int x, int y, std::string_view bytes, const FontSpec& font, Rgb c);

    // The same width as platform::text_width; inside a PaintBatch the font and
    // the widths of texts already measured are reused.
    int text_width(std::string_view bytes, const FontSpec& font) const;

    // The colour at the top-left device pixel of logical pixel (x, y).
    Rgb pixel(int x, int y) const;
    // At the device resolution (device_ratio() image pixels per logical one).
    const QImage& image() const { return image_; }

    // The font texts are drawn in when the caller names none: the control's
    // own font, as the program's font settings leave it.
    FontSpec font;

    // Runs on a mouse-down inside the picture: button and pixel position.
    std::function<void(MouseButton, int x, int y)> on_mouse_down;
    // Runs on the mouse wheel over the picture, once whole notches have come
    // together: notches turned away from the user (up; left for a sideways
    // wheel) count positive, and `shift` is shift_state() of the modifiers.
    std::function<void(int vertical, int horizontal, int shift)> on_wheel;
    // Drops a turn below a notch still waiting for the rest.
    void forget_wheel_turns() { wheel_rest_ = {}; }

    // A picture that takes the keyboard (its focus policy allows it) hands
    // each key to on_key_down first: key_code() and shift_state(); true
    // when the program took the key. Tab and Shift+Tab come there as well;
    // the ones it leaves, and Ctrl+Tab always, move the keyboard on to the
    // next (previous) control as Tab does elsewhere. A key it leaves that
    // types a character then goes to on_key_press, as Unicode; Ctrl and Alt
    // keys type none (Alt keys are the accelerators of the commands).
    std::function<bool(int key_code, int shift)> on_key_down;
    std::function<void(char32_t typed)> on_key_press;
    // Runs when the picture gains (true) or loses the keyboard.
    std::function<void(bool has_focus)> on_focus_change;

    // A frame laid over the picture on the screen, not drawn into it:
    // image() stays as the drawing left it. `area` is in the design's pixels,
    // as all drawing is, the frame `width` pixels wide inside it.
    struct Overlay {
        QRect area;
        int width = 1;
        Rgb colour;
        friend bool operator==(const Overlay&, const Overlay&) = default;
    };
    void set_overlay(std::optional<Overlay> overlay);
    const std::optional<Overlay>& overlay() const { return overlay_; }
    // What the screen shows: image() with the overlay over it.
    QImage shown_image() const;

    // The picture made anew at the zoom and drawn again from what it keeps.
    void zoom_changed(int percent) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class PaintBatch;
    struct Batch;
    // One drawing call, kept for drawing the picture again.
    struct Drawn {
        enum class Kind { Clear, Fill, Xor, Line, Arc, Text } kind;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Arc: centre and radius in x1, y1, x2
        Rgb colour{};
        double a1 = 0, a2 = 0;
        std::string text{};
        std::size_t font = 0;  // in fonts_
    };
    QPainter& painter(std::optional<QPainter>& local);
    void painted();
    void keep(Drawn drawn);
    void keep_xor(const Drawn& drawn);
    void draw_again(const Drawn& drawn);

    int width_;
    int height_;
    int zoom_ = 100;
    QImage image_;
    Rgb background_;
    std::unique_ptr<Batch> batch_;
    // What was drawn since the picture was last cleared, in order; the
    // exclusive-or rectangles drawn since the last other call are those from
    // xor_start_ on, which a second one of the same takes off again. A
    // picture drawn on so often without clearing that the list would grow
    // past a limit stops keeping it until its next clearing, and is then
    // scaled at a change of zoom.
    std::vector<Drawn> drawn_;
    std::size_t xor_start_ = 0;
    bool keeping_ = true;
    // The fonts texts were drawn in, each once; the last one used first.
    std::vector<FontSpec> fonts_;
    std::size_t last_font_ = 0;
    std::size_t font_index(const FontSpec& font);
    // Wheel turns below a notch (fine wheels, touchpads) wait for the rest.
    QPoint wheel_rest_;
    std::optional<Overlay> overlay_;
};

// While one is open on a picture, that picture's drawing functions share one
// painter and build each font once, and the widget is asked to repaint only
// when it closes: a full redraw of many small shapes and texts would spend
// most of its time setting up painters and fonts. The pixels are the same as
// without it. A batch opened inside another one on the same picture joins it.
class PaintBatch {
public:
    explicit PaintBatch(PictureBox& box);
    ~PaintBatch();
    PaintBatch(const PaintBatch&) = delete;
    PaintBatch& operator=(const PaintBatch&) = delete;

private:
    PictureBox& box_;
    bool owner_;
};

}  // namespace kaltis::platform
