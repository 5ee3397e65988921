/*
 * Checks which Unicode character a one-byte code shows under a given font name and character set,
 * and how characters convert back to bytes. The two Kaltis fonts give codes below 0x80 their own
 * letters, whereas other fonts leave those codes as ASCII and read the high ones through a code
 * page picked by the character set. The code page tables are then tested directly, in both
 * directions, and last the conversion of whole strings, which applies the same mapping byte by
 * byte.
 */
#include "platform/font_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaltis::platform {
namespace {

// Serves both the font tests and the code page tests; the font or page is fixed by the loop that
// reads the table.
struct ShownCase {
    unsigned char code;
    char32_t shown;
};

TEST(KaltisFont, ShowsTheYuAsciiCodesAsSerbianLatinLetters) {
    const std::vector<ShownCase> cases = {
        {'[', U'Š'}, {'\\', U'Đ'}, {']', U'Ć'}, {'^', U'Č'}, {'@', U'Ž'},
        {'{', U'š'}, {'|', U'đ'}, {'}', U'ć'}, {'~', U'č'}, {'`', U'ž'},
        {'A', U'A'}, {'Q', U'Q'}, {'y', U'y'}, {'0', U'0'}, {' ', U' '}, {'$', U'$'},
        {0x8A, U'Š'}, {0xE8, U'č'},  // Windows-1250 above 0x7F
    };
    for (const ShownCase& c : cases) {
        // The code is printed as an int, because an unsigned char would go to the message as a raw
        // character.
        EXPECT_EQ(shown_char(c.code, "Kaltis", 0), c.shown) << int{c.code};
        // The character set does not change what a YU-ASCII font shows.
        EXPECT_EQ(shown_char(c.code, "Kaltis", 204), c.shown) << int{c.code};
    }
}

TEST(CKaltisFont, ShowsLetterCodesOfBothCasesAsCyrillic) {
    // Latin letters without a Cyrillic twin of the same sound are reused: Q, W and X show Љ, Њ and
    // Џ. Y is not reused and shows itself.
    const std::vector<ShownCase> cases = {
        {'A', U'А'}, {'\\', U'Ђ'}, {'@', U'Ж'}, {'J', U'Ј'}, {'Q', U'Љ'}, {'W', U'Њ'},
        {']', U'Ћ'}, {'^', U'Ч'}, {'X', U'Џ'}, {'[', U'Ш'}, {'C', U'Ц'}, {'H', U'Х'},
        {'a', U'а'}, {'`', U'ж'}, {'|', U'ђ'}, {'}', U'ћ'}, {'~', U'ч'}, {'{', U'ш'},
        {'q', U'љ'}, {'w', U'њ'}, {'x', U'џ'}, {'j', U'ј'}, {'c', U'ц'}, {'v', U'в'},
        {'Y', U'Y'}, {'y', U'y'}, {'1', U'1'}, {'?', U'?'}, {'$', U'$'},
        {0xC0, U'А'}, {0x8F, U'Џ'},  // Windows-1251 above 0x7F
    };
    for (const ShownCase& c : cases) EXPECT_EQ(shown_char(c.code, "C_Kaltis", 0), c.shown) << int{c.code};
}

TEST(CKaltisFont, ShowsEachLowerCaseLetterAsTheSmallFormOfItsCapital) {
    // Capital and small Cyrillic letters lie 0x20 apart (А/а) or 0x50 apart (Ђ/ђ).
    for (const char small : std::string("abvgdezijklqmnwoprstufhcx`|}~{")) {
        // The 0x20 step of ASCII letters holds for the punctuation codes too: '`' (0x60) gives '@'
        // (0x40), the pair ж and Ж.
        const auto capital = static_cast<char>(small - 0x20);
        const char32_t upper = shown_char(static_cast<unsigned char>(capital), "C_Kaltis", 0);
        const char32_t lower = shown_char(static_cast<unsigned char>(small), "C_Kaltis", 0);
        // Both distances are needed: а is U+0430 and А U+0410, but ђ is U+0452 and Ђ U+0402.
        EXPECT_TRUE(lower == upper + 0x20 || lower == upper + 0x50) << small;
    }
}

struct CharsetCase {
    std::string font;
    int charset;
    unsigned char code;
    char32_t shown;
};

TEST(ArialFont, ReadsHighCodesInTheCodePageOfItsCharacterSet) {
    // One byte, three letters: 0xC8 is И under 204, Č under 238 and È under 0. Codes below 0x80
    // stay ASCII under each of them, and an empty font name follows the character set as well.
    const std::vector<CharsetCase> cases = {
        {"Arial", 204, 0xC8, U'И'}, {"Arial", 238, 0xC8, U'Č'}, {"Arial", 0, 0xC8, U'È'},
        {"Arial", 204, 0x8A, U'Љ'}, {"Arial", 238, 0x8A, U'Š'}, {"Arial", 0, 0x9F, U'Ÿ'},
        {"Arial", 204, 0x9E, U'ћ'}, {"Arial", 238, 0x9E, U'ž'},
        {"Arial", 77, 0xC8, U'È'},  // an unknown character set is ANSI
        {"Arial", 204, '@', U'@'}, {"Arial", 238, '[', U'['},
        {"MS Sans Serif", 204, 0xC8, U'И'}, {"", 238, 0xC8, U'Č'},
        // Slots the code pages leave undefined.
        {"Arial", 204, 0x98, U'\uFFFD'}, {"Arial", 238, 0x81, U'\uFFFD'}, {"Arial", 0, 0x9D, U'\uFFFD'},
    };
    for (const CharsetCase& c : cases)
        EXPECT_EQ(shown_char(c.code, c.font, c.charset), c.shown)
            << c.font << " " << c.charset << " " << int{c.code};
}

TEST(CodePages, HoldTheSerbianLettersAtTheirCodes) {
    const std::vector<ShownCase> w1250 = {
        {0x8A, U'Š'}, {0x8E, U'Ž'}, {0x9A, U'š'}, {0x9E, U'ž'}, {0xC6, U'Ć'}, {0xC8, U'Č'},
        {0xD0, U'Đ'}, {0xE6, U'ć'}, {0xE8, U'č'}, {0xF0, U'đ'}, {0x80, U'€'}, {0xFF, U'˙'},
    };
    for (const ShownCase& c : w1250) EXPECT_EQ(windows_1250_char(c.code), c.shown) << int{c.code};
    const std::vector<ShownCase> w1251 = {
        {0x80, U'Ђ'}, {0x8A, U'Љ'}, {0x8C, U'Њ'}, {0x8E, U'Ћ'}, {0x8F, U'Џ'}, {0x90, U'ђ'},
        {0x9F, U'џ'}, {0xA3, U'Ј'}, {0xBC, U'ј'}, {0xC0, U'А'}, {0xDF, U'Я'}, {0xFF, U'я'},
    };
    for (const ShownCase& c : w1251) EXPECT_EQ(windows_1251_char(c.code), c.shown) << int{c.code};
}

TEST(CodePages, TypedCharactersConvertBackToTheirByte) {
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
        const auto b = static_cast<unsigned char>(code);
        // Undefined slots are left out: they share U+FFFD, so there is no single byte to return
        // to.
        if (windows_1250_char(b) != U'\uFFFD') {
            EXPECT_EQ(windows_1250_code(windows_1250_char(b)), b) << code;
        }
        if (windows_1251_char(b) != U'\uFFFD') {
            EXPECT_EQ(windows_1251_code(windows_1251_char(b)), b) << code;
        }
    }
    // 0 reports a character that the page lacks. It is also the code of U+0000, so the result
    // alone cannot tell the two apart.
    EXPECT_EQ(windows_1250_code(U'Ђ'), 0);  // not in the Latin code page
    EXPECT_EQ(windows_1251_code(U'Š'), 0);
    EXPECT_EQ(windows_1250_code(U'\uFFFD'), 0);
    EXPECT_EQ(windows_1251_code(U'\uFFFD'), 0);
    // The same byte stands for different letters in the two pages, so a code means nothing without
    // its page.
    EXPECT_EQ(windows_1251_code(U'ж'), 0xE6);
    EXPECT_EQ(windows_1250_code(U'ć'), 0xE6);
}

TEST(ShownText, ConvertsEveryByte) {
    EXPECT_EQ(shown_text("D`AK", "Kaltis", 0), U"DžAK");
    // The literal is split because a hex escape takes in every hex digit that follows, and the A
    // would become part of it.
    EXPECT_EQ(shown_text("D\x9E" "AK", "Arial", 238), U"DžAK");
    EXPECT_EQ(shown_text("QUBAV", "C_Kaltis", 0), U"ЉУБАВ");
    EXPECT_EQ(shown_text("", "Arial", 204), U"");
    // The length is given on both sides, since a plain literal would end at the zero byte and the
    // test would compare only "A".
    EXPECT_EQ(shown_text(std::string_view("A\0B", 3), "Arial", 0), std::u32string(U"A\0B", 3));
}

}  // namespace
}  // namespace kaltis::platform
