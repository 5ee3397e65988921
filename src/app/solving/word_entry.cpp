#include "app/solving/word_entry.h"

#include <algorithm>

#include "core/model/field_rules.h"
#include "app/shell/main_window.h"
#include "core/solving/letters.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"

namespace kaltis {

namespace {

// Virtual-key codes of the editing keys.
enum Key : int {
    key_backspace = 8,
    key_enter = 13,
    key_space = 32,
    key_end = 35,
    key_home = 36,
    key_left = 37,
    key_up = 38,
    key_right = 39,
    key_down = 40,
    key_delete = 46,
};

std::string buffer;
Integer cursor = 0;

constexpr char empty_position = '_';

// The positions that have a box: a word longer than the row keeps its tail
// in the buffer but can neither show nor edit it.
int box_count() {
    return std::min(static_cast<int>(buffer.size()), MainWindow::entry_box_count);
}

int last_box() { return box_count() - 1; }

void focus_cursor_box() {
    if (cursor < 0 || cursor >= MainWindow::entry_box_count) return;
    frm_glavni().txt_rec[static_cast<std::size_t>(cursor)]->setFocus();
}

void show_position(int i) {
    if (i < 0 || i >= box_count()) return;
    const char c = buffer[static_cast<std::size_t>(i)];
    platform::EntryBox& box = *frm_glavni().txt_rec[static_cast<std::size_t>(i)];
    if (c == empty_position)
        box.set_bytes(std::string(1, empty_position));
    else
        box.set_bytes(display_form(c, letter_choices()));
}

void clear_at_cursor() {
    if (cursor < 0 || cursor >= box_count()) return;
    buffer[static_cast<std::size_t>(cursor)] = empty_position;
    show_position(cursor);
}

void cursor_back() {
    if (cursor > 0) --cursor;
}

void cursor_forward() {
    if (cursor < last_box()) ++cursor;
}

}  // namespace

std::string& entry_buffer() { return buffer; }
Integer& entry_cursor() { return cursor; }

std::vector<FieldRef> selected_word_fields() {
    const PuzzleModel& model = puzzle();
    std::vector<FieldRef> fields;
    const bool across = model.selection_direction == 1;
    const int first = across ? model.selection_col1 : model.selection_row1;
    const int last = across ? model.selection_col2 : model.selection_row2;
    for (int i = first; i <= last; ++i) {
        const auto c = static_cast<Integer>(across ? i : model.selection_col1);
        const auto r = static_cast<Integer>(across ? model.selection_row1 : i);
        if (model.grid.contains(c, r)) fields.push_back({c, r});
    }
    return fields;
}

void connect_entry_boxes() {
    MainWindow& w = frm_glavni();
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        platform::EntryBox& box = *w.txt_rec[static_cast<std::size_t>(i)];
        box.on_key_down = [i](int key_code, int shift) { txt_rec_KeyDown(i, key_code, shift); };
        box.on_key_press = [i](unsigned char code) { txt_rec_KeyPress(i, code); };
    }
}

void load_entry_boxes() {
    MainWindow& w = frm_glavni();
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        w.txt_rec[static_cast<std::size_t>(i)]->setEnabled(true);
        w.txt_rec[static_cast<std::size_t>(i)]->set_bytes("");
        w.lbl_rec[static_cast<std::size_t>(i)]->hide();
    }

    buffer.clear();
    const PuzzleModel& model = puzzle();
    for (const FieldRef& f : selected_word_fields())
        buffer += entered_letter(model.grid.field_code(f.col, f.row)).value_or(empty_position);

    for (int i = 0; i < box_count(); ++i) {
        show_position(i);
        w.lbl_rec[static_cast<std::size_t>(i)]->show();
    }

    cursor = 0;
    w.txt_rec[0]->setEnabled(true);
    focus_cursor_box();
}

void txt_rec_KeyPress(int k, unsigned char code) {
    const std::optional<TypedLetter> typed = key_to_letter(code, letter_choices());
    if (!typed) return;
    // A box beyond the word (enabled, so it can be clicked) has no position.
    if (k < 0 || k >= box_count()) return;

    buffer[static_cast<std::size_t>(k)] = typed->stored;
    frm_glavni().txt_rec[static_cast<std::size_t>(k)]->set_bytes(typed->shown);
    cursor = static_cast<Integer>(k);
    cursor_forward();
    focus_cursor_box();
}

void txt_rec_KeyDown(int /*k*/, int key_code, int /*shift*/) {
    switch (key_code) {
        case key_left:
        case key_up:
            cursor_back();
            break;
        case key_right:
        case key_down:
            cursor_forward();
            break;
        case key_delete:
            clear_at_cursor();
            break;
        case key_backspace:
            clear_at_cursor();
            cursor_back();
            break;
        case key_space:
            clear_at_cursor();
            cursor_forward();
            break;
        case key_home:
            cursor = 0;
            break;
        case key_end:
            cursor = static_cast<Integer>(std::max(0, last_box()));
            break;
        case key_enter:
            commit_word();
            return;
        default:
            break;
    }
    focus_cursor_box();
}

void commit_word() {
    // Nothing is selected: there is no word to write and no grid to show.
    if (buffer.empty()) {
        focus_cursor_box();
        return;
    }
    PuzzleModel& model = puzzle();
    const std::vector<FieldRef> fields = selected_word_fields();
    const std::size_t n = std::min(fields.size(), buffer.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::string& code = model.grid.field_code(fields[i].col, fields[i].row);
        if (buffer[i] == empty_position)
            clear_entered_letter(code);
        else
            set_entered_letter(code, buffer[i]);
    }
    redraw_grid();
    select_word(0);
    focus_cursor_box();
}

}  // namespace kaltis
