#include "platform/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/fonts.h"

namespace kaltis::platform {

namespace {

// Swallows the context menu event of every control that would show Qt's own
// menu; the mouse press that came with it has already been delivered, so a
// right click still does what the control does with it.
class DefaultMenuRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType()) return false;
        const Qt::ContextMenuPolicy policy = static_cast<QWidget*>(watched)->contextMenuPolicy();
        return policy == Qt::DefaultContextMenu || policy == Qt::ActionsContextMenu;
    }
};

// The pipe between the signal handler and the event loop.
int end_signal_pipe[2] = {-1, -1};
std::function<void()> end_signal_action;

extern "C" void write_end_signal(int signal_number) {
    const int saved = errno;
    const auto byte = static_cast<char>(signal_number);
    // Nothing to do when it fails: the pipe then already holds a byte.
    [[maybe_unused]] const ssize_t written = ::write(end_signal_pipe[1], &byte, 1);
    errno = saved;
}

void read_end_signals() {
    char bytes[64];
    while (::read(end_signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    static bool ending = false;
    if (ending || !end_signal_action) return;
    ending = true;
    end_signal_action();
}

}  // namespace

void prepare_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    static DefaultMenuRefusal* refusal = nullptr;
    if (refusal == nullptr && qApp != nullptr) {
        refusal = new DefaultMenuRefusal(qApp);
        qApp->installEventFilter(refusal);
    }
}

void on_end_signal(std::function<void()> action) {
    end_signal_action = std::move(action);
    if (end_signal_pipe[0] >= 0) return;
    if (::pipe2(end_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(end_signal_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { read_end_signals(); });
    struct sigaction handler {};
    handler.sa_handler = write_end_signal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal_number, &handler, nullptr);
}

std::string program_folder() {
    std::string folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

OuterSize outer_size(const QWidget& w) {
    if (w.frameGeometry().size() != w.size()) return {w.frameGeometry().width(), w.frameGeometry().height()};
    const QStyle* style = QApplication::style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return {w.width() + 2 * frame, w.height() + title + 2 * frame};
}

ScreenSize screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

void show_message(QWidget* parent, std::string_view bytes) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("KALTIS"));
    box.setText(to_qstring(bytes, FontSpec{}));
    box.setIcon(QMessageBox::Information);
    box.exec();
}

void end_program() { QCoreApplication::exit(0); }

}  // namespace kaltis::platform
