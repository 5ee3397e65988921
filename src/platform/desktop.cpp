/*
 * Connects the program to the desktop through Qt and POSIX signals: process set-up, window
 * geometry and the standard boxes. A signal travels from the handler through a pipe to a socket
 * notifier, so the stored action runs in the event loop; the pipe and the action are the state
 * these steps share. The geometry functions all rest on one reading of the window's frame, and
 * fall back to the style's measurements while that reading is zero. The message and question boxes
 * block in their own event loop until answered, while a notice returns at once and deletes itself
 * when closed.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/fonts.h"
#include "platform/palette.h"
#include "platform/zoom.h"

namespace kaltis::platform {

namespace {

// Swallows the context menu event of every control that would show Qt's own
// menu; the mouse press that came with it has already been delivered, so a
// right click still does what the control does with it.
class DefaultMenuRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the event before the control sees it. Controls with any other policy,
    // such as Qt::CustomContextMenu, get it unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType()) return false;
        const Qt::ContextMenuPolicy policy = static_cast<QWidget*>(watched)->contextMenuPolicy();
        return policy == Qt::DefaultContextMenu || policy == Qt::ActionsContextMenu;
    }
};

// The pipe between the signal handler and the event loop.
int end_signal_pipe[2] = {-1, -1};
std::function<void()> end_signal_action;

// May interrupt the program at any point, so it keeps to write(), which is async-signal-safe, and
// puts errno back for the code it interrupted.
extern "C" void write_end_signal(int signal_number) {
    const int saved = errno;
    const auto byte = static_cast<char>(signal_number);
    // Nothing to do when it fails: the pipe then already holds a byte.
    [[maybe_unused]] const ssize_t written = ::write(end_signal_pipe[1], &byte, 1);
    errno = saved;
}

void read_end_signals() {
    char bytes[64];
    // Empties the pipe, since the notifier would otherwise fire again for the bytes left in it.
    // The read end is non-blocking, so the loop ends once nothing is left instead of stalling the
    // event loop.
    while (::read(end_signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // Set before the action runs, so a signal of another kind that arrives during or after it is
    // drained and ignored.
    static bool ending = false;
    if (ending || !end_signal_action) return;
    ending = true;
    end_signal_action();
}

}  // namespace

void prepare_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    // Before any window: the style every control is drawn in measures at
    // the zoom of the control's window.
    if (qApp != nullptr) use_zooming_style();
    // Keeps a repeated call from installing a second filter. Called before the application object
    // exists, the function leaves this null, and a later call can still install it.
    static DefaultMenuRefusal* refusal = nullptr;
    if (refusal == nullptr && qApp != nullptr) {
        refusal = new DefaultMenuRefusal(qApp);
        qApp->installEventFilter(refusal);
    }
}

void on_end_signal(std::function<void()> action) {
    end_signal_action = std::move(action);
    if (end_signal_pipe[0] >= 0) return;
    // The pipe must exist before the handlers are installed, as they write to it. If it cannot be
    // made, the signals keep the effect they had.
    if (::pipe2(end_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(end_signal_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { read_end_signals(); });
    struct sigaction handler {};
    handler.sa_handler = write_end_signal;
    sigemptyset(&handler.sa_mask);
    // SA_RESETHAND restores the default effect per signal: after one SIGTERM a second SIGTERM
    // kills the process, while a first SIGINT still goes through the pipe.
    handler.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal_number, &handler, nullptr);
}

std::string program_folder() {
    std::string folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

namespace {

// The frame as the window system reports it: none until the window manager
// has framed the window. Read from the native window, since the widget's own
// copy is brought up to date only by some later events.
QMargins reported_frame(const QWidget& w) {
    if (!w.isWindow()) return {};
    const QWindow* native = w.windowHandle();
    if (native != nullptr) return native->frameMargins();
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    // QRect's right() and bottom() lie one pixel inside the edge, which cancels out here: a client
    // from 100 to 499 in a frame from 95 to 504 gives 5 on both sides.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Rounds up, so a part of a pixel counts whole: 31 device pixels at ratio 2 become 16.
int in_logical_pixels(int device_pixels, qreal ratio) {
    return static_cast<int>(std::ceil(device_pixels / ratio));
}

}  // namespace

ScreenArea screen_area(const QWidget& w) {
    const QScreen* screen = w.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->availableGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

// Framed means that at least one margin is not zero.
bool is_framed(const QWidget& w) { return !reported_frame(w).isNull(); }

FrameMargins frame_margins(const QWidget& w) {
    const QMargins real = reported_frame(w);
    if (!real.isNull()) return {real.left(), real.top(), real.right(), real.bottom()};
    if (w.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    const QStyle* style = QApplication::style();
    const qreal ratio = std::max<qreal>(1.0, w.devicePixelRatioF());
    const int frame = in_logical_pixels(style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth), ratio);
    const int title = in_logical_pixels(style->pixelMetric(QStyle::PM_TitleBarHeight), ratio);
    // The top holds the title bar and the border: a title of 30 and a border of 4 device pixels at
    // ratio 2 give 2, 17, 2, 2.
    return {frame, title + frame, frame, frame};
}

OuterSize outer_size(const QWidget& w) {
    const FrameMargins m = frame_margins(w);
    return {w.width() + m.left + m.right, w.height() + m.top + m.bottom};
}

void move_frame_to(QWidget& w, int left, int top) {
    // Framed, a window's position is its frame's; before that, it is its
    // client area's.
    if (is_framed(w)) {
        w.move(left, top);
        return;
    }
    // With estimated margins of 2 at the left and 17 at the top, a frame wanted at 100, 50 puts
    // the client area at 102, 67.
    const FrameMargins m = frame_margins(w);
    w.move(left + m.left, top + m.top);
}

// Changing the flag hides a window that is already shown. From here on frame_margins() no longer
// estimates a frame for it.
void drop_frame(QWidget& w) { w.setWindowFlag(Qt::FramelessWindowHint, true); }

ScreenSize screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}

// Qt stacks override cursors, so objects of this class may nest: the pointer changes back when the
// outermost one ends.
BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

namespace {

void show_message_box(QWidget* parent, std::string_view bytes, const QString& path) {
    QMessageBox box(parent);
    use_fixed_palette(box);
    zoom_like_owner(box, parent);
    box.setWindowTitle(QStringLiteral("KALTIS"));
    box.setText(to_qstring(bytes, FontSpec{}));
    box.setIcon(QMessageBox::Information);
    if (!path.isEmpty()) {
        // Must come before the lookup below, because setting the text is what creates the label.
        // If no label of that name is found, the path keeps Qt's default display.
        box.setInformativeText(path);
        // A path is never markup, whatever characters it holds.
        if (auto* line = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(false);  // whole, to be copied or read as one
            line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
    }
    box.exec();
}

}  // namespace

void show_message(QWidget* parent, std::string_view bytes) { show_message_box(parent, bytes, QString()); }

void show_notice(QWidget* parent, std::string_view bytes) {
    // Lives on the heap because it outlasts this call; WA_DeleteOnClose frees it, or the parent
    // does if that goes first.
    auto* box = new QMessageBox(parent);
    box->setObjectName(notice_object_name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    use_fixed_palette(*box);
    box->setWindowTitle(QStringLiteral("KALTIS"));
    box->setText(to_qstring(bytes, FontSpec{}));
    box->setIcon(QMessageBox::Information);
    box->show();
    box->raise();
    box->activateWindow();
}

void show_message(QWidget* parent, std::string_view bytes, const std::string& path) {
    show_message_box(parent, bytes, QFile::decodeName(QByteArray::fromStdString(path)));
}

std::size_t ask(QWidget* parent, std::string_view question, std::initializer_list<Answer> answers) {
    QMessageBox box(parent);
    zoom_like_owner(box, parent);
    box.setWindowTitle(QStringLiteral("KALTIS"));
    box.setText(to_qstring(question, FontSpec{}));
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> buttons;
    // Needs at least one answer: with none, the subtraction would wrap around.
    std::size_t escape = answers.size() - 1;
    for (const Answer& answer : answers) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        switch (answer.role) {
            case AnswerRole::save:
                role = QMessageBox::AcceptRole;
                break;
            case AnswerRole::discard:
                role = QMessageBox::DestructiveRole;
                break;
            case AnswerRole::cancel:
                role = QMessageBox::RejectRole;
                break;
            case AnswerRole::yes:
                role = QMessageBox::YesRole;
                break;
            case AnswerRole::no:
                role = QMessageBox::NoRole;
                break;
        }
        // Kept in the order of the answers, since the desktop may arrange the buttons differently
        // and the returned index must follow the caller's list.
        buttons.push_back(box.addButton(to_qstring(answer.caption, FontSpec{}), role));
    }
    const auto index_of = [&answers](AnswerRole role) {
        std::size_t i = 0;
        for (const Answer& answer : answers) {
            if (answer.role == role) return i;
            ++i;
        }
        return answers.size();
    };
    // A result equal to answers.size() means the role is absent. For save, discard, cancel this
    // gives 2; for no, yes it moves from 1 to 0; for save, discard it stays 1.
    if (index_of(AnswerRole::cancel) < answers.size()) escape = index_of(AnswerRole::cancel);
    else if (index_of(AnswerRole::no) < answers.size()) escape = index_of(AnswerRole::no);
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons[escape]);
    box.exec();
    for (std::size_t b = 0; b < buttons.size(); ++b)
        if (box.clickedButton() == buttons[b]) return b;
    return escape;
}

// Only asks the loop to stop: the call returns, and the caller's remaining code still runs.
void end_program() { QCoreApplication::exit(0); }

}  // namespace kaltis::platform
