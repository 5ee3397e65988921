/*
 * Sums play time: `played_` holds the finished spans, `since_` marks the open one.
 */
#include "core/solving/play_clock.h"

namespace kaltis {

void PlayClock::start(Millis now) {
    if (running_) return;
    running_ = true;
    since_ = now;
}

void PlayClock::pause(Millis now) {
    if (!running_) return;
    // Must come before `running_` is cleared, or played() would leave out the open span.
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

}  // namespace kaltis
