#include "platform/desktop.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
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

namespace {

void show_message_box(QWidget* parent, std::string_view bytes, const QString& path) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("KALTIS"));
    box.setText(to_qstring(bytes, FontSpec{}));
    box.setIcon(QMessageBox::Information);
    if (!path.isEmpty()) {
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

void show_message(QWidget* parent, std::string_view bytes, const std::string& path) {
    show_message_box(parent, bytes, QFile::decodeName(QByteArray::fromStdString(path)));
}

void end_program() { QCoreApplication::exit(0); }

}  // namespace kaltis::platform
