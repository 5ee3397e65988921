/*
 * Keeps play time as a banked total plus, while running, the stretch since the last start, and
 * formats whole seconds as text.
 */
#include "core/solving/play_clock.h"

namespace kaltis {

void PlayClock::start(Millis now) {
    // Moving since_ here would lose the stretch not yet banked.
    if (running_) return;
    running_ = true;
    since_ = now;
}

void PlayClock::pause(Millis now) {
    if (!running_) return;
    // Must precede clearing running_, since played() adds the current stretch only while running.
    played_ = played(now);
    running_ = false;
}

PlayClock::Millis PlayClock::played(Millis now) const {
    if (!running_ || now <= since_) return played_;
    return played_ + (now - since_);
}

void PlayClock::reset(Millis now) {
    played_ = 0;
    since_ = now;
}

std::string play_time_text(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const auto two_digits = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const std::int64_t hours = seconds / 3600;
    // 3725 seconds: 62 % 60 leaves 2 minutes after 1 hour, giving "1:02:05".
    const std::int64_t minutes = seconds / 60 % 60;
    const std::string rest = two_digits(seconds % 60);
    if (hours == 0) return std::to_string(minutes) + ":" + rest;
    return std::to_string(hours) + ":" + two_digits(minutes) + ":" + rest;
}

}  // namespace kaltis
