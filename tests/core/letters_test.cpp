/*
 * Checks how keys, typed characters, stored letters and shown bytes map onto each other for both
 * scripts and both keyboard codes. Whatever the choices, a letter is stored as one YU-ASCII byte;
 * key_to_letter and typed_to_letter produce that byte, and display_form and display_text turn it
 * into bytes for a font. Expected values are compared as raw bytes and, through on_screen, as the
 * letters those bytes draw. Two tests sweep whole code ranges and take key_to_letter as the
 * reference for typed_to_letter, so a change in the key table moves both.
 */
#include "core/solving/letters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/utf8_text.h"
#include "platform/font_map.h"

namespace kaltis {
namespace {

// The stored byte of a letter is the same in all four modes; only the accepted keys and the shown
// bytes differ. Stored 'X', for example, shows as "X", "D`", 0x8F or 'D' with 0x9E, in the order
// of these constants.
constexpr LetterChoices cyrillic_yu{Script::Cyrillic, KeyboardCode::YuAscii};
constexpr LetterChoices latin_yu{Script::Latin, KeyboardCode::YuAscii};
constexpr LetterChoices cyrillic_unikod{Script::Cyrillic, KeyboardCode::Unikod};
constexpr LetterChoices latin_unikod{Script::Latin, KeyboardCode::Unikod};

const std::vector<LetterChoices> all_choices = {cyrillic_yu, latin_yu, cyrillic_unikod, latin_unikod};

std::string mode_name(const LetterChoices& c) {
    return std::string(c.script == Script::Cyrillic ? "Cyrillic" : "Latin") +
           (c.keyboard_code == KeyboardCode::Unikod ? " Unikod" : " YU ASCII");
}

// Encodes code point by code point, so that the result can be compared with the plain string
// literals in the tables below.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t ch : text) append_utf8(out, ch);
    return out;
}

// What the user sees: the bytes drawn in the font and character set the
// letter-showing controls get for the choices.
std::string on_screen(std::string_view bytes, const LetterChoices& c) {
    return utf8(platform::shown_text(bytes, display_font_for(c), charset_for(c)));
}

// The stored side is a single byte, while the shown sides are strings: a letter beyond ASCII takes
// more than one byte in UTF-8, and Lj, Nj and Dž are two letters in Latin.
struct TableLetter {
    char stored;
    std::string cyrillic;
    std::string latin;
};

const std::vector<TableLetter> letter_table = {
    {'A', "А", "A"},   {'B', "Б", "B"},   {'V', "В", "V"}, {'G', "Г", "G"},  {'D', "Д", "D"},
    {'\\', "Ђ", "Đ"},  {'E', "Е", "E"},   {'@', "Ж", "Ž"}, {'Z', "З", "Z"},  {'I', "И", "I"},
    {'J', "Ј", "J"},   {'K', "К", "K"},   {'L', "Л", "L"}, {'Q', "Љ", "Lj"}, {'M', "М", "M"},
    {'N', "Н", "N"},   {'W', "Њ", "Nj"},  {'O', "О", "O"}, {'P', "П", "P"},  {'R', "Р", "R"},
    {'S', "С", "S"},   {'T', "Т", "T"},   {']', "Ћ", "Ć"}, {'U', "У", "U"},  {'F', "Ф", "F"},
    {'H', "Х", "H"},   {'C', "Ц", "C"},   {'^', "Ч", "Č"}, {'X', "Џ", "Dž"}, {'[', "Ш", "Š"},
};

TEST(LetterTable, EveryStoredLetterShowsItsTableLetterInEveryScriptAndLayout) {
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(letter_table.size(), alphabet.size());
    for (std::size_t i = 0; i < letter_table.size(); ++i) {
        const TableLetter& l = letter_table[i];
        ASSERT_EQ(l.stored, alphabet[i]);
        for (const LetterChoices& c : all_choices) {
            SCOPED_TRACE(std::string(1, l.stored) + " in " + mode_name(c));
            EXPECT_TRUE(is_letter(l.stored));
            // Goes through both halves of the display path: display_form chooses the bytes, then
            // the font and character set chosen for the same mode draw them. A wrong byte fails
            // here, and so does a right byte paired with the wrong font.
            EXPECT_EQ(on_screen(display_form(l.stored, c), c),
                      c.script == Script::Cyrillic ? l.cyrillic : l.latin);
        }
    }
}

// The rejected codes include ones that have a meaning elsewhere: '`', '{', '|', '}' and '~' are
// YU-ASCII keys, and 0xC0 is А in Windows-1251, yet none of them is a stored letter. Where char is
// signed, 0xC0 arrives as a negative value, which the lookup has to cope with.
TEST(LetterTable, OnlyTheAlphabetsCodesAreLetters) {
    for (const char c : {'Y', 'y', 'a', '`', '{', '|', '}', '~', '0', ' ', '$', '\0', '\xC0'})
        EXPECT_FALSE(is_letter(c)) << static_cast<int>(c);
}

// Dž is the one letter whose shown form differs in all four modes. The Latin YU-ASCII font draws
// the grave accent as ž, Windows-1250 has ž at 0x9E, and Windows-1251 has a single code for Џ at
// 0x8F.
TEST(DisplayForm, DzShowsAsThePairInLatinAndAsOneCodeInCyrillicUnikod) {
    EXPECT_EQ(display_form('X', latin_yu), "D`");
    EXPECT_EQ(display_form('X', latin_unikod), "D\x9E");
    EXPECT_EQ(display_form('X', cyrillic_unikod), "\x8F");
    EXPECT_EQ(display_form('X', cyrillic_yu), "X");
}

// The key is unsigned so that code-page keys keep their values from 128 to 255. When `stored` is
// empty the key must be rejected and `shown` is not looked at.
struct KeyCase {
    LetterChoices choices;
    unsigned char key;
    std::optional<char> stored;  // nothing: rejected
    std::string shown;
};

// In YU ASCII a stored code is not always a key for itself: Č is stored as '^' but typed with '~',
// and Ž is stored as '@' but typed with '`'. The other three specials have two keys each, so both
// '{' and '[' give '['. In Unikod the key is a code-page byte and both cases lead to the same
// stored letter, as 0xE0 and 0xC0 both give 'A' in Cyrillic.
TEST(KeyToLetter, AcceptsTheKeysOfEachLayoutAndRejectsTheRest) {
    const std::vector<KeyCase> cases = {
        // YU ASCII: lower case and the unshifted specials; the shifted codes
        // that are letters in storage are not keys.
        {latin_yu, 'a', 'A', "A"},
        {latin_yu, 'A', std::nullopt, ""},  // Caps Lock
        {latin_yu, 'Q', std::nullopt, ""},
        {latin_yu, '@', std::nullopt, ""},
        {latin_yu, '^', std::nullopt, ""},
        {latin_yu, '`', '@', "@"},
        {latin_yu, '~', '^', "^"},
        {latin_yu, '|', '\\', "\\"},
        {latin_yu, '\\', '\\', "\\"},
        {latin_yu, '{', '[', "["},
        {latin_yu, '[', '[', "["},
        {latin_yu, '}', ']', "]"},
        {latin_yu, ']', ']', "]"},
        {latin_yu, 'q', 'Q', "Lj"},
        {latin_yu, 'w', 'W', "Nj"},
        {latin_yu, 'x', 'X', "D`"},
        {latin_yu, 'y', std::nullopt, ""},
        {latin_yu, 'Y', std::nullopt, ""},
        {latin_yu, '1', std::nullopt, ""},
        {latin_yu, 0, std::nullopt, ""},
        {latin_yu, 0x9A, std::nullopt, ""},
        {cyrillic_yu, 'q', 'Q', "Q"},
        {cyrillic_yu, 'x', 'X', "X"},
        {cyrillic_yu, 'A', std::nullopt, ""},
        {cyrillic_yu, 'y', std::nullopt, ""},
        {cyrillic_yu, 0xE0, std::nullopt, ""},
        // Cyrillic Unikod: Windows-1251, either case.
        {cyrillic_unikod, 0xE0, 'A', "\xC0"},
        {cyrillic_unikod, 0xC0, 'A', "\xC0"},
        {cyrillic_unikod, 159, 'X', "\x8F"},   // џ
        {cyrillic_unikod, 143, 'X', "\x8F"},   // Џ
        {cyrillic_unikod, 144, '\\', "\x80"},  // ђ
        {cyrillic_unikod, 188, 'J', "\xA3"},   // ј
        {cyrillic_unikod, 247, '^', "\xD7"},   // ч
        {cyrillic_unikod, 0x9A, 'Q', "\x8A"},  // љ
        {cyrillic_unikod, 0x9C, 'W', "\x8C"},  // њ
        {cyrillic_unikod, 0x9E, ']', "\x8E"},  // ћ
        {cyrillic_unikod, 0xF8, '[', "\xD8"},  // ш
        {cyrillic_unikod, 255, std::nullopt, ""},   // я
        {cyrillic_unikod, 0xE9, std::nullopt, ""},  // й
        {cyrillic_unikod, 0xB3, std::nullopt, ""},  // і
        {cyrillic_unikod, 0x83, std::nullopt, ""},  // ѓ
        {cyrillic_unikod, 'a', std::nullopt, ""},
        {cyrillic_unikod, 'y', std::nullopt, ""},
        {cyrillic_unikod, 'Y', std::nullopt, ""},
        // Latin Unikod: Windows-1250, either case; q, w, x are Lj, Nj, Dž.
        {latin_unikod, 'a', 'A', "A"},
        {latin_unikod, 'A', 'A', "A"},
        {latin_unikod, 'q', 'Q', "Lj"},
        {latin_unikod, 'Q', 'Q', "Lj"},
        {latin_unikod, 'w', 'W', "Nj"},
        {latin_unikod, 'x', 'X', "D\x9E"},
        {latin_unikod, 0x9A, '[', "\x8A"},   // š
        {latin_unikod, 0x8A, '[', "\x8A"},   // Š
        {latin_unikod, 0x9E, '@', "\x8E"},   // ž
        {latin_unikod, 0xE6, ']', "\xC6"},   // ć
        {latin_unikod, 0xE8, '^', "\xC8"},   // č
        {latin_unikod, 0xF0, '\\', "\xD0"},  // đ
        {latin_unikod, '[', std::nullopt, ""},
        {latin_unikod, '@', std::nullopt, ""},
        {latin_unikod, '`', std::nullopt, ""},
        {latin_unikod, '~', std::nullopt, ""},
        {latin_unikod, 0xE1, std::nullopt, ""},  // á
        {latin_unikod, 0x9C, std::nullopt, ""},  // ś
        {latin_unikod, 'y', std::nullopt, ""},
        {latin_unikod, 'Y', std::nullopt, ""},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE("key " + std::to_string(k.key) + " in " + mode_name(k.choices));
        const std::optional<TypedLetter> typed = key_to_letter(k.key, k.choices);
        // Stops the test if only one side has a value; past the check below, both optionals can
        // then be dereferenced.
        ASSERT_EQ(typed.has_value(), k.stored.has_value());
        if (!typed) continue;
        EXPECT_EQ(typed->stored, *k.stored);
        EXPECT_EQ(typed->shown, k.shown);
    }
}

// Sweeps all 256 key codes, so a key accepted by mistake is caught by the count even if no row
// above names it.
TEST(KeyToLetter, EveryAcceptedKeyShowsTheDisplayFormOfItsStoredLetter) {
    struct Expected {
        LetterChoices choices;
        int accepted_keys;
    };
    // YU ASCII: 25 lower-case letters and 8 special keys. Unikod: each letter
    // in both cases (Latin: 25 ASCII letters and 5 code-page letters).
    const std::vector<Expected> modes = {
        {cyrillic_yu, 33}, {latin_yu, 33}, {cyrillic_unikod, 60}, {latin_unikod, 60}};
    for (const auto& [choices, accepted_keys] : modes) {
        SCOPED_TRACE(mode_name(choices));
        int accepted = 0;
        // Gathers each stored letter once. In YU ASCII 33 keys lead to 30 letters, because '[',
        // '\' and ']' can each be typed with two keys; in Unikod 60 keys lead to 30. Since each
        // one must also pass is_letter, a full count means that no letter is out of reach.
        std::string reached;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop.
        for (int key = 0; key < 256; ++key) {
            const auto typed = key_to_letter(static_cast<unsigned char>(key), choices);
            if (!typed) continue;
            ++accepted;
            EXPECT_TRUE(is_letter(typed->stored)) << key;
            EXPECT_EQ(typed->shown, display_form(typed->stored, choices)) << key;
            if (reached.find(typed->stored) == std::string::npos) reached += typed->stored;
        }
        EXPECT_EQ(accepted, accepted_keys);
        EXPECT_EQ(reached.size(), alphabet.size());
    }
}

// The desktop's Serbian layouts type Unicode letters; in YU ASCII they stand
// for their stored letters, while every ASCII key keeps its meaning.
TEST(TypedToLetter, TheDesktopsSerbianLayoutsTypeTheirLettersInYuAscii) {
    struct LayoutCase {
        char32_t typed;
        std::optional<char> stored;
    };
    // The values are Unicode code points, not code-page bytes. That is why 0x9A is rejected here
    // although the same number is the key for š in Latin Unikod.
    const std::vector<LayoutCase> cases = {
        {U'š', '['}, {U'Š', '['}, {U'đ', '\\'}, {U'Đ', '\\'}, {U'č', '^'}, {U'Č', '^'},
        {U'ć', ']'}, {U'Ć', ']'}, {U'ž', '@'}, {U'Ž', '@'},
        {U'а', 'A'}, {U'А', 'A'}, {U'б', 'B'}, {U'в', 'V'}, {U'г', 'G'}, {U'д', 'D'},
        {U'ђ', '\\'}, {U'Ђ', '\\'}, {U'е', 'E'}, {U'ж', '@'}, {U'Ж', '@'}, {U'з', 'Z'},
        {U'и', 'I'}, {U'ј', 'J'}, {U'Ј', 'J'}, {U'к', 'K'}, {U'л', 'L'}, {U'љ', 'Q'},
        {U'Љ', 'Q'}, {U'м', 'M'}, {U'н', 'N'}, {U'њ', 'W'}, {U'Њ', 'W'}, {U'о', 'O'},
        {U'п', 'P'}, {U'р', 'R'}, {U'с', 'S'}, {U'т', 'T'}, {U'ћ', ']'}, {U'Ћ', ']'},
        {U'у', 'U'}, {U'ф', 'F'}, {U'х', 'H'}, {U'ц', 'C'}, {U'ч', '^'}, {U'Ч', '^'},
        {U'џ', 'X'}, {U'Џ', 'X'}, {U'ш', '['}, {U'Ш', '['},
        // Letters of other languages' layouts, and what no layout types.
        {U'я', std::nullopt}, {U'й', std::nullopt}, {U'і', std::nullopt}, {U'ѓ', std::nullopt},
        {U'ś', std::nullopt}, {U'é', std::nullopt}, {U'ß', std::nullopt}, {0x9A, std::nullopt},
        {0xFFFD, std::nullopt}, {0x1F600, std::nullopt},
    };
    // Both scripts run through the same list: in YU ASCII a typed š and a typed ш both store '[',
    // whichever script is shown. The script changes only the `shown` part of the result.
    for (const LetterChoices& choices : {latin_yu, cyrillic_yu}) {
        for (const LayoutCase& c : cases) {
            // to_string writes the code point in decimal, so š (0x161) appears in the trace as
            // U+353.
            SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c.typed)) + " in " + mode_name(choices));
            const std::optional<TypedLetter> typed = typed_to_letter(c.typed, choices);
            ASSERT_EQ(typed.has_value(), c.stored.has_value());
            if (!typed) continue;
            EXPECT_EQ(typed->stored, *c.stored);
            EXPECT_EQ(typed->shown, display_form(*c.stored, choices));
        }
        // All 60 Cyrillic letters of the layout reach the 30 stored letters.
        for (std::size_t p = 0; p < alphabet.size(); ++p) {
            // Both strings list the letters in the order of `alphabet`, so one index serves all
            // three. At index 5, for instance, Ђ and ђ must both give '\'.
            const char32_t capital = U"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ"[p];
            const char32_t small = U"абвгдђежзијклљмнњопрстћуфхцчџш"[p];
            EXPECT_EQ(serbian_layout_letter(capital), alphabet[p]) << p;
            EXPECT_EQ(serbian_layout_letter(small), alphabet[p]) << p;
        }
        // The YU-ASCII keys, q w x, the rejected capitals, @, ^ and y: every
        // ASCII character means what the key table says.
        for (char32_t ch = 0; ch < 0x80; ++ch) {
            const auto typed = typed_to_letter(ch, choices);
            const auto keyed = key_to_letter(static_cast<unsigned char>(ch), choices);
            ASSERT_EQ(typed.has_value(), keyed.has_value()) << static_cast<int>(ch) << " in " << mode_name(choices);
            if (!typed) continue;
            EXPECT_EQ(typed->stored, keyed->stored) << static_cast<int>(ch);
        }
    }
}

