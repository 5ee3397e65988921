// Starts the program as its own executable does, loads a puzzle, and presses
// "&Snimi" under a file-size limit (`ulimit -f`); prints the message the user
// would read. A test runs it as a separate program, since a signal that ends
// it must not end the test, and a window process cannot simply fork.
//
//   kaltis_save_probe FOLDER FIRST SECOND LIMIT_BYTES
#include <QApplication>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include "../support/message_catcher.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    // As a shell starts a program, whatever the test's own process set aside.
    std::signal(SIGXFSZ, SIG_DFL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kaltis::prepare_process();
    kaltis::Program program;
    program.main_window.show();

    const std::string first = argv[2];
    const std::string second = argv[3];
    if (!kaltis::load_puzzle(program, kaltis::LoadRequest{std::string(argv[1]) + "/", first, {first, second}})) return 3;
    program.game.edit_model([&](kaltis::PuzzleModel& model) { kaltis::set_entered_letter(model.grid.field_code(2, 1), 'X'); });
    program.game.edit_model([&](kaltis::PuzzleModel& model) { kaltis::set_entered_letter(model.grid.field_code(2, 3), 'X'); });

    const auto limit = static_cast<rlim_t>(std::atol(argv[4]));
    const rlimit size_limit{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &size_limit) != 0) return 4;
    kaltis::testing::MessageCatcher catcher;
    QTest::mouseClick(program.main_window.command_button(kaltis::Command::Save), Qt::LeftButton);
    std::fputs(catcher.text().toUtf8().constData(), stdout);
    return 0;
}
