#pragma once
// Answers the program's message boxes while a test runs and keeps the text
// of the last one (and its second line, as the box shows it), so a test can
// check what the user would have read.
//
// A question (a box with more than one button) is answered by clicking one
// of its buttons: the first of the roles given to answer() that the box
// offers, or else its "do not save" or "no" button, which leaves things as
// the program did before it asked. Questions are kept apart from messages:
// text() and count() are the messages'.
//
// A notice, the message that keeps nobody waiting (platform::show_notice),
// is caught only by a catcher told to catch notices: its text is kept apart
// too (notice_text(), notice_count()) and it is closed as the user would.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <initializer_list>
#include <vector>

namespace kaltis::testing {

class MessageCatcher {
public:
    MessageCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (catch_notices_) take_notices();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            if (box->buttons().size() > 1) {
                answer_question(*box);
                return;
            }
            text_ = box->text();
            const auto* second = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            second_line_ = second != nullptr && second->isVisible() ? second->text() : QString();
            second_line_plain_ = second != nullptr && second->textFormat() == Qt::PlainText;
            ++count_;
            box->accept();
        });
        timer_.start(10);
    }
    // Notices are caught and closed from now on.
    void catch_notices() { catch_notices_ = true; }
    QString notice_text() const { return notice_text_; }
    int notice_count() const { return notice_count_; }
    // Catches a notice shown just now, without waiting for the timer.
    void take_notices() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box == nullptr || !box->isVisible() || box->objectName() != QStringLiteral("kaltis_notice")) continue;
            notice_text_ = box->text();
            ++notice_count_;
            box->close();
        }
    }

    // The roles the next questions are answered with, tried in this order.
    void answer(std::initializer_list<QMessageBox::ButtonRole> roles) { roles_ = roles; }

    QString text() const { return text_; }
    QString second_line() const { return second_line_; }
    bool second_line_plain() const { return second_line_plain_; }
    int count() const { return count_; }
    // Every question asked, in order.
    const QStringList& questions() const { return questions_; }

private:
    void answer_question(QMessageBox& box) {
        questions_.append(box.text());
        std::vector<QMessageBox::ButtonRole> tried = roles_;
        tried.push_back(QMessageBox::DestructiveRole);
        tried.push_back(QMessageBox::NoRole);
        for (QMessageBox::ButtonRole role : tried)
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == role) {
                    button->click();
                    return;
                }
        box.reject();
    }

    QTimer timer_;
    QString text_;
    QString second_line_;
    bool second_line_plain_ = false;
    int count_ = 0;
    QStringList questions_;
    std::vector<QMessageBox::ButtonRole> roles_;
    bool catch_notices_ = false;
    QString notice_text_;
    int notice_count_ = 0;
};

}  // namespace kaltis::testing
