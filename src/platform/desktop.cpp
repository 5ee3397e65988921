#include "platform/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <csignal>

#include "platform/fonts.h"

namespace kaltis::platform {

void prepare_process() { std::signal(SIGXFSZ, SIG_IGN); }

std::string program_folder() {
    std::string folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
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
