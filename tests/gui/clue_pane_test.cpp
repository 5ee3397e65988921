/*
 * Checks the clue panes both through the session state they leave behind and pixel by pixel
 * against text drawn separately on a scratch surface. A test makes a small grid the puzzle, builds
 * the panes from a start field, and then, where it needs them, sets up the scroll bars, moves them
 * or marks a clue. The fixture tests work on one shared program object, so the fixture empties the
 * puzzle and the panes before and after each of them. The order matters: letter choices and font
 * come before a build, a build before the bars are set up, and the bars before they are moved.
 */
#include <QImage>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/clues/clue_mark.h"
#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_icons.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "../support/model_fixture.h"
#include "../support/startup_state.h"
#include "core/files/puzzle_source.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/font_map.h"
#include "platform/fonts.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

using platform::FontSpec;
using platform::PictureBox;
using platform::Rgb;

// The colour that white pane background takes under a mark: red and green stay at 0xFF and blue
// drops to 0x7F. Pixel checks for a mark compare with it, so they must look where no text is
// drawn.
constexpr Rgb marked_white{0xFF, 0xFF, 0x7F};
constexpr int limit = 141;  // pane width 161 less 20

// One line as the pane should show it.
struct Shown {
    int line;  // 0-based
    std::string text;
    // Left empty, the line has text only, so a plain line can be written with just its number and
    // text.
    std::optional<MediaIcon> icon = std::nullopt;
};

::testing::AssertionResult same_pixels(const QImage& actual, const QImage& expected) {
    // The sizes must agree before the loops run, because they read the expected image at the
    // actual image's coordinates.
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// Measures at 9 points in whatever display font the session holds at the moment of the call, so
// the font has to be set first. The size stays 9 even when the pane draws smaller, because
// wrapping is decided at 9 points.
int width9(const std::string& bytes) { return platform::text_width(bytes, FontSpec{testing::program().session.display_font, 9}); }

// Gives each test an empty puzzle, two empty panes and Latin letters in the YuAscii layout, and
// holds the helpers that load a grid, build the panes and say what they should look like.
class ClueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before set_display_font below replaces it, so that TearDown can put it back.
        saved_font_ = testing::program().session.display_font;
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        set_display_font(testing::program(), font_kaltis);
        connect_clue_panes(testing::program());
        
        reset_panes();
    }
    void TearDown() override {
        reset_panes();
        set_display_font(testing::program(), saved_font_);
    }

    // Empty puzzle, empty panes, no marks, scroll bars disarmed.
    void reset_panes() {
        // Disarmed, a bar can change its value without moving its pane. Calling
        // setup_clue_scroll_bars leaves the bars armed again, as the scroll tests rely on.
        testing::program().session.panes.scroll_armed = false;
        // Replaces the whole model, so the direction has to be set in a second edit after it; set
        // earlier, it would be overwritten.
        testing::program().game.edit_model([&](PuzzleModel& model) { model = PuzzleModel{}; });
        testing::program().game.edit_model([&](PuzzleModel& model) { model.selection_direction = Direction::Across; });
        // build_clue_panes gets only a start field as argument and takes the choice of panes from
        // here. With the puzzle already empty, building both wipes what the last test drew.
        testing::program().session.panes.to_build = PanesToBuild::Both;
        build_clue_panes(testing::program(), 1, 1);
    }

    // The grid as rows of cells (testing::clue_model), made the puzzle.
    void load(std::vector<std::string> rows, ContinuationLayout layout = ContinuationLayout::None,
              const std::map<Long, std::string>& across = {}, const std::map<Long, std::string>& down = {}) {
        // In a row, A starts an across word, D a down word and B one of each, while '.' and '#'
        // take no number. So "BD#A" has across words 1 and 3 and down words 1 and 2. A word
        // missing from the maps gets a default clue, such as V2 for across word 2.
        PuzzleModel m = testing::clue_model(std::move(rows), layout, across, down);
        m.continuation_count = 1;
        m.selection_direction = Direction::Across;
        testing::program().game.edit_model([&](PuzzleModel& model) { model = std::move(m); });
    }

    // The start field is counted from 1. A build does not set up the scroll bars, so a test that
    // moves them calls setup_clue_scroll_bars afterwards with the start number and the word
    // counts.
    void build(Integer col = 1, Integer row = 1, PanesToBuild which = PanesToBuild::Both) {
        testing::program().session.panes.to_build = which;
        build_clue_panes(testing::program(), col, row);
    }

    // Here d is 1 for across and 2 for down, while the arrays count from 0. The numbered checks on
    // session.panes.pane[0] therefore concern pane(1).
    static PictureBox& pane(int d) { return *testing::program().main_window.clue_panes[d - 1]; }
    static platform::ScrollBar& bar(int d) { return *testing::program().main_window.clue_bars[d - 1]; }

    // What pane d should look like with these lines and nothing else.
    static QImage expected(int d, const std::vector<Shown>& lines) {
        // Sized like the real pane, so that the two images can be compared pixel for pixel.
        PictureBox scratch(nullptr, pane(d).surface_width(), pane(d).surface_height());
        for (const Shown& s : lines) {
            scratch.draw_text(15, 15 * s.line, s.text, pane(d).font, platform::black);
            // The icon stands in the left margin, at x = 2, before the text at x = 15.
            if (s.icon) draw_media_icon(scratch, *s.icon, 2, 15 * s.line);
        }
        return scratch.image();
    }

    // Recovers the word numbers from the drawn text, "12: ^A[A VODE" giving 12. It reads no
    // further than entry_count, since slots after that hold no number and std::stol would throw on
    // an empty text.
    static std::vector<Long> shown_numbers(int d) {
        std::vector<Long> numbers;
        for (int k = 1; k <= testing::program().session.panes.pane[d - 1].entry_count; ++k) {
            const std::string& t = testing::program().session.panes.pane[d - 1].entries[k - 1].text;
            numbers.push_back(std::stol(t.substr(0, t.find(':'))));
        }
        return numbers;
    }

    std::string saved_font_;
};

