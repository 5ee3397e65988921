/*
 * Selects a word from a click and shows it, by inverting its fields on the grid picture and
 * running the steps other subsystems have put into selection_steps(). click_grid takes the old
 * highlight off, lets select_word draw the new one, and records it at the end for the next
 * removal. Inverting twice restores the picture, so each drawn highlight must be removed once,
 * with the same fields and view origin, or be wiped by a redraw. select_word also serves
 * scrolling, where the word stays the same and only its place in the window changes.
 */
#include "app/view/selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/view/accessible_texts.h"
#include "app/view/grid_scroll.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "core/files/puzzle_format.h"
#include "core/session.h"
#include "core/view/selection_rules.h"
#include "platform/accessibility.h"

namespace kaltis {

namespace {

// The window column (row) of a pixel position: Int(p / 28) + 1, kept inside
// the window and the grid. A click on the grey beyond a narrow grid acts on
// its last column (row).
Integer window_index(double p, Integer grid_size) {
    // Pixels 0 to 27 give 1 and pixel 28 gives 2. Pixel 400 gives 15, which a grid of 10 columns
    // cuts to 10. The limits are applied before the cast, since converting a double that does not
    // fit the integer type is undefined.
    double k = std::floor(p / field_pitch) + 1;
    if (!(k >= 1)) k = 1;  // also NaN
    if (k > window_fields) k = window_fields;
    return std::min(static_cast<Integer>(k), grid_size);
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
        // Still needed although the loops are clipped: they clip only the running coordinate, and
        // the row of an across word or the column of a down word may lie outside the window.
        if (!in_window(m, c, r)) return;
        // With view_col 18, column 20 starts at x 56 and is inverted up to 82, which spares the
        // field's border.
        const int x = field_pitch * (c - m.view_col);
        const int y = field_pitch * (r - m.view_row);
        pic.xor_rect(x, y, x + field_pitch - 2, y + field_pitch - 2);
    };
    // Only the part of the word inside the window is visited: a word may be
    // far longer than the window.
    const int lo_col = std::max<int>(c1, m.view_col);
    // A word over columns 1 to 40 with view_col 10 is visited from 10 to 24; a word wholly outside
    // gives an empty range.
    const int hi_col = std::min<int>(c2, m.view_col + window_fields - 1);
    const int lo_row = std::max<int>(r1, m.view_row);
    const int hi_row = std::min<int>(r2, m.view_row + window_fields - 1);
    if (direction == 1) {
        for (int c = lo_col; c <= hi_col; ++c) xor_field(c, r1);
    } else {
        for (int r = lo_row; r <= hi_row; ++r) xor_field(c1, r);
    }
}

}  // namespace

void pic_ukr_MouseDown(platform::MouseButton, int, int x, int y) { click_grid(x, y); }

bool click_grid(double x, double y) {
    PuzzleModel& m = puzzle();
    SelectionExtras& extras = session().selection;
    if (!view::choose_clicked_word(m, extras, window_index(x, m.grid_cols()), window_index(y, m.grid_rows())))
        return false;

    // Works from the recorded highlight fields, so record_highlight may overwrite them only after
    // this call.
    if (!extras.pick_pending) toggle_highlight();
    select_word(1);
    // Cleared only now, because select_word reads it to decide whether the clue is brought to the
    // top.
    extras.pick_pending = false;
    if (selection_steps().close_media_view) selection_steps().close_media_view();
    view::record_highlight(m, extras);
    return true;
}

SelectionSteps& selection_steps() {
    // One shared instance, returned by reference so that other subsystems can fill in their steps;
    // a step left empty is skipped by the callers.
    static SelectionSteps steps;
    return steps;
}

bool find_word_at() { return view::find_word_at(puzzle(), session().selection); }

void select_word(int mode) {
    PuzzleModel& m = puzzle();
    // The direction is settled before xor_word and the later steps read it. Other modes take the
    // selection as it stands and leave the clue pane alone.
    if (mode == 1) view::correct_direction(m, session().selection);
    xor_word(m.selection_direction, m.selection_col1, m.selection_row1, m.selection_col2, m.selection_row2);
    const SelectionSteps& steps = selection_steps();
    if (mode == 1 && !session().selection.pick_pending && steps.bring_clue_to_top) steps.bring_clue_to_top();
    if (steps.load_entry_boxes) steps.load_entry_boxes();
    describe_selected_word();
}

void describe_selected_word() {
    const LetterChoices& choices = session().display.choices;
    // selected_word uses just the name and character set of this font, so the size has no effect
    // on the text.
    const platform::FontSpec letters{session().display.display_font, 9, false, false, charset_for(choices)};
    platform::set_access_description(*frm_glavni().pic_ukr, access::selected_word(puzzle(), choices, letters));
}

void toggle_highlight() {
    const PuzzleModel& m = puzzle();
    // With all four values at zero or below no highlight is recorded, and inverting anything would
    // leave a mark.
    if (m.highlight_col1 <= 0 && m.highlight_col2 <= 0 && m.highlight_row1 <= 0 && m.highlight_row2 <= 0) return;
    const Direction d = session().selection.highlight_direction.value_or(Direction::Down);
    xor_word(direction_number(d), m.highlight_col1, m.highlight_row1, m.highlight_col2,
             m.highlight_row2);
}

void connect_grid_events() {
    MainWindow& w = frm_glavni();
    // The event brings no shift state, so 0 is passed; pic_ukr_MouseDown uses only the position.
    w.pic_ukr->on_mouse_down = [](platform::MouseButton b, int x, int y) { pic_ukr_MouseDown(b, 0, x, y); };
    w.pic_ukr->on_wheel = [](int vertical, int horizontal, int shift) { pic_ukr_Wheel(vertical, horizontal, shift); };
    for (platform::ScrollBar* bar : {w.scr_hor, w.scr_ver}) {
        bar->setSingleStep(1);
        bar->setPageStep(grid_page_step);
    }
    w.scr_hor->on_change = [] { scr_hor_Change(); };
    w.scr_ver->on_change = [] { scr_ver_Change(); };
}

}  // namespace kaltis
