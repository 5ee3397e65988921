#include "platform/clock.h"

#include <chrono>

namespace kaltis::platform {

Clock::Clock(QObject* parent) : QObject(parent) {
    now = [] {
        const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
    };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (tick_) tick_();
        wait_for_next_second();
    });
}

void Clock::start_ticking(std::int64_t since, std::function<void()> tick) {
    since_ = since;
    tick_ = std::move(tick);
    wait_for_next_second();
}

void Clock::stop_ticking() {
    timer_.stop();
    tick_ = nullptr;
}

// A timer of its own for each second, aimed at the second itself: a timer
// that repeats would drift away from the seconds shown.
void Clock::wait_for_next_second() {
    const std::int64_t into = (now() - since_) % 1000;
    timer_.start(static_cast<int>(1000 - (into < 0 ? into + 1000 : into)));
}

}  // namespace kaltis::platform
