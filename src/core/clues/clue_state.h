#pragma once
// What the clue panes show, the clue chosen and the media view: the clues'
// share of the session.

#include <array>
#include <string>

#include "core/clues/media_archive.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

// One clue as a pane shows it.
struct ClueEntry {
    std::string text;    // "N: clue", converted for display
    Integer column = 0;  // the word's first field
    Integer row = 0;
    Integer lines = 0;   // pane lines the entry occupies
    std::string media;   // media name without surrounding blanks, "" for none
};

inline constexpr int pane_entry_capacity = 50;

struct PaneState {
    std::array<ClueEntry, pane_entry_capacity> entries{};
    Integer entry_count = 0;
    Integer last_line = -1;
    Integer scroll_value = 0;
};

struct CluePanes {
    std::array<PaneState, 2> pane{};  // index 0 across, 1 down
    // Which panes the next build clears and fills: 0 both, 1 across, 2 down.
    Integer to_build = 0;
    // 1 while scroll bar changes move the panes.
    Integer scroll_armed = 0;
};

struct ClueChoice {
    Long selected_number = 0;
    std::string media_name;
    std::string selected_clue_text;
};

struct MediaViewState {
    std::string kind;   // the kind shown, "" when the view is closed
    MediaCopy copy;     // the copy shown, which the program wrote itself
    Integer replay = 0;
};

}  // namespace kaltis
