#pragma once
// The aids that look at the solution without giving it away, and the one
// that gives a single letter: checking the selected word or the whole
// puzzle, the marks of wrong letters that stay in the grid until their field
// changes, and revealing the letter at the entry cursor. The game holds a
// WrongMarks and calls these from its operations; nothing here draws.

#include <optional>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/solving/entry_state.h"
#include "core/solving/solving_rules.h"

namespace kaltis {

// What checking a word found: the fields holding a wrong letter (is_wrong_letter),
// in the word's order, and how many are still empty. A field without an
// entered letter is never wrong.
struct WordCheck {
    std::vector<FieldRef> wrong;
    Long empty = 0;

    // "No wrong letter": what a checked word with none says, filled or not.
    bool no_wrong_letter() const { return wrong.empty(); }
};
// `fields` as selected_word_fields gives them; a field outside the grid is skipped.
WordCheck check_word(const Grid& grid, const std::vector<FieldRef>& fields);
// Every wrong letter of the puzzle, row by row.
std::vector<FieldRef> check_puzzle(const Grid& grid);

// A field marked wrong, with the entered letter it was marked on: the mark
// belongs to that letter and goes with it.
struct WrongMark {
    Integer col = 0;
    Integer row = 0;
    char letter = 0;
    friend bool operator==(const WrongMark&, const WrongMark&) = default;
};

// The fields shown marked wrong, kept in row order so the grid's drawing
// finds each in a few steps. A mark stays until its field's entered letter
// changes (typed over, erased, solved, undone), not when it is merely
// written again unchanged.
class WrongMarks {
public:
    bool marked(Integer col, Integer row) const;
    bool empty() const { return marks_.empty(); }
    std::size_t size() const { return marks_.size(); }
    const std::vector<WrongMark>& marks() const { return marks_; }

    // Marks each field that holds a wrong letter now; others are left as they are.
    void mark_wrong(const Grid& grid, const std::vector<FieldRef>& fields);
    // Drops every mark whose field no longer holds the letter it was marked
    // on (or lies outside the grid): call after any change of letters.
    void drop_changed(const Grid& grid);
    void clear() { marks_.clear(); }

private:
    std::vector<WrongMark> marks_;
};

// The marks after a committed word (the grid already holds it): marks of
// changed fields go, and with "check as you type" on, the word's wrong
// letters are marked.
void marks_after_commit(WrongMarks& marks, const Grid& grid, const std::vector<FieldRef>& word,
                        bool check_as_you_type);
// Checking the whole puzzle: every wrong letter marked; returns how many
// there are (0: the puzzle holds no wrong letter).
Long mark_puzzle(WrongMarks& marks, const Grid& grid);

// One letter revealed: the field under the entry cursor.
struct RevealedLetter {
    FieldRef field;
    bool changed = false;  // false: the field already held its solution letter
};
// The field at the entry cursor of the selected word gets its solution
// letter, and the buffer shows it there (a letter typed elsewhere in the
// buffer and not yet committed stays only in the buffer). Nothing, and no
// change, when the cursor is on no field of the word or that field is no
// letter field.
std::optional<RevealedLetter> reveal_letter(PuzzleModel& model, EntryState& entry);

}  // namespace kaltis
