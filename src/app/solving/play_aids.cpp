#include "app/solving/play_aids.h"
#include "app/solving/play_time.h"

#include <QKeySequence>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/solving/options_window.h"
#include "core/game/game.h"
#include "core/solving/aid_messages.h"
#include "core/solving/check_rules.h"
#include "core/solving/completion.h"
#include "platform/context_menu.h"
#include "platform/desktop.h"

namespace kaltis {

namespace {

// The keys, as the menus show them beside their entries.
constexpr const char* check_word_keys = "Ctrl+R";
constexpr const char* check_puzzle_keys = "Ctrl+U";
constexpr const char* reveal_keys = "Ctrl+L";
constexpr const char* undo_keys = "Ctrl+Z";
constexpr const char* redo_keys = "Ctrl+Y";

// A message goes over the window the user is in: the options window after
// a whole-puzzle operation, else the main window.
QWidget* message_parent(Program& p) {
    if (p.options_window.isVisible()) return &p.options_window;
    return &p.main_window;
}

bool word_selected(const Program& p) { return !p.game.entry().buffer.empty(); }

void show_grid_menu(Program& p, int x, int y) {
    if (p.no_puzzle_yet()) return;
    const bool word = word_selected(p);
    platform::show_context_menu(*p.main_window.grid, x, y,
                                {
                                    {"Proveri &re~", check_word_keys, word, [&p] { check_selected_word(p); }},
                                    {"Proveri &ukr{tenicu", check_puzzle_keys, true, [&p] { check_whole_puzzle(p); }},
                                    {"&Otkrij slovo", reveal_keys, word, [&p] { reveal_letter_at_cursor(p); }},
                                    {},
                                    {"&Poni{ti", undo_keys, p.game.can_undo(), [&p] { undo_letters(p); }},
                                    {"Po&novi", redo_keys, p.game.can_redo(), [&p] { redo_letters(p); }},
                                });
    // The keyboard back where the next letter goes, also after a menu left
    // without a choice.
    focus_entry_box_at_cursor(p);
}

// Reši gives the whole word; its menu offers a letter of it as well.
void show_solve_menu(Program& p, int x, int y) {
    platform::CommandButton& solve = *p.main_window.command_button(Command::Solve);
    if (!solve.isEnabled()) return;
    const bool word = word_selected(p);
    platform::show_context_menu(solve, x, y,
                                {
                                    {"&Re{i re~", "", true, [&p] { run_command(p, Command::Solve); }},
                                    {"&Otkrij slovo", reveal_keys, word, [&p] { reveal_letter_at_cursor(p); }},
                                });
    focus_entry_box_at_cursor(p);
}

}  // namespace

void check_selected_word(Program& p) {
    if (p.no_puzzle_yet()) return;
    const std::optional<WordCheck> check = p.game.check_word();
    if (check) platform::show_message(message_parent(p), word_check_message(*check));
    focus_entry_box_at_cursor(p);
}

void check_whole_puzzle(Program& p) {
    if (p.no_puzzle_yet()) return;
    const std::optional<Long> wrong = p.game.check_puzzle();
    if (wrong) platform::show_message(message_parent(p), puzzle_check_message(*wrong));
    focus_entry_box_at_cursor(p);
}

void reveal_letter_at_cursor(Program& p) {
    if (p.no_puzzle_yet()) return;
    p.game.reveal_letter();
    focus_entry_box_at_cursor(p);
}

void undo_letters(Program& p) {
    if (p.no_puzzle_yet()) return;
    p.game.undo();
    if (!p.options_window.isVisible()) focus_entry_box_at_cursor(p);
}

void redo_letters(Program& p) {
    if (p.no_puzzle_yet()) return;
    p.game.redo();
    if (!p.options_window.isVisible()) focus_entry_box_at_cursor(p);
}

void show_solved_notice(Program& p, const SolvedNotice& notice) {
    // It waits for no answer: the operation that solved the puzzle has
    // finished, and the window goes on as before beside it.
    platform::show_notice(message_parent(p), solved_message(notice, std::optional<std::int64_t>(played_seconds(p))));
}

void connect_play_aids(Program& p) {
    MainWindow& w = p.main_window;
    w.set_shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [&p] { check_selected_word(p); });
    w.set_shortcut(QKeySequence(Qt::CTRL | Qt::Key_U), [&p] { check_whole_puzzle(p); });
    w.set_shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [&p] { reveal_letter_at_cursor(p); });
    // Undo and redo also where a whole-puzzle operation was just made.
    for (platform::Window* window : {static_cast<platform::Window*>(&w), static_cast<platform::Window*>(&p.options_window)}) {
        window->set_shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [&p] { undo_letters(p); });
        window->set_shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [&p] { redo_letters(p); });
        window->set_shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [&p] { redo_letters(p); });
    }
    platform::offer_context_menu(*w.grid, [&p](int x, int y) { show_grid_menu(p, x, y); });
    platform::offer_context_menu(*w.command_button(Command::Solve), [&p](int x, int y) { show_solve_menu(p, x, y); });
}

}  // namespace kaltis
