#pragma once
// Word selection and its highlight on the grid.
//
// Reads and writes the view's share of the session (highlight direction,
// pending clue pick, held direction switches) and the selection and
// highlight values of the puzzle model; the rules are in
// core/view/selection_rules.
//
// The highlight is an exclusive-or fill of each visible field's 27 x 27
// interior, so drawing it a second time takes it off again. The recorded
// extent (highlight_col1 .. highlight_row2 in the model) always describes what
// is drawn, except right after a redraw, which wipes it; the caller then lays
// it over again with select_word(0).

#include "core/model/puzzle_model.h"
#include "platform/picture_box.h"

namespace kaltis {

// The mouse-down of pic_ukr: every button and shift state is a click.
void pic_ukr_MouseDown(platform::MouseButton button, int shift, int x, int y);

// A click at pixel (x, y) of pic_ukr. false when it selected nothing: a
// non-letter field, or a letter field that belongs to no word in either
// direction; nothing has changed then.
bool click_grid(double x, double y);
// Finds the word through the clicked field of the window, switching the
// direction unless a switch is held back. When the direction it arrives at has
// no word through the field, the word of the other direction is taken; when
// neither has one it changes nothing and returns false.
bool find_word_at();
// Highlights the selected word; mode 1 after a click (direction correction
// and clue pane synchronisation), 0 after a redraw. Ends by loading the
// entry boxes (the steps below).
void select_word(int mode);
// Tells a screen reader the selected word through the grid's description.
void describe_selected_word();
// Draws the recorded highlight once more, which takes it off the picture.
void toggle_highlight();

// Installs the mouse handler of the grid and the change handlers and steps of
// the grid scroll bars. Start-up runs it once.
void connect_grid_events();

// The steps of a selection that belong to the subsystems drawn over the
// grid: after a click the clue pane brings the word's clue to the top and a
// grid click closes the media view; every selection ends by filling the
// entry boxes. The clue panes and the entry boxes connect them at start-up,
// with the events of their own controls; a step not connected is skipped.
struct SelectionSteps {
    void (*bring_clue_to_top)() = nullptr;
    void (*close_media_view)() = nullptr;
    void (*load_entry_boxes)() = nullptr;
};
SelectionSteps& selection_steps();

}  // namespace kaltis
