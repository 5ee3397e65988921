#pragma once
// One game: the open puzzle and everything the play changes, with the play
// as operations any front end can drive without a window.
//
// A game holds the puzzle model (the grid with its entered letters, the
// window origin, the selection and its recorded highlight), the selection's
// hold counter, the chosen clue, the entry row's buffer and cursor and the
// letter choices. It knows no pixels, fonts, panes or files: the front end
// maps a pixel to a window field and a pane line to a clue, reads the files
// (read_puzzle takes a file reader) and writes the bytes save_bytes gives.
// Every operation runs its steps once, in the order the comments give, and
// then tells the listeners what changed (game_listener.h).
//
// The rules themselves are the core's: selection_rules, solving_rules,
// clue_pane_rules, check_rules, letter_history, completion; a game is where
// they meet, so the order they run in is written in one place.
//
// Every operation that changes entered letters is one step of the letter
// history (undo and redo), drops the wrong-letter marks of the letters it
// changed, and ends by noticing a puzzle solved for the first time.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clues/clue_state.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/game/game_listener.h"
#include "core/model/direction.h"
#include "core/model/puzzle_model.h"
#include "core/result.h"
#include "core/solving/check_rules.h"
#include "core/solving/completion.h"
#include "core/solving/entry_state.h"
#include "core/solving/letter_history.h"
#include "core/solving/letters.h"
#include "core/solving/play_clock.h"
#include "core/solving/solving_rules.h"
#include "core/view/grid_typing.h"
#include "core/view/keyboard_selection.h"
#include "core/view/selection_rules.h"
#include "core/view/view_state.h"

