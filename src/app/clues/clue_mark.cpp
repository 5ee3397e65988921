/*
 * Keeps the box on a pane's picture and its recorded line span in step: marking records the span
 * and draws it, and unmarking draws the recorded span once more before zeroing it.
 */
#include "app/clues/clue_mark.h"

#include "app/clues/clue_pane.h"
#include "app/program.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

void set_mark(Program& p, Direction pane, Integer first, Integer last) {
    ClueMarks& marks = p.session.clue_marks;
    marks.first[pane_index(pane)] = first;
    marks.last[pane_index(pane)] = last;
}

void draw_clue_mark(Program& p, Direction pane, int first, int last) {
    platform::PictureBox& pic = *p.main_window.clue_panes[pane_index(pane)];
    pic.xor_rect(0, 15 * (first - 1) - 2, pic.surface_width(), 15 * last - 2);
}

}  // namespace

void mark_clue(Program& p, Direction pane, int line) {
    // A mark already drawn in this pane would stay behind as a second box
    // that nothing records any more.
    unmark_clue(p, pane);

    int first = 0;
    int last = 0;
    int before = 0;
    const PaneState& shown = p.session.panes.pane[pane_index(pane)];
    const Integer count = shown.entry_count;
    for (int k = 1; k <= count; ++k) {
        first = before + 1;
        last = before + shown.entries[static_cast<std::size_t>(k - 1)].lines;
        if (first <= line && line <= last) break;
        before = last;
    }
    set_mark(p, pane, static_cast<Integer>(first), static_cast<Integer>(last));
    draw_clue_mark(p, pane, first, last);
    unmark_clue(p, other(pane));
}

void unmark_clue(Program& p, Direction pane) {
    const ClueMarks& marks = p.session.clue_marks;
    const Integer first = marks.first[pane_index(pane)];
    const Integer last = marks.last[pane_index(pane)];
    // Without a recorded span, drawing would add a box instead of removing one.
    if (first > 0 && last > 0) draw_clue_mark(p, pane, first, last);
    set_mark(p, pane, 0, 0);
}

// On a wiped picture another drawing would bring the box back, so just the record is zeroed.
void forget_clue_mark(Program& p, Direction pane) { set_mark(p, pane, 0, 0); }

}  // namespace kaltis
