#include "platform/picture_box.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/painting.h"

namespace kaltis::platform {

namespace {
QColor to_qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }
QRect inclusive(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}
bool same_font(const FontSpec& a, const FontSpec& b) {
    return a.name == b.name && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.charset == b.charset;
}

// A one-pixel pen: at a device ratio of 1 the cosmetic pen, whose pixels the
// drawing was made for; above it one logical pixel, as wide as a level line.
QPen thin_pen(const QPainter& p, Rgb c) {
    const QPaintDevice* d = p.device();
    const bool device_pixels = d == nullptr || d->devicePixelRatioF() == 1.0;
    return QPen(to_qcolor(c), device_pixels ? 0 : 1);
}

void draw_qt_arc(QPainter& p, int cx, int cy, int radius, double a1, double a2, Rgb c) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(thin_pen(p, c));
    draw_arc(p, cx, cy, radius, a1, a2);
}
}  // namespace

struct PictureBox::Batch {
    struct Font {
        explicit Font(const FontSpec& s) : wanted(s), font(make_font(s)), metrics(font), ascent(metrics.ascent()) {}
        FontSpec wanted;
        QFont font;
        QFontMetrics metrics;
        int ascent;
        std::map<std::string, int, std::less<>> widths;
    };

    explicit Batch(QImage& image) : painter(&image) {}

    Font& font(const FontSpec& wanted) {
        for (auto& f : fonts)
            if (same_font(f->wanted, wanted)) return *f;
        return *fonts.emplace_back(std::make_unique<Font>(wanted));
    }

    // One arc drawn around the centre of a transparent image. Without
    // anti-aliasing an arc moved by whole pixels covers the same pixels moved,
    // so it is drawn once and then copied, which is many times faster.
    struct ArcStamp {
        int radius;
        double a1, a2;
        Rgb colour;
        QImage pixels;  // opaque where the arc is, transparent elsewhere
        int margin;     // the centre's offset inside `pixels`
        int reach = 0;  // farthest arc pixel from the centre along either axis
    };

    const ArcStamp& arc(int radius, double a1, double a2, Rgb c) {
        for (const ArcStamp& a : arcs)
            if (a.radius == radius && a.a1 == a1 && a.a2 == a2 && a.colour == c) return a;
        const int margin = radius + 4;
        ArcStamp& a = arcs.emplace_back(ArcStamp{radius, a1, a2, c, {}, margin, 0});
        QImage mask(2 * margin + 1, 2 * margin + 1, QImage::Format_RGB32);
        mask.fill(Qt::black);
        {
            QPainter p(&mask);
            draw_qt_arc(p, margin, margin, radius, a1, a2, white);
        }
        a.pixels = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        a.pixels.fill(Qt::transparent);
        const QRgb ink = qRgb(c.r, c.g, c.b);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (mask.pixel(x, y) != qRgb(0, 0, 0)) {
                    a.pixels.setPixel(x, y, ink);
                    a.reach = std::max({a.reach, std::abs(x - margin), std::abs(y - margin)});
                }
        return a;
    }

    QPainter painter;
    // A redraw uses two or three fonts; a list beats a map.
    std::vector<std::unique_ptr<Font>> fonts;
    const Font* painter_font = nullptr;
    std::vector<ArcStamp> arcs;
};

