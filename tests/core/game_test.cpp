// The play through one game object, without a window: a sample played to
// the end, the selection against the desktop's own order of steps, two games
// side by side, and the save's bytes against the saver's.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "../support/word_extent_print.h"
#include "core/clues/clue_pane_rules.h"
#include "core/files/play_time_file.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/files/unsaved_letters.h"
#include "core/game/game.h"
#include "core/model/field_rules.h"
#include "core/view/selection_rules.h"

namespace kaltis {

namespace {

namespace fs = std::filesystem;

WordSpan across(Integer c1, Integer c2, Integer r) { return {c1, r, c2, r}; }
WordSpan down(Integer c, Integer r1, Integer r2) { return {c, r1, c, r2}; }

const std::vector<std::string> ukrstenica_files{"ukrstenica.pzm"};
const std::vector<std::string> velik_files{"velik001.pzm", "velik002.pzm", "velik003.pzm"};

// A sample's files, held in memory under the names of a folder of the
// test's own, where the saver can write them as well.
class SampleFiles {
public:
    explicit SampleFiles(const std::vector<std::string>& names) : names_(names) {
        for (const std::string& name : names) {
            bytes_[folder_.folder() + name] = testing::read_file(fs::path(KALTIS_SAMPLES) / name);
            folder_.put(name, bytes_[folder_.folder() + name]);
        }
    }

    // Read through a reader that never touches the disk.
    LoadedPuzzle load(const std::string& chosen) const {
        const FileReader from_memory = [this](const std::string& path) -> FileBytes {
            const auto found = bytes_.find(path);
            if (found == bytes_.end()) return std::nullopt;
            return found->second;
        };
        LoadResult result = read_puzzle(folder_.folder(), chosen, names_, from_memory);
        EXPECT_TRUE(result.ok()) << result.error();
        return std::move(*result);
    }
    const std::string& bytes_of(const std::string& name) const { return bytes_.at(folder_.folder() + name); }
    std::string on_disk(const std::string& name) const { return testing::read_file(folder_.path(name)); }

private:
    testing::TempFolder folder_;
    std::vector<std::string> names_;
    std::map<std::string, std::string> bytes_;
};

// What a listener heard, one word an event.
struct Heard : GameListener {
    std::vector<std::string> events;
    std::vector<SelectionOrigin> origins;
    void puzzle_opened() override { events.push_back("opened"); }
    void view_moved() override { events.push_back("view"); }
    void clue_chosen(SelectionOrigin) override { events.push_back("clue"); }
    void selection_changed(const SelectionChange& c) override {
        events.push_back("selection");
        origins.push_back(c.origin);
    }
    void letters_changed() override { events.push_back("letters"); }
    void entry_changed() override { events.push_back("entry"); }
    void display_changed() override { events.push_back("display"); }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Every entered letter of the grid, row by row, "." for none.
std::string entered(const PuzzleModel& m) {
    std::string letters;
    for (Integer r = 1; r <= m.grid_rows(); ++r)
        for (Integer c = 1; c <= m.grid_cols(); ++c) letters += entered_letter(m.grid.field_code(c, r)).value_or('.');
    return letters;
}

void type_word(Game& game, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(game.key_press(static_cast<int>(i), static_cast<char32_t>(keys[i])));
}

// The saver's bytes and the game's, for every continuation of the model.
void expect_save_matches_saver(const Game& game, const SampleFiles& files, const std::vector<std::string>& names) {
    const SaveResult saved = save_progress(game.model());
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(game.continuations_to_save().size(), names.size());
    for (const Integer p : game.continuations_to_save()) {
        const std::string& name = names[static_cast<std::size_t>(p - 1)];
        const Result<std::string, SaveError> bytes = game.save_bytes(p, files.bytes_of(name));
        ASSERT_TRUE(bytes.ok()) << name;
        EXPECT_EQ(*bytes, files.on_disk(name)) << name;
        EXPECT_NE(*bytes, files.bytes_of(name)) << name << ": the play changed no letter of it";
    }
}

// ukrstenica, 13 x 11: row 1 starts with the across word (1,1)-(2,1),
// column 2 holds the down word (2,1)-(2,3), row 2 the across word
// (1,2)-(6,2) "UTO_A_", row 3 the across word (5,3)-(10,3), and (7,3)
// starts the down word (7,3)-(7,8), PALATA.
TEST(GamePlaysAPuzzle, UkrstenicaToTheEndWithoutAWindow) {
    const SampleFiles files(ukrstenica_files);
    Game game;
    Heard heard;
    game.add_listener(heard);
    EXPECT_FALSE(game.has_puzzle());

    game.open(files.load("ukrstenica.pzm"));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"opened", "clue", "selection", "entry"}));
    EXPECT_EQ(heard.origins.back(), SelectionOrigin::Load);
    // The load selects the first across clue of the window, as a clue press.
    EXPECT_EQ(game.selected_direction(), Direction::Across);
    EXPECT_EQ(game.selected_word(), across(1, 2, 1));
    EXPECT_EQ(game.highlighted_word(), across(1, 2, 1));
    EXPECT_EQ(game.chosen_clue().number, 1);
    EXPECT_EQ(game.chosen_clue().direction, Direction::Across);
    EXPECT_EQ(game.chosen_clue().text.rfind("1: ", 0), 0u) << game.chosen_clue().text;
    EXPECT_EQ(game.entry().buffer, "__");
    EXPECT_EQ(game.selection_state().held_switches, 0);

