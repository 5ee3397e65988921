/*
 * Turns the game's events into calls that update the grid, the clue panes, the entry row and the
 * media view. The object registers with the game when it is made and stays registered until it is
 * destroyed. It holds only a reference to the program: handlers read the current word, direction
 * and clue from the game, and take the previous highlight from the event.
 */
#include "app/shell/play_view.h"

#include "app/clues/clue_mark.h"
#include "app/clues/clue_pane.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/unsaved_letters.h"
#include "app/program.h"
#include "app/solving/play_aids.h"
#include "app/solving/play_time.h"
#include "app/solving/script.h"
#include "app/solving/word_entry.h"
#include "app/view/grid_keys.h"
#include "app/view/grid_scroll.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"

namespace kaltis {

PlayView::PlayView(Program& p) : p_(p) { p_.game.add_listener(*this); }

// Program declares play_view_ last, so it is destroyed before the game it has to unregister from.
PlayView::~PlayView() { p_.game.remove_listener(*this); }

void PlayView::show_grid_again() {
    redraw_grid(p_);
    toggle_highlight(p_);
    describe_selected_word(p_);
}

void PlayView::puzzle_opened() { show_opened_puzzle(p_); }

void PlayView::view_moved() {
    show_window_origin(p_);
    show_grid_again();
    show_grid_cursor(p_);
}

void PlayView::clue_chosen(SelectionOrigin origin) {
    if (origin != SelectionOrigin::Grid) return;
    bring_clue_to_top(p_);
}

void PlayView::selection_changed(const SelectionChange& change) {
    const WordSpan& before = change.previous_highlight;
    // All zeros means there is no earlier highlight to take off; a single positive coordinate is
    // enough for the old word to be drawn again, as Down when the event carries no direction.
    if (before.col1 > 0 || before.col2 > 0 || before.row1 > 0 || before.row2 > 0)
        draw_word_highlight(p_, before, change.previous_direction.value_or(Direction::Down));
    draw_word_highlight(p_, p_.game.selected_word(), p_.game.selected_direction());
    describe_selected_word(p_);

    // A grid press ends here: its clue is brought to the top by clue_chosen, so the marking below
    // is left to the other origins.
    if (change.origin == SelectionOrigin::Grid) {
        close_media_view(p_);
        describe_clue_panes(p_);
        return;
    }
    const ChosenClue& clue = p_.game.chosen_clue();
    const Direction d = p_.game.selected_direction();
    if (change.origin == SelectionOrigin::Keyboard) bring_clue_into_sight(p_, d, clue.number);
    mark_clue_of(p_, d, clue.number);
    if (change.origin != SelectionOrigin::Clue) close_media_view(p_);
    describe_clue_panes(p_);
}

void PlayView::letters_changed() {
    show_grid_again();
    letters_changed_now(p_);
    describe_clue_panes(p_);
}

void PlayView::grid_cursor_moved() {
    show_grid_cursor(p_);
    describe_selected_word(p_);
}

void PlayView::entry_changed() { show_entry_row(p_); }

void PlayView::display_changed() { show_script(p_); }

void PlayView::marks_changed() {
    show_grid_again();
    // The boxes of struck letters say so.
    show_entry_row(p_);
}

void PlayView::puzzle_solved(const SolvedNotice& notice) {
    // The notice says the time it took; the clock stops before it is read.
    finish_play_time(p_);
    show_solved_notice(p_, notice);
}

}  // namespace kaltis
