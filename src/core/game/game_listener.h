#pragma once
// What a game tells whoever shows it. Each operation of Game changes its
// state completely first and then tells its listeners, in the order its
// steps ran, so a listener always reads the state the operation ends with.

#include <optional>

#include "core/model/direction.h"
#include "core/solving/completion.h"
#include "core/view/selection_rules.h"

namespace kaltis {

// Where a selection came from: a press on the grid, on a clue, the end of a
// load (the first across clue of the window), or a key of the entry row
// (Page Up, Page Down: the neighbouring clue of the same direction).
enum class SelectionOrigin { Grid, Clue, Load, Keyboard };

// A selection that happened. The highlight that was recorded before it is
// given so that a front end drawing it by exclusive-or can take it off.
struct SelectionChange {
    SelectionOrigin origin = SelectionOrigin::Grid;
    WordSpan previous_highlight;
    std::optional<Direction> previous_direction;
};

class GameListener {
public:
    virtual ~GameListener() = default;

    // A new puzzle replaced the old one whole; what follows is its first
    // selection.
    virtual void puzzle_opened() {}
    // The window origin moved (a scroll, or a clue whose word lay outside).
    virtual void view_moved() {}
    // The chosen clue changed (its number, direction, media name or text).
    // After a grid press the clue is to be brought to the top of its pane;
    // after the other origins the front end shows it where it stands.
    virtual void clue_chosen(SelectionOrigin) {}
    virtual void selection_changed(const SelectionChange&) {}
    // Entered letters in the grid changed.
    virtual void letters_changed() {}
    // The entry row's buffer or cursor changed.
    virtual void entry_changed() {}
    // The script or the code layout was applied.
    virtual void display_changed() {}
    // The wrong-letter marks changed while the letters stayed (a check). A
    // change of letters drops the marks of the letters it changed and is
    // told as letters_changed alone.
    virtual void marks_changed() {}
    // Every letter field holds its solution letter for the first time since
    // the puzzle was opened: told once per puzzle, after everything else the
    // operation that solved it told.
    virtual void puzzle_solved(const SolvedNotice&) {}
    // The grid's keyboard cursor moved (Game::grid_cursor).
    virtual void grid_cursor_moved() {}
};

}  // namespace kaltis