// --- building ---------------------------------------------------------------

using ClueBuild = ClueFixture;

TEST_F(ClueBuild, MediaClueShowsPictureIconThenNumberAndClueInCapitals) {
    // Eleven down words first, so the across clue is number 12.
    load({"DDDDDDDDDDDA.."}, ContinuationLayout::None, {{12, "/slika.bmp/~a{a vode"}});
    // The part between the two slashes goes to media and the rest becomes the text. Capitals in
    // this layout reach the national letters too: ~ becomes ^ and { becomes [, so "~a{a" is drawn
    // as "^A[A".
    build();
    ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 1);
    const ClueEntry& e = testing::program().session.panes.pane[0].entries[0];
    EXPECT_EQ(e.text, "12: ^A[A VODE");
    EXPECT_EQ(e.media, "slika.bmp");
    // Column 12 because eleven D cells precede the word; columns and rows of an entry count from
    // 1.
    EXPECT_EQ(e.column, 12);
    EXPECT_EQ(e.row, 1);
    EXPECT_EQ(e.lines, 1);
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, "12: ^A[A VODE", MediaIcon::Picture}})));
}

// A clue as stored, the media name expected from it, and the icon, where nullopt means that the
// margin stays blank.
struct IconCase {
    const char* clue;
    const char* media;
    std::optional<MediaIcon> icon;
};

TEST_F(ClueBuild, IconIsChosenByTheExactCaseOfTheEnding) {
    // An ending counts when it is all small or all capital letters, so "a.BMP" gets an icon but
    // "slika.Bmp" and "a.bMP" do not. The dot belongs to the ending, which leaves "bmp" alone
    // without one. Blanks around the name are cut, and an empty name between two slashes is still
    // removed from the text.
    const std::vector<IconCase> cases = {
        {"/a.bmp/ok", "a.bmp", MediaIcon::Picture}, {"/a.BMP/ok", "a.BMP", MediaIcon::Picture},
        {"/a.txt/ok", "a.txt", MediaIcon::Text},    {"/a.TXT/ok", "a.TXT", MediaIcon::Text},
        {"/a.wav/ok", "a.wav", MediaIcon::Sound},   {"/a.WAV/ok", "a.WAV", MediaIcon::Sound},
        {"/a.mid/ok", "a.mid", MediaIcon::Sound},   {"/a.MID/ok", "a.MID", MediaIcon::Sound},
        {"/a.avi/ok", "a.avi", MediaIcon::Video},   {"/a.AVI/ok", "a.AVI", MediaIcon::Video},
        {"/  film.avi /ok", "film.avi", MediaIcon::Video},
        {"/slika.Bmp/ok", "slika.Bmp", std::nullopt},
        {"/a.bMP/ok", "a.bMP", std::nullopt},
        {"/a.gif/ok", "a.gif", std::nullopt},
        {"/bmp/ok", "bmp", std::nullopt},
        {"//ok", "", std::nullopt},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.clue);
        // Each case loads a fresh puzzle, so a media name or icon from the case before must not
        // survive the build.
        load({"A"}, ContinuationLayout::None, {{1, c.clue}});
        build();
        ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 1);
        EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].media, c.media);
        EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].text, "1: OK");
        EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, "1: OK", c.icon}})));
    }
}

// Needs no fixture, since it draws on its own boxes and leaves the shared program alone.
TEST(ClueIcons, TheFourKindsLookDifferent) {
    std::vector<QImage> icons;
    for (MediaIcon i : {MediaIcon::Picture, MediaIcon::Text, MediaIcon::Sound, MediaIcon::Video}) {
        PictureBox scratch(nullptr, media_icon_size, media_icon_size);
        // A colour meant to be found again: any pixel still holding it after the icon is drawn was
        // not covered.
        scratch.fill_rect(0, 0, 11, 11, Rgb{1, 2, 3});
        draw_media_icon(scratch, i, 0, 0);
        icons.push_back(scratch.image());
    }
    PictureBox blank(nullptr, media_icon_size, media_icon_size);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Opaque: nothing of what lay under it shows through.
        for (int y = 0; y < media_icon_size; ++y)
            for (int x = 0; x < media_icon_size; ++x) ASSERT_NE(icons[i].pixel(x, y), qRgb(1, 2, 3));
        // A plain background rectangle would pass the check for opacity, so the icon must also
        // differ from a box nothing was drawn on.
        EXPECT_FALSE(same_pixels(icons[i], blank.image()));
        // Starting j after i compares each pair once and never an icon with itself.
        for (std::size_t j = i + 1; j < icons.size(); ++j) EXPECT_FALSE(same_pixels(icons[i], icons[j])) << i << " " << j;
    }
}

