#pragma once
// The application's event loop, run as the program runs it, for the tests of
// what ends it.

#include <QApplication>
#include <QTimer>

namespace kaltis::testing {

// Code of a loop that nothing ended within five seconds.
inline constexpr int loop_not_ended = 99;

// Runs the event loop until something ends it and returns the code it ended
// with. The timer that ends a loop nothing else ends goes with the call: a
// timer left pending would end the loop of some later test instead.
inline int run_event_loop() {
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(loop_not_ended); });
    give_up.start(5000);
    return QApplication::exec();
}

}  // namespace kaltis::testing
