#include "app/clues/clue_pane.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "app/clues/clue_selection.h"
#include "app/clues/media_icons.h"
#include "core/model/field_rules.h"
#include "platform/fonts.h"
#include "platform/picture_box.h"
#include "app/shell/main_window.h"
#include "core/solving/letters.h"
#include "core/session.h"
#include "app/solving/script.h"
#include "app/view/clue_mark.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::PictureBox;

std::array<PaneState, 2> panes{};

constexpr double clue_points = 9;
// Lines are broken against the width a 9-point line may take.
constexpr int pane_margin = 20;
// The search for a line's end starts at the first prefix of 64, 128, ...
// bytes that is too wide: every blank beyond it would be given up anyway, so a
// very long clue costs a few short measurements a line. (141 pixels hold
// about fifty of the narrowest letters.)
constexpr std::size_t first_probe = 64;
// Lines a pane counts at most. Only the first 14 are ever in sight; the rest
// of a clue so long is dropped rather than measured line by line.
constexpr Integer max_pane_lines = 256;

bool valid_pane(int pane) { return pane == 1 || pane == 2; }
PaneState& state_of(int pane) { return panes[pane == 2 ? 1 : 0]; }
PictureBox& picture_of(int pane) { return *frm_glavni().pic_tekst[pane == 2 ? 1 : 0]; }

bool word_in_direction(Long direction_code, int d) { return (direction_code & d) != 0; }

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The end of the part of text[begin, end) that goes on one line: words are
// given up from the end, each with the blank before it, until the line fits;
// a line without such a blank keeps only its first character.
std::size_t fit_line(std::string_view text, std::size_t begin, std::size_t end, const FontSpec& font, int limit) {
    const auto too_wide = [&](std::size_t e) { return platform::text_width(text.substr(begin, e - begin), font) > limit; };
    std::size_t probe = first_probe;
    while (end - begin > probe && !too_wide(begin + probe)) probe *= 2;
    bool wide = true;
    if (end - begin > probe)
        end = begin + probe;
    else
        wide = too_wide(end);
    while (wide) {
        std::size_t i = end - 1;
        while (i > begin && text[i] != ' ') --i;
        if (i == begin) return begin + 1;
        end = i;
        wide = too_wide(end);
    }
    return end;
}

// Draws the entry from the pane's next line on and returns how many lines it
// took. Continuation lines may run past the 14 visible ones.
Integer draw_entry(int pane, const ClueEntry& entry, int& used_lines, const FontSpec& measure) {
    PaneState& s = state_of(pane);
    PictureBox& p = picture_of(pane);
    const std::string_view text = entry.text;
    const int limit = p.surface_width() - pane_margin;
    const std::optional<MediaIcon> icon = media_icon_for(entry.media);

    std::size_t begin = 0;
    std::size_t end = text.size();
    Integer lines = 0;
    while (s.last_line + 1 < max_pane_lines) {
        ++s.last_line;
        ++used_lines;
        ++lines;
        const std::size_t line_end = fit_line(text, begin, end, measure, limit);
        const int y = pane_line_height * s.last_line;
        if (y < p.surface_height()) {
            p.draw_text(pane_text_left, y, text.substr(begin, line_end - begin), p.font, platform::black);
            if (lines == 1 && icon) draw_media_icon(p, *icon, pane_icon_left, y);
        }
        const std::string_view overflow = trim_blanks(text.substr(line_end, end - line_end));
        if (overflow.empty()) break;
        begin = static_cast<std::size_t>(overflow.data() - text.data());
        end = begin + overflow.size();
    }
    return lines;
}

