/*
 * Puts the display font's name and the choices' character set into the controls that show letters.
 */
#include "app/view/letter_fonts.h"

#include "app/program.h"
#include "core/solving/letters.h"

namespace kaltis {

void set_display_font(Program& p, std::string_view name) {
    std::string& font = p.session.display_font;
    font = std::string(name);
    MainWindow& w = p.main_window;
    for (auto* box : w.entry_boxes) {
        // The box's present font is read, changed in one member and set again, so its size and
        // style stay.
        platform::FontSpec f = box->font_spec();
        f.name = font;
        box->set_font_spec(f);
    }
}

void apply_charset(Program& p) {
    const LetterChoices& choices = p.game.choices();
    const int charset = charset_for(choices);
    MainWindow& w = p.main_window;
    for (auto* pane : w.clue_panes) {
        pane->font.charset = charset;
        // Only Unikod sets a size here; under another code the panes keep theirs.
        if (choices.keyboard_code == KeyboardCode::Unikod) pane->font.points = clue_font_size_for(choices);
    }
    w.grid->font.charset = charset;
    for (auto* box : w.entry_boxes) {
        platform::FontSpec f = box->font_spec();
        f.charset = charset;
        box->set_font_spec(f);
    }
}

}  // namespace kaltis