namespace {
// The image of a picture of the given size of the design on the screen the
// widget is shown on, at its window's zoom: a fractional ratio rounds the
// device size up.
QImage surface_image(const QWidget& w, int width, int height, int zoom) {
    const qreal ratio = std::max<qreal>(1.0, w.devicePixelRatioF()) * zoom / 100.0;
    QImage image(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Far more than a full redraw of the largest picture and every highlight
// and mark laid over it since.
constexpr std::size_t most_drawn_kept = 1 << 17;
}  // namespace

PictureBox::PictureBox(QWidget* parent, int width, int height, Rgb background)
    : QWidget(parent), width_(width), height_(height), background_(background) {
    zoom_ = zoom_of(*this);
    image_ = surface_image(*this, width, height, zoom_);
    setFixedSize(zoomed_rect(QRect(0, 0, width, height), zoom_).size());
    // Where it stands until it is placed.
    set_design_geometry(*this, QRect(0, 0, width, height));
    clear();
}

std::size_t PictureBox::font_index(const FontSpec& font) {
    if (last_font_ < fonts_.size() && same_font(fonts_[last_font_], font)) return last_font_;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (same_font(fonts_[i], font)) return last_font_ = i;
    fonts_.push_back(font);
    return last_font_ = fonts_.size() - 1;
}

void PictureBox::keep(Drawn drawn) {
    if (!keeping_) return;
    if (drawn_.size() >= most_drawn_kept) {
        keeping_ = false;
        drawn_.clear();
        return;
    }
    drawn_.push_back(std::move(drawn));
    xor_start_ = drawn_.size();
}

// Exclusive-or rectangles drawn one after another give the same pixels in
// any order, and two of the same give none: the second takes the first off.
void PictureBox::keep_xor(const Drawn& drawn) {
    if (!keeping_) return;
    for (std::size_t i = xor_start_; i < drawn_.size(); ++i) {
        const Drawn& d = drawn_[i];
        if (d.x1 == drawn.x1 && d.y1 == drawn.y1 && d.x2 == drawn.x2 && d.y2 == drawn.y2 && d.colour == drawn.colour) {
            drawn_.erase(drawn_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    const std::size_t start = xor_start_;
    keep(drawn);
    xor_start_ = start;
}

void PictureBox::draw_again(const Drawn& d) {
    switch (d.kind) {
        case Drawn::Kind::Clear:
            background_ = d.colour;
            clear();
            break;
        case Drawn::Kind::Fill:
            fill_rect(d.x1, d.y1, d.x2, d.y2, d.colour);
            break;
        case Drawn::Kind::Xor:
            xor_rect(d.x1, d.y1, d.x2, d.y2, d.colour);
            break;
        case Drawn::Kind::Line:
            line(d.x1, d.y1, d.x2, d.y2, d.colour);
            break;
        case Drawn::Kind::Arc:
            arc(d.x1, d.y1, d.x2, d.a1, d.a2, d.colour);
            break;
        case Drawn::Kind::Text: {
            const FontSpec font = fonts_[d.font];
            draw_text(d.x1, d.y1, d.text, font, d.colour);
            break;
        }
    }
}

void PictureBox::zoom_changed(int percent) {
    if (percent == zoom_) return;
    zoom_ = percent;
    // Its size has come with its place in the design.
    QImage before = image_;
    image_ = surface_image(*this, width_, height_, percent);
    if (!keeping_) {
        // Nothing kept to draw again from: the old picture, scaled.
        QPainter p(&image_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, width_, height_), before);
        update();
        return;
    }
    const Rgb kept_background = background_;
    std::vector<Drawn> drawn = std::move(drawn_);
    drawn_.clear();
    xor_start_ = 0;
    {
        const PaintBatch batch(*this);
        for (const Drawn& d : drawn) draw_again(d);
    }
    background_ = kept_background;
}

PictureBox::~PictureBox() = default;

QPainter& PictureBox::painter(std::optional<QPainter>& local) {
    if (batch_) return batch_->painter;
    return local.emplace(&image_);
}

void PictureBox::painted() {
    if (!batch_) update();
}

void PictureBox::clear() {
    drawn_.clear();
    xor_start_ = 0;
    keeping_ = true;
    keep({.kind = Drawn::Kind::Clear, .colour = background_});
    if (batch_) batch_->painter.fillRect(QRectF(QPointF(0, 0), QSizeF(image_.size()) / device_ratio()), to_qcolor(background_));
    else image_.fill(to_qcolor(background_));
    painted();
}

void PictureBox::fill_rect(int x1, int y1, int x2, int y2, Rgb c) {
    keep({.kind = Drawn::Kind::Fill, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = c});
    std::optional<QPainter> local;
    painter(local).fillRect(inclusive(x1, y1, x2, y2), to_qcolor(c));
    painted();
}

void PictureBox::xor_rect(int x1, int y1, int x2, int y2, Rgb pen) {
    // The highlight must come off again exactly: draw it twice and the
    // picture is as before.
    keep_xor({.kind = Drawn::Kind::Xor, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = pen});
    std::optional<QPainter> local;
    QPainter& p = painter(local);
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(inclusive(x1, y1, x2, y2), to_qcolor(pen));
    p.setCompositionMode(mode);
    painted();
}

void PictureBox::line(int x1, int y1, int x2, int y2, Rgb c) {
    keep({.kind = Drawn::Kind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = c});
    std::optional<QPainter> local;
    QPainter& p = painter(local);
    // A one-pixel pen covers exactly the rectangle between the end points of
    // a level or upright line, and filling it costs a third of stroking it.
    if (x1 == x2 || y1 == y2) {
        p.fillRect(inclusive(x1, y1, x2, y2), to_qcolor(c));
    } else {
        p.setPen(thin_pen(p, c));
        p.drawLine(x1, y1, x2, y2);
    }
    painted();
}

void PictureBox::arc(int cx, int cy, int radius, double a1, double a2, Rgb c) {
    keep({.kind = Drawn::Kind::Arc, .x1 = cx, .y1 = cy, .x2 = radius, .colour = c, .a1 = a1, .a2 = a2});
    constexpr int largest_stamped_radius = 64;
    // Stamps are made of device pixels at a ratio of 1.
    if (batch_ && radius >= 0 && radius <= largest_stamped_radius && device_ratio() == 1.0) {
        const Batch::ArcStamp& stamp = batch_->arc(radius, a1, a2, c);
        // Near an edge Qt clips the curve itself, which may move its pixels.
        const int keep = stamp.reach + 2;
        if (cx - keep >= 0 && cy - keep >= 0 && cx + keep < width_ && cy + keep < height_) {
            batch_->painter.drawImage(cx - stamp.margin, cy - stamp.margin, stamp.pixels);
            return;
        }
    }
    std::optional<QPainter> local;
    draw_qt_arc(painter(local), cx, cy, radius, a1, a2, c);
    painted();
}

void PictureBox::draw_text(int x, int y, std::string_view bytes, const FontSpec& font, Rgb c) {
    if (keeping_) keep({Drawn::Kind::Text, x, y, 0, 0, c, 0, 0, std::string(bytes), font_index(font)});
    if (batch_) {
        const Batch::Font& f = batch_->font(font);
        QPainter& p = batch_->painter;
        if (batch_->painter_font != &f) {
            p.setFont(f.font);
            batch_->painter_font = &f;
        }
        p.setPen(to_qcolor(c));
        p.drawText(x, y + f.ascent, to_qstring(bytes, font));
        return;
    }
    QPainter p(&image_);
    const QFont f = make_font(font);
    p.setFont(f);
    p.setPen(to_qcolor(c));
    const QFontMetrics m(f);
    p.drawText(x, y + m.ascent(), to_qstring(bytes, font));
    update();
}

int PictureBox::text_width(std::string_view bytes, const FontSpec& font) const {
    if (!batch_) return platform::text_width(bytes, font);
    Batch::Font& f = batch_->font(font);
    const auto known = f.widths.find(bytes);
    if (known != f.widths.end()) return known->second;
    const int w = f.metrics.horizontalAdvance(to_qstring(bytes, font));
    f.widths.emplace(std::string(bytes), w);
    return w;
}

PaintBatch::PaintBatch(PictureBox& box) : box_(box), owner_(!box.batch_) {
    if (owner_) box_.batch_ = std::make_unique<PictureBox::Batch>(box_.image_);
}

PaintBatch::~PaintBatch() {
    if (!owner_) return;
    box_.batch_.reset();
    box_.update();
}

void report_mouse_down(const QMouseEvent& event, const std::function<void(MouseButton, int, int)>& on_mouse_down,
                       int zoom) {
    if (!on_mouse_down) return;
    MouseButton b = MouseButton::Left;
    if (event.button() == Qt::RightButton) b = MouseButton::Right;
    else if (event.button() == Qt::MiddleButton) b = MouseButton::Middle;
    if (zoom == 100) {
        const QPoint pos = event.position().toPoint();
        on_mouse_down(b, pos.x(), pos.y());
        return;
    }
    // The pixel of the design the pointer is over.
    const QPointF pos = event.position() * (100.0 / zoom);
    on_mouse_down(b, static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
}

Rgb PictureBox::pixel(int x, int y) const {
    const qreal ratio = device_ratio();
    const QRgb v = ratio == 1.0 ? image_.pixel(x, y)
                                : image_.pixel(static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)));
    return Rgb{static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
               static_cast<std::uint8_t>(qBlue(v))};
}

namespace {
void paint_overlay(QPainter& p, const PictureBox::Overlay& o) {
    const QColor c(o.colour.r, o.colour.g, o.colour.b);
    const QRect& a = o.area;
    const int w = std::max(1, std::min({o.width, a.width(), a.height()}));
    p.fillRect(QRect(a.left(), a.top(), a.width(), w), c);
    p.fillRect(QRect(a.left(), a.bottom() - w + 1, a.width(), w), c);
    p.fillRect(QRect(a.left(), a.top(), w, a.height()), c);
    p.fillRect(QRect(a.right() - w + 1, a.top(), w, a.height()), c);
}
}  // namespace

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (zoom_ == 100) {
        p.drawImage(0, 0, image_);
    } else {
        // Made at the device's resolution: each image pixel is a device pixel.
        const qreal screen = std::max<qreal>(1.0, devicePixelRatioF());
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(image_.size()) / screen), image_, QRectF(image_.rect()));
        // The overlay is in the design's pixels, as everything drawn is.
        p.scale(zoom_ / 100.0, zoom_ / 100.0);
    }
    if (overlay_) paint_overlay(p, *overlay_);
}

