// Start-up of the player to its main window shown and idle, against a bare Qt
// Widgets program that shows an empty window of the same size. Each run is a
// fresh process, so the toolkit's own start-up is in both figures.
//
//   startup_bench [runs]     measure and print the ratio (default 15 runs each)
//   startup_bench --child player|bare   one start-up (used by the measuring run)

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "app/program.h"
#include "app/view/main_window.h"

namespace {

int run_child(const std::string& mode, int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget* shown = nullptr;
    std::unique_ptr<kaltis::Program> program;
    if (mode == "player") {
        kaltis::prepare_process();
        program = std::make_unique<kaltis::Program>();
        shown = &program->main_window;
    } else {
        shown = new QWidget();
        shown->setFixedSize(kaltis::MainWindow::client_width, kaltis::MainWindow::client_height);
        shown->setWindowTitle("bare");
    }
    shown->show();
    // Idle: the window is exposed and the queue that showing it filled is empty.
    while (shown->windowHandle() == nullptr || !shown->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

double one_start(const char* self, const char* mode) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, "--child", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s failed\n", mode);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return run_child(argv[2], argc, argv);

    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> bare, player;
    one_start(argv[0], "bare");  // warm the file cache for both
    one_start(argv[0], "player");
    for (int i = 0; i < runs; ++i) {  // interleaved, so drift hits both alike
        bare.push_back(one_start(argv[0], "bare"));
        player.push_back(one_start(argv[0], "player"));
    }
    const double b = kaltis::bench::median(bare), p = kaltis::bench::median(player);
    std::printf("start-up to idle main window, median of %d runs\n", runs);
    std::printf("  bare Qt window : %8.2f ms\n", b);
    std::printf("  player         : %8.2f ms\n", p);
    std::printf("  ratio          : %8.3f  (goal <= 1.25)\n", p / b);
    return 0;
}
