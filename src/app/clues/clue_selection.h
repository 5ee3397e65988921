#pragma once
// A press into a clue pane: the clue under the pointer is pressed in the
// game, which selects its word as a press on its first field with the
// pane's direction held; a right press on a clue with media then shows it.

#include "platform/picture_box.h"

namespace kaltis {

class Program;

// A press at height y of pane index 0 (across) or 1 (down). Below the last
// clue it only gives the focus to the first entry box.
void on_clue_pane_pressed(Program& p, int index, platform::MouseButton button, int y);

}  // namespace kaltis
