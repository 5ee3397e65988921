#include "platform/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <csignal>
#include <vector>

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

std::size_t ask(QWidget* parent, std::string_view question, std::initializer_list<Answer> answers) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("KALTIS"));
    box.setText(to_qstring(question, FontSpec{}));
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> buttons;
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
    if (index_of(AnswerRole::cancel) < answers.size()) escape = index_of(AnswerRole::cancel);
    else if (index_of(AnswerRole::no) < answers.size()) escape = index_of(AnswerRole::no);
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons[escape]);
    box.exec();
    for (std::size_t b = 0; b < buttons.size(); ++b)
        if (box.clickedButton() == buttons[b]) return b;
    return escape;
}

void end_program() { QCoreApplication::exit(0); }

}  // namespace kaltis::platform