namespace kaltis {

// The clue chosen last.
struct ChosenClue {
    // The word number of the word selected last, through a clue or the grid;
    // 0 before any.
    Long number = 0;
    // The direction of the clue chosen last: the pane whose mark shows it.
    // None before any and after a load, until its first selection.
    std::optional<Direction> direction;
    // The media name of the clue last pressed, "" for none, and that clue's
    // text as a pane shows it ("N: clue"), "0" after a press beside every
    // clue. A grid press changes neither: they say what the last clue press
    // found, which the media view shows.
    std::string media_name;
    std::string text;
};

// Where the loader placed the opened puzzle: the field the clue panes start
// from and that field's word number (0 when the window holds none).
struct OpenStart {
    Integer col = 1;
    Integer row = 1;
    Long number = 0;
};

// A grid scroll bar: columns (horizontal) or rows (vertical).
enum class Axis { Columns, Rows };

class Game {
public:
    Game() { close(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Listeners are told in the order they were added; a game does not own
    // them.
    void add_listener(GameListener& listener);
    void remove_listener(GameListener& listener);

    // --- The puzzle

    // Replaces the puzzle whole by a loaded one: the clue mark goes, the
    // window stands where the loader placed it, and the first across clue
    // from the loader's start field (in the panes' scan order) is pressed, as
    // a clue press with the origin Load. Without one, the press falls beside
    // the clues.
    void open(LoadedPuzzle loaded);
    bool has_puzzle() const { return has_puzzle_; }
    const OpenStart& open_start() const { return open_start_; }
    // Back to no puzzle, as before the first open: nothing selected (the
    // direction down), no clue chosen, an empty entry row. The choices stay.
    void close();

    // --- Selection

    // A press on field (window_col, window_row) of the 15 x 15 window,
    // 1-based: the word through it, with the direction switched when the
    // press falls inside the highlighted word (unless switches are held),
    // its clue chosen and brought to the top of its pane, the entry row
    // loaded. false, and nothing changes, for a field outside the grid, one
    // that is no letter field or belongs to no word.
    bool press_window_field(Integer window_col, Integer window_row);
    // The same for grid field (col, row); false for a field outside the window.
    bool press_grid_field(Integer col, Integer row);
    // A press on the clue of direction d of word `number`: its media name and
    // text become the chosen clue's, the window moves to show the word's first
    // field when it lies outside, and the word of direction d there is
    // selected without a switch, holding the next switch back as well (so
    // that the press's own direction correction keeps d). false, and nothing
    // changes, when no clue of d starts at that word; false with only the
    // media name and text taken when its field is no letter field.
    bool press_clue(Direction d, Long number);
    // A press in a pane below its last clue: the chosen clue's text becomes
    // "0", nothing else changes.
    void press_beside_clues();

    // --- The entry row

    // An editing or navigation key (Windows key code) at the cursor: Enter
    // commits, Page Down and Page Up select the next and the previous clue of
    // the selected direction (origin Keyboard), the others move the cursor or
    // clear a position.
    void key_down(int key_code);
    // A character typed into box `box`: false when it is rejected or the box
    // has no position of the word.
    bool key_press(int box, char32_t typed);
    // Writes the buffer into the selected word and loads it again (cursor on
    // the first box). false when nothing is selected.
    bool commit();

    // --- Letters

    // The selected word solved or erased, the entry row loaded again. Nothing
    // before the first puzzle.
    void solve_word();
    void erase_word();
    // The options window's operations on the whole puzzle; CountWrong and
    // EraseWrong return the wrong letters found. The others load the entry
    // row again (after the first puzzle).
    Long puzzle_operation(PuzzleOperation operation);
    std::array<StatisticValue, 7> statistics() const { return statistics_values(model_); }
    // The entered letters put back as a recovery file kept them (letters()
    // order of the grid's letter fields); the entry row loaded again.
    void restore_letters(const std::string& entered);

    // The entry row loaded again from the selected word.
    void reload_entry();

    // --- Play aids

    // The selected word checked as the entry row shows it (letters typed and
    // not yet committed are committed first): its wrong letters marked in
    // the grid, where each stays until its letter changes. Nothing before the
    // first puzzle or without a selected word.
    std::optional<WordCheck> check_word();
    // The same for the whole puzzle: every wrong letter marked; how many.
    // Nothing before the first puzzle.
    std::optional<Long> check_puzzle();
    // The field at the entry cursor gets its solution letter, the entry row
    // shows it there (what else was typed and not committed stays in the
    // row) and the cursor moves on as after a typed letter. false, and
    // nothing changes, when the cursor is on no letter field of the word.
    bool reveal_letter();
    // The last change of letters undone, or the last one undone made again:
    // the window brought to its first field when it shows none of them, the
    // entry row loaded again. false when there is nothing to undo (redo).
    bool undo();
    bool redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    // "Check as you type": each committed word has its wrong letters marked.
    void set_check_as_you_type(bool on) { check_as_you_type_ = on; }
    bool check_as_you_type() const { return check_as_you_type_; }
    const WrongMarks& wrong_marks() const { return marks_; }
    const LetterHistory& letter_history() const { return history_; }

    // --- The window

    // A scroll bar of the grid moved to `value`: the window origin that shows
    // it, the entry row loaded again. The selection stays, in sight or not.
    void scroll(Axis axis, int value);
    // The largest value of that scroll bar: the grid's size less the window's.
    int scroll_maximum(Axis axis) const;

    // --- The grid from the keyboard
    //
    // The grid's cursor is a field of the grid with a direction: where a
    // letter typed into the grid goes, and the field Enter presses. Every
    // selection puts it in the selected word: a press on the pressed field,
    // a clue, a load or a word key on the word's first field (its first
    // empty one while filled fields are skipped). None without a puzzle.
    // An operation that moves it brings its field into the window.
    const std::optional<view::GridCursor>& grid_cursor() const { return cursor_; }

    // Choosing words: an arrow moves the cursor to the next letter field
    // that way, leaving the selection as it is (false when the cursor
    // stays); Enter or Space then press its field as a click does (false
    // when that selects nothing); Page Down (+1) and Page Up (-1) select the
    // next or previous across word, with `down` the down word (origin
    // Keyboard), false beyond either end.
    bool move_grid_cursor(view::Arrow arrow);
    bool press_grid_cursor();
    bool page_grid_word(bool down, int step);
    // Up (-1) and Down (+1) in the list of the clues of direction `pane`:
    // the previous or next word of that direction. A list whose direction is
    // not the chosen clue's has no current clue, so there an arrow selects
    // its first clue in sight (`first_in_sight`, 0 when it shows none), as a
    // press on that clue does. Says which it did, since a press on a clue
    // also closes a shown media clue.
    enum class ListStep { None, FirstInSight, Stepped };
    ListStep step_in_clue_list(Direction pane, Long first_in_sight, int step);

    // Typing into the grid: a letter typed (read as the entry row reads it)
    // is written into the cursor's field at once and the cursor goes on in
    // the word; Backspace clears and steps back, Delete clears the cursor's
    // field; an arrow moves the cursor along the word, or across it to the
    // crossing word; Space switches to the crossing word; Tab (+1) and
    // Shift+Tab (-1) go to the next and previous word, across, then down. A
    // cursor that reaches another word selects it (origin Keyboard). Each
    // returns false when nothing changed. The entry row shows the letters
    // written.
    bool type_in_grid(char32_t typed);
    bool backspace_in_grid();
    bool delete_in_grid();
    bool arrow_in_grid(view::Arrow arrow);
    bool switch_grid_direction();
    bool tab_in_grid(int step);
    // Whether the cursor passes over fields that already hold a letter.
    void set_skip_filled(bool skip) { skip_filled_ = skip; }
    bool skips_filled() const { return skip_filled_; }

    // --- Display choices

    // The options window's buttons: taken at once, read by every conversion.
    void set_choices(const LetterChoices& choices) { choices_ = choices; }
    // The choices applied ("Dalje", and before solving the whole puzzle): the
    // entry row is loaded again, the front end draws in them.
    void apply_choices();

    // --- Play time

    // The time the open puzzle has been played: counted only between a
    // resume and a pause, which the front end gives whenever the game starts
    // or stops being played (its window active, or not), at times of a
    // monotonic clock of its own. Every open starts from nothing, paused;
    // without a puzzle nothing is counted. A solved puzzle is no longer
    // played: once it is solved (or was opened solved) a resume counts
    // nothing, and the front end pauses the clock when it is told the
    // puzzle was solved, so the time kept is the time it took.
    void resume_play(PlayClock::Millis now);
    void pause_play(PlayClock::Millis now);
    bool play_running() const { return clock_.running(); }
    bool play_finished() const { return has_puzzle_ && solved_.noticed; }
    // The seconds an earlier session kept for the puzzle, in place of what
    // was counted; the clock stays running or paused as it was.
    void restore_play_time(std::int64_t seconds, PlayClock::Millis now);
    // Back to nothing played; a running clock counts on from `now`.
    void reset_play_time(PlayClock::Millis now);
    // Whole seconds played by `now`; and to the millisecond.
    std::int64_t played_seconds(PlayClock::Millis now) const;
    PlayClock::Millis played_millis(PlayClock::Millis now) const { return clock_.played(now); }

    // --- Saving

    // The continuations a save writes: those that were read.
    std::vector<Integer> continuations_to_save() const;
    // What a save writes into continuation p's file, given the file's bytes
    // as they are now (at least its nine header lines, which stay as they
    // are). IncompleteHeader when the bytes hold fewer, Other when p names no
    // block of the grid.
    Result<std::string, SaveError> save_bytes(Integer p, std::string_view file_bytes) const;

    // A change of the model that no operation makes, told to no listener:
    // for a state a test starts from. The model is the game's puzzle from
    // then on; the caller shows it.
    // The letter history, the marks and the solved notice start again from
    // the edited grid, as after a load.
    template <typename Change>
    void edit_model(Change&& change) {
        change(model_);
        has_puzzle_ = true;
        start_letters();
    }

    // The same for the chosen clue.
    template <typename Change>
    void edit_chosen_clue(Change&& change) {
        change(clue_);
    }

    // --- What there is to show

    const PuzzleModel& model() const { return model_; }
    const EntryState& entry() const { return entry_; }
    const ChosenClue& chosen_clue() const { return clue_; }
    const LetterChoices& choices() const { return choices_; }
    // The highlight's direction and the switches still held back.
    const SelectionExtras& selection_state() const { return selection_; }
    Direction selected_direction() const { return model_.selection_direction; }
    WordSpan selected_word() const;
    WordSpan highlighted_word() const;

private:
    // The one selection operation: the word through window field
    // (window_col, window_row), direction correction, the clue step of a grid
    // press, the entry row, the highlight recorded.
    bool select_at(Integer window_col, Integer window_row, SelectionOrigin origin);
    bool press_clue_from(Direction d, Long number, SelectionOrigin origin);
    void select_neighbour_word(int step);
    // Moves the window so that grid field (c, r) is in it; true when it moved.
    bool bring_into_view(Integer c, Integer r);
    // The grid cursor after a selection from `origin` through grid field
    // `pressed` (for a press) or from the selected word's start.
    void place_cursor_after_selection(SelectionOrigin origin, FieldRef pressed);
    // The cursor put on `to`, its field brought into the window; told.
    void move_cursor_to(const view::GridCursor& to);
    // The word of `to` selected when it is not the selected one, then the
    // cursor put on `to`.
    bool go_to_cursor(const view::GridCursor& to);
    // Writes what a typing key wrote, the entry row loaded again, the cursor
    // moved on.
    bool apply_typing(const view::TypingStep& step);

    // The letters as they are now become where the history, the marks and
    // the solved notice start (a load, a restore of its letters).
    void start_letters();
    // The end of an operation that changed letters from `before`: the step
    // recorded, the marks of changed letters dropped, the listeners told,
    // the entry row loaded again, a solved puzzle noticed.
    void letters_changed_from(const LetterSnapshot& before, LetterOrigin origin);
    // What the entry row shows of the selected word, written into the grid
    // when it differs from the grid's letters.
    void commit_pending();
    // Undo and redo alike, once the step is applied.
    void show_history_step(const LetterStep& step);
    void notice_if_solved();
    // The marks a change of letters dropped are kept aside: an undo or a redo
    // that puts such a letter back into one of the fields it `changed` puts
    // its mark back with it, as it stood before.
    void drop_changed_marks();
    void put_back_taken_marks(const std::vector<FieldRef>& changed);
    void tell_marks_if_changed(const std::vector<WrongMark>& before);

    template <typename Event>
    void tell(Event event) {
        for (GameListener* l : listeners_) event(*l);
    }

    PuzzleModel model_;
    SelectionExtras selection_;
    ChosenClue clue_;
    EntryState entry_;
    LetterChoices choices_;
    WrongMarks marks_;
    std::vector<WrongMark> taken_marks_;
    LetterHistory history_;
    SolvedWatch solved_;
    bool check_as_you_type_ = false;
    PlayClock clock_;
    bool has_puzzle_ = false;
    OpenStart open_start_;
    std::optional<view::GridCursor> cursor_;
    bool skip_filled_ = false;
    std::vector<GameListener*> listeners_;
};

}  // namespace kaltis