// In Unikod a typed character is read in the script's code page, as before;
// the other script's letters stay rejected.
TEST(TypedToLetter, UnikodReadsTheTypedCharacterInTheScriptsCodePage) {
    for (const LetterChoices& choices : {cyrillic_unikod, latin_unikod}) {
        SCOPED_TRACE(mode_name(choices));
        const bool cyrillic = choices.script == Script::Cyrillic;
        // Takes each code-page byte to its Unicode character and hands that to typed_to_letter,
        // which must arrive at the same letter as key_to_letter does from the byte. In
        // Windows-1251, 0xE0 becomes а and both ways store 'A'.
        for (int code = 1; code < 256; ++code) {
            const auto b = static_cast<unsigned char>(code);
            const char32_t ch = cyrillic ? platform::windows_1251_char(b) : platform::windows_1250_char(b);
            // A byte without a character in the code page decodes to the replacement character, so
            // there is nothing that could be typed for it.
            if (ch == U'\uFFFD') continue;
            const auto typed = typed_to_letter(ch, choices);
            const auto keyed = key_to_letter(b, choices);
            ASSERT_EQ(typed.has_value(), keyed.has_value()) << code;
            if (!typed) continue;
            EXPECT_EQ(typed->stored, keyed->stored) << code;
            EXPECT_EQ(typed->shown, keyed->shown) << code;
        }
        // Unlike YU ASCII, Unikod takes letters of the chosen script only: š has no place in
        // Windows-1251, nor ш in Windows-1250. The emoji below is in neither code page.
        EXPECT_FALSE(typed_to_letter(cyrillic ? U'š' : U'ш', choices).has_value());
        EXPECT_FALSE(typed_to_letter(0x1F600, choices).has_value());
    }
}

