#include "app/clues/clue_mark.h"

#include "app/clues/clue_pane.h"
#include "app/program.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

bool valid_pane(int pane) { return pane == 1 || pane == 2; }
std::size_t index_of(int pane) { return pane == 2 ? 1 : 0; }

void set_mark(Program& p, int pane, Integer first, Integer last) {
    ClueMarks& marks = p.session.clue_marks;
    marks.first[index_of(pane)] = first;
    marks.last[index_of(pane)] = last;
}

void draw_clue_mark(Program& p, int pane, int first, int last) {
    platform::PictureBox& pic = *p.main_window.clue_panes[pane - 1];
    pic.xor_rect(0, 15 * (first - 1) - 2, pic.surface_width(), 15 * last - 2);
}

}  // namespace

void mark_clue(Program& p, int pane, int line) {
    if (!valid_pane(pane)) return;
    // A mark already drawn in this pane would stay behind as a second box
    // that nothing records any more.
    unmark_clue(p, pane);

    int first = 0;
    int last = 0;
    int before = 0;
    const PaneState& shown = p.session.panes.pane[static_cast<std::size_t>(pane - 1)];
    const Integer count = shown.entry_count;
    for (int k = 1; k <= count; ++k) {
        first = before + 1;
        last = before + shown.entries[static_cast<std::size_t>(k - 1)].lines;
        if (first <= line && line <= last) break;
        before = last;
    }
    set_mark(p, pane, static_cast<Integer>(first), static_cast<Integer>(last));
    draw_clue_mark(p, pane, first, last);
    unmark_clue(p, 3 - pane);
}

void unmark_clue(Program& p, int pane) {
    if (!valid_pane(pane)) return;
    const ClueMarks& marks = p.session.clue_marks;
    const Integer first = marks.first[index_of(pane)];
    const Integer last = marks.last[index_of(pane)];
    if (first > 0 && last > 0) draw_clue_mark(p, pane, first, last);
    set_mark(p, pane, 0, 0);
}

void forget_clue_mark(Program& p, int pane) {
    if (valid_pane(pane)) set_mark(p, pane, 0, 0);
}

}  // namespace kaltis
