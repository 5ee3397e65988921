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

// A key in pane index 0 or 1 while it has the keyboard (an aid lets it take
// it); true when it was the pane's. Up and Down select the previous and the
// next clue of the pane, Page Up and Page Down the previous and next across
// word, with Shift the down word; the context-menu key or Shift+F10 shows
// the media of the pane's chosen clue, as a right press on it does.
bool on_clue_pane_key(Program& p, int index, int key_code, int shift);
// The pane's frame while it has the keyboard.
void show_pane_focus(Program& p, int index);
// Installs the panes' key and focus handlers; once, at start-up.
void connect_clue_pane_keys(Program& p);

}  // namespace kaltis
