// The window-manager tests share one QApplication and one main window, as
// the program does, on the real X platform.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "../support/startup_state.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Neither the settings beside the tests nor the user's own may steer a run.
    QFile::remove(QCoreApplication::applicationDirPath() + "/m_kaltis_ini.txt");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    ::testing::UnitTest::GetInstance()->listeners().Append(new kaltis::testing::StartupStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
