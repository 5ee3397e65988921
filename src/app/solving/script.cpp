#include "app/solving/script.h"

#include "app/clues/clue_pane.h"
#include "app/program.h"
#include "app/view/grid_view.h"
#include "app/view/letter_fonts.h"
#include "app/view/selection.h"
#include "core/solving/letters.h"

namespace kaltis {

void apply_script(Program& p) { p.game.apply_choices(); }

void show_script(Program& p) {
    const std::string font = display_font_for(p.game.choices());
    MainWindow& w = p.main_window;
    for (auto* pane : w.clue_panes) pane->font.name = font;
    w.grid->font.name = font;
    set_display_font(p, font);
    // Before the first puzzle the grid still shows the title image.
    if (p.no_puzzle_yet()) return;
    redraw_grid(p);
    toggle_highlight(p);
    describe_selected_word(p);
    // Unchanged scroll values rebuild both panes in place in the new script.
    scroll_clue_pane(p, Direction::Across);
    scroll_clue_pane(p, Direction::Down);
}

}  // namespace kaltis