    // A second press inside the word switches the direction, and back.
    ASSERT_TRUE(game.press_grid_field(2, 1));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"selection", "clue", "entry"}));
    EXPECT_EQ(game.selected_word(), down(2, 1, 3));
    EXPECT_EQ(game.chosen_clue().direction, Direction::Down);
    EXPECT_EQ(game.chosen_clue().number, game.model().word_number(2, 1));
    EXPECT_EQ(game.entry().buffer, "_T_");
    ASSERT_TRUE(game.press_grid_field(2, 2));
    EXPECT_EQ(game.selected_word(), across(1, 6, 2));
    EXPECT_EQ(game.entry().buffer, "UTO_A_");
    // A press on another word keeps the direction.
    ASSERT_TRUE(game.press_window_field(6, 3));
    EXPECT_EQ(game.selected_word(), across(5, 10, 3));
    // A blocked field changes nothing and tells nothing.
    EXPECT_FALSE(game.press_grid_field(4, 3));
    EXPECT_TRUE(heard.take().size() == 6u);
    EXPECT_EQ(game.selected_word(), across(5, 10, 3));

    // A down clue whose word starts inside the highlighted across word holds
    // its direction through the press, and the next press as well.
    const Long palata = game.model().word_number(7, 3);
    ASSERT_TRUE(game.press_clue(Direction::Down, palata));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"clue", "selection", "entry"}));
    EXPECT_EQ(game.selected_word(), down(7, 3, 8));
    EXPECT_EQ(game.chosen_clue().number, palata);
    EXPECT_EQ(game.chosen_clue().text.rfind(std::to_string(palata) + ": ", 0), 0u);
    EXPECT_EQ(game.selection_state().held_switches, 1);
    ASSERT_TRUE(game.press_grid_field(7, 3));
    EXPECT_EQ(game.selected_word(), down(7, 3, 8));
    EXPECT_EQ(game.selection_state().held_switches, 0);
    // The grid press chose the clue's number, not its text.
    EXPECT_EQ(game.chosen_clue().text.rfind(std::to_string(palata) + ": ", 0), 0u);

    // Letters typed, a wrong one among them, and committed.
    const Long wrong_before = game.puzzle_operation(PuzzleOperation::CountWrong);
    type_word(game, "palaka");
    EXPECT_EQ(game.entry().buffer, "PALAKA");
    EXPECT_EQ(game.entry().cursor, 5);
    game.key_down(key_home);
    EXPECT_EQ(game.entry().cursor, 0);
    heard.take();
    game.key_down(key_enter);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"letters", "entry"}));
    for (Integer r = 3; r <= 8; ++r)
        EXPECT_EQ(entered_letter(game.model().grid.field_code(7, r)), std::string_view("PALAKA")[r - 3]);
    EXPECT_EQ(game.puzzle_operation(PuzzleOperation::CountWrong), wrong_before + 1);
    // Backspace and a letter that is no letter leave the grid alone until Enter.
    game.key_down(key_end);
    game.key_down(key_backspace);
    EXPECT_EQ(game.entry().buffer, "PALAK_");
    EXPECT_FALSE(game.key_press(0, U'1'));
    EXPECT_EQ(entered_letter(game.model().grid.field_code(7, 8)), 'A');

    // The word solved, then erased; the selection stays.
    game.solve_word();
    EXPECT_EQ(game.entry().buffer, "PALATA");
    EXPECT_EQ(game.puzzle_operation(PuzzleOperation::CountWrong), wrong_before);
    game.erase_word();
    EXPECT_EQ(game.entry().buffer, "______");
    EXPECT_EQ(game.selected_word(), down(7, 3, 8));

    // Page Down: the next down clue, held as a clue press holds it.
    const std::optional<Long> next = view::neighbour_word(game.model().numbering, palata, Direction::Down, 1);
    ASSERT_TRUE(next);
    game.key_down(key_page_down);
    EXPECT_EQ(heard.origins.back(), SelectionOrigin::Keyboard);
    EXPECT_EQ(game.chosen_clue().number, *next);
    EXPECT_EQ(game.selected_direction(), Direction::Down);
    const WordStart& start = game.model().numbering.word_start(*next);
    EXPECT_EQ(game.selected_word().col1, start.col);
    EXPECT_EQ(game.selected_word().row1, start.row);

    // The whole puzzle: wrong letters erased, then solved, then erased.
    EXPECT_EQ(game.puzzle_operation(PuzzleOperation::EraseWrong), wrong_before);
    EXPECT_EQ(game.puzzle_operation(PuzzleOperation::CountWrong), 0);
    game.puzzle_operation(PuzzleOperation::SolveAll);
    for (Integer r = 1; r <= 11; ++r) {
        for (Integer c = 1; c <= 13; ++c) {
            const std::string& code = game.model().grid.field_code(c, r);
            if (is_letter_field(code)) {
                EXPECT_EQ(entered_letter(code), solution_letter(code)) << c << "," << r;
            }
        }
    }
    EXPECT_EQ(game.entry().buffer.find('_'), std::string::npos);
    expect_save_matches_saver(game, files, ukrstenica_files);
    game.puzzle_operation(PuzzleOperation::EraseAll);
    EXPECT_EQ(entered(game.model()), std::string(13 * 11, '.'));
    EXPECT_EQ(game.entry().buffer, std::string(game.entry().buffer.size(), '_'));

    const auto stats = game.statistics();
    EXPECT_EQ(stats[0].label, 4);
    EXPECT_EQ(stats[0].value, " X=13 Y=11");
    EXPECT_EQ(stats[1].value, " 143");
    expect_save_matches_saver(game, files, ukrstenica_files);
}

