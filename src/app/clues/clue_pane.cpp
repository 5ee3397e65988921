#include "app/clues/clue_pane.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <QRect>

#include "app/clues/clue_mark.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_icons.h"
#include "app/clues/media_view.h"
#include "app/view/letter_fonts.h"
#include "app/program.h"
#include "app/view/accessible_texts.h"
#include "core/clues/clue_pane_rules.h"
#include "core/view/keyboard_selection.h"
#include "core/view/selection_rules.h"
#include "core/solving/letters.h"
#include "platform/accessibility.h"
#include "platform/font_map.h"
#include "platform/fonts.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::PictureBox;

constexpr double clue_points = 9;
// Lines are broken against the width a 9-point line may take.
constexpr int pane_margin = 20;

PaneState& state_of(Program& p, Direction pane) { return p.session.panes.pane[pane_index(pane)]; }
PictureBox& picture_of(Program& p, Direction pane) { return *p.main_window.clue_panes[pane_index(pane)]; }
platform::ScrollBar& bar_of(Program& p, Direction pane) { return *p.main_window.clue_bars[pane_index(pane)]; }

constexpr std::array<Direction, 2> both_panes{Direction::Across, Direction::Down};

bool word_in_direction(Long direction_code, Direction d) { return (direction_code & direction_number(d)) != 0; }

// Takes the laid-out entries into the pane's state and draws the lines that
// lie inside the picture.
void show_layout(Program& p, Direction pane, PaneLayout& layout) {
    PaneState& s = state_of(p, pane);
    PictureBox& pic = picture_of(p, pane);
    int line = 0;
    for (LaidOutEntry& laid : layout.entries) {
        const std::optional<MediaIcon> icon = media_icon_for(laid.entry.media);
        for (std::size_t k = 0; k < laid.lines.size(); ++k, ++line) {
            const int y = pane_line_height * line;
            if (y >= pic.surface_height()) continue;
            pic.draw_text(pane_text_left, y, laid.lines[k], pic.font, platform::black);
            if (k == 0 && icon) draw_media_icon(pic, *icon, pane_icon_left, y);
        }
        s.entries[static_cast<std::size_t>(s.entry_count)] = std::move(laid.entry);
        ++s.entry_count;
    }
    s.last_line = layout.last_line;
}

// The clues in sight for a screen reader: one a line as the pane's value,
// and as the items of the list a pane is while it takes the keyboard, each
// with its media kind and its word's letters, the chosen clue current.
void describe_pane(Program& p, Direction d) {
    const PaneState& s = state_of(p, d);
    PictureBox& pic = picture_of(p, d);
    const PuzzleModel& m = p.game.model();
    const ChosenClue& chosen = p.game.chosen_clue();
    const platform::FontSpec letters{p.session.display_font, clue_points, false, false, charset_for(p.game.choices())};
    std::string text;
    std::vector<platform::AccessItem> items;
    int current = -1;
    int first_line = 1;
    for (int k = 0; k < s.entry_count && first_line <= pane_visible_lines; ++k) {
        const ClueEntry& e = s.entries[static_cast<std::size_t>(k)];
        const std::string shown = platform::shown_utf8(e.text, pic.font.name, pic.font.charset);
        if (!text.empty()) text += '\n';
        text += shown;

        const std::optional<MediaIcon> icon = media_icon_for(e.media);
        platform::AccessItem& item = items.emplace_back();
        item.name = read_aloud::clue_item(shown, icon ? std::optional<int>(static_cast<int>(*icon)) : std::nullopt);
        item.description = read_aloud::clue_item_word(m, e.number, d, p.game.choices(), access::shown_in(letters));
        const int top = pane_line_height * (first_line - 1);
        item.area = QRect(0, top, pic.surface_width(), std::min(pane_line_height * e.lines, pic.surface_height() - top));
        if (chosen.direction == d && chosen.number == e.number) current = k;
        first_line += e.lines;
    }
    platform::set_access_value(pic, text);
    platform::set_access_items(pic, items, current);
}

