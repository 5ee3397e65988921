#pragma once
// Answers the program's message boxes while a test runs and keeps the text
// of the last one, so a test can check what the user would have read.

#include <QApplication>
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
                ++count_;
                box->accept();
            }
        });
        timer_.start(10);
    }
    QString text() const { return text_; }
    int count() const { return count_; }

private:
    QTimer timer_;
    QString text_;
    int count_ = 0;
};

}  // namespace kaltis::testing