struct ClueCase {
    LetterChoices choices;
    std::string bytes;   // display_text, exactly
    std::string screen;  // what those bytes show
};

TEST(DisplayText, ShowsAClueUpperCasedInTheChosenScript) {
    // Mixes what the conversion has to tell apart: small letters, the small specials ~ { `,
    // digraphs at the start of a word and alone, and characters outside the alphabet. "~a{a"
    // becomes "^A[A", which draws as ČAŠA or ЧАША, while "Y-y 2" keeps even its small y because Y
    // is not a letter of the alphabet.
    const std::string clue = "Xak i ~a{a, qubav! `ut x Y-y 2";
    // Literals are split after a hex escape when the next character is itself a hex digit. Without
    // the split, "\x8E" followed by "AK" would be read as one longer escape.
    const std::vector<ClueCase> cases = {
        // Among capitals the digraphs are capitals too.
        {latin_yu, "D@AK I ^A[A, LJUBAV! @UT D@ Y-y 2", "DŽAK I ČAŠA, LJUBAV! ŽUT DŽ Y-y 2"},
        {latin_unikod, "D\x8E" "AK I \xC8" "A\x8A" "A, LJUBAV! \x8EUT D\x8E Y-y 2",
         "DŽAK I ČAŠA, LJUBAV! ŽUT DŽ Y-y 2"},
        {cyrillic_yu, "XAK I ^A[A, QUBAV! @UT X Y-y 2", "ЏАК И ЧАША, ЉУБАВ! ЖУТ Џ Y-y 2"},
        {cyrillic_unikod,
         "\x8F\xC0\xCA \xC8 \xD7\xC0\xD8\xC0, \x8A\xD3\xC1\xC0\xC2! \xC6\xD3\xD2 \x8F Y-y 2",
         "ЏАК И ЧАША, ЉУБАВ! ЖУТ Џ Y-y 2"},
    };
    for (const ClueCase& c : cases) {
        SCOPED_TRACE(mode_name(c.choices));
        const std::string shown = display_text(clue, c.choices);
        EXPECT_EQ(shown, c.bytes);
        EXPECT_EQ(on_screen(shown, c.choices), c.screen);
    }
}

