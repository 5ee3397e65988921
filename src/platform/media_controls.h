#pragma once
// Controls of the media view: a read-only page of text and the area that
// shows a picture at its own size or the frames of a video.

#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/fonts.h"
#include "platform/picture_box.h"
#include "platform/zoom.h"

namespace kaltis::platform {

// A multi-line box with a vertical scroll bar whose text the user can read,
// scroll and select but never change. The text is bytes in the box's font; a
// CR LF, a lone CR or a lone LF ends a line.
class TextPage : public QPlainTextEdit {
    Q_OBJECT
public:
    TextPage(QWidget* parent, const FontSpec& font);

    void set_font_spec(const FontSpec& font);
    const FontSpec& font_spec() const { return font_; }
    void set_bytes(std::string_view bytes);
    const std::string& bytes() const { return bytes_; }
    // A one-pixel frame and no margin inside it: the box's height is then
    // whole lines of text, so that none is shown cut at the bottom edge.
    void use_whole_line_height();

    // Runs on a mouse-down inside the text (not on the scroll bar).
    std::function<void()> on_click;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show_bytes();

    FontSpec font_;
    std::string bytes_;
};

// A black area showing either a Windows bitmap at its own size (times its
// window's zoom) or the latest frame of a video, scaled to the area.
class MediaPicture : public QWidget, public ZoomAware {
    Q_OBJECT
public:
    explicit MediaPicture(QWidget* parent);

    // Reads a Windows bitmap and takes its size; false, and nothing shown,
    // when the file is not a readable bitmap or is larger than any screen.
    bool load_bitmap(const std::string& path);
    // Black, without picture or frame, at the given size.
    void clear(int width, int height);
    void show_frame(const QImage& frame);

    const QImage& picture() const { return picture_; }
    bool has_frame() const { return !frame_.isNull(); }

    std::function<void(MouseButton, int x, int y)> on_mouse_down;

    void zoom_changed(int percent) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QImage frame_;
};

}  // namespace kaltis::platform
