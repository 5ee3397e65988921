/*
 * Finds wrong letters by testing field codes with is_wrong_letter, keeps them as marks, and can
 * write one solution letter into the grid. The two check functions only read the grid and return
 * what they find. WrongMarks holds a list sorted by row and then column, which marked searches by
 * halving, so mark_wrong has to leave it in that order. After letters change, stale marks are
 * dropped before new ones are added, as marks_after_commit and mark_puzzle do.
 */
#include "core/solving/check_rules.h"

#include <algorithm>

#include "core/model/field_rules.h"

namespace kaltis {

namespace {

// Row decides and column breaks ties, so column 9 of row 1 comes before column 2 of row 3. The
// search, the sort and the merge all depend on this one order.
bool row_order(const WrongMark& a, Integer col, Integer row) {
    return a.row < row || (a.row == row && a.col < col);
}

}  // namespace

WordCheck check_word(const Grid& grid, const std::vector<FieldRef>& fields) {
    WordCheck check;
    for (const FieldRef& f : fields) {
        if (!grid.contains(f.col, f.row)) continue;
        const std::string& code = grid.field_code(f.col, f.row);
        if (!is_letter_field(code)) continue;
        if (is_wrong_letter(code))
            check.wrong.push_back(f);
        else if (!entered_letter(code))
            ++check.empty;
    }
    return check;
}

std::vector<FieldRef> check_puzzle(const Grid& grid) {
    std::vector<FieldRef> wrong;
    for (Integer r = 1; r <= grid.rows(); ++r)
        for (Integer c = 1; c <= grid.cols(); ++c)
            if (is_wrong_letter(grid.field_code(c, r))) wrong.push_back({c, r});
    return wrong;
}

bool WrongMarks::marked(Integer col, Integer row) const {
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), std::pair{col, row},
                                     [](const WrongMark& m, const std::pair<Integer, Integer>& f) {
                                         return row_order(m, f.first, f.second);
                                     });
    // lower_bound stops at the first mark not before the field, which may belong to a later field
    // or be the end, so the position is compared again.
    return at != marks_.end() && at->col == col && at->row == row;
}

void WrongMarks::mark_wrong(const Grid& grid, const std::vector<FieldRef>& fields) {
    std::vector<WrongMark> added;
    for (const FieldRef& f : fields) {
        if (!grid.contains(f.col, f.row)) continue;
        const std::string& code = grid.field_code(f.col, f.row);
        // The second byte of the code is the entered letter; drop_changed later compares the field
        // against it.
        if (is_wrong_letter(code)) added.push_back({f.col, f.row, code[1]});
    }
    if (added.empty()) return;
    const auto before = [](const WrongMark& a, const WrongMark& b) { return row_order(a, b.col, b.row); };
    std::sort(added.begin(), added.end(), before);
    std::vector<WrongMark> merged;
    merged.reserve(marks_.size() + added.size());
    // A field marked again keeps one mark, on its letter of now.
    std::set_union(added.begin(), added.end(), marks_.begin(), marks_.end(), std::back_inserter(merged), before);
    // For equal fields set_union copies from its first range, so the new mark replaces the old
    // one. A field listed twice in the input is still there twice, and unique removes the repeat.
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const WrongMark& a, const WrongMark& b) { return a.col == b.col && a.row == b.row; }),
                 merged.end());
    marks_ = std::move(merged);
}

void WrongMarks::drop_changed(const Grid& grid) {
    std::erase_if(marks_, [&](const WrongMark& m) {
        // A field without an entered letter gives an empty optional, which differs from any marked
        // letter, so erasing a letter also removes its mark.
        return !grid.contains(m.col, m.row) || entered_letter(grid.field_code(m.col, m.row)) != m.letter;
    });
}

void marks_after_commit(WrongMarks& marks, const Grid& grid, const std::vector<FieldRef>& word,
                        bool check_as_you_type) {
    marks.drop_changed(grid);
    if (check_as_you_type) marks.mark_wrong(grid, word);
}

Long mark_puzzle(WrongMarks& marks, const Grid& grid) {
    marks.drop_changed(grid);
    const std::vector<FieldRef> wrong = check_puzzle(grid);
    marks.mark_wrong(grid, wrong);
    return static_cast<Long>(wrong.size());
}

std::optional<RevealedLetter> reveal_letter(PuzzleModel& model, EntryState& entry) {
    const std::vector<FieldRef> fields = selected_word_fields(model);
    if (entry.cursor < 0 || static_cast<std::size_t>(entry.cursor) >= fields.size()) return std::nullopt;
    const FieldRef field = fields[static_cast<std::size_t>(entry.cursor)];
    std::string& code = model.grid.field_code(field.col, field.row);
    const std::optional<char> solution = solution_letter(code);
    if (!solution) return std::nullopt;
    // An empty field also differs from its solution, so filling it counts as a change.
    const bool changed = entered_letter(code) != solution;
    if (changed) set_entered_letter(code, *solution);
    // The buffer is written even when the grid already held the solution, because an uncommitted
    // letter may stand there. The size test covers a buffer shorter than the word.
    if (static_cast<std::size_t>(entry.cursor) < entry.buffer.size())
        entry.buffer[static_cast<std::size_t>(entry.cursor)] = *solution;
    return RevealedLetter{field, changed};
}

}  // namespace kaltis
