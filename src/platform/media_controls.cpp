/*
 * Turns raw bytes into a page of text, and a bitmap file or video frames into a painted area. The
 * page keeps the bytes it was given and rebuilds its text from them when the bytes or the font
 * change. The picture area holds a still picture and a frame separately: the other methods store
 * and ask for a repaint, and painting prefers the frame. Loading or clearing drops both, so a
 * frame from an earlier video does not cover a new bitmap.
 */
#include "platform/media_controls.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <fstream>
#include <iterator>

#include "platform/zoom.h"

namespace kaltis::platform {

namespace {

// Neither side of a picture may exceed this: a bitmap header can claim any
// size, and a picture wider than the screen is of no use in the view.
constexpr int largest_picture_side = 4096;
// A bitmap of that size in 32 bits per pixel, plus its header.
constexpr std::streamoff largest_bitmap_file = std::streamoff{largest_picture_side} * largest_picture_side * 4 + 4096;

}  // namespace

TextPage::TextPage(QWidget* parent, const FontSpec& font) : QPlainTextEdit(parent), font_(font) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFrameShape(QFrame::Box);
    set_design_font(*this, make_font(font_));
}

void TextPage::use_whole_line_height() {
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    document()->setDocumentMargin(0);
}

// The conversion to text depends on the font as well as the bytes, so the kept bytes are converted
// again.
void TextPage::set_font_spec(const FontSpec& font) {
    font_ = font;
    set_design_font(*this, make_font(font_));
    show_bytes();
}

void TextPage::set_bytes(std::string_view bytes) {
    bytes_ = std::string(bytes);
    show_bytes();
}

// The index runs one past the last byte, so the final line is added by the same code as the
// others. With "a", CR, LF, "b", index 1 adds "a" and a newline and steps over the LF; start
// becomes 3, and index 4, the size, adds "b".
void TextPage::show_bytes() {
    QString text;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes_.size(); ++i) {
        if (i < bytes_.size() && bytes_[i] != '\r' && bytes_[i] != '\n') continue;
        text += to_qstring(std::string_view(bytes_).substr(start, i - start), font_);
        if (i == bytes_.size()) break;
        text += QChar('\n');
        if (bytes_[i] == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
        start = i + 1;
    }
    setPlainText(text);
    verticalScrollBar()->setValue(0);
}

void TextPage::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (on_click) on_click();
}

MediaPicture::MediaPicture(QWidget* parent) : QWidget(parent) {
    // Qt then paints no background under this widget, so paintEvent has to cover the whole area
    // itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// The old picture and frame go first, so a failure leaves a black area, still at its previous
// size.
bool MediaPicture::load_bitmap(const std::string& path) {
    picture_ = QImage();
    frame_ = QImage();
    update();
    // Opened at its end, so that the position is the file's size; a failed tellg gives -1 and is
    // refused with the empty file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > largest_bitmap_file) return false;
    in.seekg(0);
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (!in.read(bytes.data(), size)) return false;

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setDecideFormatFromContent(false);
    // The size comes from the header, before read() allocates the pixels: a side of 4096 passes,
    // 4097 is refused.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.isEmpty() || claimed.width() > largest_picture_side ||
        claimed.height() > largest_picture_side)
        return false;
    QImage image = reader.read();
    if (image.isNull()) return false;
    picture_ = image.convertToFormat(QImage::Format_RGB32);
    setFixedSize(zoomed_rect(QRect(QPoint(0, 0), picture_.size()), zoom_of(*this)).size());
    resize_in_design(*this, picture_.width(), picture_.height());
    update();
    return true;
}

void MediaPicture::clear(int width, int height) {
    picture_ = QImage();
    frame_ = QImage();
    setFixedSize(zoomed_rect(QRect(0, 0, width, height), zoom_of(*this)).size());
    resize_in_design(*this, width, height);
    update();
}

// The new percentage is not needed here, because painting asks for the zoom itself.
void MediaPicture::zoom_changed(int) { update(); }

void MediaPicture::show_frame(const QImage& frame) {
    frame_ = frame;
    update();
}

void MediaPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!frame_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), frame_);
    } else if (!picture_.isNull()) {
        const int zoom = zoom_of(*this);
        if (zoom == 100) {
            p.drawImage(0, 0, picture_);
            return;
        }
        // A bitmap has only its own pixels: at whole multiples each becomes a
        // square of them, between those they are blended.
        p.setRenderHint(QPainter::SmoothPixmapTransform, zoom % 100 != 0);
        p.drawImage(rect(), picture_);
    }
}

void MediaPicture::mousePressEvent(QMouseEvent* event) {
    report_mouse_down(*event, on_mouse_down, zoom_of(*this));
}

}  // namespace kaltis::platform
