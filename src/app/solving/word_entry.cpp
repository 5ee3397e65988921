#include "app/solving/word_entry.h"

#include <algorithm>
#include <string>

#include "app/program.h"
#include "app/view/accessible_texts.h"
#include "app/view/selection.h"
#include "core/solving/letters.h"
#include "core/solving/solving_rules.h"
#include "platform/accessibility.h"

namespace kaltis {

namespace {

void show_position(Program& p, int i) {
    const std::string& buffer = p.game.entry().buffer;
    if (i < 0 || i >= std::min(static_cast<int>(buffer.size()), MainWindow::entry_box_count)) return;
    const char c = buffer[static_cast<std::size_t>(i)];
    platform::EntryBox& box = *p.main_window.entry_boxes[static_cast<std::size_t>(i)];
    if (c == empty_position)
        box.set_bytes(std::string(1, empty_position));
    else
        box.set_bytes(display_form(c, p.game.choices()));
}

}  // namespace

void connect_entry_boxes(Program& p) {
    MainWindow& w = p.main_window;
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        platform::EntryBox& box = *w.entry_boxes[static_cast<std::size_t>(i)];
        box.on_key_down = [&p](int key_code, int) { on_entry_key_down(p, key_code); };
        box.on_key_press = [&p, i](char32_t typed) { on_entry_key_typed(p, i, typed); };
    }
}

void show_entry_row(Program& p) {
    MainWindow& w = p.main_window;
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        w.entry_boxes[static_cast<std::size_t>(i)]->setEnabled(true);
        w.entry_boxes[static_cast<std::size_t>(i)]->set_bytes("");
        w.entry_positions[static_cast<std::size_t>(i)]->hide();
    }

    const int length = static_cast<int>(p.game.entry().buffer.size());
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        platform::set_access_name(*w.entry_boxes[static_cast<std::size_t>(i)], access::entry_box_name(i + 1, length));
    // The box of a letter struck through says so.
    for (const int position : wrong_positions_in_word(p))
        if (position <= MainWindow::entry_box_count)
            platform::set_access_name(*w.entry_boxes[static_cast<std::size_t>(position - 1)],
                                      access::entry_box_name(position, length) + std::string(access::wrong_letter));
    const int shown = std::min(length, MainWindow::entry_box_count);
    for (int i = 0; i < shown; ++i) {
        show_position(p, i);
        w.entry_positions[static_cast<std::size_t>(i)]->show();
    }
    // Only the word's boxes take the keyboard: Tab from its last letter goes
    // on to the next control, and the empty boxes beyond it are passed over
    // (they stay enabled, as they always were, and ignore what is typed).
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        w.entry_boxes[static_cast<std::size_t>(i)]->setFocusPolicy(i < shown ? Qt::StrongFocus : Qt::NoFocus);

    w.entry_boxes[0]->setEnabled(true);
    focus_entry_box_at_cursor(p);
}

void on_entry_key_typed(Program& p, int k, char32_t typed) {
    // The row shows itself through the game's listener.
    p.game.key_press(k, typed);
}

void on_entry_key_down(Program& p, int key_code) {
    p.game.key_down(key_code);
    focus_entry_box_at_cursor(p);
}

}  // namespace kaltis
