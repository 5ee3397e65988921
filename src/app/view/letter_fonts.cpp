/*
 * Passes the display font's name and character set on to the controls that show letters, reading
 * the choices afresh from the session on each call of apply_charset.
 */
#include "app/view/letter_fonts.h"

#include "app/view/main_window.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace kaltis {

void set_display_font(std::string_view name) {
    std::string& font = session().display.display_font;
    font = std::string(name);
    MainWindow& w = frm_glavni();
    for (auto* box : w.txt_rec) {
        // The whole specification is read, changed in one member and given back, so the box keeps
        // its size, style and character set.
        platform::FontSpec f = box->font_spec();
        f.name = font;
        box->set_font_spec(f);
    }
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
