#pragma once
// What a screen reader is told of the windows' controls: their names and
// the entry boxes' names. UTF-8, Serbian in Latin script. The texts that
// follow the play (the selected word, the clues in sight) are the core's
// (core/view/reader_texts.h), read in the display font through shown_in.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"
#include "core/view/reader_texts.h"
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
// The wrong-letter count of the options window once it shows one:
// "Broj pogrešnih slova: 3".
std::string wrong_letter_count_shown(long count);

// "Slovo 3 od 7" for position 3 of a word of 7 letters; "Slovo 9" for a box
// beyond the word (length 0: no word is selected).
std::string entry_box_name(int position, int length);

// The display's bytes as a reader speaks them, in the font they are drawn
// in: what the play's texts of core/view/reader_texts.h read them by.
read_aloud::ShownText shown_in(const platform::FontSpec& font);

}  // namespace kaltis::access
