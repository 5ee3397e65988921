#pragma once
// A window's clock: the time of a monotonic clock, and a call at each whole
// second of it while it ticks (to show a time that runs).

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace kaltis::platform {

class Clock : public QObject {
    Q_OBJECT
public:
    explicit Clock(QObject* parent);

    // Milliseconds of a monotonic clock, which no change of the date moves;
    // a test sets a clock of its own.
    std::function<std::int64_t()> now;

    // Runs `tick` each time now() passes a whole second, counted from
    // `since` (a time of now()), until stop_ticking.
    void start_ticking(std::int64_t since, std::function<void()> tick);
    void stop_ticking();
    bool ticking() const { return timer_.isActive(); }

private:
    void wait_for_next_second();
    QTimer timer_;
    std::int64_t since_ = 0;
    std::function<void()> tick_;
};

}  // namespace kaltis::platform
