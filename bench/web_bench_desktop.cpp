// The desktop's half of bench/web_bench.mjs: the 127 x 129 puzzle of
// click_scale_bench written to a file, and the player started on it (as
// `kaltis FILE` starts: the program, then the file opened as the command line
// opens it) to its main window shown and idle, timed from outside each fresh
// process as startup_bench times it.
//
//   web_bench_desktop --puzzle FOLDER       writes FOLDER/velika.pzm
//   web_bench_desktop --time FILE [runs]    prints the median in ms (default 9 runs)
//   web_bench_desktop --child FILE          one start (used by --time)

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "bench_support.h"

namespace {

bool letter(int c, int r) {
    constexpr int cols = 127, rows = 129;
    return c >= 1 && r >= 1 && c <= cols && r <= rows && (c + 3 * r) % 4 != 0 && r != rows;
}

int child(const std::string& file, int argc, char** argv) {
    QApplication app(argc, argv);
    kaltis::prepare_process();
    kaltis::Program program;
    program.main_window.show();
    if (!kaltis::open_puzzle_file(program, file)) return 2;
    QWidget* shown = &program.main_window;
    while (shown->windowHandle() == nullptr || !shown->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

double one_start(const char* self, const char* file) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, "--child", file, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the player did not start on %s\n", file);
        std::exit(1);
    }
    return kaltis::bench::milliseconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return child(argv[2], argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--puzzle") {
        int clues = 0;
        const std::string text = kaltis::bench::wrapping_clue_puzzle(127, 129, letter, clues);
        std::ofstream out(std::string(argv[2]) + "/velika.pzm", std::ios::binary);
        out << text;
        return out ? 0 : 1;
    }
    if (argc >= 3 && std::string(argv[1]) == "--time") {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int runs = argc >= 4 ? std::max(3, std::atoi(argv[3])) : 9;
        one_start(argv[0], argv[2]);  // warm the file cache
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(one_start(argv[0], argv[2]));
        std::printf("%.2f\n", kaltis::bench::median(times));
        return 0;
    }
    std::fprintf(stderr, "usage: web_bench_desktop --puzzle FOLDER | --time FILE [runs]\n");
    return 2;
}
