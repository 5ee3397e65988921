#pragma once
// The reading rules of field codes and clue records, kept in one place so that
// every part of the program reads the same character positions.
//
// field_code: S "$" m2 "$" m3 "$" m4 t  or  S E "$" ...   ("$1$" blocked, "$2$" missing)
// clue_record: "$" A D "$" N "$" V "$" across-clue "$" down-clue "$"

#include <optional>
#include <string>
#include <string_view>

namespace kaltis {

inline constexpr std::string_view blocked_field = "$1$";
inline constexpr std::string_view missing_field = "$2$";

// First character is not "$" (and the code is not empty).
bool is_letter_field(std::string_view field_code);
// The first character of a letter field; nothing for other fields.
std::optional<char> solution_letter(std::string_view field_code);
// The second character of a letter field when it is not "$".
std::optional<char> entered_letter(std::string_view field_code);
// The text after the first "$" (empty when there is none).
std::string_view field_marks(std::string_view field_code);

// Puts `letter` in as the entered letter: replaces it, or inserts it after S.
// Only for letter fields.
void set_entered_letter(std::string& field_code, char letter);
// Removes the entered letter, if any. Only for letter fields.
void clear_entered_letter(std::string& field_code);

// Second / third character of the clue record equals "1".
bool across_start(std::string_view clue_record);
bool down_start(std::string_view clue_record);
// direction code 0 none, 1 across, 2 down, 3 both.
int direction_code(std::string_view clue_record);

// The n-th "$"-separated part (1-based; the empty text before the leading "$"
// is part 1, the across clue part 5, the down clue part 6). Empty when the
// record has fewer parts.
std::string clue_part(std::string_view clue_record, int n);
// The clue text of direction 1 (across) or 2 (down).
std::string clue_text(std::string_view clue_record, int direction);

// A clue text "/" name "/" text: the media name and the clue's own text.
struct MediaReference {
    std::string name;
    std::string text;
};
// Nothing when the text does not begin with "/" or has no second "/": such a
// text is an ordinary clue and is shown whole.
std::optional<MediaReference> media_reference(std::string_view clue_text);

}  // namespace kaltis
