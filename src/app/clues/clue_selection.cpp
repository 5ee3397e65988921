/*
 * Turns presses and keys in the two clue panes into calls on the game, and opens or closes the
 * media view to match. A press is mapped through the pane state in the session to a clue number,
 * which the game then selects; only after that is the chosen clue's media name looked at. Showing
 * media runs in a fixed order: delete the old copy, extract the new one, log the result, then hand
 * the copy to the view. connect_clue_pane_keys must run before the panes react to keys or focus
 * changes.
 */
#include "app/clues/clue_selection.h"

#include <string>
#include <utility>

#include "app/clues/media_view.h"
#include "app/program.h"
#include "core/clues/clue_pane_rules.h"
#include "core/solving/solving_rules.h"
#include "core/files/media_archive.h"
#include "platform/desktop.h"
#include "platform/log.h"
#include "platform/media_player.h"

namespace kaltis {

namespace {

// An empty string counts as blank too, since the search then finds no character other than a
// space.
bool blank_only(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The view then shows the clue text alone (or a short copy); the log says why.
void log_media_result(const std::string& name, const MediaResult& result) {
    // An error hides the truncation message, so at most one line is logged per item.
    if (result.error != MediaError::none)
        platform::log(platform::LogArea::media,
                      "media item \"" + name + "\" not shown: " + std::string(media_error_text(result.error)));
    else if (result.truncated)
        platform::log(platform::LogArea::media,
                      "media item \"" + name + "\": the archive ends inside it, the copy is short");
}

void show_media_of_chosen_clue(Program& p) {
    const std::string name = p.game.chosen_clue().media_name;
    // The previous copy goes first, so that the new one can take its name.
    delete_media_copy(p);
    MediaResult extracted;
    {
        // The inner block ends the busy pointer's life right after extraction, before the view
        // opens and playback may start.
        platform::BusyPointer busy;
        extracted = extract_media(p.game.model(), name, platform::media_copy_folder());
    }
    log_media_result(name, extracted);
    // Runs after a failed extraction as well. The move comes last because logging still reads the
    // result.
    show_media(p, media_kind(name), std::move(extracted.copy));
}

}  // namespace

bool on_clue_pane_key(Program& p, int index, int key_code, int shift) {
    if ((index != 0 && index != 1) || !p.game.has_puzzle()) return false;
    constexpr int shift_key = 1;
    const Direction pane_direction = index == 1 ? Direction::Down : Direction::Across;
    const bool shifted = (shift & shift_key) != 0;
    // Clears the Shift bit and refuses whatever is left: a shift of 1 passes, while 3 leaves 2 and
    // returns false.
    if ((shift & ~shift_key) != 0) return false;  // the commands' keys
    switch (key_code) {
        case key_up:
        case key_down: {
            const PaneState& pane = p.session.panes.pane[static_cast<std::size_t>(index)];
            // An empty pane passes 0, so entries[0] is not read when it holds no clue.
            const Long first_in_sight = pane.entry_count > 0 ? pane.entries[0].number : 0;
            if (p.game.step_in_clue_list(pane_direction, first_in_sight, key_code == key_down ? 1 : -1) ==
                Game::ListStep::FirstInSight)
                close_media_view(p);
            return true;
        }
        case key_page_up:
        case key_page_down:
            // The pane's index plays no part here; Shift alone picks the direction.
            p.game.page_grid_word(shifted, key_code == key_page_down ? 1 : -1);
            return true;
        case key_f10:
            if (!shifted) return false;
            [[fallthrough]];
        case key_context_menu: {
            const ChosenClue& clue = p.game.chosen_clue();
            // The key still counts as handled when there is nothing to show for this pane.
            if (clue.direction != pane_direction || blank_only(clue.media_name)) return true;
            platform::PictureBox& pane = *p.main_window.clue_panes[static_cast<std::size_t>(index)];
            show_media_of_chosen_clue(p);
            // A video takes the keyboard into its area; the pane keeps it, so
            // that Escape and the pane's keys go on working.
            pane.setFocus();
            return true;
        }
        default:
            return false;
    }
}

void show_pane_focus(Program& p, int index) {
    platform::PictureBox& pane = *p.main_window.clue_panes[static_cast<std::size_t>(index)];
    constexpr platform::Rgb frame_colour{0x00, 0x00, 0x80};
    if (!pane.hasFocus()) {
        pane.set_overlay(std::nullopt);
        return;
    }
    pane.set_overlay(platform::PictureBox::Overlay{QRect(0, 0, pane.surface_width(), pane.surface_height()), 1, frame_colour});
}

void connect_clue_pane_keys(Program& p) {
    for (int index = 0; index < 2; ++index) {
        platform::PictureBox& pane = *p.main_window.clue_panes[static_cast<std::size_t>(index)];
        // The index is captured by value because the loop variable ends with each pass; p is held
        // by reference and must outlive the handlers.
        pane.on_key_down = [&p, index](int key_code, int shift) { return on_clue_pane_key(p, index, key_code, shift); };
        pane.on_focus_change = [&p, index](bool) { show_pane_focus(p, index); };
    }
}

void on_clue_pane_pressed(Program& p, int index, platform::MouseButton button, int y) {
    if (index != 0 && index != 1) return;
    const PaneState& pane = p.session.panes.pane[static_cast<std::size_t>(index)];
    const PaneHit hit = pane_hit(pane, y);
    if (hit.entry == 0) {
        p.game.press_beside_clues();
        focus_first_entry_box(p);
        return;
    }
    // Hits count from 1, with 0 meaning no clue, so hit 3 reads entries[2].
    const Long number = pane.entries[static_cast<std::size_t>(hit.entry - 1)].number;
    p.game.press_clue(index == 0 ? Direction::Across : Direction::Down, number);

    // Must follow press_clue, as it asks about the newly chosen clue. Any other press closes the
    // view, which also moves the focus to the first entry box.
    if (!blank_only(p.game.chosen_clue().media_name) && button == platform::MouseButton::Right)
        show_media_of_chosen_clue(p);
    else
        close_media_view(p);
}

}  // namespace kaltis
