#pragma once
// The play rules of solving, without a window: what a key does to the entry
// buffer, writing the buffer into the grid, solving and erasing the selected
// word, the whole-puzzle operations and the statistics the options window
// shows. The app procedures call these and draw what changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/solving/entry_state.h"
#include "core/solving/letters.h"

namespace kaltis {

// The row of entry boxes above the grid: a word longer than this keeps its
// tail in the buffer but can neither show nor edit it.
inline constexpr int entry_box_count = 15;
// The buffer's mark for a field without an entered letter.
inline constexpr char empty_position = '_';

// Windows key codes of the keys the entry row, the grid and the clue panes read.
enum EntryKey : int {
    key_backspace = 8,
    key_tab = 9,
    key_enter = 13,
    key_space = 32,
    key_page_up = 33,
    key_page_down = 34,
    key_end = 35,
    key_home = 36,
    key_left = 37,
    key_up = 38,
    key_right = 39,
    key_down = 40,
    key_delete = 46,
    key_context_menu = 93,
    key_f10 = 121,
};

// A grid field, 1-based.
struct FieldRef {
    Integer col;
    Integer row;
    friend bool operator==(const FieldRef&, const FieldRef&) = default;
};
// The fields of the selected word in word order (across left to right, down
// top to bottom); positions outside the grid are left out.
std::vector<FieldRef> selected_word_fields(const PuzzleModel& model);

// The buffer of the selected word: each field's entered letter, or "_".
std::string entry_buffer_for(const PuzzleModel& model);
// The buffer loaded from the selected word, the cursor on the first box.
EntryState load_entry(const PuzzleModel& model);

struct EntryKeyResult {
    EntryState entry;     // the buffer and cursor after the key
    bool commit = false;  // Enter: the buffer is to be written into the word
    // Page Down +1, Page Up -1: the next or previous word of the selected
    // direction is to be selected, as a click on its clue selects it.
    int word_step = 0;
};
// An editing or navigation key, acting at the cursor whichever box received
// it; any other key changes nothing.
EntryKeyResult entry_key_down(const EntryState& entry, int key_code);
// A character typed into box `box`, as Unicode (read by typed_to_letter);
// nothing when the key is rejected or the box has no position of the word.
// The letter goes into that box and the cursor moves on from there.
std::optional<EntryState> entry_key_press(const EntryState& entry, int box, char32_t typed,
                                          const LetterChoices& choices);

// Writes the buffer into the selected word's fields: "_" removes the entered
// letter, anything else becomes it. False when the buffer is empty (nothing
// is selected), and nothing is written.
bool commit_entry(PuzzleModel& model, const EntryState& entry);

// Every field of the selected word gets its solution letter as entered letter.
void solve_selected_word(PuzzleModel& model);
// Every field of the selected word loses its entered letter.
void erase_selected_word(PuzzleModel& model);

// The options window's four commands on the whole puzzle.
enum class PuzzleOperation { EraseAll, SolveAll, CountWrong, EraseWrong };

// A letter field with an entered letter that differs from its solution
// letter. A field without an entered letter is never wrong, whatever its
// marks hold.
bool is_wrong_letter(std::string_view field_code);

// Runs the operation over every field, column by column; only letter fields
// are touched. Returns the number of wrong letters found (count and
// erase-wrong), 0 for the others.
Long apply_puzzle_operation(Grid& grid, PuzzleOperation operation);

// The statistics of a puzzle as the options window shows them: the label
// index and the text that follows its caption, in the order they are filled.
struct StatisticValue {
    int label;
    std::string value;
};
std::array<StatisticValue, 7> statistics_values(const PuzzleModel& model);
// The designed caption up to and including its first ":", then the value, so
// that a second opening replaces the value instead of adding one.
std::string statistic_caption(std::string_view designed, std::string_view value);

}  // namespace kaltis