TEST_F(ClueBuild, SlashWithoutSecondSlashIsAnOrdinaryClueShownWhole) {
    // A media name needs a closing slash. With only the first one present, nothing is split off:
    // the slash is kept in the text and media stays empty.
    load({"A"}, ContinuationLayout::None, {{1, "/slika.bmp"}});
    build();
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].text, "1: /SLIKA.BMP");
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].media, "");
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, "1: /SLIKA.BMP"}})));
}

TEST_F(ClueBuild, LongClueWrapsAtTheLastBlankThatFitsAndTheNextEntryFollows) {
    // These two guard the test itself: if the font's widths let the whole clue fit, or kept the
    // first three words from fitting, the break expected below would be the wrong one.
    ASSERT_LE(width9("1: PRVA DRUGA TRE]A"), limit);
    ASSERT_GT(width9("1: PRVA DRUGA TRE]A ^ETVRTA"), limit);
    load({"AA"}, ContinuationLayout::None, {{1, "prva druga tre}a ~etvrta"}});
    build();
    ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 2);
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].lines, 2);
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[1].lines, 1);
    EXPECT_EQ(testing::program().session.panes.pane[0].last_line, 2);
    EXPECT_TRUE(same_pixels(pane(1).image(),
                            expected(1, {{0, "1: PRVA DRUGA TRE]A"}, {1, "^ETVRTA"}, {2, "2: V2"}})));
}

TEST_F(ClueBuild, SingleOverlongWordIsBrokenAfterItsFirstCharacterAgainAndAgain) {
    // Finds the longest run of M that still fits, measured rather than fixed, so the test follows
    // the widths of the installed font.
    std::size_t fit = 1;
    while (width9(std::string(fit + 1, 'M')) <= limit) ++fit;
    // "1: M..M" gives up its only blank; the word then loses a letter a line
    // until it fits.
    load({"A"}, ContinuationLayout::None, {{1, std::string(fit + 2, 'm')}});
    build();
    // One line holds "1:", then the fit + 2 letters lose two, one to a line, and the remaining fit
    // letters make the fourth line.
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].lines, 4);
    EXPECT_TRUE(same_pixels(pane(1).image(),
                            expected(1, {{0, "1:"}, {1, "M"}, {2, "M"}, {3, std::string(fit, 'M')}})));
}

TEST_F(ClueBuild, EntriesStartOnlyWhileAtMostFourteenLinesAreUsed) {
    const std::string two_lines = "prva druga tre}a ~etvrta";
    struct Case {
        const char* what;
        Long wrapped;  // number of the across word whose clue takes two lines, 0 none
        Integer entries;
        Integer last_line;
    };
    const std::vector<Case> cases = {
        {"fourteen single lines, the 15th entry on line 15", 0, 15, 14},
        {"a two-line 13th entry fills line 14 with the 14th", 13, 14, 14},
        {"a two-line 15th entry runs on below", 15, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<Long, std::string> across;
        if (c.wrapped != 0) across[c.wrapped] = two_lines;
        load({"AAAAAAAAAAAAAAAAAAAA"}, ContinuationLayout::None, across);
        build();
        const PaneState& across_pane = testing::program().session.panes.pane[0];
        EXPECT_EQ(across_pane.entry_count, c.entries);
        EXPECT_EQ(across_pane.last_line, c.last_line);
        // The entry keeps its clue as one unbroken text; wrapping shows in the line count and in
        // the drawing only.
        EXPECT_EQ(across_pane.entries[c.entries - 1].text,
                  std::to_string(c.entries) + ": " +
                      (c.wrapped == c.entries ? "PRVA DRUGA TRE]A ^ETVRTA" : "V" + std::to_string(c.entries)));
        // The slot just after the last entry must be blank. The second case needs this most: the
        // first left "15: V15" in the slot that now has to be empty.
        EXPECT_EQ(across_pane.entries[c.entries].text, "");
    }
    // The 15th entry is drawn at y = 210, just below the pane: the 14th
    // fills the last visible line.
    load({"AAAAAAAAAAAAAAAAAAAA"});
    build();
    std::vector<Shown> lines;
    // Entry k is expected on line k - 1, so the 14th starts at y = 195 and ends with the pane at
    // 210. The 15th is left out although it is counted in the pane's state.
    for (int k = 1; k <= 14; ++k) lines.push_back({k - 1, std::to_string(k) + ": V" + std::to_string(k)});
    EXPECT_EQ(pane(1).surface_height(), 210);
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, lines)));
}

