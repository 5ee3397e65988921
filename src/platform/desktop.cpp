#include "platform/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <csignal>

#include "platform/fonts.h"

namespace kaltis::platform {

void prepare_process() { std::signal(SIGXFSZ, SIG_IGN); }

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
