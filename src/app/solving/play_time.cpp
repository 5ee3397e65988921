/*
 * Counts the time a puzzle is played, shows it in the main window and keeps it on disk between
 * sittings. Taking a puzzle derives its key, restores the seconds stored under it and lets the
 * clock run while the main window is in use. Pausing, finishing or leaving writes the seconds back
 * through the session's KeptPlayTime, which holds the key and the value last stored. Leave the old
 * puzzle before the game takes another, or its time is lost.
 */
#include "app/solving/play_time.h"

#include <string>

#include "app/program.h"
#include "core/files/play_time_file.h"
#include "core/files/recovery_file.h"
#include "core/solving/play_clock.h"
#include "platform/log.h"

namespace kaltis {

namespace {

// The time is a small thing: what goes wrong with its file goes into the
// load and save logs and nowhere else.
void log_play_time(platform::LogArea area, const std::string& text) { platform::log(area, "play time: " + text); }

PlayClock::Millis now(Program& p) { return p.main_window.clock->now(); }

// The label follows each second of the time played while it is shown and
// the clock runs; otherwise nothing wakes the program for it.
void tick_while_shown(Program& p) {
    platform::Clock& clock = *p.main_window.clock;
    if (!p.game.play_running() || !p.session.show_play_time) {
        clock.stop_ticking();
        return;
    }
    // The first argument is when play would have begun had it never paused: at 10000 ms with 3400
    // played it is 6600, so whole seconds are counted from there.
    clock.start_ticking(now(p) - p.game.played_millis(now(p)), [&p] { show_play_time(p); });
}

// The caller must have checked that the key is set. A failed write leaves stored as it was, so the
// next keep_play_time with a differing count tries again.
void write_time(KeptPlayTime& kept, std::int64_t seconds) {
    const std::string folder = recovery_folder();
    if (folder.empty()) return;
    if (const auto error = store_play_time(folder, *kept.key, seconds)) {
        log_play_time(platform::LogArea::save, folder + std::string(play_time_file_name) + " not written: " + *error);
        return;
    }
    kept.stored = seconds;
}

}  // namespace

void follow_main_window(Program& p) {
    Game& game = p.game;
    const bool played = game.has_puzzle() && !game.play_finished() && !p.no_puzzle_yet() && p.main_window.in_use();
    // Repeated calls in the same state end here, so the clock is not resumed twice and the file is
    // not written again.
    if (played == game.play_running()) return;
    if (played) {
        game.resume_play(now(p));
    } else {
        game.pause_play(now(p));
        keep_play_time(p);
    }
    tick_while_shown(p);
    show_play_time(p);
}

void leave_play_time(Program& p) {
    p.game.pause_play(now(p));
    p.main_window.clock->stop_ticking();
    keep_play_time(p);
    // Cleared only after the write above, which needs the old puzzle's key.
    p.session.play_time = KeptPlayTime{};
}

void take_play_time(Program& p, const std::optional<HeaderLines>& identity_header) {
    KeptPlayTime& kept = p.session.play_time;
    kept = KeptPlayTime{};
    if (identity_header) kept.key = play_time_key(*identity_header, p.game.model().grid);
    const std::string folder = recovery_folder();
    if (kept.key && !folder.empty()) {
        const PlayTimesRead read = read_play_times(folder);
        if (read.problem) log_play_time(platform::LogArea::load, *read.problem);
        if (const auto seconds = read.times.find(*kept.key)) {
            // Restored before follow_main_window may start the clock; stored takes the same value,
            // so an unchanged time is not written back.
            p.game.restore_play_time(*seconds, now(p));
            kept.stored = *seconds;
        }
    }
    follow_main_window(p);
    // Needed even so, because follow_main_window returns early when the running state has not
    // changed.
    show_play_time(p);
}

void keep_play_time(Program& p) {
    KeptPlayTime& kept = p.session.play_time;
    if (!kept.key || !p.game.has_puzzle()) return;
    const std::int64_t seconds = p.game.played_seconds(now(p));
    if (seconds != kept.stored) write_time(kept, seconds);
}

void finish_play_time(Program& p) {
    p.game.pause_play(now(p));
    tick_while_shown(p);
    keep_play_time(p);
    show_play_time(p);
}

void reset_play_time(Program& p) {
    p.game.reset_play_time(now(p));
    // The reset moves the start the ticks are counted from, so they are set up anew.
    tick_while_shown(p);
    KeptPlayTime& kept = p.session.play_time;
    const std::string folder = recovery_folder();
    if (kept.key && !folder.empty()) {
        if (const auto error = forget_play_time(folder, *kept.key))
            log_play_time(platform::LogArea::save, folder + std::string(play_time_file_name) + " not written: " + *error);
        else
            kept.stored = 0;
    }
    show_play_time(p);
}

std::int64_t played_seconds(Program& p) { return p.game.played_seconds(now(p)); }

void show_play_time_or_not(Program& p, bool shown) {
    p.session.show_play_time = shown;
    tick_while_shown(p);
    show_play_time(p);
}

void show_play_time(Program& p) {
    platform::Label& label = *p.main_window.play_time;
    const bool shown = p.session.show_play_time && p.game.has_puzzle() && !p.no_puzzle_yet();
    if (shown) label.set_caption(play_time_text(played_seconds(p)));
    label.setVisible(shown);
}

}  // namespace kaltis
