#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaltis::platform {

namespace {
QColor to_qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }
QRect inclusive(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}
}  // namespace

PictureBox::PictureBox(QWidget* parent, int width, int height, Rgb background)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32), background_(background) {
    setFixedSize(width, height);
    clear();
}

void PictureBox::clear() {
    image_.fill(to_qcolor(background_));
    update();
}

void PictureBox::fill_rect(int x1, int y1, int x2, int y2, Rgb c) {
    QPainter p(&image_);
    p.fillRect(inclusive(x1, y1, x2, y2), to_qcolor(c));
    update();
}

void PictureBox::xor_rect(int x1, int y1, int x2, int y2, Rgb pen) {
    // The highlight must come off again exactly: draw it twice and the
    // picture is as before.
    QPainter p(&image_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(inclusive(x1, y1, x2, y2), to_qcolor(pen));
    update();
}

void PictureBox::line(int x1, int y1, int x2, int y2, Rgb c) {
    QPainter p(&image_);
    p.setPen(QPen(to_qcolor(c), 0));
    p.drawLine(x1, y1, x2, y2);
    update();
}

void PictureBox::arc(int cx, int cy, int radius, double a1, double a2, Rgb c) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(to_qcolor(c), 0));
    // Qt's angles are in 1/16 degree, counter-clockwise on the screen.
    double span = a2 - a1;
    if (span < 0) span += 2 * std::numbers::pi;
    const int start = static_cast<int>(std::lround(a1 * 180.0 / std::numbers::pi * 16));
    const int length = static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16));
    p.drawArc(QRect(cx - radius, cy - radius, 2 * radius, 2 * radius), start, length);
    update();
}

void PictureBox::draw_text(int x, int y, std::string_view bytes, const FontSpec& font, Rgb c) {
    QPainter p(&image_);
    const QFont f = make_font(font);
    p.setFont(f);
    p.setPen(to_qcolor(c));
    const QFontMetrics m(f);
    p.drawText(x, y + m.ascent(), to_qstring(bytes, font));
    update();
}

void PictureBox::show_image(const QImage& picture, int x, int y) {
    QPainter p(&image_);
    p.drawImage(x, y, picture);
    update();
}

Rgb PictureBox::pixel(int x, int y) const {
    const QRgb v = image_.pixel(x, y);
    return Rgb{static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
               static_cast<std::uint8_t>(qBlue(v))};
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (!on_mouse_down) return;
    MouseButton b = MouseButton::Left;
    if (event->button() == Qt::RightButton) b = MouseButton::Right;
    else if (event->button() == Qt::MiddleButton) b = MouseButton::Middle;
    const QPoint pos = event->position().toPoint();
    on_mouse_down(b, pos.x(), pos.y());
}

}  // namespace kaltis::platform
