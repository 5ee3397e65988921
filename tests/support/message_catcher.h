#pragma once
// Answers the program's message boxes while a test runs and keeps the text
// of the last one (and its second line, as the box shows it), so a test can
// check what the user would have read.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QTimer>

namespace kaltis::testing {

class MessageCatcher {
public:
    MessageCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                const auto* second = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
                second_line_ = second != nullptr && second->isVisible() ? second->text() : QString();
                second_line_plain_ = second != nullptr && second->textFormat() == Qt::PlainText;
                ++count_;
                box->accept();
            }
        });
        timer_.start(10);
    }
    QString text() const { return text_; }
    QString second_line() const { return second_line_; }
    bool second_line_plain() const { return second_line_plain_; }
    int count() const { return count_; }

private:
    QTimer timer_;
    QString text_;
    QString second_line_;
    bool second_line_plain_ = false;
    int count_ = 0;
};

}  // namespace kaltis::testing