// velik, three continuations of 13 x 15 side by side: 39 x 15 fields, the
// window on columns 1 to 15.
TEST(GamePlaysAPuzzle, VelikAcrossItsContinuations) {
    const SampleFiles files(velik_files);
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(files.load("velik001.pzm"));
    EXPECT_EQ(game.model().grid_cols(), 39);
    EXPECT_EQ(game.scroll_maximum(Axis::Columns), 24);
    EXPECT_EQ(game.scroll_maximum(Axis::Rows), 0);
    EXPECT_EQ(game.model().view_col, 1);
    heard.take();

    // A clue whose word starts in the third continuation moves the window
    // as far as it goes, and the word is selected there.
    // (28,5) starts a down word in the third continuation.
    const Long far = game.model().word_number(28, 5);
    ASSERT_GT(far, 0);
    ASSERT_TRUE(game.press_clue(Direction::Down, far));
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"clue", "view", "selection", "entry"}));
    EXPECT_EQ(game.model().view_col, 25);
    EXPECT_EQ(game.selected_direction(), Direction::Down);
    EXPECT_EQ(game.selected_word(), down(28, 5, 6));
    // A grid press outside the window is refused.
    EXPECT_FALSE(game.press_grid_field(1, 1));
    // (26,5): outside the highlight the direction stays, inside it switches
    // to the across word over the continuation edge.
    ASSERT_TRUE(game.press_window_field(2, 5));
    EXPECT_EQ(game.selected_word(), down(26, 1, 6));
    ASSERT_TRUE(game.press_window_field(2, 5));
    EXPECT_EQ(game.selected_word(), across(26, 31, 5));
    type_word(game, "zvezda");
    game.commit();
    EXPECT_EQ(entered_letter(game.model().grid.field_code(26, 5)), 'Z');
    EXPECT_EQ(entered_letter(game.model().grid.field_code(31, 5)), 'A');

    // Scrolling keeps the selection, in sight or not, and loads the row again.
    game.scroll(Axis::Columns, 0);
    EXPECT_EQ(game.model().view_col, 1);
    EXPECT_EQ(game.selected_word(), across(26, 31, 5));
    EXPECT_EQ(game.entry().buffer.substr(0, 1), "Z");
    game.scroll(Axis::Columns, 99);  // past the end: the last origin
    EXPECT_EQ(game.model().view_col, 25);

    game.puzzle_operation(PuzzleOperation::SolveAll);
    expect_save_matches_saver(game, files, velik_files);
}

