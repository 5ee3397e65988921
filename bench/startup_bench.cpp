// Start-up of the player, as the program built into the program folder,
// against a bare program that links Qt Widgets alone and shows an empty
// window of the player's main window size (startup_bare_window). Both are
// fresh processes carrying the same probe (startup_probe, preloaded), which
// reports two moments: the first window mapped, and idle (after mapping,
// the event loop has run empty once). The probe ends the process there, so
// its exit is not timed, and the next start waits a moment for the window
// system to finish with it. The runs of the two alternate, so that a drift
// of the machine hits both alike.
//
//   startup_bench [runs [player]]   (default 15 runs, median of each; the
//                                   player of this build unless another
//                                   program is named)

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

struct Start {
    double mapped = 0;  // ms from the fork
    double idle = 0;
    int width = 0;
    int height = 0;
};

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A folder of the run's own, so that the player finds no settings of a user
// and leaves none.
std::string make_home() {
    char name[] = "/tmp/kaltis-startup-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::string home = name;
    ::mkdir((home + "/run").c_str(), 0700);
    return home;
}

Start one_start(const std::vector<std::string>& command, const std::string& home) {
    // The window system first finishes with the last run's process, which
    // ended just now and whose windows it may still be taking down.
    ::usleep(100 * 1000);
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<char*> args;
    for (const auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string fd = std::to_string(pipe_fds[1]);

    const long long start = now_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        setenv("LD_PRELOAD", KALTIS_STARTUP_PROBE, 1);
        setenv("KALTIS_STARTUP_PROBE_FD", fd.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    ::close(pipe_fds[1]);
    std::string line;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long mapped = 0, idle = 0;
    Start s;
    if (std::sscanf(line.c_str(), "%lld %lld %d %d", &mapped, &idle, &s.width, &s.height) != 4) {
        std::fprintf(stderr, "%s reported no start-up (exit status %d)\n", args[0], status);
        std::exit(1);
    }
    s.mapped = static_cast<double>(mapped - start) / 1e6;
    s.idle = static_cast<double>(idle - start) / 1e6;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;
    const std::string home = make_home();

    const std::vector<std::string> player_command{argc >= 3 ? argv[2] : KALTIS_PLAYER};
    // The first start also warms the file cache.
    const Start first = one_start(player_command, home);
    const std::vector<std::string> bare_command{KALTIS_BARE_WINDOW, std::to_string(first.width),
                                                std::to_string(first.height)};
    one_start(bare_command, home);

    std::vector<double> bare_mapped, bare_idle, player_mapped, player_idle;
    for (int i = 0; i < runs; ++i) {
        const Start b = one_start(bare_command, home);
        const Start p = one_start(player_command, home);
        bare_mapped.push_back(b.mapped);
        bare_idle.push_back(b.idle);
        player_mapped.push_back(p.mapped);
        player_idle.push_back(p.idle);
    }
    std::system(("rm -rf '" + home + "'").c_str());

    using kaltis::bench::median;
    const double bm = median(bare_mapped), bi = median(bare_idle);
    const double pm = median(player_mapped), pi = median(player_idle);
    std::printf("start-up of a %d x %d window, median of %d runs each (ms)\n", first.width, first.height, runs);
    std::printf("                     mapped      idle\n");
    std::printf("  bare Qt Widgets  %8.2f  %8.2f\n", bm, bi);
    std::printf("  player           %8.2f  %8.2f\n", pm, pi);
    std::printf("  ratio            %8.3f  %8.3f  (goal to idle <= 1.3)\n", pm / bm, pi / bi);
    return 0;
}
