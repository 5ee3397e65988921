#pragma once
// The entry boxes' buffer and the display choices: solving's share of the
// session.

#include <string>

#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"

namespace kaltis {

struct EntryState {
    // The letters of the selected word in word order: a stored letter per
    // field, "_" for an empty one. A word may be longer than the boxes.
    std::string buffer;
    // The box the next letter goes into, 0-based; within
    // 0 .. min(length, boxes) - 1.
    Integer cursor = 0;
};

struct DisplayState {
    // The font the letter-showing controls get: "Kaltis" until apply_script
    // sets it from the choices.
    std::string display_font{font_kaltis};
    // Script and code layout: set by the settings file and the options
    // window, read by every conversion at the moment it runs.
    LetterChoices choices;
};

}  // namespace kaltis
