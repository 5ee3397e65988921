#include "app/solving/script.h"

#include "app/clues/clue_pane.h"
#include "app/shell/main_window.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {

void set_display_font(std::string_view name) {
    std::string& font = session().display.display_font;
    font = std::string(name);
    MainWindow& w = frm_glavni();
    for (auto* box : w.txt_rec) {
        platform::FontSpec f = box->font_spec();
        f.name = font;
        box->set_font_spec(f);
    }
}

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

void apply_charset() {
    const LetterChoices& choices = session().display.choices;
    const int charset = charset_for(choices);
    MainWindow& w = frm_glavni();
    for (auto* pane : w.pic_tekst) {
        pane->font.charset = charset;
        if (choices.keyboard_code == KeyboardCode::Unikod) pane->font.points = clue_font_size_for(choices);
    }
    w.pic_ukr->font.charset = charset;
    for (auto* box : w.txt_rec) {
        platform::FontSpec f = box->font_spec();
        f.charset = charset;
        box->set_font_spec(f);
    }
}

}  // namespace kaltis
