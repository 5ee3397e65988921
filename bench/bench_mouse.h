#pragma once
// The window benchmarks' mouse: a press and a release delivered as Qt
// delivers a user's, without the event loop in between.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kaltis::bench {

inline void mouse_down(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
}

inline void mouse_up(QWidget* w, QPoint at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

}  // namespace kaltis::bench
