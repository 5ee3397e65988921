#pragma once
// How the windows follow the game: each event of the game's listener shows
// what the operation changed, in the order the game tells it.
//
// A selection: the previous highlight off and the new one on; a clue press,
// the load's first selection and Page Up/Down mark their clue (Page Up/Down
// first scroll it into sight); a grid press brings its clue to the top of
// its pane; every selection but a clue press closes the media view (a clue
// press shows or closes it itself). A moved window, changed letters or new
// choices redraw the grid with the highlight over it. The entry row shows
// the game's buffer after each change.

#include "core/game/game_listener.h"

namespace kaltis {

class Program;

class PlayView final : public GameListener {
public:
    // Listens to p.game until destroyed.
    explicit PlayView(Program& p);
    ~PlayView() override;
    PlayView(const PlayView&) = delete;
    PlayView& operator=(const PlayView&) = delete;

    void puzzle_opened() override;
    void view_moved() override;
    void clue_chosen(SelectionOrigin origin) override;
    void selection_changed(const SelectionChange& change) override;
    void letters_changed() override;
    void entry_changed() override;
    void display_changed() override;
    void grid_cursor_moved() override;
    void marks_changed() override;
    void puzzle_solved(const SolvedNotice& notice) override;

private:
    // The grid drawn again with the recorded highlight over it.
    void show_grid_again();
    Program& p_;
};

}  // namespace kaltis
