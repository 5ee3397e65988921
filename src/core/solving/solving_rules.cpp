/*
 * Turns keys into edits on a copy of the entry row's text and carries that text between the row
 * and the grid. Loading reads the selected word's fields into a buffer, the key functions return
 * changed copies of it, and committing writes it back through the same field list, so the
 * selection must still be the one the buffer was loaded from. The whole-word and whole-puzzle
 * functions bypass the buffer and change the field codes directly. The rest builds the statistics
 * texts.
 */
#include "core/solving/solving_rules.h"

#include <algorithm>

#include "core/model/field_rules.h"

namespace kaltis {

namespace {

// The positions that have a box.
int box_count(const EntryState& entry) {
    // The size becomes an int first, so that an empty buffer gives a last box of -1 instead of a
    // huge unsigned number. A word of 20 fields has 15 boxes.
    return std::min(static_cast<int>(entry.buffer.size()), entry_box_count);
}

int last_box(const EntryState& entry) { return box_count(entry) - 1; }

void cursor_back(EntryState& entry) {
    if (entry.cursor > 0) --entry.cursor;
}

// With an empty buffer the last box is -1, so a cursor at 0 stays put.
void cursor_forward(EntryState& entry) {
    if (entry.cursor < last_box(entry)) ++entry.cursor;
}

void clear_at_cursor(EntryState& entry) {
    if (entry.cursor < 0 || entry.cursor >= box_count(entry)) return;
    entry.buffer[static_cast<std::size_t>(entry.cursor)] = empty_position;
}

// The code from its first "$" on: the marks, kept whole. A code without any
// "$" has no marks to keep.
std::string_view from_first_dollar(std::string_view code) {
    const auto dollar = code.find('$');
    return dollar == std::string_view::npos ? std::string_view{} : code.substr(dollar);
}

// Drops what stands between the first character and the first "$": "AB$01" becomes "A$01". The
// code must not be empty, since its first character is read unchecked. The result is built in a
// second string because the marks are a view into the code itself, which must stay intact until
// they are copied.
void without_entry(std::string& code) {
    std::string rebuilt(1, code[0]);
    rebuilt += from_first_dollar(code);
    code = std::move(rebuilt);
}

// Doubles the first character, so that the solution letter also fills the entered letter's place:
// "AB$01" and "A$01" both become "AA$01". This too needs a code that is not empty.
void solved(std::string& code) {
    std::string rebuilt(2, code[0]);
    rebuilt += from_first_dollar(code);
    code = std::move(rebuilt);
}

}  // namespace

std::vector<FieldRef> selected_word_fields(const PuzzleModel& model) {
    std::vector<FieldRef> fields;
    const bool across = model.selection_direction == Direction::Across;
    const int first = across ? model.selection.col1 : model.selection.row1;
    const int last = across ? model.selection.col2 : model.selection.row2;
    // Only one coordinate runs, the other stays at the selection's start: a down word in column 3
    // from row 2 to 4 gives (3,2), (3,3), (3,4). When the end lies before the start, the list
    // stays empty.
    for (int i = first; i <= last; ++i) {
        const auto c = static_cast<Integer>(across ? i : model.selection.col1);
        const auto r = static_cast<Integer>(across ? model.selection.row1 : i);
        if (model.grid.contains(c, r)) fields.push_back({c, r});
    }
    return fields;
}

std::string entry_buffer_for(const PuzzleModel& model) {
    // One character is added per listed field, so position i of the buffer belongs to field i;
    // commit_entry relies on this pairing.
    std::string buffer;
    for (const FieldRef& f : selected_word_fields(model))
        buffer += entered_letter(model.grid.field_code(f.col, f.row)).value_or(empty_position);
    return buffer;
}

EntryState load_entry(const PuzzleModel& model) { return EntryState{entry_buffer_for(model), 0}; }

EntryKeyResult entry_key_down(const EntryState& entry, int key_code) {
    // Starting from a copy lets an unknown key return the entry as it was. Enter and the page keys
    // only set a request for the caller and leave buffer and cursor alone.
    EntryKeyResult result{entry, false};
    EntryState& e = result.entry;
    switch (key_code) {
        case key_left:
        case key_up:
            cursor_back(e);
            break;
        case key_right:
        case key_down:
            cursor_forward(e);
            break;
        case key_delete:
            clear_at_cursor(e);
            break;
        case key_backspace:
            // Clearing comes before the move, so the box under the cursor is emptied: "AB_" with
            // the cursor at 1 becomes "A__" with the cursor at 0.
            clear_at_cursor(e);
            cursor_back(e);
            break;
        case key_space:
            clear_at_cursor(e);
            cursor_forward(e);
            break;
        case key_home:
            e.cursor = 0;
            break;
        case key_end:
            // For an empty buffer the last box is -1, which must not become the cursor.
            e.cursor = static_cast<Integer>(std::max(0, last_box(e)));
            break;
        case key_page_down:
            result.word_step = 1;
            break;
        case key_page_up:
            result.word_step = -1;
            break;
        case key_enter:
            result.commit = true;
            break;
        default:
            break;
    }
    return result;
}

std::optional<EntryState> entry_key_press(const EntryState& entry, int box, char32_t typed_char,
                                          const LetterChoices& choices) {
    const std::optional<TypedLetter> typed = typed_to_letter(typed_char, choices);
    if (!typed) return std::nullopt;
    // A box beyond the word (enabled, so it can be clicked) has no position.
    if (box < 0 || box >= box_count(entry)) return std::nullopt;
    EntryState e = entry;
    e.buffer[static_cast<std::size_t>(box)] = typed->stored;
    // The cursor jumps to the box typed in, wherever it stood before, and then moves on; in the
    // last box it stays.
    e.cursor = static_cast<Integer>(box);
    cursor_forward(e);
    return e;
}

bool commit_entry(PuzzleModel& model, const EntryState& entry) {
    if (entry.buffer.empty()) return false;
    const std::vector<FieldRef> fields = selected_word_fields(model);
    // The shorter length bounds the loop, so neither list is read past its end. Positions beyond
    // the fifteenth box are written back too.
    const std::size_t n = std::min(fields.size(), entry.buffer.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::string& code = model.grid.field_code(fields[i].col, fields[i].row);
        if (entry.buffer[i] == empty_position)
            clear_entered_letter(code);
        else
            set_entered_letter(code, entry.buffer[i]);
    }
    return true;
}

void solve_selected_word(PuzzleModel& model) {
    for (const FieldRef& f : selected_word_fields(model)) {
        std::string& code = model.grid.field_code(f.col, f.row);
        if (const auto s = solution_letter(code)) set_entered_letter(code, *s);
    }
}

void erase_selected_word(PuzzleModel& model) {
    for (const FieldRef& f : selected_word_fields(model)) clear_entered_letter(model.grid.field_code(f.col, f.row));
}

bool is_wrong_letter(std::string_view field_code) {
    // The third character is "$" only after an entered letter; the second
    // must not be "$" itself, or a malformed "A$$..." would count as wrong.
    return is_letter_field(field_code) && field_code.size() >= 3 && field_code[2] == '$' &&
           field_code[1] != '$' && field_code[1] != field_code[0];
}

Long apply_puzzle_operation(Grid& grid, PuzzleOperation operation) {
    Long wrong = 0;
    for (Integer x = 1; x <= grid.cols(); ++x) {
        for (Integer y = 1; y <= grid.rows(); ++y) {
            std::string& code = grid.field_code(x, y);
            // The erasing and solving helpers read the first character unchecked and rebuild the
            // code from it, so other kinds of field must be skipped here.
            if (!is_letter_field(code)) continue;
            switch (operation) {
                case PuzzleOperation::EraseAll:
                    without_entry(code);
                    break;
                case PuzzleOperation::SolveAll:
                    solved(code);
                    break;
                case PuzzleOperation::CountWrong:
                    if (is_wrong_letter(code)) ++wrong;
                    break;
                case PuzzleOperation::EraseWrong:
                    // The test has to come before the erasing, because a field without an entered
                    // letter no longer counts as wrong.
                    if (is_wrong_letter(code)) {
                        ++wrong;
                        without_entry(code);
                    }
                    break;
            }
        }
    }
    return wrong;
}

std::array<StatisticValue, 7> statistics_values(const PuzzleModel& model) {
    const Long cols = model.grid_cols();
    const Long rows = model.grid_rows();
    // A grid of 15 by 10 with 20 black fields gives 150 fields, 20 black and 130 others.
    const Long fields = cols * rows;
    const auto number = [](Long n) { return " " + std::to_string(n); };
    return {{
        {4, " X=" + std::to_string(cols) + " Y=" + std::to_string(rows)},
        {10, number(fields)},
        {8, number(model.black_field_count)},
        {9, number(fields - model.black_field_count)},
        {5, number(model.across_count + model.down_count)},
        {6, number(model.across_count)},
        {7, number(model.down_count)},
    }};
}

std::string statistic_caption(std::string_view designed, std::string_view value) {
    std::string caption(designed);
    const auto colon = caption.find(':');
    // The colon itself is kept: "Fields: 12" with the value " 150" becomes "Fields: 150". Without
    // a colon the whole text stays in front of the value.
    if (colon != std::string::npos) caption.resize(colon + 1);
    caption += value;
    return caption;
}

}  // namespace kaltis