void mark_selected_clue(Program& p, Direction d) {
    const Long selected = p.game.chosen_clue().number;
    if (selected == 0 || p.game.model().selection_direction != d) return;
    if (const std::optional<int> line = entry_last_line(state_of(p, d), selected)) mark_clue(p, d, *line);
}

// The bar of the pane of direction d set to `value`: the pane moves by as
// many entries as the bar did, as a move of the bar itself moves it.
void move_clue_bar(Program& p, Direction d, int value) {
    platform::ScrollBar& bar = bar_of(p, d);
    if (bar.set_value_quietly(value) && p.session.panes.scroll_armed) scroll_clue_pane(p, d);
}

}  // namespace

void build_clue_panes(Program& p, Integer start_col, Integer start_row) {
    MainWindow& w = p.main_window;
    for (PictureBox* pane : w.clue_panes) pane->font = FontSpec{p.session.display_font, clue_points, false, false, pane->font.charset};
    apply_charset(p);
    // Measured at 9 points also where the panes draw at 8.
    const FontSpec measure{p.session.display_font, clue_points, false, false, charset_for(p.game.choices())};
    const TextWidth width = [&measure](std::string_view text) { return platform::text_width(text, measure); };

    const PanesToBuild which = p.session.panes.to_build;
    // Only the panes being built start afresh; the one left alone keeps its
    // last line, which still describes what it shows.
    for (const Direction pane : both_panes) {
        if (!builds_pane(which, pane)) continue;
        PaneState& s = state_of(p, pane);
        picture_of(p, pane).clear();
        s.entries.fill(ClueEntry{});
        s.entry_count = 0;
        s.last_line = -1;
        forget_clue_mark(p, pane);
    }
    for (const Direction pane : both_panes) {
        if (!builds_pane(which, pane)) continue;
        const int limit = picture_of(p, pane).surface_width() - pane_margin;
        PaneLayout layout = lay_out_clue_pane(p.game.model(), start_col, start_row, pane, p.game.choices(), width, limit);
        show_layout(p, pane, layout);
        describe_pane(p, pane);
    }
}

