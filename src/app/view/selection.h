#pragma once
// The grid's share of a selection: a press on the grid becomes a press on a
// window field of the game, and the highlight of the selected word is drawn.
//
// The highlight is an exclusive-or fill of each visible field's 27 x 27
// interior, so drawing it a second time takes it off again. The game's
// recorded highlight always describes what is drawn, except right after a
// redraw, which wipes it; whoever redraws lays it over again.

#include <string_view>
#include <vector>

#include "core/model/direction.h"
#include "core/view/selection_rules.h"
#include "platform/picture_box.h"

namespace kaltis {

class Program;

// A press at pixel (x, y) of the grid, whatever the button: a press on the
// window field under it. false when it selected nothing: a non-letter field,
// or a letter field that belongs to no word in either direction; nothing has
// changed then.
bool on_grid_pressed(Program& p, double x, double y);

// Draws a word's highlight by exclusive-or over its visible fields: across
// along row1 from col1 to col2, down along col1 from row1 to row2.
void draw_word_highlight(Program& p, const WordSpan& word, Direction d);
// Draws the recorded highlight once more, which takes it off the picture (or
// lays it over a picture just redrawn).
void toggle_highlight(Program& p);
// Tells a screen reader the selected word, with the positions of its
// letters struck through as wrong: through the grid's description and the
// first entry box's, which every selection gives the keyboard.
void describe_selected_word(Program& p);
// Those positions in the selected word, from 1.
std::vector<int> wrong_positions_in_word(const Program& p);
// Tells a screen reader `utf8` (a notice such as a solved puzzle) through
// the main window's control that has the keyboard: it becomes that
// control's description, read out as it changes.
void announce_to_reader(Program& p, std::string_view utf8);

// Installs the press and wheel handlers of the grid and the change handlers
// and steps of the grid scroll bars. Start-up runs it once.
void connect_grid_events(Program& p);

}  // namespace kaltis
