#pragma once
// What the play aids tell the player, in the program's words: YU-ASCII
// bytes, shown through the display font like every other message. Every
// front end shows these same texts.

#include <cstdint>
#include <optional>
#include <string>

#include "core/solving/check_rules.h"
#include "core/solving/completion.h"

namespace kaltis {

// A checked word: how many letters are wrong (some may lie outside the
// window, so the count is said), or that it is right, or right so far.
std::string word_check_message(const WordCheck& check);
// The whole puzzle checked: how many letters are wrong, or none.
std::string puzzle_check_message(Long wrong);
// The solved notice, with help or without, with the play time when known.
std::string solved_message(const SolvedNotice& notice, std::optional<std::int64_t> seconds);

}  // namespace kaltis
