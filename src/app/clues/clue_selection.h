#pragma once
// Selecting a word through its clue: a click into a clue pane picks the clue
// under the mouse and selects its word as if its first field had been clicked
// with the pane's direction chosen.
//
// The clue chosen (session().clue): selected_number is the number of the word
// selected last, through a clue or the grid; media_name and
// selected_clue_text describe the clue last hit. The clue panes read
// selected_number to mark the selected clue again after they scroll.

#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "platform/picture_box.h"

namespace kaltis {

// The mouse-down of pic_tekst index 0 (across) or 1 (down).
void pic_tekst_MouseDown(int index, platform::MouseButton button, int shift, int x, int y);

// A click at (x, y) of pane index 0 or 1. Below the last clue it only gives the
// focus to the first entry box.
void clue_click(int index, platform::MouseButton button, int x, int y);

// Page Down (step 1) and Page Up (step -1): the next or previous word of the
// selected direction, selected as a left click on its clue selects it. Its
// pane first scrolls through its scroll bar so that the clue is shown; at
// either end of the list nothing happens.
void select_neighbour_word(int step);

}  // namespace kaltis
