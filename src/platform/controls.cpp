#include "platform/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "platform/accessibility.h"
#include "core/view/zoom_steps.h"
#include "platform/palette.h"
#include "platform/zoom.h"

namespace kaltis::platform {

void place(QWidget& w, int left, int top, int width, int height) {
    set_design_geometry(w, QRect(px(left), px(top), px(width), px(height)));
}

namespace {

// The dropped files: local files only, each by the bytes of its path (a
// name that is not UTF-8 keeps its bytes through the URL's escapes).
std::vector<std::string> dropped_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty() && path.front() == '/') paths.emplace_back(path.toStdString());
    }
    return paths;
}

}  // namespace

Window::Window(int client_width, int client_height, QWidget* parent)
    : QWidget(parent), design_client_(client_width, client_height) {
    use_fixed_palette(*this);
    setFixedSize(client_width, client_height);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

void Window::set_design_client_size(int width, int height) {
    design_client_ = QSize(width, height);
    setFixedSize(zoomed(width, zoom_), zoomed(height, zoom_));
}

void Window::set_zoom(int percent) {
    if (percent == zoom_) return;
    zoom_ = percent;
    show_controls_at_zoom(*this, percent);
    setFixedSize(zoomed(design_client_.width(), percent), zoomed(design_client_.height(), percent));
}

bool Window::in_use() const { return isActiveWindow() && !isMinimized(); }

void Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) &&
        on_activity_change)
        on_activity_change();
}

bool Window::takes_input() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return isEnabled() && (modal == nullptr || modal == this || modal->isAncestorOf(this));
}

void Window::set_file_drop(std::function<void(const std::vector<std::string>& paths)> action) {
    on_file_drop_ = std::move(action);
    setAcceptDrops(static_cast<bool>(on_file_drop_));
}

void Window::dragEnterEvent(QDragEnterEvent* event) {
    if (on_file_drop_ && takes_input() && !dropped_files(event->mimeData()).empty()) event->acceptProposedAction();
    else event->ignore();
}

void Window::dragMoveEvent(QDragMoveEvent* event) {
    if (on_file_drop_ && takes_input()) event->acceptProposedAction();
    else event->ignore();
}

void Window::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = dropped_files(event->mimeData());
    if (!on_file_drop_ || !takes_input() || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loading may ask a question; the program that dragged the files waits
    // for the drop to end, and would wait for the answer too.
    QTimer::singleShot(0, this, [this, paths] {
        if (on_file_drop_ && takes_input()) on_file_drop_(paths);
    });
}

void Window::set_caption(std::string_view bytes) {
    setWindowTitle(to_qstring(bytes, FontSpec{}));
}

void Window::set_owner(QWidget& owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    // Owned from its first showing on (showEvent): no native window is made
    // for a window before it is needed, which start-up would wait for.
    owner_ = &owner;
}

// Owned through the window system only: as a child widget it would be
// disabled together with the owner it is meant to leave disabled.
void Window::own_through_window_system() {
    if (owner_.isNull()) return;
    owner_->winId();
    winId();
    windowHandle()->setTransientParent(owner_->windowHandle());
}

// Again before every showing: the owner's native window may have been made
// anew since, and the window manager reads the owner when the window maps.
void Window::showEvent(QShowEvent* event) {
    own_through_window_system();
    QWidget::showEvent(event);
    // The window manager frames the window after it is shown, and Qt tells
    // no widget of it: the frame is looked at whenever the native window is
    // exposed or moves.
    if (windowHandle() != nullptr && watched_ != windowHandle()) {
        if (!watched_.isNull()) watched_->removeEventFilter(this);
        watched_ = windowHandle();
        watched_->installEventFilter(this);
    }
    notice_frame();
}

void Window::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    notice_frame();
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && (event->type() == QEvent::Expose || event->type() == QEvent::Move))
        notice_frame();
    return QWidget::eventFilter(watched, event);
}

void Window::notice_frame() {
    if (!isVisible() || windowHandle() == nullptr) return;
    // Hidden, a window may lose its frame; shown again it gets the same one,
    // which is no news.
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull() || frame == frame_) return;
    frame_ = frame;
    // After the event that brought the news, not inside it.
    QTimer::singleShot(0, this, [this] {
        if (on_frame_change) on_frame_change();
    });
}

void Window::set_escape(std::function<void()> action) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [action = std::move(action)] { action(); });
}