// A layout, a start field, and the fields whose words should be listed, as column and row in the
// order expected.
struct ScanCase {
    const char* what;
    ContinuationLayout layout;
    Integer start_col, start_row;
    std::vector<std::pair<Integer, Integer>> fields;
};

TEST_F(ClueBuild, ScanRunsFromTheStartFieldInTheLayoutsOrder) {
    // The grid is 3 by 2 and each cell starts an across word. From column 2, row 1, a scan by rows
    // finishes row 1 and takes the whole of row 2, giving five fields; a scan by columns takes
    // both fields of column 2 and then of column 3, giving four. A start column of 4 lies outside
    // and yields nothing, rather than going on to the next row.
    const std::vector<ScanCase> cases = {
        {"row by row", ContinuationLayout::None, 2, 1, {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {"stacked continuations row by row", ContinuationLayout::Stacked, 1, 2, {{1, 2}, {2, 2}, {3, 2}}},
        {"side by side column by column", ContinuationLayout::SideBySide, 2, 1, {{2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {"start field outside the grid", ContinuationLayout::None, 4, 1, {}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        load({"AAA", "AAA"}, c.layout);
        build(c.start_col, c.start_row);
        ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, static_cast<Integer>(c.fields.size()));
        for (std::size_t k = 0; k < c.fields.size(); ++k) {
            const ClueEntry& e = testing::program().session.panes.pane[0].entries[k];
            // Checks the position and, below, that the number shown is the one the model gives to
            // that field.
            EXPECT_EQ(std::pair(e.column, e.row), c.fields[k]) << "entry " << k + 1;
            // Numbered in the same order, so the numbers rise by one.
            EXPECT_EQ(e.text.substr(0, e.text.find(':')), std::to_string(testing::program().game.model().word_number(e.column, e.row)));
        }
    }
}

TEST_F(ClueBuild, DownPaneTakesTheDownCluesOfFieldsWithBothWords) {
    // Field 1 starts a word in both directions and gets two different clues, so a pane that took
    // the clue of the wrong direction would be noticed.
    load({"BD#A"}, ContinuationLayout::None, {{1, "prvo"}}, {{1, "drugo"}});
    build();
    EXPECT_EQ(shown_numbers(1), (std::vector<Long>{1, 3}));
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{1, 2}));
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].text, "1: PRVO");
    EXPECT_EQ(testing::program().session.panes.pane[1].entries[0].text, "1: DRUGO");
}

// A clue typed in Latin, as the authoring tool stores it: the pane draws its
// Lj, Nj and Dž as the one letter, in capitals like the rest of the clue, in
// either script and code layout.
TEST_F(ClueBuild, DigraphsOfAClueTypedInLatinAreDrawnAsCapitalsInBothScripts) {
    const std::optional<std::string> clue = file_spelling("Ljut konj, d\u017eak");
    ASSERT_TRUE(clue);
    ASSERT_EQ(*clue, "Qut kow, xak");
    struct Case {
        LetterChoices choices;
        std::string_view font;
        std::string bytes;   // the entry as drawn
        std::string screen;  // what those bytes show
        // A drawing that must not appear: only the first half of each pair is a capital there. It
        // is empty for Cyrillic, where each of these letters is a single sign.
        std::string title_case;  // the same with the digraphs in title case, "" for none
    };
    const std::string cyrillic = "1: \u0409\u0423\u0422 \u041a\u041e\u040a, \u040f\u0410\u041a";
    // The literals are cut after \x8E and \x9E because A is a hexadecimal digit too; written in
    // one piece, the escape would swallow it.
    const std::vector<Case> cases = {
        {{Script::Latin, KeyboardCode::YuAscii}, font_kaltis, "1: LJUT KONJ, D@AK", "1: LJUT KONJ, D\u017dAK",
         "1: LjUT KONj, D`AK"},
        {{Script::Latin, KeyboardCode::Unikod}, font_arial, "1: LJUT KONJ, D\x8E" "AK", "1: LJUT KONJ, D\u017dAK",
         "1: LjUT KONj, D\x9E" "AK"},
        {{Script::Cyrillic, KeyboardCode::YuAscii}, font_c_kaltis, "1: QUT KOW, XAK", cyrillic, ""},
        {{Script::Cyrillic, KeyboardCode::Unikod}, font_arial, "1: \x8A\xD3\xD2 \xCA\xCE\x8C, \x8F\xC0\xCA",
         cyrillic, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Both the choices and the font have to be in place before the build, which converts the
        // stored clue to the bytes to draw. The same stored clue serves all four cases.
        testing::program().game.set_choices(c.choices);
        set_display_font(testing::program(), std::string(c.font));
        load({"A"}, ContinuationLayout::None, {{1, *clue}});
        build();
        ASSERT_EQ(testing::program().session.panes.pane[0].entry_count, 1);
        const ClueEntry& e = testing::program().session.panes.pane[0].entries[0];
        EXPECT_EQ(e.text, c.bytes);
        EXPECT_EQ(e.lines, 1);
        // Ties the bytes to what a reader sees: equal images alone would only prove that the pane
        // drew these bytes, not that they stand for the right letters.
        EXPECT_EQ(platform::shown_utf8(c.bytes, pane(1).font.name, pane(1).font.charset), c.screen);
        EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, c.bytes}})));
        if (!c.title_case.empty()) {
            EXPECT_FALSE(same_pixels(pane(1).image(), expected(1, {{0, c.title_case}})));
        }
    }
}