TEST(DisplayText, DzProducedByTheLatinPassStillReachesTheCodePage) {
    // A pass that took "D`" as one unknown character would leave the grave
    // accent, drawn as "D`" by the Windows-1250 font.
    EXPECT_EQ(display_text("X", latin_unikod), "D\x9E");
    // The small letter is upper-cased first, so it gives the same bytes as the capital. Two
    // digraphs side by side do not count as capitals for each other, so both stay Dž below.
    EXPECT_EQ(display_text("x", latin_unikod), "D\x9E");
    EXPECT_EQ(on_screen(display_text("xX", latin_unikod), latin_unikod), "DžDž");
}

// Lj, Nj and Dž in a text take the case of the letters around them; a grid
// field, one letter alone, keeps "Lj" (display_form above).
TEST(LatinText, DigraphsAreCapitalsAmongCapitals) {
    // Only capitals other than the digraphs decide. "QWX" has none and gives "LjNjD`", but the A
    // in "QWXA" turns all three into capitals, even the Q that does not touch it. Blanks do not
    // cut the influence off: in "@UT I Q" the last letter becomes "LJ". A full stop decides
    // nothing, so "X." gives "D`.". The capital of "D`" is "D@", since '@' is drawn as Ž.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"KRAQ", "KRALJ"},         {"QUBAV", "LJUBAV"},     {"Qubav", "Ljubav"},     {"kraq", "kralj"},
        {"@IVOTIWA; DOWI", "@IVOTINJA; DONJI"},           {"X.", "D`."},           {"Q", "Lj"},
        {"@UT I Q", "@UT I LJ"},   {"Q je", "Lj je"},       {"QWX", "LjNjD`"},       {"QWXA", "LJNJD@A"},
        {"Xak i KRAQ", "D`ak i KRALJ"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(latin_text(text, latin_yu), shown);
        // Cyrillic has one code for each of these letters, so the text must come back unchanged.
        EXPECT_EQ(latin_text(text, cyrillic_yu), text);
    }
    // Small input also ends in capital digraphs, as upper-casing comes before the look at the
    // neighbours: "dowi" becomes DONJI, not DOnjI.
    EXPECT_EQ(on_screen(display_text("@ivotiwa, dowi, xak", latin_unikod), latin_unikod), "ŽIVOTINJA, DONJI, DŽAK");
    EXPECT_EQ(on_screen(display_text("@ivotiwa, dowi, xak", cyrillic_unikod), cyrillic_unikod), "ЖИВОТИЊА, ДОЊИ, ЏАК");
}

