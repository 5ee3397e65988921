#include "app/solving/script.h"

#include "app/clues/clue_pane.h"
#include "app/view/grid_view.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {

void apply_script() {
    const std::string font = display_font_for(session().display.choices);
    MainWindow& w = frm_glavni();
    for (auto* pane : w.pic_tekst) pane->font.name = font;
    w.pic_ukr->font.name = font;
    set_display_font(font);
    // Before the first puzzle the grid still shows the title image.
    if (app_state().no_puzzle_yet == 1) return;
    redraw_grid();
    select_word(0);
    // Unchanged scroll values rebuild both panes in place in the new script.
    scroll_clue_pane(1);
    scroll_clue_pane(2);
}

}  // namespace kaltis
