#pragma once
// The rules of word selection, over the model and the view's state and
// without a window: which word a click on a field chooses, when the
// direction switches, and where the chosen word's clue stands in its list.
// The window procedures of the same names call these and draw.

#include <optional>

#include "core/model/puzzle_model.h"
#include "core/view/view_state.h"

namespace kaltis::view {

// The word of direction d through field (c, r): its start is the nearest
// field at or before (c, r) that starts a word of d, its end the last letter
// field before the next non-letter field or the grid's edge. Nothing when
// that word does not contain (c, r): a letter field that no word of d runs
// through would otherwise come back with an earlier word, or none at all.
std::optional<WordSpan> word_through(const PuzzleModel& m, Integer c, Integer r, Direction d);

// The word through the clicked field of the window (click_col, click_row),
// with the direction switched unless a switch is held back. When the
// direction it arrives at has no word through the field, the other
// direction's word is taken; when neither has one nothing changes and the
// result is false. Writes the model's selection direction and extent.
bool find_word_at(PuzzleModel& m, SelectionExtras& s);

// The first steps of a click on window field (click_col, click_row), both
// already inside the window and the grid: the field becomes the clicked one
// and its word is found. false, with the click and selection values as they
// were, for a field that is no letter field or has no word.
bool choose_clicked_word(PuzzleModel& m, SelectionExtras& s, Integer click_col, Integer click_row);

// The direction correction after a click: the clicked field against the
// recorded highlight read as a word of the other direction; outside it, the
// word search runs once more, which switches back the direction it switched.
void correct_direction(PuzzleModel& m, SelectionExtras& s);

// What a click leaves recorded as drawn: the selected word in its direction.
void record_highlight(PuzzleModel& m, SelectionExtras& s);

// The position of word n's clue in the list of direction d: how many of the
// words numbered 1 to n have a clue of d.
Long clue_position(const Numbering& numbering, Long n, Direction d);

// The word whose clue of direction d comes `step` places after (step > 0) or
// before (step < 0) word n's in that direction's list. A word n without a
// clue of d counts at its number's place, so from 0 the next word is the
// first one. Nothing beyond either end of the list.
std::optional<Long> neighbour_word(const Numbering& numbering, Long n, Direction d, int step);

}  // namespace kaltis::view