void add_entry(int pane, Integer c, Integer r, std::string_view clue_record, int& used_lines, const FontSpec& measure) {
    PaneState& s = state_of(pane);
    if (s.entry_count >= pane_entry_capacity) return;
    std::string clue = clue_text(clue_record, pane);
    std::string media;
    // A "/" without a closing "/" names nothing: the clue is shown whole.
    if (std::optional<MediaReference> ref = media_reference(clue)) {
        media = std::move(ref->name);
        clue = std::move(ref->text);
    }
    const std::string text = std::to_string(puzzle().word_number(c, r)) + ": " + clue;

    ++s.entry_count;
    ClueEntry& e = s.entries[static_cast<std::size_t>(s.entry_count - 1)];
    e.text = display_text(text, session().display.choices);
    e.column = c;
    e.row = r;
    e.lines = 1;
    e.media = std::string(trim_blanks(media));
    e.lines = draw_entry(pane, e, used_lines, measure);
}

// The word number an entry's text begins with; nothing when it has none.
std::optional<Long> entry_number(std::string_view text) {
    const std::size_t colon = text.find(':');
    std::string digits;
    for (const char ch : text.substr(0, colon)) {
        if (ch != ' ') digits += ch;
    }
    Long n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
    return n;
}

void mark_selected_clue(int d) {
    const Long selected = selected_number();
    if (selected == 0 || puzzle().selection_direction != d) return;
    const PaneState& s = state_of(d);
    int line = 0;
    for (int k = 1; k <= s.entry_count; ++k) {
        const ClueEntry& e = s.entries[static_cast<std::size_t>(k - 1)];
        line += e.lines;
        if (entry_number(e.text) == selected) {
            mark_clue(d, line);
            return;
        }
    }
}

}  // namespace

ClueEntry& pane_entries(int pane, int k) {
    const int index = std::clamp(k, 1, pane_entry_capacity) - 1;
    return state_of(pane).entries[static_cast<std::size_t>(index)];
}
Integer& pane_entry_count(int pane) { return state_of(pane).entry_count; }
Integer& pane_last_line(int pane) { return state_of(pane).last_line; }
Integer& pane_scroll_value(int pane) { return state_of(pane).scroll_value; }
Integer panes_to_build = 0;
Integer pane_scroll_armed = 0;

void build_clue_panes(Integer start_col, Integer start_row) {
    MainWindow& w = frm_glavni();
    for (PictureBox* p : w.pic_tekst) p->font = FontSpec{session().display.display_font, clue_points, false, false, p->font.charset};
    apply_charset();
    // Measured at 9 points also where the panes draw at 8.
    const FontSpec measure{session().display.display_font, clue_points, false, false, charset_for(session().display.choices)};

    const std::array<bool, 2> building{panes_to_build == 0 || panes_to_build == 1, panes_to_build == 0 || panes_to_build == 2};
    std::array<int, 2> used_lines{0, 0};
    // Only the panes being built start afresh; the one left alone keeps its
    // last line, which still describes what it shows.
    for (int pane = 1; pane <= 2; ++pane) {
        if (!building[pane - 1]) continue;
        PaneState& s = state_of(pane);
        picture_of(pane).clear();
        s.entries.fill(ClueEntry{});
        s.entry_count = 0;
        s.last_line = -1;
        forget_clue_mark(pane);
    }

    const PuzzleModel& m = puzzle();
    if (start_col < 1 || start_row < 1) return;
    const bool by_columns = m.continuation_layout == ContinuationLayout::SideBySide;
    const int cols = m.grid_cols();
    const int rows = m.grid_rows();
    // The scan runs to the end of the grid even when both panes are full.
    int c = start_col;
    int r = start_row;
    while (c <= cols && r <= rows) {
        const std::string& record = m.grid.clue_record(static_cast<Integer>(c), static_cast<Integer>(r));
        const std::array<bool, 2> starts{across_start(record), down_start(record)};
        for (int pane = 1; pane <= 2; ++pane) {
            if (building[pane - 1] && starts[pane - 1] && used_lines[pane - 1] <= pane_visible_lines)
                add_entry(pane, static_cast<Integer>(c), static_cast<Integer>(r), record, used_lines[pane - 1], measure);
        }
        if (by_columns) {
            if (++r > rows) {
                r = 1;
                ++c;
            }
        } else if (++c > cols) {
            c = 1;
            ++r;
        }
    }
}

