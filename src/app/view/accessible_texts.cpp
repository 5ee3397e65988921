#include "app/view/accessible_texts.h"

#include "core/clues/clue_pane_rules.h"
#include "core/model/field_rules.h"
#include "core/solving/solving_rules.h"
#include "platform/font_map.h"

namespace kaltis::access {

namespace {

std::string shown_letter(char c, const LetterChoices& choices, const platform::FontSpec& font) {
    if (c == empty_position) return std::string(1, empty_position);
    return platform::shown_utf8(display_form(c, choices), font.name, font.charset);
}

bool has_selection(const PuzzleModel& model) {
    return model.grid.contains(model.selection.col1, model.selection.row1);
}

}  // namespace

std::string entry_box_name(int position, int length) {
    std::string name = "Slovo " + std::to_string(position);
    if (position <= length) name += " od " + std::to_string(length);
    return name;
}

std::string wrong_positions(const std::vector<int>& positions) {
    if (positions.empty()) return {};
    std::string text = "; pogrešna slova:";
    for (std::size_t i = 0; i < positions.size(); ++i) text += (i == 0 ? " " : ", ") + std::to_string(positions[i]);
    return text;
}

std::string wrong_letter_count_shown(long count) {
    return std::string(wrong_letter_count) + ": " + std::to_string(count);
}

std::string selected_word(const PuzzleModel& model, const LetterChoices& choices,
                          const platform::FontSpec& letter_font) {
    const int d = direction_number(model.selection_direction);
    if (!model.grid.contains(model.selection.col1, model.selection.row1)) return {};
    const std::string buffer = entry_buffer_for(model);
    if (buffer.empty()) return {};
    const auto shown = [&letter_font](std::string_view bytes) {
        return platform::shown_utf8(bytes, letter_font.name, letter_font.charset);
    };
    const Long n = model.word_number(model.selection.col1, model.selection.row1);
    std::string text = std::to_string(n) + (d == 1 ? " vodoravno: " : " uspravno: ") +
                       shown(shown_clue(model, model.selection.col1, model.selection.row1, direction_of(d), choices)) +
                       "; upisano:";
    for (const char c : buffer) {
        text += ' ';
        text += c == empty_position ? std::string(1, empty_position)
                                    : shown(display_form(c, choices));
    }
    return text;
}

std::string letter_count(int n) {
    // One, twenty-one, ... take the singular; every other count "slova".
    const bool singular = n % 10 == 1 && n % 100 != 11;
    return std::to_string(n) + (singular ? " slovo" : " slova");
}

std::string word_letters(const PuzzleModel& model, const WordSpan& word, Direction d,
                         const LetterChoices& choices, const platform::FontSpec& letter_font) {
    std::string letters;
    int length = 0;
    const auto visit = [&](Integer c, Integer r) {
        if (!model.grid.contains(c, r)) return;
        const std::optional<char> l = entered_letter(model.grid.field_code(c, r));
        letters += ' ';
        letters += shown_letter(l.value_or(empty_position), choices, letter_font);
        ++length;
    };
    if (d == Direction::Across)
        for (Integer c = word.col1; c <= word.col2; ++c) visit(c, word.row1);
    else
        for (Integer r = word.row1; r <= word.row2; ++r) visit(word.col1, r);
    return letter_count(length) + "; upisano:" + letters;
}

std::string word_announcement(const PuzzleModel& model, const LetterChoices& choices,
                              const platform::FontSpec& letter_font) {
    if (!has_selection(model)) return {};
    const Direction d = model.selection_direction;
    const WordSpan word{model.selection.col1, model.selection.row1, model.selection.col2, model.selection.row2};
    const Long n = model.word_number(word.col1, word.row1);
    const std::string clue = platform::shown_utf8(shown_clue(model, word.col1, word.row1, d, choices),
                                                  letter_font.name, letter_font.charset);
    const std::string letters = word_letters(model, word, d, choices, letter_font);
    const std::size_t semicolon = letters.find(';');
    return std::to_string(n) + (d == Direction::Across ? " vodoravno, " : " uspravno, ") + letters.substr(0, semicolon) +
           ": " + clue + letters.substr(semicolon);
}

std::string cursor_field(const PuzzleModel& model, const view::GridCursor& cursor, const LetterChoices& choices,
                         const platform::FontSpec& letter_font) {
    std::string text = "kolona " + std::to_string(cursor.col) + ", red " + std::to_string(cursor.row) + ": ";
    const std::optional<char> l =
        model.grid.contains(cursor.col, cursor.row) ? entered_letter(model.grid.field_code(cursor.col, cursor.row)) : std::nullopt;
    return text + (l ? shown_letter(*l, choices, letter_font) : std::string("prazno"));
}

std::string clue_item(std::string_view shown_text, std::optional<int> media_icon) {
    std::string item(shown_text);
    if (media_icon && *media_icon >= 0 && *media_icon < static_cast<int>(media_kinds.size()))
        item += ", " + std::string(media_kinds[static_cast<std::size_t>(*media_icon)]);
    return item;
}

}  // namespace kaltis::access