TEST(GameSaveBytes, RefusesAFileWithoutItsHeader) {
    const SampleFiles files(ukrstenica_files);
    Game game;
    game.open(files.load("ukrstenica.pzm"));
    const Result<std::string, SaveError> bytes = game.save_bytes(1, "ukrstenica/\r\nNaziv:x\r\n");
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().code, SaveError::IncompleteHeader);
    EXPECT_EQ(game.save_bytes(2, files.bytes_of("ukrstenica.pzm")).error().code, SaveError::Other);
}

// Play time through the game: counted between resume and pause only while a
// puzzle is open, from nothing at every open, an earlier session's time taken
// in place of what was counted, a reset back to nothing.
TEST(GamePlayTime, CountsWhilePlayedFromEachOpen) {
    const SampleFiles files(ukrstenica_files);
    Game game;
    game.resume_play(0);
    EXPECT_FALSE(game.play_running()) << "no puzzle, nothing to count";
    EXPECT_EQ(game.played_seconds(60'000), 0);

    game.open(files.load("ukrstenica.pzm"));
    EXPECT_FALSE(game.play_running()) << "opened paused: the front end says when it is played";
    game.resume_play(1'000);
    EXPECT_EQ(game.played_seconds(11'999), 10) << "whole seconds";
    game.pause_play(12'000);
    EXPECT_EQ(game.played_seconds(99'000), 11) << "paused";
    game.resume_play(100'000);
    EXPECT_EQ(game.played_seconds(104'000), 15);

    // What an earlier session kept replaces what was counted; it runs on.
    game.restore_play_time(3'600, 104'000);
    EXPECT_TRUE(game.play_running());
    EXPECT_EQ(game.played_seconds(105'000), 3'601);
    game.pause_play(105'000);
    game.restore_play_time(-7, 106'000);
    EXPECT_FALSE(game.play_running());
    EXPECT_EQ(game.played_seconds(200'000), 0);
    game.restore_play_time(max_play_seconds + 5, 200'000);
    EXPECT_EQ(game.played_seconds(300'000), max_play_seconds);

    game.resume_play(300'000);
    game.reset_play_time(310'000);
    EXPECT_EQ(game.played_seconds(312'500), 2) << "a reset counts on from then";

    // A second open starts from nothing, paused; so does a close.
    game.open(files.load("ukrstenica.pzm"));
    EXPECT_FALSE(game.play_running());
    EXPECT_EQ(game.played_seconds(400'000), 0);
    game.resume_play(400'000);
    game.close();
    EXPECT_FALSE(game.play_running());
    EXPECT_EQ(game.played_seconds(500'000), 0);

    // The letters played meanwhile do not touch the clock.
    game.open(files.load("ukrstenica.pzm"));
    game.resume_play(0);
    ASSERT_TRUE(game.press_grid_field(2, 1));
    type_word(game, "et");
    game.puzzle_operation(PuzzleOperation::SolveAll);
    EXPECT_TRUE(game.play_running());
    EXPECT_EQ(game.played_seconds(42'000), 42);
}

// Letters kept from an earlier play come back through the game: the grid
// takes them, the listeners hear of the change and the entry row shows the
// selected word's letters again.
TEST(GameRestoresLetters, KeptLettersComeBackIntoTheGridAndTheEntryRow) {
    const SampleFiles files(ukrstenica_files);
    Game game;
    Heard heard;
    game.add_listener(heard);
    game.open(files.load("ukrstenica.pzm"));
    const std::string loaded = entered_letters(game.model().grid);
    ASSERT_TRUE(game.press_grid_field(1, 2));
    type_word(game, "uto");
    ASSERT_TRUE(game.commit());
    const std::string played = entered_letters(game.model().grid);
    const std::string buffer = game.entry().buffer;
    game.puzzle_operation(PuzzleOperation::EraseAll);
    ASSERT_NE(entered_letters(game.model().grid), played);
    heard.take();

    game.restore_letters(played);
    EXPECT_EQ(entered_letters(game.model().grid), played);
    EXPECT_EQ(game.entry().buffer, buffer);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"letters", "entry"}));

    // A blocked field takes no letter, whatever the kept bytes say there.
    std::string wrong = loaded;
    const std::size_t blocked = game.model().grid.field_code(3, 1) == blocked_field ? 2 : std::string::npos;
    ASSERT_NE(blocked, std::string::npos) << "field (3, 1) of the sample is blocked";
    wrong[blocked] = 'A';
    game.restore_letters(wrong);
    EXPECT_EQ(game.model().grid.field_code(3, 1), blocked_field);
    EXPECT_EQ(entered_letters(game.model().grid), loaded);
}

// Two games in one process share nothing: each has its own puzzle,
// selection, entry row and listeners.
TEST(GameLivesAlone, TwoGamesInOneProcess) {
    const SampleFiles small(ukrstenica_files);
    const SampleFiles large(velik_files);
    Game one;
    Game two;
    Heard heard_one;
    Heard heard_two;
    one.add_listener(heard_one);
    two.add_listener(heard_two);
    one.open(small.load("ukrstenica.pzm"));
    two.open(large.load("velik001.pzm"));
    heard_one.take();
    heard_two.take();

    ASSERT_TRUE(one.press_grid_field(2, 1));
    type_word(one, "et");
    EXPECT_TRUE(heard_two.take().empty());
    EXPECT_EQ(two.model().grid_cols(), 39);
    EXPECT_EQ(two.selected_direction(), Direction::Across);
    EXPECT_EQ(two.entry().buffer.size(), static_cast<std::size_t>(two.selected_word().col2 - two.selected_word().col1 + 1));

    // The letter choices belong to each game: Cyrillic keys in one only.
    two.set_choices({Script::Cyrillic, KeyboardCode::Unikod});
    EXPECT_EQ(one.choices().keyboard_code, KeyboardCode::YuAscii);
    EXPECT_TRUE(one.key_press(2, U'o'));
    EXPECT_EQ(one.entry().buffer, "ETO");

    heard_one.take();
    one.remove_listener(heard_one);
    one.commit();
    EXPECT_TRUE(heard_one.take().empty());
}

// The desktop's selection today, step for step as its window procedures run
// it (click_grid, select_word(1), bring_clue_to_top, clue_click,
// bring_into_view with its scroll bar, scroll_grid, select_neighbour_word),
// each step through the same core rule, the pending pick a flag read a call
// later as there. The game must arrive at the same state after every press.
// The old desktop's record of the clue chosen.
struct DesktopClue {
    Long selected_number = 0;
    std::string media_name;
    std::string selected_clue_text;
};

struct DesktopOrder {
    PuzzleModel m;
    SelectionExtras s;
    // Set while the click a clue pick simulates runs.
    bool pick_pending = false;
    DesktopClue clue;
    EntryState entry;
    LetterChoices choices;

    int scroll_max(int size) const { return std::max(0, size - window_fields); }

    bool click_grid(Integer wc, Integer wr) {
        if (!view::choose_clicked_word(m, s, wc, wr)) return false;
        // select_word(1)
        view::correct_direction(m, s);
        if (!pick_pending) clue.selected_number = m.word_number(m.selection.col1, m.selection.row1);
        entry = load_entry(m);
        pick_pending = false;
        view::record_highlight(m, s);
        return true;
    }

    void scroll_grid(int axis, int v) {
        const auto origin_for = [](int value, int size) {
            const int origin = value + window_fields <= size ? value + 1 : size - (window_fields - 1);
            return static_cast<Integer>(std::max(1, origin));
        };
        if (axis == 0) m.view_col = origin_for(v, m.grid_cols());
        if (axis == 1) m.view_row = origin_for(v, m.grid_rows());
        entry = load_entry(m);
    }

    void bring_into_view(Integer c, Integer r) {
        const auto in_range = [](int k, int origin) { return origin <= k && k <= origin + window_fields - 1; };
        const auto origin_showing = [](int k, int size) {
            int origin = k;
            if (k + window_fields > size) origin = size - (window_fields - 1);
            return static_cast<Integer>(std::max(1, origin));
        };
        const bool col_visible = in_range(c, m.view_col);
        const bool row_visible = in_range(r, m.view_row);
        if (col_visible && row_visible) return;
        // The bar's value follows the origin; a different value runs its
        // change event at once.
        if (!col_visible) {
            const int before = m.view_col - 1;
            m.view_col = origin_showing(c, m.grid_cols());
            const int value = std::min(m.view_col - 1, scroll_max(m.grid_cols()));
            if (value != before) scroll_grid(0, value);
        }
        if (!row_visible) {
            const int before = m.view_row - 1;
            m.view_row = origin_showing(r, m.grid_rows());
            const int value = std::min(m.view_row - 1, scroll_max(m.grid_rows()));
            if (value != before) scroll_grid(1, value);
        }
    }

    // A press on a clue entry as its pane holds it.
    void clue_click(Direction d, const ClueEntry& e) {
        clue.media_name = e.media;
        clue.selected_clue_text = e.text;
        Integer c = e.column;
        Integer r = e.row;
        if (e.number >= 1 && e.number <= m.numbered_count()) {
            c = static_cast<Integer>(m.numbering.word_start(e.number).col);
            r = static_cast<Integer>(m.numbering.word_start(e.number).row);
        }
        if (!m.grid.contains(c, r) || !is_letter_field(m.grid.field_code(c, r))) return;
        const Direction kept = m.selection_direction;
        clue.selected_number = e.number;
        m.selection_direction = d;
        bring_into_view(c, r);
        pick_pending = true;
        s.held_switches = 2;
        if (!click_grid(static_cast<Integer>(c - m.view_col + 1), static_cast<Integer>(r - m.view_row + 1))) {
            pick_pending = false;
            s.held_switches = 0;
            m.selection_direction = kept;
        }
    }

    std::optional<ClueEntry> entry_of(Direction d, Long number) const {
        if (number < 1 || number > m.numbered_count()) return std::nullopt;
        const WordStart& ws = m.numbering.word_start(number);
        // A pane built from the word's field shows it first, as a pane the
        // desktop scrolled to it does.
        const PaneLayout pane = lay_out_clue_pane(m, static_cast<Integer>(ws.col), static_cast<Integer>(ws.row), d,
                                                  choices, [](std::string_view t) { return 6 * int(t.size()); }, 141);
        if (pane.entries.empty() || pane.entries.front().entry.number != number) return std::nullopt;
        return pane.entries.front().entry;
    }

    void open(const LoadedPuzzle& loaded) {
        m = loaded.model;
        const PaneLayout pane = lay_out_clue_pane(m, loaded.start_col, loaded.start_row, Direction::Across, choices,
                                                  [](std::string_view) { return 0; }, 141);
        if (pane.entries.empty())
            clue.selected_clue_text = "0";
        else
            clue_click(Direction::Across, pane.entries.front().entry);
    }

    void page(int step) {
        const Direction d = m.selection_direction;
        if (!m.grid.contains(m.selection.col1, m.selection.row1)) return;
        const Long n = m.word_number(m.selection.col1, m.selection.row1);
        const std::optional<Long> next = view::neighbour_word(m.numbering, n, d, step);
        if (!next) return;
        if (const std::optional<ClueEntry> e = entry_of(d, *next)) clue_click(d, *e);
    }
};

void expect_same(const Game& game, const DesktopOrder& desk, const std::string& step) {
    const PuzzleModel& g = game.model();
    EXPECT_EQ(g.selection_direction, desk.m.selection_direction) << step;
    EXPECT_EQ(game.selected_word(), (WordSpan{desk.m.selection.col1, desk.m.selection.row1, desk.m.selection.col2,
                                                desk.m.selection.row2}))
        << step;
    EXPECT_EQ(game.highlighted_word(), (WordSpan{desk.m.highlight.col1, desk.m.highlight.row1,
                                                   desk.m.highlight.col2, desk.m.highlight.row2}))
        << step;
    EXPECT_EQ(game.selection_state().highlight_direction, desk.s.highlight_direction) << step;
    EXPECT_EQ(game.selection_state().held_switches, desk.s.held_switches) << step;
    EXPECT_EQ(g.view_col, desk.m.view_col) << step;
    EXPECT_EQ(g.view_row, desk.m.view_row) << step;
    EXPECT_EQ(g.click_col, desk.m.click_col) << step;
    EXPECT_EQ(g.click_row, desk.m.click_row) << step;
    EXPECT_EQ(game.chosen_clue().number, desk.clue.selected_number) << step;
    EXPECT_EQ(game.chosen_clue().media_name, desk.clue.media_name) << step;
    EXPECT_EQ(game.chosen_clue().text, desk.clue.selected_clue_text) << step;
    EXPECT_EQ(game.entry().buffer, desk.entry.buffer) << step;
    EXPECT_EQ(game.entry().cursor, desk.entry.cursor) << step;
}

class GameSelectsAsTheDesktop : public ::testing::TestWithParam<std::vector<std::string>> {};

// A script of presses first, each kind the desktop knows; then a long random
// run of them with a fixed seed.
TEST_P(GameSelectsAsTheDesktop, PressForPress) {
    const std::vector<std::string>& names = GetParam();
    const SampleFiles files(names);
    const LoadedPuzzle loaded = files.load(names.front());
    Game game;
    DesktopOrder desk;
    desk.open(loaded);
    game.open(loaded);
    expect_same(game, desk, "load");

    const auto press = [&](Integer wc, Integer wr) {
        const std::string step = "press " + std::to_string(wc) + "," + std::to_string(wr);
        EXPECT_EQ(game.press_window_field(wc, wr), desk.click_grid(wc, wr)) << step;
        expect_same(game, desk, step);
    };
    const auto clue = [&](Direction d, Long number) {
        const std::string step = std::string(d == Direction::Across ? "across" : "down") + " clue " +
                                 std::to_string(number);
        const std::optional<ClueEntry> e = desk.entry_of(d, number);
        EXPECT_EQ(game.press_clue(d, number), e.has_value()) << step;
        if (e) desk.clue_click(d, *e);
        expect_same(game, desk, step);
    };
    const auto scroll = [&](Axis axis, int value) {
        game.scroll(axis, value);
        desk.scroll_grid(axis == Axis::Columns ? 0 : 1, value);
        expect_same(game, desk, "scroll " + std::to_string(value));
    };
    const auto page = [&](int step) {
        game.key_down(step > 0 ? key_page_down : key_page_up);
        desk.page(step);
        expect_same(game, desk, "page " + std::to_string(step));
    };

    const PuzzleModel& m = game.model();
    // A field pressed twice and three times: the switch and back.
    for (int i = 0; i < 3; ++i) press(2, 2);
    press(5, 5);
    press(5, 5);
    // Clue presses in both directions, then presses on and beside their word.
    for (Long n = 1; n <= std::min<Long>(m.numbered_count(), 12); ++n) {
        const Direction d = n % 2 == 0 ? Direction::Down : Direction::Across;
        clue(d, n);
        const WordStart ws = m.numbering.word_start(n);
        const Integer wc = static_cast<Integer>(ws.col - m.view_col + 1);
        const Integer wr = static_cast<Integer>(ws.row - m.view_row + 1);
        press(wc, wr);
        clue(other(d), n);
        press(static_cast<Integer>(std::min<int>(wc + 1, window_fields)), wr);
    }
    // The last clue lies outside the window of a wide puzzle.
    clue(Direction::Across, m.numbered_count());
    clue(Direction::Down, m.numbered_count());
    press(1, 1);
    page(1);
    page(1);
    page(-1);
    scroll(Axis::Columns, 0);
    page(-1);
    press(15, 15);

    std::mt19937 random(19);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 600; ++i) {
        switch (pick(0, 5)) {
            case 0:
            case 1:
                press(static_cast<Integer>(pick(1, window_fields)), static_cast<Integer>(pick(1, window_fields)));
                break;
            case 2:
                clue(pick(0, 1) == 0 ? Direction::Across : Direction::Down, pick(0, m.numbered_count() + 1));
                break;
            case 3:
                scroll(pick(0, 1) == 0 ? Axis::Columns : Axis::Rows, pick(0, game.scroll_maximum(Axis::Columns)));
                break;
            default:
                page(pick(0, 1) == 0 ? 1 : -1);
                break;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, GameSelectsAsTheDesktop, ::testing::Values(ukrstenica_files, velik_files),
                         [](const auto& info) { return info.index == 0 ? std::string("Ukrstenica") : std::string("Velik"); });

}  // namespace
}  // namespace kaltis
