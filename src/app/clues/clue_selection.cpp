#include "app/clues/clue_selection.h"

#include <string>
#include <utility>

#include "app/clues/media_view.h"
#include "app/program.h"
#include "core/clues/clue_pane_rules.h"
#include "core/clues/media_archive.h"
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

void show_media_of_chosen_clue(Program& p) {
    const std::string name = p.game.chosen_clue().media_name;
    // The previous copy goes first, so that the new one can take its name.
    delete_media_copy(p);
    MediaResult extracted;
    {
        platform::BusyPointer busy;
        extracted = extract_media(p.game.model(), name, platform::media_copy_folder());
    }
    log_media_result(name, extracted);
    show_media(p, media_kind(name), std::move(extracted.copy));
}

}  // namespace

void on_clue_pane_pressed(Program& p, int index, platform::MouseButton button, int y) {
    if (index != 0 && index != 1) return;
    const PaneState& pane = p.session.panes.pane[static_cast<std::size_t>(index)];
    const PaneHit hit = pane_hit(pane, y);
    if (hit.entry == 0) {
        p.game.press_beside_clues();
        if (p.main_window.entry_boxes[0]->isEnabled()) p.main_window.entry_boxes[0]->setFocus();
        return;
    }
    const Long number = pane.entries[static_cast<std::size_t>(hit.entry - 1)].number;
    p.game.press_clue(index == 0 ? Direction::Across : Direction::Down, number);

    if (!blank_only(p.game.chosen_clue().media_name) && button == platform::MouseButton::Right)
        show_media_of_chosen_clue(p);
    else
        close_media_view(p);
}

}  // namespace kaltis
