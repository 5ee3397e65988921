#pragma once
// The main window frm_glavni: every control through which the user plays,
// placed as the layout gives them in twips. The window holds controls; each
// subsystem connects the events of its controls to its procedures, and the
// commands and the close box are connected at start-up. It keeps no game
// state.

#include <array>
#include <string_view>

#include "core/solving/solving_rules.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/picture_box.h"

namespace kaltis {

// The main window's caption before a puzzle's file name is added to it.
inline constexpr std::string_view main_window_caption = "Brelvin KALTIS Multimedia";

// The seven commands, by their number in the window (commands index).
enum class Command : int { Load = 0, Save = 1, Exit = 2, Solve = 3, Erase = 4, Options = 5, Help = 6 };

class MainWindow : public platform::Window {
    Q_OBJECT
public:
    static constexpr int client_width = 640;   // 9600 twips
    static constexpr int client_height = 483;  // 7245 twips
    static constexpr int command_count = 7;
    static constexpr int entry_box_count = kaltis::entry_box_count;

    MainWindow();
    ~MainWindow() override;

    // The grid, its scroll bars and the clue panes with theirs: what a
    // puzzle must be loaded for.
    void enable_grid_and_panes(bool enabled);
    // Whether the grid and the clue panes take the keyboard: the grid by a
    // click and by Tab while letters are typed into it, by Tab while it
    // chooses words; the panes by Tab. Neither takes it by default. A
    // control that has the keyboard and no longer takes it hands it to the
    // entry row.
    void take_keyboard_in_grid_and_panes(bool grid_by_click, bool grid_by_tab, bool panes_by_tab);
    // The grid or a clue pane has the keyboard, and takes it.
    bool keyboard_in_grid_or_panes() const;

    std::array<platform::CommandButton*, command_count> commands{};
    platform::CommandButton* command_button(Command c) const { return commands[static_cast<std::size_t>(c)]; }
    std::array<platform::Label*, 2> pane_captions{};
    platform::Label* word_caption = nullptr;
    std::array<platform::PictureBox*, 2> clue_panes{};
    std::array<platform::ScrollBar*, 2> clue_bars{};
    std::array<platform::EntryBox*, entry_box_count> entry_boxes{};
    std::array<platform::Label*, entry_box_count> entry_positions{};
    platform::PictureBox* grid = nullptr;
    std::array<platform::PictureBox*, 2> rulers{};
    platform::ScrollBar* row_bar = nullptr;
    platform::ScrollBar* column_bar = nullptr;
    // The play time, small beside "Vodoravno"; hidden unless chosen.
    platform::Label* play_time = nullptr;
    // The clock the play time is counted by.
    platform::Clock* clock = nullptr;

private:
    void create_commands();
    void create_clue_panes();
    void create_play_time();
    void create_entry_row();
    void create_grid();
    void set_tab_order();
};

// The commands in the order they stand on screen, left to right.
inline constexpr std::array<int, MainWindow::command_count> commands_on_screen{0, 1, 3, 4, 5, 6, 2};

class Program;

// The keyboard goes to the box the next typed letter belongs in: the entry
// cursor's, or box 0 when the cursor has none; but while the grid or a clue
// pane has it (a player who plays from there), it stays there unless
// `even_from_grid_and_panes`.
void focus_entry_box_at_cursor(Program& p, bool even_from_grid_and_panes = false);
// Box 0 takes the keyboard, when it is enabled and the grid or a clue pane
// does not hold it.
void focus_first_entry_box(Program& p);
// The open dialog or the options window is done: the main window takes input
// again, comes to the front with the keyboard in the entry box at the
// cursor, and `leaving` is hidden.
void return_to_main_window(Program& p, platform::Window& leaving);

}  // namespace kaltis
