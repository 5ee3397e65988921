#pragma once
// Selecting a word through its clue.
//
// Owner of selected_number: the number of the word selected last, through a
// clue or the grid; 0 at start-up and while none is selected. The clue panes
// read it to mark the selected clue again after they scroll.

#include "model/puzzle_model.h"

namespace kaltis {

Long& selected_number();

}  // namespace kaltis
