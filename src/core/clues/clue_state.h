#pragma once
// What the clue panes show, the clue chosen and the media view: the clues'
// share of the session.

#include <array>
#include <string>

#include "core/files/media_archive.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

// One clue as a pane shows it.
struct ClueEntry {
    std::string text;    // "N: clue", converted for display
    Long number = 0;     // N: the word number of the word's first field
    Integer column = 0;  // the word's first field
    Integer row = 0;
    Integer lines = 0;   // pane lines the entry occupies
    std::string media;   // media name without surrounding blanks, "" for none
};

inline constexpr int pane_entry_capacity = 50;

struct PaneState {
    std::array<ClueEntry, pane_entry_capacity> entries{};
    Integer entry_count = 0;
    // 0-based index of the last line drawn, -1 before the first.
    Integer last_line = -1;
    // The scroll bar value the pane last acted on.
    Integer scroll_value = 0;
};

// Which panes the next build clears and fills.
enum class PanesToBuild { Both, Across, Down };

// A pane's place in the arrays of two: 0 across, 1 down.
constexpr std::size_t pane_index(Direction d) { return d == Direction::Across ? 0 : 1; }

struct CluePanes {
    std::array<PaneState, 2> pane{};  // by pane_index
    PanesToBuild to_build = PanesToBuild::Both;
    // Set while scroll bar changes move the panes.
    bool scroll_armed = false;
};

struct MediaViewState {
    // The kind shown; None also once the player has reported the end of
    // playback.
    MediaKind kind = MediaKind::None;
    MediaCopy copy;  // the copy shown, which the program wrote itself
    // Set by the end of playback: the next opening of the player forgets the kind.
    bool replay_pending = false;
};

}  // namespace kaltis
