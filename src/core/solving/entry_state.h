#pragma once
// The entry boxes' buffer and the display choices: solving's share of the
// session.

#include <string>

#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"

namespace kaltis {

struct EntryState {
    std::string buffer;  // the letters of the entry boxes, "_" for an empty one
    Integer cursor = 0;  // the box the next letter goes into, 0-based
};

struct DisplayState {
    std::string display_font{font_kaltis};
    LetterChoices choices;
};

}  // namespace kaltis
