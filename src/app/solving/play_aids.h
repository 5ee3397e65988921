#pragma once
// The play aids on the desktop: checking the selected word and the whole
// puzzle, one letter revealed at the entry cursor, undo and redo of the
// letters, and the message of a solved puzzle. Each runs one operation of the
// game; the grid shows the marks through the game's listener.
//
// The user reaches them by keys anywhere in the main window (Ctrl+R the
// word, Ctrl+U the puzzle, Ctrl+L the letter, Ctrl+Z undo, Ctrl+Shift+Z and
// Ctrl+Y redo; undo and redo also in the options window, right after a
// whole-puzzle operation), by the grid's context menu (the right button,
// after the press has selected its word) and, for the letter, by the context
// menu of Reši.

#include <cstdint>
#include <optional>

namespace kaltis {

class Program;
struct SolvedNotice;

// The selected word checked: its wrong letters struck through in the grid,
// and a message says what the check found.
void check_selected_word(Program& p);
// The same for the whole puzzle.
void check_whole_puzzle(Program& p);
// The letter at the entry cursor revealed; the keyboard goes on to the next box.
void reveal_letter_at_cursor(Program& p);
void undo_letters(Program& p);
void redo_letters(Program& p);

// The message that the puzzle is solved, with its play time when there is
// one; it keeps nobody waiting.
void show_solved_notice(Program& p, const SolvedNotice& notice);

// Installs the keys and the context menus of the grid and of Reši. Start-up
// runs it once.
void connect_play_aids(Program& p);

}  // namespace kaltis
