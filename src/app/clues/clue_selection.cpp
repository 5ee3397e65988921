#include "app/clues/clue_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "app/clues/clue_mark.h"
#include "app/clues/clue_pane.h"
#include "app/clues/media_view.h"
#include "app/view/grid_scroll.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/clues/clue_pane_rules.h"
#include "core/clues/media_archive.h"
#include "core/view/selection_rules.h"
#include "core/model/field_rules.h"
#include "core/session.h"
#include "platform/desktop.h"
#include "platform/log.h"
#include "platform/media_player.h"

namespace kaltis {

namespace {

bool blank_only(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The view then shows the clue text alone (or a short copy); the log says why.
void log_media_result(const std::string& name, const MediaResult& result) {
    if (result.error != MediaError::none)
        platform::log(platform::LogArea::media,
                           "media item \"" + name + "\" not shown: " + std::string(media_error_text(result.error)));
    else if (result.truncated)
        platform::log(platform::LogArea::media,
                           "media item \"" + name + "\": the archive ends inside it, the copy is short");
}

}  // namespace

void pic_tekst_MouseDown(int index, platform::MouseButton button, int, int x, int y) { clue_click(index, button, x, y); }

void clue_click(int index, platform::MouseButton button, int, int y) {
    if (index != 0 && index != 1) return;
    const int d = index + 1;
    ClueChoice& choice = session().clue;
    const PaneState& pane = session().panes.pane[static_cast<std::size_t>(index)];
    const PaneHit hit = pane_hit(pane, y);
    const int line = hit.line;
    MainWindow& w = frm_glavni();
    if (hit.entry == 0) {
        choice.selected_clue_text.assign(1, '0');  // "0": no clue was hit
        if (w.txt_rec[0]->isEnabled()) w.txt_rec[0]->setFocus();
        return;
    }

    // A copy: the pane is not rebuilt below, but the entry is read after
    // several procedures that could.
    const ClueEntry entry = pane.entries[static_cast<std::size_t>(hit.entry - 1)];
    const Long number = entry.number;
    choice.media_name = entry.media;
    choice.selected_clue_text = entry.text;

    PuzzleModel& m = puzzle();
    Integer c = entry.column;
    Integer r = entry.row;
    if (number >= 1 && number <= m.numbered_count()) {
        const WordStart& start = m.numbering.word_start(number);
        c = static_cast<Integer>(start.col);
        r = static_cast<Integer>(start.row);
    }
    // A clue standing on a field that is no letter field has no word to
    // select; the selection and its marks stay as they are.
    if (m.grid.contains(c, r) && is_letter_field(m.grid.field_code(c, r))) {
        const Integer kept_direction = m.selection_direction;
        choice.selected_number = number;
        toggle_highlight();
        unmark_clue(d);
        m.selection_direction = static_cast<Integer>(d);
        mark_clue(d, line);
        bring_into_view(c, r);

        const double x = (c - m.view_col + 1) * field_pitch - field_pitch / 2;
        const double y_grid = (r - m.view_row + 1) * field_pitch - field_pitch / 2;
        session().selection.pick_pending = true;
        session().selection.held_switches = 2;
        if (!click_grid(x, y_grid)) {
            // Cannot happen for a word's own first field; should it, the old
            // highlight comes back and the next click is an ordinary one.
            session().selection.pick_pending = false;
            session().selection.held_switches = 0;
            m.selection_direction = kept_direction;
            toggle_highlight();
        }
    }

    if (!blank_only(choice.media_name) && button == platform::MouseButton::Right) {
        // The previous copy goes first, so that the new one can take its name.
        delete_media_copy();
        MediaResult extracted;
        {
            platform::BusyPointer busy;
            extracted = extract_media(m, choice.media_name, platform::media_copy_folder());
        }
        log_media_result(choice.media_name, extracted);
        show_media(media_kind(choice.media_name), std::move(extracted.copy));
    } else {
        close_media_view();
    }
}

void select_neighbour_word(int step) {
    const PuzzleModel& m = puzzle();
    const int d = m.selection_direction;
    if ((d != 1 && d != 2) || !m.grid.contains(m.selection_col1, m.selection_row1)) return;
    const Long n = m.word_number(m.selection_col1, m.selection_row1);
    const std::optional<Long> next = view::neighbour_word(m.numbering, n, direction_of(d), step);
    if (!next) return;

    PaneState& pane = session().panes.pane[static_cast<std::size_t>(d - 1)];
    const auto in_sight = [&] {
        const std::optional<int> line = entry_first_line(pane, *next);
        return line && *line <= pane_visible_lines;
    };
    if (!in_sight()) {
        session().panes.to_build = pane_only(direction_of(d));
        // Nested inside the setter, the change event scrolls the pane.
        platform::ScrollBar& bar = *frm_glavni().scr_tekst[d - 1];
        bar.setValue(static_cast<int>(std::min<Long>(view::clue_position(m.numbering, *next, direction_of(d)),
                                                     std::numeric_limits<int>::max())));
        pane.scroll_value = static_cast<Integer>(bar.value());
    }
    // A pane out of step with its bar at the ends of a list is built from
    // the word itself, as a selection does.
    if (!in_sight()) {
        const WordStart& ws = m.numbering.word_start(*next);
        session().panes.to_build = pane_only(direction_of(d));
        build_clue_panes(static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
    }
    const std::optional<int> line = entry_first_line(pane, *next);
    if (!line) return;
    clue_click(d - 1, platform::MouseButton::Left, 0, pane_line_height * (*line - 1));
}

}  // namespace kaltis
