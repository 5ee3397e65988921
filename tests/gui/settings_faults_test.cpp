// Kraj with the settings file's name taken by a link: the file the link
// points to stays exactly as it was, and the choices are kept elsewhere.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include "../support/event_loop.h"
#include "../support/files_qt.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"

#include <filesystem>
#include <string>

#include "app/files/open_dialog.h"
#include "core/model/puzzle_model.h"
#include "app/program.h"
#include "app/shell/settings.h"
#include "core/solving/letters.h"
#include "core/session.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives the same empty array as an empty file.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsAtExit, ALinkInPlaceOfTheSettingsFileLeavesItsTargetUntouched) {
    testing::TempFolder dir;
    const QString program = QString::fromStdString(dir.subfolder("program"));
    dir.subfolder("config");
    const QString victim = testing::qt_path(dir, "victim.txt");
    const QByteArray victim_bytes = "not a settings file\n";
    dir.put("victim.txt", victim_bytes.toStdString());
    // The name is joined straight onto program, which already ends in a slash. The link has to be
    // in place before Exit runs.
    fs::create_symlink(victim.toStdString(), (program + "m_kaltis_ini.txt").toStdString());

    const QByteArray saved_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", testing::qt_path(dir, "config").toUtf8());
    // The program object outlives this test, so its places and choices are copied here and put
    // back at the end.
    const AppState saved_places = testing::program().places;
    const LetterChoices saved_choices = testing::program().game.choices();
    testing::program().places.run_from(program.toStdString());
    init_open_dialog(testing::program().open_dialog, testing::program().places.start_folder);
    testing::program().game.set_choices({Script::Cyrillic, KeyboardCode::Unikod});

    // A zero timer fires only once the loop is running, so Exit has a loop to end.
    QTimer::singleShot(0, [] { run_command(testing::program(), static_cast<int>(Command::Exit)); });
    EXPECT_EQ(testing::run_event_loop(), 0);

    EXPECT_EQ(read_file(victim), victim_bytes);
    // Comparing bytes alone would also pass if the link had been replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink((program + "m_kaltis_ini.txt").toStdString()));
    // The next start finds this run's choices.
    testing::program().game.set_choices({});
    // The choices were just cleared, so Cyrillic and Unikod can only come from what was stored at
    // exit.
    read_settings(testing::program());
    EXPECT_EQ(testing::program().game.choices().script, Script::Cyrillic);
    EXPECT_EQ(testing::program().game.choices().keyboard_code, KeyboardCode::Unikod);

    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restoring code.
    testing::program().places = saved_places;
    testing::program().game.set_choices(saved_choices);
    init_open_dialog(testing::program().open_dialog, saved_places.start_folder);
    // qgetenv returns an empty array for an unset variable, so empty is restored by unsetting.
    if (saved_config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved_config);
}

}  // namespace
}  // namespace kaltis
