/*
 * Turns a click on the grid into a chosen word and finds a word's place among the clues, without
 * drawing. choose_clicked_word calls find_word_at, which asks word_through for the extent in one
 * direction and, failing that, in the other. correct_direction then compares the clicked field
 * with the highlight still recorded from the earlier selection, so record_highlight has to come
 * after it. The clue functions only read the numbering.
 */
#include "core/view/selection_rules.h"

#include <algorithm>

#include "core/model/field_rules.h"

namespace kaltis::view {

namespace {

bool starts_word(const std::string& clue_record, Direction d) {
    return d == Direction::Across ? across_start(clue_record) : down_start(clue_record);
}

}  // namespace

std::optional<WordSpan> word_through(const PuzzleModel& m, Integer c, Integer r, Direction d) {
    const Grid& g = m.grid;
    if (!g.contains(c, r)) return std::nullopt;
    const bool across = d == Direction::Across;
    const Integer at = across ? c : r;
    const Integer edge = across ? g.cols() : g.rows();
    const auto field = [&](Integer k) -> const Field& { return across ? g.at(k, r) : g.at(c, k); };

    Integer start = 0;
    if (starts_word(field(at).clue_record, d)) {
        start = at;
    } else {
        // The walk back does not stop at a non-letter field, so it can reach a word that ended
        // earlier. With a start at 2, a non-letter field at 5 and at = 7, start becomes 2 and end
        // 4, and the check 4 < 7 below gives nothing.
        for (Integer k = at; k >= 1; --k) {
            const Field& f = field(k);
            if (is_letter_field(f.field_code) && starts_word(f.clue_record, d)) {
                start = k;
                break;
            }
        }
    }
    if (start == 0) return std::nullopt;

    Integer end = edge;
    for (Integer k = start; k <= edge; ++k) {
        if (!is_letter_field(field(k).field_code)) {
            end = static_cast<Integer>(k - 1);
            break;
        }
    }
    if (end < at) return std::nullopt;
    return across ? WordSpan{start, r, end, r} : WordSpan{c, start, c, end};
}

bool find_word_at(PuzzleModel& m, SelectionExtras& s) {
    const auto c = static_cast<Integer>(m.view_col + m.click_col - 1);
    const auto r = static_cast<Integer>(m.view_row + m.click_row - 1);
    if (!m.grid.contains(c, r)) return false;

    // A held switch turns d back to the current direction. The count is lowered in a local copy
    // and stored only after a word is found, so a failed search uses up no held switch.
    Direction d = other(m.selection_direction);
    int held = s.held_switches;
    if (held > 0) {
        --held;
        d = other(d);
    }
    std::optional<WordSpan> word = word_through(m, c, r, d);
    if (!word) {
        d = other(d);
        word = word_through(m, c, r, d);
    }
    if (!word) return false;

    s.held_switches = held;
    m.selection_direction = d;
    m.selection.col1 = word->col1;
    m.selection.row1 = word->row1;
    m.selection.col2 = word->col2;
    m.selection.row2 = word->row2;
    return true;
}

bool choose_clicked_word(PuzzleModel& m, SelectionExtras& s, Integer click_col, Integer click_row) {
    // find_word_at takes the field from the model, so the click is written first and put back on
    // failure. col2 and row2 need no copy: they are written only on success.
    const Integer kept_click_col = m.click_col;
    const Integer kept_click_row = m.click_row;
    const Integer kept_col1 = m.selection.col1;
    const Integer kept_row1 = m.selection.row1;

    m.click_col = click_col;
    m.click_row = click_row;
    m.selection.col1 = static_cast<Integer>(m.view_col + m.click_col - 1);
    m.selection.row1 = static_cast<Integer>(m.view_row + m.click_row - 1);
    if (m.grid.contains(m.selection.col1, m.selection.row1) &&
        is_letter_field(m.grid.field_code(m.selection.col1, m.selection.row1)) && find_word_at(m, s))
        return true;

    m.click_col = kept_click_col;
    m.click_row = kept_click_row;
    m.selection.col1 = kept_col1;
    m.selection.row1 = kept_row1;
    return false;
}

void correct_direction(PuzzleModel& m, SelectionExtras& s) {
    const int c = m.view_col + m.click_col - 1;
    const int r = m.view_row + m.click_row - 1;
    // Say the highlight is the Across word in row 3, columns 2 to 6, and the click has just
    // switched to Down. Field (4, 3) lies inside and Down stays; field (4, 7) lies outside and the
    // second search goes back to Across if a word runs there.
    const bool inside = m.selection_direction == Direction::Down
                            ? r == m.highlight.row1 && m.highlight.col1 <= c && c <= m.highlight.col2
                            : c == m.highlight.col1 && m.highlight.row1 <= r && r <= m.highlight.row2;
    if (!inside) find_word_at(m, s);
}

void record_highlight(PuzzleModel& m, SelectionExtras& s) {
    m.highlight.col1 = m.selection.col1;
    m.highlight.row1 = m.selection.row1;
    m.highlight.col2 = m.selection.col2;
    m.highlight.row2 = m.selection.row2;
    s.highlight_direction = m.selection_direction;
}

Long clue_position(const Numbering& numbering, Long n, Direction d) {
    const Long bit = direction_number(d);
    Long position = 0;
    // The bound keeps word_start within the existing numbers; an n beyond them counts the whole
    // list.
    for (Long k = 1; k <= std::min(n, numbering.numbered_count()); ++k)
        if ((numbering.word_start(k).direction_code & bit) != 0) ++position;
    return position;
}

std::optional<Long> neighbour_word(const Numbering& numbering, Long n, Direction d, int step) {
    const Long bit = direction_number(d);
    const Long count = numbering.numbered_count();
    const Long way = step > 0 ? 1 : -1;
    int left = step > 0 ? step : -step;
    if (left == 0) return std::nullopt;
    // The clamp puts an n outside the numbering just before the first or just after the last
    // number, so a step inwards tests that end first. left drops only at words that have a clue of
    // d.
    for (Long k = std::clamp<Long>(n, 0, count + 1) + way; k >= 1 && k <= count; k += way)
        if ((numbering.word_start(k).direction_code & bit) != 0 && --left == 0) return k;
    return std::nullopt;
}

}  // namespace kaltis::view