TEST_F(ClueBuild, UnikodDrawsAtEightPointsButWrapsAtNine) {
    testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::Unikod});
    set_display_font(testing::program(), font_arial);
    const FontSpec eight{"Arial", 8, false, false, charset_east_europe};
    // The clue is chosen to fit at 8 points and to be too wide at 9. Only then does the break
    // before "S" prove that the wrap is measured at 9 while the pane draws at 8.
    ASSERT_LE(platform::text_width("1: KRATAK OPIS POJMA S", eight), limit);
    ASSERT_GT(width9("1: KRATAK OPIS POJMA S"), limit);
    load({"A"}, ContinuationLayout::None, {{1, "kratak opis pojma s"}});
    build();
    EXPECT_EQ(pane(1).font.points, 8);
    EXPECT_EQ(pane(1).font.charset, charset_east_europe);
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].lines, 2);
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, "1: KRATAK OPIS POJMA"}, {1, "S"}})));
}

TEST_F(ClueBuild, RebuildingOnePaneLeavesTheOtherAlone) {
    load({"BBBB"});
    build();
    const QImage down_before = pane(2).image();
    // Starts the across pane at word 3 and leaves the down pane out. Had that been rebuilt as
    // well, its list would begin at 3 instead of staying 1 to 4.
    build(3, 1, PanesToBuild::Across);
    EXPECT_EQ(shown_numbers(1), (std::vector<Long>{3, 4}));
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{1, 2, 3, 4}));
    EXPECT_EQ(testing::program().session.panes.pane[1].last_line, 3);
    EXPECT_TRUE(same_pixels(pane(2).image(), down_before));
}

TEST_F(ClueBuild, EnormousClueStopsCountingFarBelowThePane) {
    // 100 000 letters without a blank would take a line for each letter.
    load({"AA"}, ContinuationLayout::None, {{1, std::string(100000, 'm')}, {2, "kraj"}});
    build();
    // The first entry alone uses far more than 14 lines, so "kraj" is never started.
    EXPECT_EQ(testing::program().session.panes.pane[0].entry_count, 1);
    // Counting lines stops at 256, which puts last_line at 255 because that counts from 0. What is
    // visible does not change: "1:" on the first line and a single M on each of the other
    // thirteen.
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].lines, 256);
    EXPECT_EQ(testing::program().session.panes.pane[0].last_line, 255);
    std::vector<Shown> lines{{0, "1:"}};
    for (int k = 1; k < 14; ++k) lines.push_back({k, "M"});
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, lines)));
}

TEST_F(ClueBuild, LongClueOfManyWordsWrapsLikeAShortOne) {
    // The line search starts from a prefix of the text; the blanks far
    // beyond it must not change where the first lines end.
    std::string clue = "prva druga tre}a ~etvrta";
    for (int k = 0; k < 200; ++k) clue += " a";
    load({"A"}, ContinuationLayout::None, {{1, clue}});
    build();
    // Fills the second line as the wrap should, adding " A" for as long as the result still fits.
    std::string second_line = "^ETVRTA";
    while (width9(second_line + " A") <= limit) second_line += " A";
    const QImage shown = pane(1).image();
    const QImage top_two = expected(1, {{0, "1: PRVA DRUGA TRE]A"}, {1, second_line}});
    // Compares the top 30 pixels, two lines of 15, over the full width of 161. The rest of the
    // clue runs on below and is not part of the check.
    EXPECT_TRUE(same_pixels(shown.copy(0, 0, 161, 30), top_two.copy(0, 0, 161, 30)));
}

// --- scroll bars and scrolling ----------------------------------------------

using ClueScroll = ClueFixture;

// Numbers 1..7 along the row: across words 1, 3, 4, 6; down words 2, 3, 5, 6, 7.
const std::vector<std::string> mixed_row = {"ADBADBD"};
// The same with down word 8 below: down words 2, 3, 5, 6, 7, 8.
const std::vector<std::string> mixed_rows = {"ADBADBD", "D......"};

// start_number is the number of the first numbered field in the window. The two values are places,
// counted from 1, in the list of across words and in the list of down words.
struct SetupCase {
    Long start_number;
    int across_value, down_value;
};

