#pragma once
// What a screen reader is told of the main window's controls: their names,
// and the texts that follow the play (the selected word, the letters of the
// entry boxes, the clues in sight). UTF-8, Serbian in Latin script.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"
#include "core/view/grid_typing.h"
#include "core/view/selection_rules.h"
#include "platform/fonts.h"

namespace kaltis::access {

inline constexpr std::string_view grid = "Ukrštenica";
inline constexpr std::string_view row_ruler = "Brojevi redova";
inline constexpr std::string_view column_ruler = "Brojevi kolona";
inline constexpr std::string_view across_clues = "Pojmovi vodoravno";
inline constexpr std::string_view down_clues = "Pojmovi uspravno";
inline constexpr std::string_view across_clues_bar = "Pomeranje pojmova vodoravno";
inline constexpr std::string_view down_clues_bar = "Pomeranje pojmova uspravno";
inline constexpr std::string_view grid_rows_bar = "Pomeranje ukrštenice po redovima";
inline constexpr std::string_view grid_columns_bar = "Pomeranje ukrštenice po kolonama";
inline constexpr std::string_view media_area = "Multimedijalni pojam";
inline constexpr std::string_view media_picture = "Slika ili video";
inline constexpr std::string_view media_clue_text = "Tekst pojma";
inline constexpr std::string_view media_text_page = "Tekst";
inline constexpr std::string_view media_buttons = "Plejer";
inline constexpr std::string_view media_play = "Pusti";
inline constexpr std::string_view media_pause = "Pauza";
inline constexpr std::string_view media_stop = "Zaustavi";
inline constexpr std::string_view play_time = "Vreme igre";

// The dialogs' controls that show no caption of their own.
inline constexpr std::string_view choice_frames = "Pismo i kodni raspored";
inline constexpr std::string_view wrong_letter_count = "Broj pogrešnih slova";
inline constexpr std::string_view file_name_box = "Ime datoteke";
inline constexpr std::string_view load_progress = "Učitavanje";
inline constexpr std::string_view folder_list = "Fascikle";
inline constexpr std::string_view puzzle_list = "Ukrštenice";
inline constexpr std::string_view drive_list = "Disk";
inline constexpr std::string_view zoom_choice = "Veličina prozora";
inline constexpr std::string_view play_time_reset = "Poništi vreme igre";

// After an entry box's name when its field's letter is struck through as
// wrong: "Slovo 3 od 7, pogrešno".
inline constexpr std::string_view wrong_letter = ", pogrešno";
// After the selected word's description: the positions in the word (from
// 1) of its letters struck through as wrong, "; pogrešna slova: 2, 5"; ""
// for none.
std::string wrong_positions(const std::vector<int>& positions);
// The wrong-letter count of the options window once it shows one:
// "Broj pogrešnih slova: 3".
std::string wrong_letter_count_shown(long count);

// "Slovo 3 od 7" for position 3 of a word of 7 letters; "Slovo 9" for a box
// beyond the word (length 0: no word is selected).
std::string entry_box_name(int position, int length);

// The selected word for the grid's description: "5 vodoravno: CLUE; upisano:
// K _ S A", the clue as its pane shows it, each entered letter as the grid
// shows it in `letter_font`, "_" for a field without one. Empty while no
// word is selected.
std::string selected_word(const PuzzleModel& model, const LetterChoices& choices,
                          const platform::FontSpec& letter_font);

// "1 slovo", "3 slova", "5 slova", "21 slovo", "12 slova".
std::string letter_count(int n);
// A word's letters as the grid shows them in `letter_font`, "_" for a field
// without one, and its length: "3 slova; upisano: _ _ R".
std::string word_letters(const PuzzleModel& model, const WordSpan& word, Direction d,
                         const LetterChoices& choices, const platform::FontSpec& letter_font);
// The selected word as the control that has the keyboard announces it when
// the selection changes: "1 vodoravno, 3 slova: MORE; upisano: _ _ R".
// Empty while no word is selected.
std::string word_announcement(const PuzzleModel& model, const LetterChoices& choices,
                              const platform::FontSpec& letter_font);
// The field under the grid's cursor: "kolona 3, red 1: R", or ": prazno".
std::string cursor_field(const PuzzleModel& model, const view::GridCursor& cursor, const LetterChoices& choices,
                         const platform::FontSpec& letter_font);

// What a media clue's icon shows, by icon number (picture, text page,
// sound, video).
inline constexpr std::array<std::string_view, 4> media_kinds{"slika", "tekst", "zvuk", "video"};
// A clue of a pane as a list item: its text as the pane shows it, with the
// kind of its media: "12: PAS, slika".
std::string clue_item(std::string_view shown_text, std::optional<int> media_icon);

}  // namespace kaltis::access
