/*
 * Applies one operation to the open grid, then shows the outcome: a count goes to the options
 * window and ends there, while the others redraw, reload the selected word and report the change.
 */
#include "app/solving/puzzle_operations.h"

#include <string>

#include "app/solving/letter_steps.h"
#include "app/solving/options_window.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"

namespace kaltis {

void puzzle_operation(PuzzleOperation operation) {
    // Named, so it lives until whichever return is taken.
    const platform::BusyPointer busy;
    const Long wrong = apply_puzzle_operation(puzzle().grid, operation);
    if (operation == PuzzleOperation::CountWrong) {
        frm_opcije().Label2->set_caption(std::to_string(wrong));
        return;
    }
    // Before the first puzzle the grid still shows the title image.
    if (app_state().no_puzzle_yet == 1) return;
    toggle_highlight();
    redraw_grid();
    select_word(0);
    letters_changed();
}

}  // namespace kaltis
