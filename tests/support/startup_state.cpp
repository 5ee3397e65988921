#include "startup_state.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <filesystem>
#include <string>

#include "temp_folder.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "core/files/recovery_file.h"
#include "platform/desktop.h"

namespace kaltis::testing {

namespace {

std::unique_ptr<Program> current;

}  // namespace

Program& program() {
    if (!current) {
        current = std::make_unique<Program>();
        current->main_window.show();
    }
    return *current;
}

void FreshProgramForEachTest::OnTestStart(const ::testing::TestInfo&) { fresh_program(); }

Program& fresh_program() {
    current.reset();
    // A recovery file an earlier test left would be offered to this one.
    if (const std::string folder = recovery_folder(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Program& p = program();
    // A press that a test left without its release holds the mouse: the
    // next clicks would go to the widget pressed then.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(&p.main_window, b, {}, QPoint(1, 1));
    // A fresh program reads the settings file; the tests start from the
    // choices no settings file has steered, as a first start does.
    reset_to_startup(p);
    apply_charset(p);
    return p;
}

void FreshProgramForEachTest::OnTestEnd(const ::testing::TestInfo&) { current.reset(); }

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
    prepare_process();
    platform::on_end_signal([] {
        if (current) end_on_signal(*current);
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramForEachTest);
    const int result = RUN_ALL_TESTS();
    current.reset();
    return result;
}

}  // namespace kaltis::testing
