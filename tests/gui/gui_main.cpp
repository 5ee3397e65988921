// The window tests share one QApplication and one main window, as the program
// does.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "../support/startup_state.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Start every run from the same choices: the exit tests leave a settings
    // file beside the tests, and none may reach the user's own.
    QFile::remove(QCoreApplication::applicationDirPath() + "/m_kaltis_ini.txt");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    ::testing::UnitTest::GetInstance()->listeners().Append(new kaltis::testing::StartupStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
