#include "startup_state.h"

#include <QGuiApplication>
#include <QTest>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "app/solving/script.h"

namespace kaltis::testing {

void return_to_startup_state() {
    // A press that a test left without its release holds the mouse: the
    // next clicks would go to the widget pressed then.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(&frm_glavni(), b, {}, QPoint(1, 1));

    reset_to_startup();
    apply_charset();
    frm_glavni().show();
}

}  // namespace kaltis::testing
