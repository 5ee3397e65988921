#pragma once
// A right click as the window system delivers it: pressed and released
// through the control's window, so that Qt makes its context menu event as
// it does on a desktop (a press straight to the widget makes none).

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <string>

namespace kaltis::testing {

// The class of the popup the click opened ("" for none), which is closed
// again. A menu runs an event loop of its own until it closes, so it is
// looked at from inside that loop.
inline std::string popup_after_right_click(QWidget& target, QPoint pos) {
    QWidget* top = target.window();
    QWindow* window = top->windowHandle();
    if (window == nullptr) return "no window";
    const QPoint at = target.mapTo(top, pos);
    std::string seen;
    bool looked = false;
    const auto look = [&seen, &looked] {
        QWidget* popup = QApplication::activePopupWidget();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (popup == nullptr && w->isVisible() && qobject_cast<QMenu*>(w) != nullptr) popup = w;
        if (popup != nullptr) {
            seen = popup->metaObject()->className();
            popup->close();
        }
        looked = true;
    };
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, look);
    timer.start(60);
    QTest::mousePress(window, Qt::RightButton, {}, at);
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    if (!QTest::qWaitFor([&looked] { return looked; }, 2000)) return "not looked at";
    return seen;
}

}  // namespace kaltis::testing
