#pragma once
// The controls the windows are made of, with the geometry, captions and events
// the program's own code speaks in: twips for placement, YU-ASCII bytes for
// captions, plain callbacks for events.

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"

namespace kaltis::platform {

inline constexpr int twips_per_pixel = 15;
constexpr int px(int twips) { return twips / twips_per_pixel; }

// Places a control at a position given in twips: its design place, shown
// at its window's zoom (platform/zoom.h).
void place(QWidget& w, int left, int top, int width, int height);

// A top-level window whose client area keeps one size: its design's, at the
// window's zoom.
class Window : public QWidget {
    Q_OBJECT
public:
    // In pixels of the design.
    Window(int client_width, int client_height, QWidget* parent = nullptr);
    void set_caption(std::string_view bytes);

    // The client area as designed; the window shows it at its zoom.
    QSize design_client_size() const { return design_client_; }
    void set_design_client_size(int width, int height);
    // The zoom in percent, a step of core/view/zoom_steps.h: the window and
    // every control in it shown at it. 100 until set.
    int zoom() const { return zoom_; }
    void set_zoom(int percent);
    // Runs when the user closes the window; the window itself stays. A window
    // that is disabled, or kept waiting by a modal window, ignores its close
    // box.
    std::function<void()> on_close;
    // Runs after the window's size has changed, also when something outside
    // the program (a client without a window manager) changed it.
    std::function<void()> on_resize;
    // Runs when the window manager has framed the shown window, or framed it
    // anew with a frame of another size: only then is the size of the frame
    // known. Not for a frame that a hidden window gets back when it is shown
    // again.
    std::function<void()> on_frame_change;

    // Makes this a dialog owned by `owner`: it stays above its owner, keeps
    // the rest of the program from input while it is shown, and offers no
    // minimise or maximise button (minimised, it would leave the program
    // waiting with nothing to click). Call while the window is hidden.
    void set_owner(QWidget& owner);
    // Runs on Escape anywhere in the window.
    void set_escape(std::function<void()> action);
    // Runs on Ctrl and the letter (A to Z) anywhere in the window, while it
    // takes input; in place of what an earlier call gave the same letter.
    void set_control_key(char letter, std::function<void()> action);
    // The same for any keys, Ctrl+Shift+Z say; also while an entry box has
    // the keyboard, which gives every key with Ctrl to the window first.
    void set_shortcut(const QKeySequence& keys, std::function<void()> action);

    // Runs when the window becomes the active one or stops being it, and
    // when it is minimised or shown again.
    std::function<void()> on_activity_change;
    // True while the window is the active one and not minimised: what the
    // user is working in.
    bool in_use() const;

    // Files dropped on the window, each path as the bytes the file system
    // holds: runs after the drop has ended (the program that dragged them
    // is no longer waiting), while the window takes input. A window with no
    // action set takes no drops.
    void set_file_drop(std::function<void(const std::vector<std::string>& paths)> action);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void own_through_window_system();
    void notice_frame();
    bool takes_input() const;
    QPointer<QWidget> owner_;
    QPointer<QWindow> watched_;
    QMargins frame_;
    QSize design_client_;
    int zoom_ = 100;
    std::function<void(const std::vector<std::string>&)> on_file_drop_;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(QWidget* parent, const FontSpec& font);
    // "&U~itaj": the byte after "&" is the accelerator (Alt+U).
    void set_caption(std::string_view bytes);
    const std::string& caption() const { return caption_; }
    std::function<void()> on_click;

protected:
    // Enter presses the button that has the focus, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    FontSpec font_;
    std::string caption_;
};

class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const FontSpec& font);
    void set_caption(std::string_view bytes);
    const std::string& caption() const { return caption_; }

private:
    FontSpec font_;
    std::string caption_;
};

// A scroll bar whose change event fires when the value changes: by an arrow,
// the trough, the end of a thumb drag, or code (nested inside the setter).
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    ScrollBar(QWidget* parent, Qt::Orientation orientation);
    // A new range with the value at its minimum, without the change event:
    // the caller sets the value it wants next, which runs the event when it
    // differs.
    void reset_range(int minimum, int maximum);
    // The value set without the change event, for a bar that follows what
    // it controls; true when it changed.
    bool set_value_quietly(int value);
    // The mouse wheel over the control the bar scrolls: each notch moves the
    // value as a notch over the bar itself does (the desktop's wheel lines of
    // single steps, at most a page), up or left for positive notches, and
    // the change event runs.
    void scroll_by_wheel(int notches);
    std::function<void()> on_change;
};

// The key codes the program's key handlers speak in (the Windows virtual-key
// codes): Backspace 8, Enter 13, Space 32, End 35, Home 36, Left 37, Up 38,
// Right 39, Down 40, Delete 46, digits 48-57, letters 65-90, the context-menu
// key 93, F1-F12 112-123; 0 for keys the program has no code for.
int key_code(int qt_key);
// The shift state of a key: 1 Shift, 2 Ctrl, 4 Alt, added together.
int shift_state(Qt::KeyboardModifiers modifiers);

// A single-line box that never edits its own text: every key goes to the
// program, key-down first, then the typed character; pasting and dropping
// text are off.
class EntryBox : public QLineEdit {
    Q_OBJECT
public:
    EntryBox(QWidget* parent, const FontSpec& font);
    void set_font_spec(const FontSpec& font);
    const FontSpec& font_spec() const { return font_; }
    // The shown text as bytes in the box's font.
    void set_bytes(std::string_view bytes);
    const std::string& bytes() const { return bytes_; }

    // key_code() of the key and shift_state() of its modifiers.
    std::function<void(int key_code, int shift)> on_key_down;
    // The typed character as Unicode, as the desktop's keyboard layout gave
    // it; the program reads it by its own code layout.
    std::function<void(char32_t typed)> on_key_press;
    std::function<void()> on_mouse_down;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    FontSpec font_;
    std::string bytes_;
};

}  // namespace kaltis::platform
