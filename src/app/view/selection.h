#pragma once
// Word selection and its highlight on the grid.
//
// Owner of highlight_direction, pick_pending and toggle_hold; writes the
// selection and highlight values of the puzzle model.
//
// The highlight is an exclusive-or fill of each visible field's 27 x 27
// interior, so drawing it a second time takes it off again. The recorded
// extent (highlight_col1 .. highlight_row2 in the model) always describes what
// is drawn, except right after a redraw, which wipes it; the caller then lays
// it over again with select_word(0).

#include "core/model/puzzle_model.h"
#include "platform/picture_box.h"

namespace kaltis {

// The direction (1 or 2) the recorded highlight was drawn in; 0 before any.
extern Integer highlight_direction;
// 1 while the click simulated by a clue pick is handled: its highlight has
// already been taken off and its clue pane is left as the pick set it.
extern Integer pick_pending;
// Keeps the direction through the clicks right after a clue pick: 0 off,
// otherwise 1 or 2.
extern Integer toggle_hold;

// The mouse-down of pic_ukr: every button and shift state is a click.
void pic_ukr_MouseDown(platform::MouseButton button, int shift, int x, int y);

// A click at pixel (x, y) of pic_ukr. false when it selected nothing: a
// non-letter field, or a letter field that belongs to no word in either
// direction; nothing has changed then.
bool click_grid(double x, double y);
// Finds the word through the clicked field of the window, switching the
// direction unless toggle_hold holds it. When the direction it arrives at has
// no word through the field, the word of the other direction is taken; when
// neither has one it changes nothing and returns false.
bool find_word_at();
// Highlights the selected word; mode 1 after a click (direction correction
// and clue pane synchronisation), 0 after a redraw. Ends by loading the
// entry boxes.
void select_word(int mode);
// Draws the recorded highlight once more, which takes it off the picture.
void toggle_highlight();

// Installs the mouse handlers of the grid and the clue panes and the change
// handlers and steps of the grid scroll bars. Start-up runs it once.
void connect_grid_events();

}  // namespace kaltis
