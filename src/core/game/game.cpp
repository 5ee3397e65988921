/*
 * Turns presses, keys, typed letters and whole-puzzle commands into changes of the open
 * PuzzleModel and of the state kept beside it, then tells the listeners. A grid press reaches
 * select_at directly, while clue, keyboard and load selections come through press_clue_from, which
 * first chooses the clue and scrolls its word into the window. A letter change that can be undone
 * is snapshotted before the grid is touched, recorded in the history, cleared of outdated marks,
 * told to the listeners and at the end checked for a solved puzzle. The entry row is a separate
 * buffer: its letters reach the grid through commit, and loading it anew replaces what was typed
 * there.
 */
#include "core/game/game.h"

#include <algorithm>
#include <utility>

#include "core/clues/clue_pane_rules.h"
#include "core/files/play_time_file.h"
#include "core/files/recovery_file.h"
#include "core/model/field_rules.h"
#include "core/view/window_origin.h"

namespace kaltis {

namespace {

using view::in_window;
using view::origin_for;
using view::origin_showing;

// Judged from the clue record alone, so true does not yet mean that the field holds a letter;
// press_clue_from tests the field code separately.
bool starts_in(std::string_view record, Direction d) {
    return d == Direction::Across ? across_start(record) : down_start(record);
}

// The entry a pane shows first when it is built from (start_col, start_row):
// the first clue of direction d from there on in the panes' scan order. Its
// lines do not matter here, so no width is measured.
std::optional<ClueEntry> first_clue_from(const PuzzleModel& model, Integer start_col, Integer start_row, Direction d,
                                         const LetterChoices& choices) {
    const TextWidth no_width = [](std::string_view) { return 0; };
    PaneLayout layout = lay_out_clue_pane(model, start_col, start_row, d, choices, no_width, 1);
    if (layout.entries.empty()) return std::nullopt;
    return std::move(layout.entries.front().entry);
}

}  // namespace

// Keeps the bare address and does not own the listener, so a listener must be removed before it is
// destroyed. Adding one twice puts it in the list twice.
void Game::add_listener(GameListener& listener) { listeners_.push_back(&listener); }

// Takes out each entry of this listener, also after a double add; one that was never added changes
// nothing.
void Game::remove_listener(GameListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// The new model must be in place before start_letters, which takes the history's base and the
// solved state from its grid. Listeners hear puzzle_opened while there is no cursor yet; the
// selection follows as separate messages.
void Game::open(LoadedPuzzle loaded) {
    // The old puzzle's clue mark goes with it; the chosen clue's number,
    // media name and text stay until the first press below replaces them.
    clue_.direction.reset();
    model_ = std::move(loaded.model);
    open_start_ = {loaded.start_col, loaded.start_row, loaded.start_number};
    clock_ = PlayClock{};
    has_puzzle_ = true;
    start_letters();
    // The first selection below places it; without one the arrows start it.
    cursor_.reset();
    tell([](GameListener& l) { l.puzzle_opened(); });

    // The first across clue a pane built from the start field shows.
    const std::optional<ClueEntry> first =
        first_clue_from(model_, loaded.start_col, loaded.start_row, Direction::Across, choices_);
    if (!first) {
        press_beside_clues();
        return;
    }
    // The Load origin lets select_at put the cursor where word_start_cursor says instead of on a
    // pressed field.
    press_clue_from(Direction::Across, first->number, SelectionOrigin::Load);
}

// Empties the puzzle's state but tells no listener, so the caller has to refresh what is shown.
// Listeners, letter choices and typing settings stay. With has_puzzle_ false, the commands that
// test it do nothing.
void Game::close() {
    model_ = PuzzleModel{};
    model_.selection_direction = Direction::Down;
    model_.selection.col1 = model_.selection.col2 = model_.selection.row1 = model_.selection.row2 = 0;
    selection_ = SelectionExtras{};
    clue_ = ChosenClue{};
    entry_ = EntryState{};
    open_start_ = OpenStart{};
    clock_ = PlayClock{};
    has_puzzle_ = false;
    cursor_.reset();
    // Runs after the model is emptied, so that the history starts from the empty grid and keeps no
    // step of the closed puzzle.
    start_letters();
}

// Makes the letters now in the grid the starting point: nothing to undo and no marks, neither
// shown nor waiting to be put back. Call it after the letters are in place, not before.
void Game::start_letters() {
    history_.start(model_.grid);
    marks_.clear();
    taken_marks_.clear();
    // A puzzle opened solved was noticed when it was solved.
    solved_ = SolvedWatch{puzzle_solved(model_.grid)};
}

// Once the puzzle has been noticed as solved, or was opened solved, the time does not start again.
void Game::resume_play(PlayClock::Millis now) {
    if (has_puzzle_ && !solved_.noticed) clock_.start(now);
}

void Game::pause_play(PlayClock::Millis now) { clock_.pause(now); }

// Seconds are brought into 0..max_play_seconds and then turned into milliseconds: 90 gives 90000,
// -5 gives 0. The assignment replaces the whole clock, so a clock that was running is started
// again from now.
void Game::restore_play_time(std::int64_t seconds, PlayClock::Millis now) {
    const bool running = clock_.running();
    clock_ = PlayClock(std::clamp<std::int64_t>(seconds, 0, max_play_seconds) * 1000);
    if (running) clock_.start(now);
}

void Game::reset_play_time(PlayClock::Millis now) { clock_.reset(now); }

// The division drops the second under way: 59999 ms count as 59 seconds.
std::int64_t Game::played_seconds(PlayClock::Millis now) const {
    return std::min<std::int64_t>(clock_.played(now) / 1000, max_play_seconds);
}

bool Game::press_window_field(Integer window_col, Integer window_row) {
    return select_at(window_col, window_row, SelectionOrigin::Grid);
}

// Takes grid coordinates and refuses a field outside the window. Both systems count from 1: with
// view_col 5, grid column 7 is window column 7 - 5 + 1 = 3, and select_at turns it back with 5 + 3
// - 1 = 7.
bool Game::press_grid_field(Integer col, Integer row) {
    if (!in_window(col, model_.view_col) || !in_window(row, model_.view_row)) return false;
    return press_window_field(static_cast<Integer>(col - model_.view_col + 1),
                              static_cast<Integer>(row - model_.view_row + 1));
}

bool Game::select_at(Integer window_col, Integer window_row, SelectionOrigin origin) {
    // Taken before the steps below, because record_highlight overwrites the old highlight and
    // listeners need it to know which word was shown until now.
    const SelectionChange change{origin, highlighted_word(), selection_.highlight_direction};
    // 1. The word through the field, the direction switched unless held.
    if (!view::choose_clicked_word(model_, selection_, window_col, window_row)) return false;
    // 2. A press outside the recorded highlight (read as a word of the other
    //    direction) searches once more, which switches the direction back.
    view::correct_direction(model_, selection_);
    // 3. A grid press chooses the word's clue; a clue press chose it already.
    const bool grid_press = origin == SelectionOrigin::Grid;
    if (grid_press) {
        clue_.number = model_.word_number(model_.selection.col1, model_.selection.row1);
        clue_.direction = selected_direction();
    }
    // 4. The entry row holds the word's letters.
    entry_ = load_entry(model_);
    // 5. What is highlighted now.
    view::record_highlight(model_, selection_);
    // 6. The grid's cursor in the word.
    place_cursor_after_selection(
        origin, {static_cast<Integer>(model_.view_col + window_col - 1), static_cast<Integer>(model_.view_row + window_row - 1)});

    // Listeners are told after the selection, entry row, highlight and cursor agree with one
    // another, so a listener may read any of them. For the other origins press_clue_from has
    // already told clue_chosen, hence the test below.
    tell([&](GameListener& l) { l.selection_changed(change); });
    if (grid_press) tell([&](GameListener& l) { l.clue_chosen(origin); });
    tell([](GameListener& l) { l.entry_changed(); });
    tell([](GameListener& l) { l.grid_cursor_moved(); });
    return true;
}

// The pressed field is in grid coordinates. A grid press leaves the cursor where the player
// pressed, even in the middle of a word; for other origins word_start_cursor picks the field,
// taking skip_filled_ into account.
void Game::place_cursor_after_selection(SelectionOrigin origin, FieldRef pressed) {
    const Direction d = selected_direction();
    if (origin == SelectionOrigin::Grid) {
        cursor_ = view::GridCursor{pressed.col, pressed.row, d};
        return;
    }
    cursor_ = view::word_start_cursor(model_, selected_word(), d, skip_filled_);
}

bool Game::press_clue(Direction d, Long number) { return press_clue_from(d, number, SelectionOrigin::Clue); }

// False does not always mean that nothing happened: for a clue on a field without a letter, the
// clue's text and media name are replaced and told before the refusal. An unknown number, or one
// whose field starts no word in direction d, changes nothing.
bool Game::press_clue_from(Direction d, Long number, SelectionOrigin origin) {
    // Checked before word_start is asked, since word numbers run from 1 to numbered_count.
    if (number < 1 || number > model_.numbered_count()) return false;
    const WordStart& start = model_.numbering.word_start(number);
    const auto c = static_cast<Integer>(start.col);
    const auto r = static_cast<Integer>(start.row);
    if (!model_.grid.contains(c, r) || !starts_in(model_.grid.clue_record(c, r), d)) return false;

    // 1. The clue as its pane shows it.
    const ClueEntry shown = first_clue_from(model_, c, r, d, choices_).value_or(ClueEntry{});
    clue_.media_name = shown.media;
    clue_.text = shown.text;
    // A clue standing on a field that is no letter field has no word to
    // select; the selection and the mark stay as they are.
    if (!is_letter_field(model_.grid.field_code(c, r))) {
        tell([&](GameListener& l) { l.clue_chosen(origin); });
        return false;
    }

    // 2. The clue is chosen and marked, the selection takes its direction.
    const Direction kept_direction = model_.selection_direction;
    clue_.number = number;
    clue_.direction = d;
    // Set before the press, because with the switches held back select_at keeps the direction it
    // finds here.
    model_.selection_direction = d;
    tell([&](GameListener& l) { l.clue_chosen(origin); });
    // 3. The word's first field comes into the window.
    if (bring_into_view(c, r)) tell([](GameListener& l) { l.view_moved(); });
    // 4. The press on that field, with two switches held back: neither the
    //    press nor its direction correction leaves d.
    selection_.held_switches = 2;
    // The window coordinates are worked out after bring_into_view, which may have moved the
    // origin; taken earlier, they would name another field.
    if (!select_at(static_cast<Integer>(c - model_.view_col + 1), static_cast<Integer>(r - model_.view_row + 1),
                   origin)) {
        // Cannot happen for a word's own first field; should it, the next
        // press is an ordinary one.
        selection_.held_switches = 0;
        model_.selection_direction = kept_direction;
        return false;
    }
    return true;
}

// Replaces the clue text with "0" and leaves the clue's number, direction and media name and the
// selection as they are. open uses it too, when no across clue is found.
void Game::press_beside_clues() {
    clue_.text.assign(1, '0');
    tell([](GameListener& l) { l.clue_chosen(SelectionOrigin::Clue); });
}

// Does nothing when no word is selected (its first field then lies outside the grid) or when there
// is no neighbour in that direction.
void Game::select_neighbour_word(int step) {
    const PuzzleModel& m = model_;
    const Direction d = m.selection_direction;
    if (!m.grid.contains(m.selection.col1, m.selection.row1)) return;
    const Long n = m.word_number(m.selection.col1, m.selection.row1);
    const std::optional<Long> next = view::neighbour_word(m.numbering, n, d, step);
    if (next) press_clue_from(d, *next, SelectionOrigin::Keyboard);
}

// Moves only the axis on which the field is out of sight and does not tell the listeners itself:
// true means that the caller has to tell view_moved.
bool Game::bring_into_view(Integer c, Integer r) {
    const bool col_visible = in_window(c, model_.view_col);
    const bool row_visible = in_window(r, model_.view_row);
    if (col_visible && row_visible) return false;
    if (!col_visible) model_.view_col = origin_showing(c, model_.grid_cols());
    if (!row_visible) model_.view_row = origin_showing(r, model_.grid_rows());
    return true;
}

// The entry state in the result is used only when the key neither commits nor changes the word. In
// those two cases the row is filled again from the grid, by commit or by the new selection.
void Game::key_down(int key_code) {
    const EntryKeyResult result = entry_key_down(entry_, key_code);
    if (result.commit) {
        commit();
        return;
    }
    if (result.word_step != 0) {
        select_neighbour_word(result.word_step);
        return;
    }
    // A key that leaves both buffer and cursor as they were is not told to the listeners.
    const bool changed = result.entry.buffer != entry_.buffer || result.entry.cursor != entry_.cursor;
    entry_ = result.entry;
    if (changed) tell([](GameListener& l) { l.entry_changed(); });
}

// Changes the entry row only; the grid, history and marks wait for commit.
bool Game::key_press(int box, char32_t typed) {
    const std::optional<EntryState> next = entry_key_press(entry_, box, typed, choices_);
    if (!next) return false;
    entry_ = *next;
    tell([](GameListener& l) { l.entry_changed(); });
    return true;
}

bool Game::commit() {
    const std::vector<FieldRef> word = selected_word_fields(model_);
    // The snapshot has to precede commit_entry: the history step is the difference between it and
    // the grid afterwards.
    const LetterSnapshot before = LetterSnapshot::of_fields(model_.grid, word);
    if (!commit_entry(model_, entry_)) return false;
    history_.record(before.step_to(model_.grid), LetterOrigin::Player);
    drop_changed_marks();
    // Comes after drop_changed_marks, which compares the marks before and after its own removal to
    // find those to remember for undo.
    marks_after_commit(marks_, model_.grid, word, check_as_you_type_);
    tell([](GameListener& l) { l.letters_changed(); });
    reload_entry();
    notice_if_solved();
    return true;
}

// The shared ending of commands that have already changed the grid; `before` must come from before
// that change and cover the fields it could touch. commit has its own sequence because it sets
// marks in between.
void Game::letters_changed_from(const LetterSnapshot& before, LetterOrigin origin) {
    history_.record(before.step_to(model_.grid), origin);
    drop_changed_marks();
    tell([](GameListener& l) { l.letters_changed(); });
    reload_entry();
    notice_if_solved();
}

// Recorded as Help, unlike erase_word, which counts as the player's own change.
void Game::solve_word() {
    if (!has_puzzle_) return;
    const LetterSnapshot before = LetterSnapshot::of_fields(model_.grid, selected_word_fields(model_));
    solve_selected_word(model_);
    letters_changed_from(before, LetterOrigin::Help);
}

void Game::erase_word() {
    if (!has_puzzle_) return;
    const LetterSnapshot before = LetterSnapshot::of_fields(model_.grid, selected_word_fields(model_));
    erase_selected_word(model_);
    letters_changed_from(before, LetterOrigin::Player);
}

Long Game::puzzle_operation(PuzzleOperation operation) {
    // Counting needs no snapshot and no messages. The other operations may change any field, so
    // they compare the whole grid and form a single undo step.
    if (operation == PuzzleOperation::CountWrong || !has_puzzle_)
        return apply_puzzle_operation(model_.grid, operation);
    const LetterSnapshot before = LetterSnapshot::of_grid(model_.grid);
    const Long wrong = apply_puzzle_operation(model_.grid, operation);
    letters_changed_from(before, operation == PuzzleOperation::SolveAll ? LetterOrigin::Help : LetterOrigin::Player);
    return wrong;
}

// Call it only with letters that recovery_fault accepted for this model. puzzle_solved is not told
// here even if the restored grid is complete, because start_letters already takes it as noticed.
void Game::restore_letters(const std::string& entered) {
    kaltis::restore_letters(model_.grid, entered);
    // The letters kept from the last session are where this one starts:
    // nothing before them to undo.
    start_letters();
    tell([](GameListener& l) { l.letters_changed(); });
    reload_entry();
}

// Lets a check see letters still standing in the entry row. The row is compared with what the grid
// would put there, so an untouched row is not committed.
void Game::commit_pending() {
    if (!has_puzzle_ || entry_.buffer.empty()) return;
    if (entry_.buffer != entry_buffer_for(model_)) commit();
}

void Game::tell_marks_if_changed(const std::vector<WrongMark>& before) {
    // Compares the marks themselves and not their number, since one mark may have gone while
    // another came.
    if (marks_.marks() != before) tell([](GameListener& l) { l.marks_changed(); });
}

// Nothing means that there was no word to check; a word without mistakes still gives a WordCheck.
std::optional<WordCheck> Game::check_word() {
    if (!has_puzzle_) return std::nullopt;
    const std::vector<FieldRef> word = selected_word_fields(model_);
    if (word.empty()) return std::nullopt;
    commit_pending();
    // Taken after commit_pending, whose own mark changes go with its letters_changed message;
    // marks_changed then stands for this check alone.
    const std::vector<WrongMark> before = marks_.marks();
    WordCheck check = kaltis::check_word(model_.grid, word);
    marks_.mark_wrong(model_.grid, check.wrong);
    tell_marks_if_changed(before);
    return check;
}

// Nothing means no open puzzle, while 0 means that no wrong letter was found.
std::optional<Long> Game::check_puzzle() {
    if (!has_puzzle_) return std::nullopt;
    commit_pending();
    const std::vector<WrongMark> before = marks_.marks();
    const Long wrong = mark_puzzle(marks_, model_.grid);
    tell_marks_if_changed(before);
    return wrong;
}

bool Game::reveal_letter() {
    if (!has_puzzle_) return false;
    const LetterSnapshot before = LetterSnapshot::of_fields(model_.grid, selected_word_fields(model_));
    const std::optional<RevealedLetter> revealed = kaltis::reveal_letter(model_, entry_);
    if (!revealed) return false;
    // On to the next box, as after a letter typed there.
    entry_ = entry_key_down(entry_, key_right).entry;
    // A reveal that leaves the grid as it was still moves to the next box but makes no undo step.
    // The entry row is not reloaded, so the box just reached stays the current one.
    if (revealed->changed) {
        history_.record(before.step_to(model_.grid), LetterOrigin::Help);
        drop_changed_marks();
        tell([](GameListener& l) { l.letters_changed(); });
    }
    tell([](GameListener& l) { l.entry_changed(); });
    if (revealed->changed) notice_if_solved();
    return true;
}

// The history changes the grid itself and returns the step it took back, or null when there is
// none. The step is shown without being recorded, so undoing does not become a new change.
bool Game::undo() {
    if (!has_puzzle_) return false;
    const LetterStep* step = history_.undo(model_.grid);
    if (step == nullptr) return false;
    show_history_step(*step);
    return true;
}

bool Game::redo() {
    if (!has_puzzle_) return false;
    const LetterStep* step = history_.redo(model_.grid);
    if (step == nullptr) return false;
    show_history_step(*step);
    return true;
}

void Game::show_history_step(const LetterStep& step) {
    const std::vector<FieldRef> fields = step.fields(model_.grid_cols());
    drop_changed_marks();
    // A letter the step puts back that was marked wrong comes back marked.
    put_back_taken_marks(fields);
    // A change out of sight would look like none: the window goes to it.
    const bool in_sight = std::any_of(fields.begin(), fields.end(), [this](const FieldRef& f) {
        return in_window(f.col, model_.view_col) && in_window(f.row, model_.view_row);
    });
    // The window moves only when none of the changed fields is in sight: if a step changed (3,2)
    // and (4,2) and only (4,2) is visible, the view stays. The empty test comes first because
    // front() needs a field.
    if (!fields.empty() && !in_sight && bring_into_view(fields.front().col, fields.front().row))
        tell([](GameListener& l) { l.view_moved(); });
    tell([](GameListener& l) { l.letters_changed(); });
    reload_entry();
    notice_if_solved();
}

namespace {

// The row decides first: column 9 of row 1 comes before column 1 of row 2.
bool row_before(Integer col_a, Integer row_a, Integer col_b, Integer row_b) {
    return row_a < row_b || (row_a == row_b && col_a < col_b);
}

}  // namespace

// Removes marks whose letter is no longer the marked one and keeps them in taken_marks_, so that
// undo or redo can show them again when that letter returns.
void Game::drop_changed_marks() {
    const std::vector<WrongMark> before = marks_.marks();
    marks_.drop_changed(model_.grid);
    // Marks are only removed here, so an equal count means that none went.
    if (marks_.size() == before.size()) return;
    for (const WrongMark& m : before)
        if (!marks_.marked(m.col, m.row)) taken_marks_.push_back(m);
    // Row by row, each field and letter once.
    const auto order = [](const WrongMark& a, const WrongMark& b) {
        if (a.row != b.row || a.col != b.col) return row_before(a.col, a.row, b.col, b.row);
        return a.letter < b.letter;
    };
    // unique drops equal neighbours only, so the list must be sorted first. A field marked wrong
    // with A and later with B keeps two entries; A taken a second time falls together with the
    // first.
    std::sort(taken_marks_.begin(), taken_marks_.end(), order);
    taken_marks_.erase(std::unique(taken_marks_.begin(), taken_marks_.end()), taken_marks_.end());
}

void Game::put_back_taken_marks(const std::vector<FieldRef>& changed) {
    // Both row by row: the step's fields as the history lists them.
    const auto field_order = [](const FieldRef& a, const FieldRef& b) { return row_before(a.col, a.row, b.col, b.row); };
    std::vector<FieldRef> back;
    // A mark returns only if the step touched its field and the marked letter stands there again.
    // With A marked at (2,3) and overwritten by B, undo brings back A and its mark; redo brings B,
    // and the mark is dropped again.
    for (const WrongMark& m : taken_marks_) {
        const FieldRef f{m.col, m.row};
        if (std::binary_search(changed.begin(), changed.end(), f, field_order) &&
            entered_letter(model_.grid.field_code(m.col, m.row)) == m.letter)
            back.push_back(f);
    }
    marks_.mark_wrong(model_.grid, back);
}

// Belongs after the history record, which notice_solved reads, and after letters_changed, so that
// listeners have the final letters before they hear that the puzzle is solved.
void Game::notice_if_solved() {
    const std::optional<SolvedNotice> notice = notice_solved(solved_, model_.grid, history_);
    if (notice) tell([&notice](GameListener& l) { l.puzzle_solved(*notice); });
}

// Moves the window only; the selection and the grid cursor are in grid coordinates and stay, even
// out of sight.
void Game::scroll(Axis axis, int value) {
    if (axis == Axis::Columns)
        model_.view_col = origin_for(value, model_.grid_cols());
    else
        model_.view_row = origin_for(value, model_.grid_rows());
    tell([](GameListener& l) { l.view_moved(); });
    reload_entry();
}

int Game::scroll_maximum(Axis axis) const {
    const int size = axis == Axis::Columns ? model_.grid_cols() : model_.grid_rows();
    // A grid smaller than the window gives 0 instead of a negative range.
    return std::max(0, size - window_fields);
}

void Game::apply_choices() {
    tell([](GameListener& l) { l.display_changed(); });
    // Before the first puzzle there is no word to show.
    if (has_puzzle_) reload_entry();
}

// Letters typed in the row but not committed are replaced by those of the grid.
void Game::reload_entry() {
    entry_ = load_entry(model_);
    tell([](GameListener& l) { l.entry_changed(); });
}

// --- The grid from the keyboard

void Game::move_cursor_to(const view::GridCursor& to) {
    // The cursor is set before either message, so a listener that redraws on view_moved already
    // finds it in its new place.
    cursor_ = to;
    if (bring_into_view(to.col, to.row)) tell([](GameListener& l) { l.view_moved(); });
    tell([](GameListener& l) { l.grid_cursor_moved(); });
}

// Moves the cursor alone, without selecting a word; press_grid_cursor does that. False when the
// arrow leads nowhere, so nothing is told at an edge.
bool Game::move_grid_cursor(view::Arrow arrow) {
    if (!has_puzzle_) return false;
    std::optional<FieldRef> from;
    if (cursor_) from = FieldRef{cursor_->col, cursor_->row};
    const std::optional<FieldRef> to = view::move_field_cursor(model_.grid, from, arrow);
    if (!to || (from && *to == *from)) return false;
    move_cursor_to({to->col, to->row, cursor_ ? cursor_->direction : selected_direction()});
    return true;
}

bool Game::press_grid_cursor() {
    if (!has_puzzle_ || !cursor_) return false;
    const view::GridCursor at = *cursor_;
    // The press falls on a field of the window, as a click's does.
    if (bring_into_view(at.col, at.row)) tell([](GameListener& l) { l.view_moved(); });
    return press_grid_field(at.col, at.row);
}

bool Game::page_grid_word(bool down, int step) {
    if (!has_puzzle_) return false;
    // 0 stands for no selected word, as numbers begin at 1.
    const Long n = model_.grid.contains(model_.selection.col1, model_.selection.row1)
                       ? model_.word_number(model_.selection.col1, model_.selection.row1)
                       : 0;
    const std::optional<view::NumberedWord> next = view::page_word(model_, n, down, step);
    if (!next) return false;
    return press_clue_from(next->direction, next->number, SelectionOrigin::Keyboard);
}

Game::ListStep Game::step_in_clue_list(Direction pane, Long first_in_sight, int step) {
    if (!has_puzzle_) return ListStep::None;
    // The first step into a pane that does not hold the marked clue takes the first clue in sight.
    // With 7 across marked and the down pane showing clues from 12, the call chooses 12 down; the
    // next one finds the mark in this pane and pages on from there. No mark at all counts as the
    // other pane.
    if (clue_.direction != pane && first_in_sight > 0)
        return press_clue(pane, first_in_sight) ? ListStep::FirstInSight : ListStep::None;
    return page_grid_word(pane == Direction::Down, step) ? ListStep::Stepped : ListStep::None;
}

// `to` must not refer to cursor_ itself, because press_clue_from replaces cursor_ on the way. The
// callers pass a local copy.
bool Game::go_to_cursor(const view::GridCursor& to) {
    const std::optional<WordSpan> word = view::cursor_word(model_, to);
    if (!word) return false;
    if (*word != selected_word() || to.direction != selected_direction()) {
        const Long n = view::word_number_of(model_, *word);
        const std::optional<view::NumberedWord> numbered = view::numbered_word(model_, n, to.direction);
        // A word its number does not name cannot be chosen as its clue is.
        if (!numbered || numbered->extent != *word) return false;
        if (!press_clue_from(to.direction, n, SelectionOrigin::Keyboard)) return false;
    }
    // Choosing the word has put the cursor at its start, so it is moved to the field asked for.
    if (cursor_ != to) move_cursor_to(to);
    return true;
}

// Carries out a step already worked out: a letter written or cleared, a cursor move, or both. True
// when either had an effect.
bool Game::apply_typing(const view::TypingStep& step) {
    bool wrote = false;
    if (step.write) {
        // Written at once, as a committed word is: one step of the history,
        // the marks of a changed letter gone, and with check as you type the
        // letter's own mark.
        const std::vector<FieldRef> field{step.write->field};
        const LetterSnapshot before = LetterSnapshot::of_fields(model_.grid, field);
        std::string& code = model_.grid.field_code(step.write->field.col, step.write->field.row);
        const std::string was = code;
        if (step.write->letter)
            set_entered_letter(code, *step.write->letter);
        else
            clear_entered_letter(code);
        // Typing the letter that is already there writes nothing: no undo step and no message
        // about letters, though the cursor still moves on.
        wrote = code != was;
        if (wrote) {
            history_.record(before.step_to(model_.grid), LetterOrigin::Player);
            drop_changed_marks();
            marks_after_commit(marks_, model_.grid, field, check_as_you_type_);
            tell([](GameListener& l) { l.letters_changed(); });
            reload_entry();
        }
    }
    const bool moved = !cursor_ || step.cursor != *cursor_;
    // After a write the cursor is told even if it stayed, as with delete_in_grid.
    if (moved || wrote) move_cursor_to(step.cursor);
    if (wrote) notice_if_solved();
    return moved || wrote;
}

bool Game::type_in_grid(char32_t typed) {
    if (!has_puzzle_ || !cursor_) return false;
    const std::optional<TypedLetter> letter = typed_to_letter(typed, choices_);
    if (!letter) return false;
    return apply_typing(view::type_letter(model_, *cursor_, letter->stored, skip_filled_));
}

bool Game::backspace_in_grid() {
    if (!has_puzzle_ || !cursor_) return false;
    return apply_typing(view::backspace_in_grid(model_, *cursor_));
}

// A write without a letter clears the field, and the cursor stays on it. A cursor outside any word
// is refused.
bool Game::delete_in_grid() {
    if (!has_puzzle_ || !cursor_ || !view::cursor_word(model_, *cursor_)) return false;
    return apply_typing({*cursor_, view::FieldWrite{{cursor_->col, cursor_->row}, std::nullopt}});
}

bool Game::arrow_in_grid(view::Arrow arrow) {
    if (!has_puzzle_ || !cursor_) return false;
    const view::GridCursor to = view::arrow_in_grid(model_, *cursor_, arrow);
    return to != *cursor_ && go_to_cursor(to);
}

bool Game::switch_grid_direction() {
    if (!has_puzzle_ || !cursor_) return false;
    const view::GridCursor to = view::switch_direction(model_, *cursor_);
    return to != *cursor_ && go_to_cursor(to);
}

// False when tab_word gives the same cursor back or the word it leads to cannot be chosen.
bool Game::tab_in_grid(int step) {
    if (!has_puzzle_ || !cursor_) return false;
    const view::GridCursor to = view::tab_word(model_, *cursor_, step, skip_filled_);
    return to != *cursor_ && go_to_cursor(to);
}

// A negative state, or none at all, leaves a continuation out. States 0, -1, 2 with a count of 3
// give continuations 1 and 3.
std::vector<Integer> Game::continuations_to_save() const {
    std::vector<Integer> present;
    for (Integer p = 1; p <= model_.continuation_count; ++p) {
        const auto index = static_cast<std::size_t>(p - 1);
        if (index < model_.continuation_state.size() && model_.continuation_state[index] >= 0) present.push_back(p);
    }
    return present;
}

// Composes the bytes but writes no file. The header comes from the bytes passed in, not from the
// model, so a header shorter than the format asks for stops the save before anything is composed.
Result<std::string, SaveError> Game::save_bytes(Integer p, std::string_view file_bytes) const {
    bool complete = false;
    const HeaderLines header = parse_header(file_bytes, &complete);
    if (!complete) return Error<SaveError>{SaveError::IncompleteHeader, {}};
    std::optional<std::string> bytes = continuation_bytes(model_, p, header);
    if (!bytes) return Error<SaveError>{SaveError::Other, {}};
    return std::move(*bytes);
}

WordSpan Game::selected_word() const {
    return {model_.selection.col1, model_.selection.row1, model_.selection.col2, model_.selection.row2};
}

// Between choose_clicked_word and record_highlight this is still the previous word, which is why
// select_at reads it first.
WordSpan Game::highlighted_word() const {
    return {model_.highlight.col1, model_.highlight.row1, model_.highlight.col2, model_.highlight.row2};
}

}  // namespace kaltis