TEST_F(ClueScroll, SetUpPutsEachBarAtItsFirstShownEntryWithoutMovingThePanes) {
    // A bar goes to the first word of its direction whose number is not below the start number.
    // For 5, the across words 1, 3, 4, 6 give 6, the fourth, and the down words 2, 3, 5, 6, 7, 8
    // give 5, the third.
    const std::vector<SetupCase> cases = {
        {1, 1, 1},  // across only: the down pane shows down word 2, its first
        {2, 2, 1},  // down only: the across pane shows 3, its second word
        {3, 2, 2},  // both
        {5, 4, 3},
        {7, 4, 5},  // across words all before 7: one past the end, held at the maximum
        {8, 4, 6},
        {0, 1, 1},  // the window held no numbered field
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.start_number);
        load(mixed_rows);
        build();
        const std::vector<Long> across_before = shown_numbers(1);
        // Armed on purpose: setting up changes the bars' values, and even so that must not scroll
        // the panes.
        testing::program().session.panes.scroll_armed = true;
        // The last two arguments are the numbers of across and down words, which become the maxima
        // of the bars.
        setup_clue_scroll_bars(testing::program(), c.start_number, 4, 6);
        EXPECT_TRUE(testing::program().session.panes.scroll_armed);
        EXPECT_EQ(bar(1).maximum(), 4);
        EXPECT_EQ(bar(2).maximum(), 6);
        for (int d = 1; d <= 2; ++d) {
            EXPECT_EQ(bar(d).minimum(), 1);
            EXPECT_EQ(bar(d).singleStep(), 1);
            EXPECT_EQ(bar(d).pageStep(), pane_page_step);
            // The remembered value must start equal to the bar's, because a later move is worked
            // out as the step from one to the other.
            EXPECT_EQ(testing::program().session.panes.pane[d - 1].scroll_value, bar(d).value());
        }
        EXPECT_EQ(bar(1).value(), c.across_value);
        EXPECT_EQ(bar(2).value(), c.down_value);
        EXPECT_EQ(shown_numbers(1), across_before);
    }
}

TEST_F(ClueScroll, PuzzleWithoutDownWordsHasAnEmptyDownPaneAndAStillBar) {
    load({"AAA"});
    build();
    setup_clue_scroll_bars(testing::program(), 1, 3, 0);
    EXPECT_EQ(testing::program().session.panes.pane[1].entry_count, 0);
    EXPECT_TRUE(same_pixels(pane(2).image(), expected(2, {})));
    // A bar cannot run from 1 to 0; 1..1 leaves it nowhere to go.
    EXPECT_EQ(bar(2).minimum(), 1);
    EXPECT_EQ(bar(2).maximum(), 1);
    EXPECT_EQ(bar(2).value(), 1);
    EXPECT_EQ(testing::program().session.panes.pane[1].scroll_value, 1);
}

// The value given to the bar and the across numbers the pane should list afterwards.
struct MoveCase {
    int value;
    std::vector<Long> across_shown;
};

TEST_F(ClueScroll, BarMovesTheAcrossPaneByWholeAcrossEntries) {
    load(mixed_row);
    build();
    setup_clue_scroll_bars(testing::program(), 1, 4, 5);
    // The moves follow one another, each starting where the last one ended. With across words 1,
    // 3, 4, 6, going from value 2 to 4 steps over 4 and lands on 6.
    const std::vector<MoveCase> moves = {
        {2, {3, 4, 6}},  // arrow down: the next across word
        {4, {6}},        // by two: on to the last one
        {3, {4, 6}},     // back up, past the down word 5
        {1, {1, 3, 4, 6}},
    };
    for (const MoveCase& m : moves) {
        SCOPED_TRACE(m.value);
        // The pane is rebuilt within this call, so its entries can be checked straight away.
        bar(1).setValue(m.value);
        EXPECT_EQ(shown_numbers(1), m.across_shown);
        EXPECT_EQ(testing::program().session.panes.pane[0].scroll_value, m.value);
    }
    // Moving the across bar must leave the down pane as it was built.
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{2, 3, 5, 6, 7}));
}

TEST_F(ClueScroll, DisarmedBarDoesNotMoveThePane) {
    load(mixed_row);
    build();
    setup_clue_scroll_bars(testing::program(), 1, 4, 5);
    // Has to come after the bars are set up, which arms them. The bar then moves to 3 while the
    // remembered value stays at 1.
    testing::program().session.panes.scroll_armed = false;
    bar(1).setValue(3);
    EXPECT_EQ(shown_numbers(1), (std::vector<Long>{1, 3, 4, 6}));
    EXPECT_EQ(testing::program().session.panes.pane[0].scroll_value, 1);
}

TEST_F(ClueScroll, PastTheEndOnlyTheRememberedValueChanges) {
    // Down words 1, 2, 3 lie before the start word 4: the down pane is empty
    // and its bar stands at the maximum.
    load({"DDDAAA"});
    // Starts at the field of across word 4, behind the three down words.
    build(4, 1);
    setup_clue_scroll_bars(testing::program(), 4, 3, 3);
    ASSERT_EQ(testing::program().session.panes.pane[1].entry_count, 0);
    ASSERT_EQ(bar(2).value(), 3);

    // Shows that a move is a step and not a place in the list: value 2 brings up word 3, because
    // one step back from behind the end reaches the last word.
    bar(2).setValue(2);  // up by one from after the end: the last down word
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{3}));
    const QImage at_end = pane(2).image();

    bar(2).setValue(3);  // down again: no further down word
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{3}));
    EXPECT_TRUE(same_pixels(pane(2).image(), at_end));
    // The failed step down is still remembered, so the next move to 1 counts as two steps up, from
    // word 3 to word 1.
    EXPECT_EQ(testing::program().session.panes.pane[1].scroll_value, 3);

    bar(2).setValue(1);  // up by two from word 3: word 1
    EXPECT_EQ(shown_numbers(2), (std::vector<Long>{1, 2, 3}));
}

