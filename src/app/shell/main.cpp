#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/files/open_dialog.h"
#include "app/shell/command_line.h"
#include "app/program.h"
#include "platform/desktop.h"

namespace {

std::string current_folder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
    using kaltis::CommandLine;
    const CommandLine line = kaltis::read_command_line(std::vector<std::string>(argv + 1, argv + argc), current_folder());
    switch (line.action) {
        case CommandLine::Action::help:
        case CommandLine::Action::version:
            std::fputs(line.output.c_str(), stdout);
            return 0;
        case CommandLine::Action::wrong:
            std::fputs(line.output.c_str(), stderr);
            return kaltis::exit_wrong_usage;
        case CommandLine::Action::run:
            break;
    }
    // The arguments were the program's: none is handed on to Qt as one of
    // its own options.
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    // The desktop entry's name, which docks and task bars match the windows
    // with (beside WM_CLASS "kaltis", the entry's StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("rs.kaltis.Kaltis"));
    kaltis::prepare_process();
    // Before the program is made: a signal while it starts (its sweep may
    // wait for another program's copy) is handled once the event loop runs.
    kaltis::Program* running = nullptr;
    kaltis::platform::on_end_signal([&running] {
        if (running != nullptr) kaltis::end_on_signal(*running);
    });
    kaltis::Program program;
    running = &program;
    program.main_window.show();
    if (!line.puzzle.empty()) kaltis::open_puzzle_file(program, line.puzzle);
    return QApplication::exec();
}
