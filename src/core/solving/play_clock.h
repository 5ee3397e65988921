#pragma once
// Play time: counted while the game is active, paused while it is not. The
// caller gives the time, from a monotonic clock of its own, so the rule
// never reads a clock and a test runs it by numbers.

#include <cstdint>
#include <string>

namespace kaltis {

class PlayClock {
public:
    // Milliseconds of the caller's monotonic clock.
    using Millis = std::int64_t;

    // The time already played, from an earlier session (the state file); paused.
    explicit PlayClock(Millis played = 0) : played_(played < 0 ? 0 : played) {}

    bool running() const { return running_; }
    // A start while running and a pause while paused change nothing; a clock
    // that went back counts as not moved.
    void start(Millis now);
    void pause(Millis now);
    Millis played(Millis now) const;
    // Back to nothing played; a running clock counts on from `now`.
    void reset(Millis now);

private:
    Millis played_ = 0;
    Millis since_ = 0;  // when it was started, while running
    bool running_ = false;
};

// Whole seconds as the player reads them: "0:07", "12:34", "1:02:03"
// (minutes and seconds, hours in front once there are any).
std::string play_time_text(std::int64_t seconds);

}  // namespace kaltis