TEST_F(ClueScroll, UnchangedValueRebuildsInPlaceWithTheCurrentConversion) {
    load({"AAA"}, ContinuationLayout::None, {{2, "qwx"}});
    build();
    setup_clue_scroll_bars(testing::program(), 1, 3, 0);
    bar(1).setValue(2);
    ASSERT_EQ(testing::program().session.panes.pane[0].entries[0].text, "2: LjNjD`");

    // Converted text is kept in the entries, so the new letters and font show only after a
    // rebuild. The direct call below finds the bar and the remembered value both at 2, a step of
    // zero, and builds again from the same entry.
    testing::program().game.set_choices(LetterChoices{Script::Cyrillic, KeyboardCode::YuAscii});
    set_display_font(testing::program(), font_c_kaltis);
    scroll_clue_pane(testing::program(), Direction::Across);
    EXPECT_EQ(shown_numbers(1), (std::vector<Long>{2, 3}));
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].text, "2: QWX");
    EXPECT_EQ(pane(1).font.name, font_c_kaltis);
    EXPECT_EQ(testing::program().session.panes.pane[0].scroll_value, 2);
}

// --- the clue mark ------------------------------------------------------------

// Across entries on lines 1, 2-3, 4 and 5; one down entry.
class ClueMark : public ClueFixture {
protected:
    void SetUp() override {
        // Must come first, because it empties the puzzle and would wipe the grid loaded below.
        ClueFixture::SetUp();
        load({"AAAB"}, ContinuationLayout::None, {{2, "prva druga tre}a ~etvrta"}});
        build();
        ASSERT_EQ(testing::program().session.panes.pane[0].entries[1].lines, 2);
        // Both panes are kept as drawn without a mark, as the state that unmarking has to restore
        // exactly.
        plain_[0] = pane(1).image();
        plain_[1] = pane(2).image();
    }
    // Rows of the pane at its right edge, where no text reaches.
    static bool row_marked(int d, int y) { return pane(d).pixel(160, y) == marked_white; }
    static bool row_plain(int d, int y) { return pane(d).pixel(160, y) == platform::white; }
    QImage plain_[2];
};

// Lines of a mark count from 1, unlike Shown::line and last_line. A first line of 0 in the session
// means that the pane has no mark.
struct MarkCase {
    int line;
    Integer first, last;
};

TEST_F(ClueMark, ClueMarkInvertsTheEntrysLinesAcrossThePaneAndComesOffAgain) {
    // Any line of an entry marks the whole entry: 2 and 3 both belong to the two-line entry and
    // give 2 to 3.
    const std::vector<MarkCase> cases = {
        {1, 1, 1}, {2, 2, 3}, {3, 2, 3}, {4, 4, 4},
        {5, 5, 5},
        {9, 5, 5},  // below the last entry: the last entry
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.line);
        mark_clue(testing::program(), Direction::Across, c.line);
        EXPECT_EQ(testing::program().session.clue_marks.first[0], c.first);
        EXPECT_EQ(testing::program().session.clue_marks.last[0], c.last);
        // From 2 pixels above the first line to 2 above the line after the last.
        const int top = 15 * (c.first - 1) - 2;
        const int bottom = 15 * c.last - 2;
        EXPECT_TRUE(row_marked(1, std::max(top, 0)));
        EXPECT_TRUE(row_marked(1, bottom));
        // Together with the check at the right edge, this shows that the mark spans the full
        // width.
        EXPECT_TRUE(pane(1).pixel(0, bottom) == marked_white);
        if (top > 0) {
            EXPECT_TRUE(row_plain(1, top - 1));
        }
        EXPECT_TRUE(row_plain(1, bottom + 1));
        unmark_clue(testing::program(), Direction::Across);
        EXPECT_EQ(testing::program().session.clue_marks.first[0], 0);
        EXPECT_EQ(testing::program().session.clue_marks.last[0], 0);
        EXPECT_TRUE(same_pixels(pane(1).image(), plain_[0]));
    }
}

TEST_F(ClueMark, MarkMovesToTheOtherPane) {
    mark_clue(testing::program(), Direction::Across, 2);
    // Only one pane holds a mark at a time: marking here must also take off the one in the across
    // pane, in the drawing and in the session.
    mark_clue(testing::program(), Direction::Down, 1);
    EXPECT_TRUE(same_pixels(pane(1).image(), plain_[0]));
    EXPECT_EQ(testing::program().session.clue_marks.first[0], 0);
    EXPECT_TRUE(row_marked(2, 0));
    EXPECT_EQ(testing::program().session.clue_marks.first[1], 1);
    mark_clue(testing::program(), Direction::Across, 4);
    EXPECT_TRUE(same_pixels(pane(2).image(), plain_[1]));
    EXPECT_TRUE(row_marked(1, 58));
}

