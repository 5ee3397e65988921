// Preloaded (LD_PRELOAD) into a program whose start-up startup_bench times,
// the player and the bare window alike, so that both carry the same probe.
// It watches the program's first top-level window and writes two moments
// to the descriptor named by KALTIS_STARTUP_PROBE_FD, then ends the process
// at once, so that no exit is timed:
//
//   mapped  the window is on the screen (its first expose);
//   idle    after that, the event loop has run empty once: a GLib idle
//           source of the lowest priority runs only when nothing else
//           (posted events, window system events, due timers) is ready.
//
// The line written: "<mapped ns> <idle ns> <width> <height>\n", the times on
// CLOCK_MONOTONIC (std::chrono::steady_clock), the window's size in logical
// pixels.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (mapped_ == 0 && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(target);
            if (window != nullptr && window->isTopLevel() && window->isExposed()) {
                mapped_ = now_ns();
                width_ = window->width();
                height_ = window->height();
                wait_for_idle();
            }
        }
        return false;
    }

private:
    using SourceFunc = int (*)(void*);
    using IdleAdd = unsigned (*)(int priority, SourceFunc function, void* data, void (*notify)(void*));

    void wait_for_idle() {
        // Qt's GLib event dispatcher runs the main context; without it, a
        // zero timer is the nearest to "nothing else to do".
        const auto idle_add = reinterpret_cast<IdleAdd>(dlsym(RTLD_DEFAULT, "g_idle_add_full"));
        if (idle_add != nullptr && QCoreApplication::eventDispatcher() != nullptr &&
            QCoreApplication::eventDispatcher()->inherits("QEventDispatcherGlib")) {
            constexpr int lowest_priority = 300;  // G_PRIORITY_LOW
            idle_add(lowest_priority, [](void* self) { static_cast<Probe*>(self)->report(); return 0; }, this, nullptr);
        } else {
            QTimer::singleShot(0, this, [this] { report(); });
        }
    }

    void report() {
        const long long idle = now_ns();
        const char* fd = std::getenv("KALTIS_STARTUP_PROBE_FD");
        if (fd != nullptr) {
            const std::string line = std::to_string(mapped_) + " " + std::to_string(idle) + " " +
                                     std::to_string(width_) + " " + std::to_string(height_) + "\n";
            [[maybe_unused]] const auto written = ::write(std::atoi(fd), line.data(), line.size());
        }
        _exit(0);
    }

    long long mapped_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Runs inside the constructor of the program's QApplication.
void install_probe() { QCoreApplication::instance()->installEventFilter(new Probe()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_probe)
