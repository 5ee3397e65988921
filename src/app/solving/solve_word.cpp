/*
 * Both commands change the selected word first and then share one refresh; before the first puzzle
 * they do nothing.
 */
#include "app/solving/solve_word.h"

#include "app/solving/letter_steps.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"
#include "core/model/puzzle_model.h"
#include "core/solving/solving_rules.h"

namespace kaltis {

namespace {

// Call after the model has changed, since the entry boxes reload from it.
void show_word_again() {
    toggle_highlight();
    redraw_grid();
    select_word(0);
    letters_changed();
}

}  // namespace

void solve_word() {
    if (app_state().no_puzzle_yet == 1) return;
    solve_selected_word(puzzle());
    show_word_again();
}

void erase_word() {
    if (app_state().no_puzzle_yet == 1) return;
    erase_selected_word(puzzle());
    show_word_again();
}

}  // namespace kaltis
