#include "core/clues/clue_pane_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/field_rules.h"

namespace kaltis {

namespace {

// The search for a line's end starts at the first prefix of 64, 128, ...
// bytes that is too wide: every blank beyond it would be given up anyway, so a
// very long clue costs a few short measurements a line. (141 pixels hold
// about fifty of the narrowest letters.)
constexpr std::size_t first_probe = 64;

// Spaces only: a tab in a clue is part of its text, drawn and measured.
std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool starts_in(std::string_view record, Direction d) {
    return d == Direction::Across ? across_start(record) : down_start(record);
}

// The clue of direction d in the record and its media name, "" for none.
std::pair<std::string, std::string> clue_and_media(std::string_view record, Direction d) {
    std::string clue = clue_text(record, direction_number(d));
    std::string media;
    // A "/" without a closing "/" names nothing: the clue is shown whole.
    if (std::optional<MediaReference> ref = media_reference(clue)) {
        media = std::move(ref->name);
        clue = std::move(ref->text);
    }
    return {std::move(clue), std::move(media)};
}

// The entry of the word of direction d at (c, r), its lines not yet counted.
ClueEntry make_entry(const PuzzleModel& model, Integer c, Integer r, std::string_view record, Direction d,
                     const LetterChoices& choices) {
    auto [clue, media] = clue_and_media(record, d);
    ClueEntry e;
    e.number = model.word_number(c, r);
    e.text = display_text(std::to_string(e.number) + ": " + clue, choices);
    e.column = c;
    e.row = r;
    e.media = std::string(trim_spaces(media));
    return e;
}

// The entry of the word of direction d at (c, r) and its lines.
LaidOutEntry lay_out_entry(const PuzzleModel& model, Integer c, Integer r, std::string_view record, Direction d,
                           const LetterChoices& choices, const TextWidth& width, int line_width,
                           Integer lines_left) {
    LaidOutEntry out;
    out.entry = make_entry(model, c, r, record, d, choices);
    out.lines = clue_lines(out.entry.text, width, line_width, lines_left);
    out.entry.lines = static_cast<Integer>(out.lines.size());
    return out;
}

// The field after (c, r) in the panes' scan order: down the columns when the
// continuations stand side by side, else along the rows.
void step_scan(const PuzzleModel& model, int& c, int& r) {
    if (model.continuation_layout == ContinuationLayout::SideBySide) {
        if (++r > model.grid_rows()) {
            r = 1;
            ++c;
        }
    } else if (++c > model.grid_cols()) {
        c = 1;
        ++r;
    }
}

}  // namespace

bool builds_pane(PanesToBuild which, Direction d) {
    return which == PanesToBuild::Both || (d == Direction::Across && which == PanesToBuild::Across) ||
           (d == Direction::Down && which == PanesToBuild::Down);
}

PanesToBuild pane_only(Direction d) { return d == Direction::Down ? PanesToBuild::Down : PanesToBuild::Across; }

std::size_t break_clue_line(std::string_view text, const TextWidth& width, int line_width) {
    const auto too_wide = [&](std::size_t e) { return width(text.substr(0, e)) > line_width; };
    std::size_t end = text.size();
    std::size_t probe = first_probe;
    while (end > probe && !too_wide(probe)) probe *= 2;
    bool wide = true;
    if (end > probe)
        end = probe;
    else
        wide = too_wide(end);
    while (wide) {
        std::size_t i = end - 1;
        while (i > 0 && text[i] != ' ') --i;
        if (i == 0) return 1;
        end = i;
        wide = too_wide(end);
    }
    return end;
}

std::vector<std::string> clue_lines(std::string_view text, const TextWidth& width, int line_width, Integer max_lines) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (static_cast<Integer>(lines.size()) < max_lines) {
        const std::size_t end = break_clue_line(rest, width, line_width);
        lines.emplace_back(rest.substr(0, end));
        rest = trim_spaces(rest.substr(std::min(end, rest.size())));
        if (rest.empty()) break;
    }
    return lines;
}