TEST_F(ClueMark, MarkingAgainInTheSamePaneLeavesOneMark) {
    mark_clue(testing::program(), Direction::Across, 1);
    mark_clue(testing::program(), Direction::Across, 4);
    EXPECT_TRUE(row_plain(1, 5));
    EXPECT_TRUE(row_marked(1, 50));
    unmark_clue(testing::program(), Direction::Across);
    EXPECT_TRUE(same_pixels(pane(1).image(), plain_[0]));
}

TEST_F(ClueMark, EmptyPaneShowsNoMark) {
    // A single across word leaves the down pane without entries, so there is nothing to mark.
    load({"A"});
    build();
    const QImage empty = pane(2).image();
    mark_clue(testing::program(), Direction::Down, 1);
    EXPECT_TRUE(same_pixels(pane(2).image(), empty));
    EXPECT_EQ(testing::program().session.clue_marks.first[1], 0);
}

TEST_F(ClueMark, RebuildForgetsTheWipedMark) {
    mark_clue(testing::program(), Direction::Across, 1);
    // The rebuild paints over the mark, and the session must forget it too. Otherwise the
    // unmarking below would invert plain rows and so draw a mark instead of removing one.
    build(1, 1, PanesToBuild::Across);
    EXPECT_EQ(testing::program().session.clue_marks.first[0], 0);
    unmark_clue(testing::program(), Direction::Across);
    EXPECT_TRUE(same_pixels(pane(1).image(), plain_[0]));
}

TEST_F(ClueMark, ScrollingMarksTheSelectedClueWhereItNowStands) {
    setup_clue_scroll_bars(testing::program(), 1, 4, 1);
    // Scrolling marks the chosen clue when it stands in the pane being scrolled, which takes both
    // this number and the matching selection direction set below.
    testing::program().game.edit_chosen_clue([](ChosenClue& clue) { clue.number = 3; });
    
    testing::program().game.edit_model([&](PuzzleModel& model) { model.selection_direction = Direction::Across; });
    mark_clue(testing::program(), Direction::Across, 4);  // entry 3 on line 4

    bar(1).setValue(2);  // entries 2 (lines 1-2), 3, 4
    EXPECT_EQ(testing::program().session.clue_marks.first[0], 3);
    EXPECT_EQ(testing::program().session.clue_marks.last[0], 3);
    EXPECT_TRUE(row_marked(1, 35));
    EXPECT_TRUE(row_plain(1, 50));

    const QImage before = pane(1).image();
    scroll_clue_pane(testing::program(), Direction::Across);  // unchanged value: rebuilt in place, marked again
    EXPECT_TRUE(same_pixels(pane(1).image(), before));
    EXPECT_EQ(testing::program().session.clue_marks.first[0], 3);
}

TEST_F(ClueScroll, ThatFindsNothingKeepsTheMarkAsDrawn) {
    load({"DDDAAA"});
    build(4, 1);
    setup_clue_scroll_bars(testing::program(), 4, 3, 3);  // down pane empty, its bar at 3
    testing::program().game.edit_chosen_clue([](ChosenClue& clue) { clue.number = 3; });
    
    testing::program().game.edit_model([&](PuzzleModel& model) { model.selection_direction = Direction::Down; });
    bar(2).setValue(2);  // shows down word 3 and marks it
    ASSERT_EQ(testing::program().session.clue_marks.first[1], 1);
    const QImage marked = pane(2).image();
    ASSERT_EQ(marked.pixel(160, 0), qRgb(0xFF, 0xFF, 0x7F));
    // As nothing is redrawn, the mark must not be drawn again either: inverting the same rows
    // twice would take it off.
    bar(2).setValue(3);  // no further down word: nothing rebuilt
    EXPECT_TRUE(same_pixels(pane(2).image(), marked));
    EXPECT_EQ(testing::program().session.clue_marks.first[1], 1);
}

TEST_F(ClueMark, ScrollingLeavesTheMarkOfTheOtherDirectionAlone) {
    setup_clue_scroll_bars(testing::program(), 1, 4, 1);
    testing::program().game.edit_chosen_clue([](ChosenClue& clue) { clue.number = 3; });
    
    // The chosen number is still 3, and across word 3 will be in view, but the selection is now a
    // down word. The across pane must therefore stay unmarked after the move.
    testing::program().game.edit_model([&](PuzzleModel& model) { model.selection_direction = Direction::Down; });
    bar(1).setValue(2);
    EXPECT_EQ(testing::program().session.clue_marks.first[0], 0);
    EXPECT_TRUE(same_pixels(pane(1).image(), expected(1, {{0, "2: PRVA DRUGA TRE]A"}, {1, "^ETVRTA"}, {2, "3: V3"}, {3, "4: V4"}})));
}

}  // namespace
}  // namespace kaltis