// Stored text is YU ASCII, so bytes from 0x80 up are not letters in it, even though 0xC0 and 0xFF
// are letters in Windows-1251. They must pass unchanged in Unikod too.
TEST(DisplayText, KeepsBytesOutsideTheTable) {
    const std::string bytes("\x01\t\x7F\xC0\xFF", 5);
    for (const LetterChoices& c : all_choices) EXPECT_EQ(display_text(bytes, c), bytes) << mode_name(c);
    EXPECT_EQ(display_text("", latin_unikod), "");
}

// An empty `result` means that the function has no form of its own for the input in this mode.
struct FormCase {
    std::string input;
    LetterChoices choices;
    std::string result;
};

TEST(Conversions, ApplyOnlyToTheirOwnScriptOrLayout) {
    // code_page_form takes the YU-ASCII form of one letter, which may be the pair "D`", and gives
    // its code-page bytes. Letters such as 'A' need no conversion in Latin, because Windows-1250
    // agrees with ASCII there, but do need one in Cyrillic, where 'A' becomes 0xC0.
    const std::vector<FormCase> code_page_cases = {
        {"{", latin_unikod, ""},  // only ž among the lower-case specials
        {"{", cyrillic_unikod, ""},
        {"|", latin_unikod, ""},
        {"`", latin_unikod, "\x9E"},
        {"@", latin_unikod, "\x8E"},
        {"D`", latin_unikod, "D\x9E"},
        {"d`", latin_unikod, ""},
        {"D`", cyrillic_unikod, ""},
        {"Lj", latin_unikod, ""},
        {"A", latin_unikod, ""},
        {"A", cyrillic_unikod, "\xC0"},
        {"Y", cyrillic_unikod, ""},
        {"a", cyrillic_unikod, ""},
        {"", latin_unikod, ""},
        {"", cyrillic_unikod, ""},
        {"@", latin_yu, ""},
        {"A", cyrillic_yu, ""},
    };
    for (const FormCase& c : code_page_cases)
        EXPECT_EQ(code_page_form(c.input, c.choices), c.result) << c.input << " in " << mode_name(c.choices);

    // latin_form spells out only the three digraphs and keeps the case of the input. It gives "D`"
    // for 'X' in Unikod as well; replacing the accent by 0x9E is left to code_page_form.
    const std::vector<FormCase> latin_cases = {
        {"q", latin_yu, "lj"}, {"w", latin_unikod, "nj"}, {"x", latin_yu, "d`"},
        {"X", latin_unikod, "D`"}, {"L", latin_yu, ""}, {"Q", cyrillic_yu, ""},
        {"X", cyrillic_unikod, ""},
    };
    for (const FormCase& c : latin_cases)
        EXPECT_EQ(latin_form(c.input[0], c.choices), c.result) << c.input << " in " << mode_name(c.choices);
}

struct FontCase {
    LetterChoices choices;
    std::string font;
    int charset;
    int clue_points;
};

TEST(DisplayFont, FollowsScriptAndLayout) {
    // YU ASCII tells the scripts apart by font and keeps character set 0 for both. Unikod uses one
    // font and tells them apart by character set, so font and character set have to change
    // together.
    const std::vector<FontCase> cases = {
        {cyrillic_yu, "C_Kaltis", 0, 9},
        {latin_yu, "Kaltis", 0, 9},
        {cyrillic_unikod, "Arial", 204, 8},
        {latin_unikod, "Arial", 238, 8},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(mode_name(c.choices));
        EXPECT_EQ(display_font_for(c.choices), c.font);
        EXPECT_EQ(charset_for(c.choices), c.charset);
        EXPECT_EQ(clue_font_size_for(c.choices), c.clue_points);
    }
}

}  // namespace
}  // namespace kaltis
