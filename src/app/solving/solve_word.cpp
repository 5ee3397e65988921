#include "app/solving/solve_word.h"

#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "app/solving/word_entry.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"

namespace kaltis {

namespace {

void show_word_again() {
    toggle_highlight();
    redraw_grid();
    select_word(0);
}

}  // namespace

void solve_word() {
    if (app_state().no_puzzle_yet == 1) return;
    PuzzleModel& model = puzzle();
    for (const FieldRef& f : selected_word_fields()) {
        std::string& code = model.grid.field_code(f.col, f.row);
        if (const auto s = solution_letter(code)) set_entered_letter(code, *s);
    }
    show_word_again();
}

void erase_word() {
    if (app_state().no_puzzle_yet == 1) return;
    PuzzleModel& model = puzzle();
    for (const FieldRef& f : selected_word_fields()) clear_entered_letter(model.grid.field_code(f.col, f.row));
    show_word_again();
}

}  // namespace kaltis
