#include "app/solving/word_entry.h"

#include <algorithm>
#include <string>

#include "app/clues/clue_selection.h"
#include "app/solving/letter_steps.h"
#include "app/view/accessible_texts.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "core/solving/solving_rules.h"
#include "platform/accessibility.h"

namespace kaltis {

namespace {

void show_position(int i) {
    const std::string& buffer = session().entry.buffer;
    if (i < 0 || i >= std::min(static_cast<int>(buffer.size()), MainWindow::entry_box_count)) return;
    const char c = buffer[static_cast<std::size_t>(i)];
    platform::EntryBox& box = *frm_glavni().txt_rec[static_cast<std::size_t>(i)];
    if (c == empty_position)
        box.set_bytes(std::string(1, empty_position));
    else
        box.set_bytes(display_form(c, session().display.choices));
}

// Takes the entry state a key produced and shows the positions it changed.
void take_entry(const EntryState& next) {
    EntryState& entry = session().entry;
    const std::string before = entry.buffer;
    entry = next;
    for (std::size_t i = 0; i < entry.buffer.size() && i < before.size(); ++i)
        if (entry.buffer[i] != before[i]) show_position(static_cast<int>(i));
}

}  // namespace

void connect_entry_boxes() {
    MainWindow& w = frm_glavni();
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        platform::EntryBox& box = *w.txt_rec[static_cast<std::size_t>(i)];
        box.on_key_down = [i](int key_code, int shift) { txt_rec_KeyDown(i, key_code, shift); };
        box.on_key_press = [i](char32_t typed) { txt_rec_KeyPress(i, typed); };
    }
    selection_steps().load_entry_boxes = load_entry_boxes;
}

void load_entry_boxes() {
    MainWindow& w = frm_glavni();
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        w.txt_rec[static_cast<std::size_t>(i)]->setEnabled(true);
        w.txt_rec[static_cast<std::size_t>(i)]->set_bytes("");
        w.lbl_rec[static_cast<std::size_t>(i)]->hide();
    }

    session().entry = load_entry(puzzle());
    const int length = static_cast<int>(session().entry.buffer.size());
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        platform::set_access_name(*w.txt_rec[static_cast<std::size_t>(i)], access::entry_box_name(i + 1, length));
    const int shown = std::min(length, MainWindow::entry_box_count);
    for (int i = 0; i < shown; ++i) {
        show_position(i);
        w.lbl_rec[static_cast<std::size_t>(i)]->show();
    }
    // Only the word's boxes take the keyboard: Tab from its last letter goes
    // on to the next control, and the empty boxes beyond it are passed over
    // (they stay enabled, as they always were, and ignore what is typed).
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        w.txt_rec[static_cast<std::size_t>(i)]->setFocusPolicy(i < shown ? Qt::StrongFocus : Qt::NoFocus);

    w.txt_rec[0]->setEnabled(true);
    focus_entry_box_at_cursor();
}

void txt_rec_KeyPress(int k, char32_t typed) {
    const std::optional<EntryState> next = entry_key_press(session().entry, k, typed, session().display.choices);
    if (!next) return;
    session().entry = *next;
    // The typed letter shows as its display form, whatever was there before.
    show_position(k);
    focus_entry_box_at_cursor();
}

void txt_rec_KeyDown(int /*k*/, int key_code, int /*shift*/) {
    const EntryKeyResult result = entry_key_down(session().entry, key_code);
    if (result.commit) {
        commit_word();
        return;
    }
    if (result.word_step != 0) {
        select_neighbour_word(result.word_step);
        focus_entry_box_at_cursor();
        return;
    }
    take_entry(result.entry);
    focus_entry_box_at_cursor();
}

void commit_word() {
    // Nothing is selected: there is no word to write and no grid to show.
    if (!commit_entry(puzzle(), session().entry)) {
        focus_entry_box_at_cursor();
        return;
    }
    redraw_grid();
    select_word(0);
    letters_changed();
    focus_entry_box_at_cursor();
}

}  // namespace kaltis
