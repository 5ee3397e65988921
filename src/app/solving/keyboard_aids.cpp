#include "app/solving/keyboard_aids.h"

#include "app/clues/clue_pane.h"
#include "app/program.h"
#include "app/view/grid_keys.h"
#include "app/view/selection.h"
#include "platform/accessibility.h"

namespace kaltis {

void apply_keyboard_aids(Program& p) {
    const KeyboardAids& aids = p.session.keyboard;
    MainWindow& w = p.main_window;
    // A grid that takes letters takes a click too, so that a click there is
    // where the next letter goes; one that only chooses words keeps a click
    // as it was, the keyboard going on into the entry row.
    w.take_keyboard_in_grid_and_panes(aids.grid_typing, aids.grid_typing || aids.keyboard_choice, aids.keyboard_choice);
    for (auto* pane : w.clue_panes)
        platform::set_access_role(*pane, aids.keyboard_choice ? platform::AccessRole::ClueItems
                                                              : platform::AccessRole::ClueList);
    p.game.set_skip_filled(aids.skip_filled);
    describe_clue_panes(p);
    describe_selected_word(p);
    show_grid_cursor(p);
}

}  // namespace kaltis
