#include "platform/controls.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace kaltis::platform {

void place(QWidget& w, int left, int top, int width, int height) {
    w.setGeometry(px(left), px(top), px(width), px(height));
}

Window::Window(int client_width, int client_height, QWidget* parent) : QWidget(parent) {
    setFixedSize(client_width, client_height);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

void Window::set_caption(std::string_view bytes) {
    setWindowTitle(to_qstring(bytes, FontSpec{}));
}

void Window::closeEvent(QCloseEvent* event) {
    if (on_close) {
        event->ignore();
        on_close();
        return;
    }
    QWidget::closeEvent(event);
}

CommandButton::CommandButton(QWidget* parent, const FontSpec& font) : QPushButton(parent), font_(font) {
    setFont(make_font(font_));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (on_click) on_click();
    });
}

void CommandButton::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
}

Label::Label(QWidget* parent, const FontSpec& font) : QLabel(parent), font_(font) {
    setFont(make_font(font_));
    setTextFormat(Qt::PlainText);
}

void Label::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
}

ScrollBar::ScrollBar(QWidget* parent, Qt::Orientation orientation) : QScrollBar(orientation, parent) {
    // Without tracking a drag changes the value only when the thumb is let go.
    setTracking(false);
    setSingleStep(1);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (on_change) on_change();
    });
}

EntryBox::EntryBox(QWidget* parent, const FontSpec& font) : QLineEdit(parent), font_(font) {
    setFont(make_font(font_));
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setTextMargins(0, 0, 0, 0);
}

void EntryBox::set_font_spec(const FontSpec& font) {
    font_ = font;
    setFont(make_font(font_));
    setText(to_qstring(bytes_, font_));
}

void EntryBox::set_bytes(std::string_view bytes) {
    bytes_ = std::string(bytes);
    setText(to_qstring(bytes_, font_));
}

void EntryBox::keyPressEvent(QKeyEvent* event) {
    // Tab keeps moving the focus between controls; every other key is the
    // program's and never reaches the line edit.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::AltModifier) != 0) {
        event->ignore();  // accelerators of the command buttons
        return;
    }
    event->accept();
    if (on_key_down) on_key_down(event->key(), event->modifiers());
    const QString text = event->text();
    if (on_key_press && text.size() == 1) {
        const unsigned char code = typed_code(text.at(0), font_.charset);
        if (code != 0) on_key_press(code);
    }
}

void EntryBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (on_mouse_down) on_mouse_down();
}

void EntryBox::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

}  // namespace kaltis::platform
