// The window tests share one QApplication and one main window, as the program
// does.
#include <QApplication>
#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    return RUN_ALL_TESTS();
}