void PictureBox::set_overlay(std::optional<Overlay> overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    update();
}

QImage PictureBox::shown_image() const {
    QImage shown = image_.copy();
    if (overlay_) {
        QPainter p(&shown);
        paint_overlay(p, *overlay_);
    }
    return shown;
}

bool PictureBox::event(QEvent* event) {
    // Tab reaches the program before it moves the keyboard on.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
        if (tab && !alt) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
            if (!ctrl && on_key_down && on_key_down(key_code(Qt::Key_Tab), shift_state(key->modifiers()))) return true;
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QWidget::event(event);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // AltGr arrives as Ctrl+Alt on some platforms and types characters.
    if ((alt && !ctrl) || !on_key_down) {
        event->ignore();
        return;
    }
    event->accept();
    if (on_key_down(key_code(event->key()), shift_state(event->modifiers()))) return;
    if (ctrl && !alt) return;
    const QList<uint> typed = event->text().toUcs4();
    if (on_key_press && typed.size() == 1 && typed.front() >= 0x20 && typed.front() != 0x7F)
        on_key_press(static_cast<char32_t>(typed.front()));
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (on_focus_change) on_focus_change(true);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (on_focus_change) on_focus_change(false);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    report_mouse_down(*event, on_mouse_down, zoom_);
}

void PictureBox::wheelEvent(QWheelEvent* event) {
    if (!on_wheel) {
        event->ignore();
        return;
    }
    event->accept();
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    QPoint delta = event->angleDelta();
    if (event->inverted()) delta = -delta;
    wheel_rest_ += delta;
    const int vertical = wheel_rest_.y() / notch;
    const int horizontal = wheel_rest_.x() / notch;
    wheel_rest_ -= QPoint(horizontal * notch, vertical * notch);
    if (vertical != 0 || horizontal != 0) on_wheel(vertical, horizontal, shift_state(event->modifiers()));
}

}  // namespace kaltis::platform
