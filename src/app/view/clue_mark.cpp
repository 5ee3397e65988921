/*
 * Draws and removes the box over a clue and records per pane which lines it covers. mark_clue
 * finds the entry from the line counts in session().panes, draws and records its box, then clears
 * the other pane. The record must match the screen, because a box disappears only when drawn again
 * at the same place.
 */
#include "app/view/clue_mark.h"

#include <array>

#include "app/clues/clue_pane.h"
#include "platform/picture_box.h"
#include "app/shell/main_window.h"

namespace kaltis {

namespace {

struct MarkedLines {
    Integer first = 0;
    Integer last = 0;
};
std::array<MarkedLines, 2> marks{};

bool valid_pane(int pane) { return pane == 1 || pane == 2; }
MarkedLines& mark_of(int pane) { return marks[pane == 2 ? 1 : 0]; }

void draw_clue_mark(int pane, int first, int last) {
    platform::PictureBox& p = *frm_glavni().pic_tekst[pane - 1];
    p.xor_rect(0, 15 * (first - 1) - 2, p.surface_width(), 15 * last - 2);
}

}  // namespace

Integer& clue_mark_first(int pane) { return mark_of(pane).first; }
Integer& clue_mark_last(int pane) { return mark_of(pane).last; }

void mark_clue(int pane, int line) {
    if (!valid_pane(pane)) return;
    // A mark already drawn in this pane would stay behind as a second box
    // that nothing records any more.
    unmark_clue(pane);

    int first = 0;
    int last = 0;
    int before = 0;
    const PaneState& shown = session().panes.pane[static_cast<std::size_t>(pane - 1)];
    const Integer count = shown.entry_count;
    for (int k = 1; k <= count; ++k) {
        first = before + 1;
        last = before + shown.entries[static_cast<std::size_t>(k - 1)].lines;
        if (first <= line && line <= last) break;
        before = last;
    }
    MarkedLines& m = mark_of(pane);
    m.first = static_cast<Integer>(first);
    m.last = static_cast<Integer>(last);
    draw_clue_mark(pane, first, last);
    unmark_clue(3 - pane);
}

void unmark_clue(int pane) {
    if (!valid_pane(pane)) return;
    MarkedLines& m = mark_of(pane);
    if (m.first > 0 && m.last > 0) draw_clue_mark(pane, m.first, m.last);
    // Cleared so that a second call does not draw the box back.
    m = MarkedLines{};
}

void forget_clue_mark(int pane) {
    if (valid_pane(pane)) mark_of(pane) = MarkedLines{};
}

}  // namespace kaltis
