#pragma once
// Where a real pointer click aimed at a control must go under a window
// manager: a window just shown (a fresh program's main window, a dialog) may
// still be framed and placed again once its frame is known, and a click
// aimed at where it stood a moment before lands beside it.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kaltis::testing {

// The middle of `w` on the screen once its window is framed and has stood
// still for a few looks (two seconds at most).
inline QPoint settled_centre(const QWidget& w) {
    const auto framed = [&w] {
        const QWindow* handle = w.window()->windowHandle();
        return handle != nullptr && !handle->frameMargins().isNull();
    };
    QPoint at = w.mapToGlobal(w.rect().center());
    for (int still = 0, looks = 0; still < 3 && looks < 100; ++looks) {
        QTest::qWait(20);
        const QPoint now = w.mapToGlobal(w.rect().center());
        still = now == at && framed() ? still + 1 : 0;
        at = now;
    }
    return at;
}

}  // namespace kaltis::testing
