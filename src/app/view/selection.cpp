#include "app/view/selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_view.h"
#include "core/files/puzzle_format.h"
#include "core/model/field_rules.h"
#include "app/shell/main_window.h"
#include "app/solving/word_entry.h"
#include "app/view/clue_mark.h"
#include "app/view/grid_scroll.h"
#include "app/view/grid_view.h"

namespace kaltis {

Integer highlight_direction = 0;
Integer pick_pending = 0;
Integer toggle_hold = 0;

namespace {

struct Word {
    Integer col1, row1, col2, row2;
};

bool starts_word(const std::string& clue_record, int d) { return d == 1 ? across_start(clue_record) : down_start(clue_record); }

// The window column (row) of a pixel position: Int(p / 28) + 1, kept inside
// the window and the grid. A click on the grey beyond a narrow grid acts on
// its last column (row).
Integer window_index(double p, Integer grid_size) {
    double k = std::floor(p / field_pitch) + 1;
    if (!(k >= 1)) k = 1;  // also NaN
    if (k > window_fields) k = window_fields;
    return std::min(static_cast<Integer>(k), grid_size);
}

// The word of direction d found from field (c, r): its start is the nearest
// field at or before (c, r) that starts a word of d, its end the last letter
// field before the next non-letter field or the grid's edge. Nothing when that
// word does not contain (c, r), which happens for a letter field that no word
// of d runs through: the search passes over non-letter fields and would
// otherwise come back with an earlier word, or none at all.
std::optional<Word> word_through(const PuzzleModel& m, Integer c, Integer r, int d) {
    const Grid& g = m.grid;
    const bool across = d == 1;
    const Integer at = across ? c : r;
    const Integer edge = across ? g.cols() : g.rows();
    const auto field = [&](Integer k) -> const Field& { return across ? g.at(k, r) : g.at(c, k); };

    Integer start = 0;
    if (starts_word(field(at).clue_record, d)) {
        start = at;
    } else {
        for (Integer k = at; k >= 1; --k) {
            const Field& f = field(k);
            if (is_letter_field(f.field_code) && starts_word(f.clue_record, d)) {
                start = k;
                break;
            }
        }
    }
    if (start == 0) return std::nullopt;

    Integer end = edge;
    for (Integer k = start; k <= edge; ++k) {
        if (!is_letter_field(field(k).field_code)) {
            end = static_cast<Integer>(k - 1);
            break;
        }
    }
    if (end < at) return std::nullopt;
    return across ? Word{start, r, end, r} : Word{c, start, c, end};
}

bool in_window(const PuzzleModel& m, int c, int r) {
    return c >= m.view_col && c <= m.view_col + window_fields - 1 && r >= m.view_row &&
           r <= m.view_row + window_fields - 1;
}

// XORs the interiors of the visible fields of a word: direction 1 columns
// c1..c2 of row r1, otherwise rows r1..r2 of column c1.
void xor_word(int direction, int c1, int r1, int c2, int r2) {
    const PuzzleModel& m = puzzle();
    platform::PictureBox& pic = *frm_glavni().pic_ukr;
    platform::PaintBatch batch(pic);
    const auto xor_field = [&](int c, int r) {
        if (!in_window(m, c, r)) return;
        const int x = field_pitch * (c - m.view_col);
        const int y = field_pitch * (r - m.view_row);
        pic.xor_rect(x, y, x + field_pitch - 2, y + field_pitch - 2);
    };
    // Only the part of the word inside the window is visited: a word may be
    // far longer than the window.
    const int lo_col = std::max<int>(c1, m.view_col);
    const int hi_col = std::min<int>(c2, m.view_col + window_fields - 1);
    const int lo_row = std::max<int>(r1, m.view_row);
    const int hi_row = std::min<int>(r2, m.view_row + window_fields - 1);
    if (direction == 1) {
        for (int c = lo_col; c <= hi_col; ++c) xor_field(c, r1);
    } else {
        for (int r = lo_row; r <= hi_row; ++r) xor_field(c1, r);
    }
}

// Scrolls the pane of the selection's direction so that the word's clue comes
// first, and marks it.
void bring_clue_to_top() {
    const PuzzleModel& m = puzzle();
    const int d = m.selection_direction;
    if (d != 1 && d != 2) return;
    const Long n = m.word_number(m.selection_col1, m.selection_row1);
    session().panes.to_build = pane_only(d);
    Long position = 0;
    for (Long k = 1; k <= std::min(n, m.numbered_count()); ++k)
        if ((m.numbering.word_start(k).direction_code & d) != 0) ++position;
    // Nested inside the setter, the change event rebuilds the pane.
    platform::ScrollBar& bar = *frm_glavni().scr_tekst[d - 1];
    bar.setValue(static_cast<int>(std::min<Long>(position, std::numeric_limits<int>::max())));
    PaneState& pane = session().panes.pane[static_cast<std::size_t>(d - 1)];
    pane.scroll_value = static_cast<Integer>(bar.value());
    // At the ends of a list a pane and its bar can be out of step (after a
    // load whose window holds none of the direction's later words, the pane
    // is empty with the bar at its maximum); a moved or unmoved bar then
    // leaves another clue on top, and that one would be marked.
    const bool on_top = pane.entry_count > 0 && pane.entries[0].number == n;
    if (n > 0 && !on_top) build_clue_panes(m.selection_col1, m.selection_row1);
    session().clue.selected_number = n;
    mark_clue(d, 1);
}

}  // namespace

void pic_ukr_MouseDown(platform::MouseButton, int, int x, int y) { click_grid(x, y); }

bool click_grid(double x, double y) {
    PuzzleModel& m = puzzle();
    const Integer kept_click_col = m.click_col;
    const Integer kept_click_row = m.click_row;
    const Integer kept_col1 = m.selection_col1;
    const Integer kept_row1 = m.selection_row1;
    const auto restore = [&] {
        m.click_col = kept_click_col;
        m.click_row = kept_click_row;
        m.selection_col1 = kept_col1;
        m.selection_row1 = kept_row1;
    };

    m.click_col = window_index(x, m.grid_cols());
    m.click_row = window_index(y, m.grid_rows());
    m.selection_col1 = static_cast<Integer>(m.view_col + m.click_col - 1);
    m.selection_row1 = static_cast<Integer>(m.view_row + m.click_row - 1);
    if (!m.grid.contains(m.selection_col1, m.selection_row1) ||
        !is_letter_field(m.grid.field_code(m.selection_col1, m.selection_row1)) || !find_word_at()) {
        restore();
        return false;
    }

    if (pick_pending != 1) toggle_highlight();
    select_word(1);
    pick_pending = 0;
    close_media_view();

    m.highlight_col1 = m.selection_col1;
    m.highlight_row1 = m.selection_row1;
    m.highlight_col2 = m.selection_col2;
    m.highlight_row2 = m.selection_row2;
    highlight_direction = m.selection_direction;
    return true;
}

bool find_word_at() {
    PuzzleModel& m = puzzle();
    const auto c = static_cast<Integer>(m.view_col + m.click_col - 1);
    const auto r = static_cast<Integer>(m.view_row + m.click_row - 1);
    if (!m.grid.contains(c, r)) return false;

    int d = m.selection_direction == 1 ? 2 : 1;
    Integer hold = toggle_hold;
    if (hold > 0) {
        ++hold;
        d = 3 - d;
        if (hold >= 3) hold = 0;
    }
    std::optional<Word> word = word_through(m, c, r, d);
    if (!word) {
        d = 3 - d;
        word = word_through(m, c, r, d);
    }
    if (!word) return false;

    toggle_hold = hold;
    m.selection_direction = static_cast<Integer>(d);
    m.selection_col1 = word->col1;
    m.selection_row1 = word->row1;
    m.selection_col2 = word->col2;
    m.selection_row2 = word->row2;
    return true;
}

void select_word(int mode) {
    PuzzleModel& m = puzzle();
    if (mode == 1) {
        // The clicked field against the recorded highlight read as a word of
        // the other direction: outside it, the direction find_word_at just
        // switched to is switched back.
        const int c = m.view_col + m.click_col - 1;
        const int r = m.view_row + m.click_row - 1;
        const bool inside = m.selection_direction == 2
                                ? r == m.highlight_row1 && m.highlight_col1 <= c && c <= m.highlight_col2
                                : c == m.highlight_col1 && m.highlight_row1 <= r && r <= m.highlight_row2;
        if (!inside) find_word_at();
    }
    xor_word(m.selection_direction, m.selection_col1, m.selection_row1, m.selection_col2, m.selection_row2);
    if (mode == 1 && pick_pending == 0) bring_clue_to_top();
    load_entry_boxes();
}

void toggle_highlight() {
    const PuzzleModel& m = puzzle();
    if (m.highlight_col1 <= 0 && m.highlight_col2 <= 0 && m.highlight_row1 <= 0 && m.highlight_row2 <= 0) return;
    xor_word(highlight_direction == 1 ? 1 : 2, m.highlight_col1, m.highlight_row1, m.highlight_col2,
             m.highlight_row2);
}

void connect_grid_events() {
    MainWindow& w = frm_glavni();
    w.pic_ukr->on_mouse_down = [](platform::MouseButton b, int x, int y) { pic_ukr_MouseDown(b, 0, x, y); };
    for (platform::ScrollBar* bar : {w.scr_hor, w.scr_ver}) {
        bar->setSingleStep(1);
        bar->setPageStep(grid_page_step);
    }
    w.scr_hor->on_change = [] { scr_hor_Change(); };
    w.scr_ver->on_change = [] { scr_ver_Change(); };
    for (int index = 0; index < 2; ++index) {
        w.pic_tekst[index]->on_mouse_down = [index](platform::MouseButton b, int x, int y) {
            pic_tekst_MouseDown(index, b, 0, x, y);
        };
    }
}

}  // namespace kaltis
