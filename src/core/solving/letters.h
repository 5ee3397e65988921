#pragma once
// The letter table and the conversions between stored YU-ASCII letters, what
// the user types and what is shown.
//
// Every conversion reads the two user choices at the moment it is called, so
// they are passed in; nothing is cached. A conversion that does not apply
// returns the empty string, and the caller keeps its input.

#include <optional>
#include <string>
#include <string_view>

namespace kaltis {

enum class Script { Cyrillic, Latin };
enum class KeyboardCode { YuAscii, Unikod };

struct LetterChoices {
    Script script = Script::Latin;
    KeyboardCode keyboard_code = KeyboardCode::YuAscii;
};

// The 30 stored letters in Serbian Cyrillic order (Lj, Nj, Dž are Q, W, X).
inline constexpr std::string_view alphabet = "ABVGD\\E@ZIJKLQMNWOPRST]UFHC^X[";

// The Dž pair that the Latin display font shows as Dž, and its lower-case form.
inline constexpr std::string_view dz_pair = "D`";
inline constexpr std::string_view dz_pair_lower = "d`";

// Display font names; the platform layer realises them.
inline constexpr std::string_view font_kaltis = "Kaltis";
inline constexpr std::string_view font_c_kaltis = "C_Kaltis";
inline constexpr std::string_view font_arial = "Arial";

// Character sets given to the letter-showing controls.
inline constexpr int charset_ansi = 0;
inline constexpr int charset_cyrillic = 204;  // Windows-1251
inline constexpr int charset_east_europe = 238;  // Windows-1250

bool is_letter(char c);  // c is one of the alphabet's codes

// A typed YU-ASCII character as stored letter ("a" -> "A", "~" -> "^"), or empty.
std::string upper_letter(char c);
// Latin script only: Q -> "Lj", q -> "lj", W -> "Nj", w -> "nj", X -> "D`", x -> "d`".
std::string latin_form(char c, const LetterChoices& choices);
// Unikod only: one character, or the Dž pair, in the script's Windows code page.
std::string code_page_form(std::string_view c, const LetterChoices& choices);
// The text shown for a stored letter (one or two bytes).
std::string display_form(char c, const LetterChoices& choices);
// A clue text shown character by character: upper_letter, latin_form, code_page_form.
// Inside a text Lj, Nj and Dž take the case of the text around them (see latin_text).
std::string display_text(std::string_view text, const LetterChoices& choices);
// A text shown with latin_form of each character, where Q, W and X are drawn
// in capitals ("LJ", "NJ", "D@") among capitals: the other letters of their
// word decide, the next one first, and a digraph standing alone goes with
// the nearest letter before it, else after it ("KRALJ", "LJUBAV", "ŽUT I
// LJ", but "Ljubav" and a text that is only "Lj"). A single letter (a grid
// field) keeps "Lj".
std::string latin_text(std::string_view text, const LetterChoices& choices);
// Whether the digraph at text[i] stands among capitals, by that rule.
bool digraph_in_capitals(std::string_view text, std::size_t i);

// The program's own words (messages, stored in YU-ASCII) in Latin letters
// as UTF-8, for what is read outside the program, such as the log: "{" is
// "š", "^" is "Č" and so on for the ten letter codes; every other byte is
// kept. Messages are words, not letters of the grid: Q, W and X stay.
std::string words_in_utf8(std::string_view yu_ascii);

struct TypedLetter {
    char stored;
    std::string shown;  // equals display_form(stored)
};
// A character code delivered by the keyboard (in Unikod mode, already in the
// script's Windows code page); nothing when the key is rejected.
std::optional<TypedLetter> key_to_letter(unsigned char ch, const LetterChoices& choices);

// The stored letter of a Serbian letter as the desktop's own Serbian Latin and
// Cyrillic keyboard layouts type it (š đ č ć ž, а б в ... џ, either case), or 0
// for any other character, ASCII included.
char serbian_layout_letter(char32_t ch);
// A character typed as Unicode. In YU ASCII an ASCII character is read by
// key_to_letter, and a letter of the Serbian layouts stands for its stored
// letter; in Unikod the character is read in the script's code page, as
// key_to_letter reads it. Nothing when the key is rejected.
std::optional<TypedLetter> typed_to_letter(char32_t ch, const LetterChoices& choices);

// apply_script / apply_charset: which font and character set the letter-showing
// controls get for the choices.
std::string display_font_for(const LetterChoices& choices);
int charset_for(const LetterChoices& choices);
// The clue font size after the character set is applied (9, or 8 in Unikod).
int clue_font_size_for(const LetterChoices& choices);

}  // namespace kaltis
