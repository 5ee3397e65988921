#include "app/view/accessible_texts.h"

#include "core/clues/clue_pane_rules.h"
#include "core/solving/solving_rules.h"
#include "platform/font_map.h"

namespace kaltis::access {

std::string entry_box_name(int position, int length) {
    std::string name = "Slovo " + std::to_string(position);
    if (position <= length) name += " od " + std::to_string(length);
    return name;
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

}  // namespace kaltis::access