PaneLayout lay_out_clue_pane(const PuzzleModel& model, Integer start_col, Integer start_row, Direction d,
                             const LetterChoices& choices, const TextWidth& width, int line_width) {
    PaneLayout layout;
    if (start_col < 1 || start_row < 1) return layout;
    const int cols = model.grid_cols();
    const int rows = model.grid_rows();
    int used_lines = 0;
    int c = start_col;
    int r = start_row;
    // Nothing more is added once the pane has used more than its visible
    // lines, so the scan can stop there.
    while (c <= cols && r <= rows && used_lines <= pane_visible_lines &&
           layout.entries.size() < static_cast<std::size_t>(pane_entry_capacity)) {
        const std::string& record = model.grid.clue_record(static_cast<Integer>(c), static_cast<Integer>(r));
        if (starts_in(record, d)) {
            const auto lines_left = static_cast<Integer>(max_pane_lines - (layout.last_line + 1));
            LaidOutEntry e = lay_out_entry(model, static_cast<Integer>(c), static_cast<Integer>(r), record, d,
                                           choices, width, line_width, lines_left);
            layout.last_line = static_cast<Integer>(layout.last_line + e.entry.lines);
            used_lines += e.entry.lines;
            layout.entries.push_back(std::move(e));
        }
        step_scan(model, c, r);
    }
    return layout;
}

std::vector<ClueEntry> all_clue_entries(const PuzzleModel& model, Direction d, const LetterChoices& choices) {
    std::vector<ClueEntry> entries;
    for (int c = 1, r = 1; c <= model.grid_cols() && r <= model.grid_rows(); step_scan(model, c, r)) {
        const std::string& record = model.grid.clue_record(static_cast<Integer>(c), static_cast<Integer>(r));
        if (starts_in(record, d))
            entries.push_back(make_entry(model, static_cast<Integer>(c), static_cast<Integer>(r), record, d, choices));
    }
    return entries;
}

PaneHit pane_hit(const PaneState& pane, int y) {
    PaneHit hit;
    const int line = static_cast<int>(std::floor(static_cast<double>(y) / pane_line_height)) + 1;
    hit.line = std::clamp(line, 1, pane_visible_lines);
    int total = 0;
    for (int k = 1; k <= pane.entry_count; ++k) {
        total += pane.entries[static_cast<std::size_t>(k - 1)].lines;
        if (total >= hit.line) {
            hit.entry = k;
            break;
        }
    }
    return hit;
}

std::optional<int> entry_last_line(const PaneState& pane, Long number) {
    int line = 0;
    for (int k = 1; k <= pane.entry_count; ++k) {
        const ClueEntry& e = pane.entries[static_cast<std::size_t>(k - 1)];
        line += e.lines;
        if (e.number == number) return line;
    }
    return std::nullopt;
}

std::string shown_clue(const PuzzleModel& model, Integer c, Integer r, Direction d, const LetterChoices& choices) {
    if (!model.grid.contains(c, r)) return {};
    return display_text(clue_and_media(model.grid.clue_record(c, r), d).first, choices);
}

std::optional<int> entry_first_line(const PaneState& pane, Long number) {
    int line = 1;
    for (int k = 1; k <= pane.entry_count; ++k) {
        const ClueEntry& e = pane.entries[static_cast<std::size_t>(k - 1)];
        if (e.number == number) return line;
        line += e.lines;
    }
    return std::nullopt;
}

std::optional<Long> word_after_scroll(const Numbering& numbering, int d, Long first_shown, int old_value, int value) {
    const Long count = numbering.numbered_count();
    const auto of_d = [&](Long n) { return (numbering.word_start(n).direction_code & d) != 0; };
    Long found = 0;
    if (value < old_value) {
        const Long steps = old_value - value;
        for (Long n = std::min(first_shown - 1, count); n >= 1; --n)
            if (of_d(n) && ++found == steps) return n;
        return std::nullopt;
    }
    Long steps = value - old_value;
    Long from = first_shown + 1;
    if (steps == 0) {
        steps = 1;
        from = first_shown;
    }
    for (Long n = std::max<Long>(from, 1); n <= count; ++n)
        if (of_d(n) && ++found == steps) return n;
    return std::nullopt;
}

}  // namespace kaltis