void Window::set_control_key(char letter, std::function<void()> action) {
    if (letter < 'A' || letter > 'Z') return;
    set_shortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'))), std::move(action));
}

void Window::set_shortcut(const QKeySequence& sequence, std::function<void()> action) {
    // Two shortcuts on one key would both go quiet as ambiguous.
    for (QShortcut* earlier : findChildren<QShortcut*>())
        if (earlier->key() == sequence) delete earlier;
    auto* key = new QShortcut(sequence, this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this, action = std::move(action)] {
        if (isEnabled()) action();
    });
}

void Window::closeEvent(QCloseEvent* event) {
    // A modal window keeps every window waiting but itself and its own.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool kept_waiting = modal != nullptr && modal != this && !modal->isAncestorOf(this);
    if (!isEnabled() || kept_waiting) {
        event->ignore();
        return;
    }
    if (on_close) {
        event->ignore();
        on_close();
        return;
    }
    QWidget::closeEvent(event);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (on_resize) on_resize();
}

CommandButton::CommandButton(QWidget* parent, const FontSpec& font) : QPushButton(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (on_click) on_click();
    });
}

void CommandButton::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
    name_after_caption(*this, text(), true);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && others == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Label::Label(QWidget* parent, const FontSpec& font) : QLabel(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setTextFormat(Qt::PlainText);
}

void Label::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
    name_after_caption(*this, text(), false);
}

ScrollBar::ScrollBar(QWidget* parent, Qt::Orientation orientation) : QScrollBar(orientation, parent) {
    // Without tracking a drag changes the value only when the thumb is let go.
    setTracking(false);
    setSingleStep(1);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (on_change) on_change();
    });
}

void ScrollBar::reset_range(int minimum, int maximum) {
    const QSignalBlocker quiet(this);
    setRange(minimum, maximum);
    setValue(minimum);
}

bool ScrollBar::set_value_quietly(int value) {
    const int before = this->value();
    const QSignalBlocker quiet(this);
    setValue(value);
    return this->value() != before;
}

void ScrollBar::scroll_by_wheel(int notches) {
    const int per_notch = std::min(singleStep() * QApplication::wheelScrollLines(), pageStep());
    const long long moved = static_cast<long long>(value()) - static_cast<long long>(notches) * per_notch;
    setValue(static_cast<int>(std::clamp<long long>(moved, minimum(), maximum())));
}

int key_code(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Menu: return 93;
        default: break;
    }
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key;
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return 112 + (qt_key - Qt::Key_F1);
    return 0;
}

int shift_state(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) + ((modifiers & Qt::ControlModifier) ? 2 : 0) +
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

EntryBox::EntryBox(QWidget* parent, const FontSpec& font) : QLineEdit(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setAcceptDrops(false);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setTextMargins(0, 0, 0, 0);
}

void EntryBox::set_font_spec(const FontSpec& font) {
    font_ = font;
    set_design_font(*this, make_font(font_));
    setText(to_qstring(bytes_, font_));
}

void EntryBox::set_bytes(std::string_view bytes) {
    bytes_ = std::string(bytes);
    setText(to_qstring(bytes_, font_));
}

bool EntryBox::event(QEvent* event) {
    // A line edit claims Ctrl+Z, Ctrl+Y and the like for its own undo, which
    // it never gets to do here: with Ctrl the window's keys come first, and a
    // key that is none of them still reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        if ((m & Qt::ControlModifier) != 0 && (m & Qt::AltModifier) == 0) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EntryBox::keyPressEvent(QKeyEvent* event) {
    // Tab keeps moving the focus between controls; every other key is the
    // program's and never reaches the line edit.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // AltGr arrives as Ctrl+Alt on some platforms and types characters.
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    if (alt && !ctrl) {
        event->ignore();  // accelerators of the command buttons
        return;
    }
    event->accept();
    if (on_key_down) on_key_down(key_code(event->key()), shift_state(event->modifiers()));
    // Ctrl+letter is a command such as paste or undo, never a typed letter.
    if (ctrl && !alt) return;
    // One character, also one outside the 16-bit range; a text of several
    // (a compose sequence gone wrong) is no letter.
    const QList<uint> typed = event->text().toUcs4();
    if (on_key_press && typed.size() == 1 && typed.front() != 0) on_key_press(static_cast<char32_t>(typed.front()));
}

void EntryBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (on_mouse_down) on_mouse_down();
}

void EntryBox::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button would paste the selection clipboard into the box.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EntryBox::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

}  // namespace kaltis::platform