void scroll_clue_pane(Program& p, Direction d) {
    p.session.panes.to_build = pane_only(d);
    PaneState& s = state_of(p, d);
    const PuzzleModel& m = p.game.model();
    const Long count = m.numbered_count();
    // An empty pane stands after the last word: scrolling up from it finds the
    // last words of its direction, scrolling down finds nothing.
    const Long first_shown = s.entry_count > 0 ? s.entries[0].number : count + 1;
    const int value = bar_of(p, d).value();

    const auto rebuild_at = [&](Long n) {
        const WordStart& ws = m.numbering.word_start(n);
        build_clue_panes(p, static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
    };
    if (const std::optional<Long> n = word_after_scroll(m.numbering, direction_number(d), first_shown, s.scroll_value, value))
        rebuild_at(*n);
    s.scroll_value = static_cast<Integer>(value);
    mark_selected_clue(p, d);
}

void setup_clue_scroll_bars(Program& p, Long start_number, Long across_words, Long down_words) {
    const Numbering& numbering = p.game.model().numbering;
    const Long count = numbering.numbered_count();
    std::array<Long, 2> position{0, 0};
    for (Long n = 1; n <= std::min(start_number, count); ++n) {
        const Long code = numbering.word_start(n).direction_code;
        for (const Direction d : both_panes)
            if (word_in_direction(code, d)) ++position[pane_index(d)];
    }
    // The pane of the direction without a word at the start number shows the
    // next word of its own: one further down its list.
    if (start_number >= 1 && start_number <= count) {
        const Long code = numbering.word_start(start_number).direction_code;
        if (code == 1) ++position[1];
        if (code == 2) ++position[0];
    }

    p.session.panes.scroll_armed = false;
    const std::array<Long, 2> words{across_words, down_words};
    MainWindow& w = p.main_window;
    for (const Direction d : both_panes) {
        platform::ScrollBar& bar = *w.clue_bars[pane_index(d)];
        // A bar's maximum cannot lie below its minimum: a direction without
        // words gets the range 1..1.
        const int maximum = static_cast<int>(std::clamp<Long>(words[pane_index(d)], 1, std::numeric_limits<Integer>::max()));
        bar.setRange(1, maximum);
        bar.setSingleStep(1);
        bar.setPageStep(pane_page_step);
        // All of a direction's words before the start number leave its pane
        // empty one position past the end; the bar stops at its maximum.
        bar.setValue(static_cast<int>(std::clamp<Long>(position[pane_index(d)], 1, maximum)));
        state_of(p, d).scroll_value = static_cast<Integer>(bar.value());
    }
    p.session.panes.scroll_armed = true;
}

void bring_clue_to_top(Program& p) {
    const PuzzleModel& m = p.game.model();
    const Direction d = m.selection_direction;
    const Long n = m.word_number(m.selection.col1, m.selection.row1);
    p.session.panes.to_build = pane_only(d);
    const Long position = view::clue_position(m.numbering, n, m.selection_direction);
    move_clue_bar(p, d, static_cast<int>(std::min<Long>(position, std::numeric_limits<int>::max())));
    PaneState& pane = state_of(p, d);
    pane.scroll_value = static_cast<Integer>(bar_of(p, d).value());
    // At the ends of a list a pane and its bar can be out of step (after a
    // load whose window holds none of the direction's later words, the pane
    // is empty with the bar at its maximum); a moved or unmoved bar then
    // leaves another clue on top, and that one would be marked.
    const bool on_top = pane.entry_count > 0 && pane.entries[0].number == n;
    if (n > 0 && !on_top) build_clue_panes(p, m.selection.col1, m.selection.row1);
    mark_clue(p, d, 1);
}

void bring_clue_into_sight(Program& p, Direction d, Long number) {
    const PuzzleModel& m = p.game.model();
    PaneState& pane = state_of(p, d);
    const auto in_sight = [&] {
        const std::optional<int> line = entry_first_line(pane, number);
        return line && *line <= pane_visible_lines;
    };
    if (!in_sight()) {
        p.session.panes.to_build = pane_only(d);
        move_clue_bar(p, d, static_cast<int>(std::min<Long>(view::clue_position(m.numbering, number, d),
                                                            std::numeric_limits<int>::max())));
        pane.scroll_value = static_cast<Integer>(bar_of(p, d).value());
    }
    // A pane out of step with its bar at the ends of a list is built from
    // the word itself, as a selection does.
    if (!in_sight()) {
        const WordStart& ws = m.numbering.word_start(number);
        p.session.panes.to_build = pane_only(d);
        build_clue_panes(p, static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
    }
}

void describe_clue_panes(Program& p) {
    for (const Direction pane : both_panes) describe_pane(p, pane);
}

void mark_clue_of(Program& p, Direction d, Long number) {
    if (const std::optional<int> line = entry_first_line(state_of(p, d), number)) mark_clue(p, d, *line);
}

void connect_clue_panes(Program& p) {
    MainWindow& w = p.main_window;
    for (int index = 0; index < 2; ++index) {
        w.clue_bars[index]->setSingleStep(1);
        w.clue_bars[index]->setPageStep(pane_page_step);
        w.clue_bars[index]->on_change = [&p, index] { on_clue_bar_moved(p, index); };
        w.clue_panes[index]->on_mouse_down = [&p, index](platform::MouseButton b, int, int y) {
            on_clue_pane_pressed(p, index, b, y);
        };
        w.clue_panes[index]->on_wheel = [&p, index](int vertical, int, int) { on_clue_pane_wheel(p, index, vertical); };
    }
}

void on_clue_pane_wheel(Program& p, int index, int notches) {
    if (index == 0 || index == 1) p.main_window.clue_bars[index]->scroll_by_wheel(notches);
}

void on_clue_bar_moved(Program& p, int index) {
    if (p.session.panes.scroll_armed && (index == 0 || index == 1)) scroll_clue_pane(p, direction_of(index + 1));
}

}  // namespace kaltis