void scroll_clue_pane(int d) {
    if (!valid_pane(d)) return;
    panes_to_build = static_cast<Integer>(d);
    PaneState& s = state_of(d);
    const PuzzleModel& m = puzzle();
    const Long count = m.numbered_count();
    // An empty pane stands after the last word: scrolling up from it finds the
    // last words of its direction, scrolling down finds nothing.
    const Long first_shown = s.entry_count > 0 ? entry_number(s.entries[0].text).value_or(count + 1) : count + 1;
    const int value = frm_glavni().scr_tekst[d - 1]->value();

    const auto rebuild_at = [&](Long n) {
        const WordStart& ws = m.numbering.word_start(n);
        build_clue_panes(static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
    };
    if (value < s.scroll_value) {
        const Long steps = s.scroll_value - value;
        Long found = 0;
        for (Long n = std::min(first_shown - 1, count); n >= 1; --n) {
            if (word_in_direction(m.numbering.word_start(n).direction_code, d) && ++found == steps) {
                rebuild_at(n);
                break;
            }
        }
    } else {
        Long steps = value - s.scroll_value;
        Long from = first_shown + 1;
        if (steps == 0) {
            steps = 1;
            from = first_shown;
        }
        Long found = 0;
        for (Long n = std::max<Long>(from, 1); n <= count; ++n) {
            if (word_in_direction(m.numbering.word_start(n).direction_code, d) && ++found == steps) {
                rebuild_at(n);
                break;
            }
        }
    }
    s.scroll_value = static_cast<Integer>(value);
    mark_selected_clue(d);
}

void setup_clue_scroll_bars(Long start_number, Long across_words, Long down_words) {
    const Numbering& numbering = puzzle().numbering;
    const Long count = numbering.numbered_count();
    std::array<Long, 2> position{0, 0};
    for (Long n = 1; n <= std::min(start_number, count); ++n) {
        const Long code = numbering.word_start(n).direction_code;
        for (int d = 1; d <= 2; ++d)
            if (word_in_direction(code, d)) ++position[d - 1];
    }
    // The pane of the direction without a word at the start number shows the
    // next word of its own: one further down its list.
    if (start_number >= 1 && start_number <= count) {
        const Long code = numbering.word_start(start_number).direction_code;
        if (code == 1) ++position[1];
        if (code == 2) ++position[0];
    }

    pane_scroll_armed = 0;
    const std::array<Long, 2> words{across_words, down_words};
    MainWindow& w = frm_glavni();
    for (int d = 1; d <= 2; ++d) {
        platform::ScrollBar& bar = *w.scr_tekst[d - 1];
        // A bar's maximum cannot lie below its minimum: a direction without
        // words gets the range 1..1.
        const int maximum = static_cast<int>(std::clamp<Long>(words[d - 1], 1, std::numeric_limits<Integer>::max()));
        bar.setRange(1, maximum);
        bar.setSingleStep(1);
        bar.setPageStep(pane_page_step);
        // All of a direction's words before the start number leave its pane
        // empty one position past the end; the bar stops at its maximum.
        bar.setValue(static_cast<int>(std::clamp<Long>(position[d - 1], 1, maximum)));
        state_of(d).scroll_value = static_cast<Integer>(bar.value());
    }
    pane_scroll_armed = 1;
}

void connect_clue_panes() {
    MainWindow& w = frm_glavni();
    for (int index = 0; index < 2; ++index) {
        w.scr_tekst[index]->setSingleStep(1);
        w.scr_tekst[index]->setPageStep(pane_page_step);
        w.scr_tekst[index]->on_change = [index] { scr_tekst_Change(index); };
    }
}

void scr_tekst_Change(int index) {
    if (pane_scroll_armed == 1 && (index == 0 || index == 1)) scroll_clue_pane(index + 1);
}

}  // namespace kaltis
