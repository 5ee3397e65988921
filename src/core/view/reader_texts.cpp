/*
 * Builds the spoken sentences from the model's grid, selection and clues, changing none of them.
 * Letters and clues go through the caller's ShownText before they are joined to the fixed Serbian
 * words. word_letters supplies the count and letters both for the selected word's announcement and
 * for a clue item's description, whereas selected_word takes its letters from the entry buffer.
 * Functions with nothing to describe return an empty string, which callers can test for.
 */
#include "core/view/reader_texts.h"

#include "core/clues/clue_pane_rules.h"
#include "core/model/field_rules.h"
#include "core/solving/solving_rules.h"

namespace kaltis::read_aloud {

namespace {

// The empty position is returned as it is, without passing through display_form or the caller's
// reading, so a gap sounds the same with every font.
std::string shown_letter(char c, const LetterChoices& choices, const ShownText& shown) {
    if (c == empty_position) return std::string(1, empty_position);
    return shown(display_form(c, choices));
}

// Only the selection's start field is tested; a start outside the grid counts as no selection.
bool has_selection(const PuzzleModel& model) { return model.grid.contains(model.selection.col1, model.selection.row1); }

WordSpan selected_span(const PuzzleModel& model) {
    return {model.selection.col1, model.selection.row1, model.selection.col2, model.selection.row2};
}

const char* direction_words(Direction d) { return d == Direction::Across ? "vodoravno" : "uspravno"; }

}  // namespace

// The second test keeps the teens plural: 21 gives "21 slovo", but 111 leaves 11 after division by
// 100 and gives "111 slova".
std::string letter_count(int n) {
    // One, twenty-one, ... take the singular; every other count "slova".
    const bool singular = n % 10 == 1 && n % 100 != 11;
    return std::to_string(n) + (singular ? " slovo" : " slova");
}

std::string word_letters(const PuzzleModel& model, const WordSpan& word, Direction d, const LetterChoices& choices,
                         const ShownText& shown) {
    std::string letters;
    int length = 0;
    const auto visit = [&](Integer c, Integer r) {
        // A field outside the grid adds neither a letter nor to the length, so the spoken count
        // always matches the letters listed.
        if (!model.grid.contains(c, r)) return;
        const std::optional<char> l = entered_letter(model.grid.field_code(c, r));
        letters += ' ';
        letters += shown_letter(l.value_or(empty_position), choices, shown);
        ++length;
    };
    if (d == Direction::Across)
        for (Integer c = word.col1; c <= word.col2; ++c) visit(c, word.row1);
    else
        for (Integer r = word.row1; r <= word.row2; ++r) visit(word.col1, r);
    // word_announcement splits this text at its first semicolon, so nothing before "; upisano:"
    // may contain one.
    return letter_count(length) + "; upisano:" + letters;
}

std::string word_announcement(const PuzzleModel& model, const LetterChoices& choices, const ShownText& shown) {
    if (!has_selection(model)) return {};
    const Direction d = model.selection_direction;
    const WordSpan word = selected_span(model);
    const Long n = model.word_number(word.col1, word.row1);
    const std::string clue = shown(shown_clue(model, word.col1, word.row1, d, choices));
    const std::string letters = word_letters(model, word, d, choices, shown);
    // The clue goes between the count and the letters: "3 slova; upisano: _ _ R" is cut after
    // "slova". The search runs on the letters text alone, so a semicolon in the clue does no harm.
    const std::size_t semicolon = letters.find(';');
    return std::to_string(n) + " " + direction_words(d) + ", " + letters.substr(0, semicolon) + ": " + clue +
           letters.substr(semicolon);
}

std::string selected_word(const PuzzleModel& model, const LetterChoices& choices, const ShownText& shown) {
    if (!has_selection(model)) return {};
    const std::string buffer = entry_buffer_for(model);
    // An empty entry buffer gives no text even when a selection exists.
    if (buffer.empty()) return {};
    const WordSpan word = selected_span(model);
    const Direction d = model.selection_direction;
    std::string text = std::to_string(model.word_number(word.col1, word.row1)) + " " + direction_words(d) + ": " +
                       shown(shown_clue(model, word.col1, word.row1, d, choices)) + "; upisano:";
    for (const char c : buffer) text += ' ' + shown_letter(c, choices, shown);
    return text;
}

std::string cursor_field(const PuzzleModel& model, const view::GridCursor& cursor, const LetterChoices& choices,
                         const ShownText& shown) {
    std::string text = "kolona " + std::to_string(cursor.col) + ", red " + std::to_string(cursor.row) + ": ";
    // The grid is asked for a field code only when the cursor lies inside it; a cursor outside
    // reads "prazno", like a field without a letter.
    const std::optional<char> l = model.grid.contains(cursor.col, cursor.row)
                                      ? entered_letter(model.grid.field_code(cursor.col, cursor.row))
                                      : std::nullopt;
    return text + (l ? shown_letter(*l, choices, shown) : std::string("prazno"));
}

std::vector<int> wrong_places(const PuzzleModel& model, const WrongMarks& marks) {
    std::vector<int> places;
    const std::vector<FieldRef> fields = selected_word_fields(model);
    // The place is the index in selected_word_fields plus one, so marks on the first and third
    // fields give 1 and 3.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (marks.marked(fields[i].col, fields[i].row)) places.push_back(static_cast<int>(i + 1));
    return places;
}

std::string wrong_positions(const std::vector<int>& places) {
    if (places.empty()) return {};
    std::string text = "; pogrešna slova:";
    for (std::size_t i = 0; i < places.size(); ++i) text += (i == 0 ? " " : ", ") + std::to_string(places[i]);
    return text;
}

std::string clue_item(std::string_view shown_text, std::optional<int> media_icon) {
    std::string item(shown_text);
    // The icon number indexes media_kinds directly, so both bounds are checked first; a number out
    // of range leaves the clue's text alone.
    if (media_icon && *media_icon >= 0 && *media_icon < static_cast<int>(media_kinds.size()))
        item += ", " + std::string(media_kinds[static_cast<std::size_t>(*media_icon)]);
    return item;
}

std::string clue_item_word(const PuzzleModel& model, Long number, Direction d, const LetterChoices& choices,
                           const ShownText& shown) {
    // The number is looked up together with the direction, since the same number can start an
    // across and a down word.
    const std::optional<view::NumberedWord> word = view::numbered_word(model, number, d);
    if (!word) return {};
    return std::string(direction_words(d)) + ", " + word_letters(model, word->extent, d, choices, shown);
}

}  // namespace kaltis::read_aloud
