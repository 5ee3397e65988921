/*
 * Reads and edits the text encodings of a grid field by character position, keeping no state of
 * its own. For a field code the first character decides: the letter readers and both editors rest
 * on that one test, so a blocked or missing field yields no letter and is left unaltered. Clue
 * records are cut at their "$" signs.
 */
#include "core/model/field_rules.h"

namespace kaltis {

bool is_letter_field(std::string_view field_code) {
    return !field_code.empty() && field_code[0] != '$';
}

std::optional<char> solution_letter(std::string_view field_code) {
    if (!is_letter_field(field_code)) return std::nullopt;
    return field_code[0];
}

std::optional<char> entered_letter(std::string_view field_code) {
    // The size is tested before index 1 is read: "A" and "A$" hold no entered letter, "AB$" holds
    // 'B'.
    if (!is_letter_field(field_code) || field_code.size() < 2 || field_code[1] == '$')
        return std::nullopt;
    return field_code[1];
}

std::string_view field_marks(std::string_view field_code) {
    const auto dollar = field_code.find('$');
    if (dollar == std::string_view::npos) return {};
    // A view into the caller's string, so it must not be used after that code is edited.
    return field_code.substr(dollar + 1);
}

void set_entered_letter(std::string& field_code, char letter) {
    if (!is_letter_field(field_code)) return;
    // Inserting moves the marks along instead of overwriting the first "$": "A$" becomes "AB$",
    // and a second letter then replaces the 'B'.
    if (entered_letter(field_code))
        field_code[1] = letter;
    else
        field_code.insert(field_code.begin() + 1, letter);
}

void clear_entered_letter(std::string& field_code) {
    if (entered_letter(field_code)) field_code.erase(1, 1);
}

bool across_start(std::string_view clue_record) {
    return clue_record.size() >= 2 && clue_record[1] == '1';
}

bool down_start(std::string_view clue_record) {
    return clue_record.size() >= 3 && clue_record[2] == '1';
}

int direction_code(std::string_view clue_record) {
    return (across_start(clue_record) ? 1 : 0) + (down_start(clue_record) ? 2 : 0);
}

std::string clue_part(std::string_view clue_record, int n) {
    if (n < 1) return {};
    std::size_t begin = 0;
    // Each pass moves begin just past one more "$". For part 5 of "$10$1$0$abc$$" it goes 1, 4, 6,
    // 8, which gives "abc".
    for (int part = 1; part < n; ++part) {
        const auto dollar = clue_record.find('$', begin);
        if (dollar == std::string_view::npos) return {};
        begin = dollar + 1;
    }
    // A record that lost its closing "$" still shows its last clue: the part
    // runs to the end of the record.
    const auto end = clue_record.find('$', begin);
    return std::string(clue_record.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

std::string clue_text(std::string_view clue_record, int direction) {
    if (direction == 1) return clue_part(clue_record, 5);
    if (direction == 2) return clue_part(clue_record, 6);
    return {};
}

std::optional<MediaReference> media_reference(std::string_view clue_text) {
    if (clue_text.empty() || clue_text[0] != '/') return std::nullopt;
    // The search starts at 1 so that the leading "/" is not found as its own end.
    const auto second = clue_text.find('/', 1);
    if (second == std::string_view::npos) return std::nullopt;
    return MediaReference{std::string(clue_text.substr(1, second - 1)),
                          std::string(clue_text.substr(second + 1))};
}

}  // namespace kaltis
