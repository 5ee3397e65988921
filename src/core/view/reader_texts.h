#pragma once
// What a screen reader is told of the play, the same on every front end:
// the selected word as announced after a selection and as the grid
// describes it, a word's letters, the field under the grid's cursor, a clue
// as the item of a list, the places of letters struck through as wrong.
// UTF-8, Serbian in Latin script. How the display's bytes (a clue, a letter)
// read as text depends on the font a front end draws them in, so it passes
// that reading in.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/solving/check_rules.h"
#include "core/solving/letters.h"
#include "core/view/grid_typing.h"
#include "core/view/keyboard_selection.h"

namespace kaltis::read_aloud {

// Display bytes as the text a reader speaks.
using ShownText = std::function<std::string(std::string_view bytes)>;

// "1 slovo", "3 slova", "5 slova", "21 slovo", "12 slova".
std::string letter_count(int n);
// A word's letters as the grid shows them, "_" for a field without one, and
// its length: "3 slova; upisano: _ _ R".
std::string word_letters(const PuzzleModel& model, const WordSpan& word, Direction d, const LetterChoices& choices,
                         const ShownText& shown);
// The selected word as the control that has the keyboard announces it when
// the selection changes: "1 vodoravno, 3 slova: MORE; upisano: _ _ R".
// Empty while no word is selected.
std::string word_announcement(const PuzzleModel& model, const LetterChoices& choices, const ShownText& shown);
// The selected word for the grid's description: "5 vodoravno: CLUE;
// upisano: K _ S A". Empty while no word is selected.
std::string selected_word(const PuzzleModel& model, const LetterChoices& choices, const ShownText& shown);
// The field under the grid's cursor: "kolona 3, red 1: R", or ": prazno".
std::string cursor_field(const PuzzleModel& model, const view::GridCursor& cursor, const LetterChoices& choices,
                         const ShownText& shown);

// The places in the selected word (from 1) of its letters struck through.
std::vector<int> wrong_places(const PuzzleModel& model, const WrongMarks& marks);
// After the selected word's description: "; pogrešna slova: 2, 5"; "" for none.
std::string wrong_positions(const std::vector<int>& places);

// What a media clue's icon shows, by icon number (picture, text page,
// sound, video).
inline constexpr std::array<std::string_view, 4> media_kinds{"slika", "tekst", "zvuk", "video"};
// A clue of a pane as a list item: its text as the pane shows it, with the
// kind of its media: "12: PAS, slika".
std::string clue_item(std::string_view shown_text, std::optional<int> media_icon);
// The item's description: its direction and its word's letters,
// "vodoravno, 3 slova; upisano: _ _ _"; "" where no word of that direction
// has the number.
std::string clue_item_word(const PuzzleModel& model, Long number, Direction d, const LetterChoices& choices,
                           const ShownText& shown);

}  // namespace kaltis::read_aloud
