#include "startup_state.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <filesystem>
#include <string>

#include "temp_folder.h"
#include "app/program.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "core/files/recovery_file.h"

namespace kaltis::testing {

void return_to_startup_state() {
    // A press that a test left without its release holds the mouse: the
    // next clicks would go to the widget pressed then.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(&frm_glavni(), b, {}, QPoint(1, 1));

    // A recovery file an earlier test left would be offered to this one.
    if (const std::string folder = recovery_folder(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    reset_to_startup();
    apply_charset();
    frm_glavni().show();
}

int run_window_tests(int argc, char** argv, const char* platform) {
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The exit tests leave a settings file beside the tests, and none may
    // reach the user's own.
    QFile::remove(QCoreApplication::applicationDirPath() + "/m_kaltis_ini.txt");
    TempFolder config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.root().string()));
    // Nor the user's recovery files.
    TempFolder state;
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.root().string()));
    Form_Load();
    frm_glavni().show();
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartupStateBeforeEachTest);
    return RUN_ALL_TESTS();
}

}  // namespace kaltis::testing
