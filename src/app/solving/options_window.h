#pragma once
// The options window frm_opcije: the script and code-layout choices, the
// whole-puzzle operations and the statistics of the open puzzle.
//
// Created once and only hidden between uses. It keeps no choice of its own:
// its option buttons show and set the game's letter choices, which every conversion
// reads at once; the controls showing letters follow only when apply_script
// runs (Dalje, or solving the whole puzzle).

#include <array>
#include <functional>
#include <vector>

#include "core/game/game.h"
#include "core/shell/keyboard_aids.h"
#include "platform/controls.h"
#include "platform/option_controls.h"

namespace kaltis {

// Where the start-up layout put the frames and Dalje, in twips.
struct OptionsLayout {
    std::array<int, 3> frame_tops{};  // by frame index
    int dalje_top = 0;
    int window_height = 0;  // outer: client area, caption bar and borders
};

class OptionsWindow : public platform::Window {
    Q_OBJECT
public:
    // 7020 twips: the designed frames, and beside them a column of the
    // choices added since (the play aids, the view), with even margins.
    static constexpr int client_width = 468;

    // The choice buttons set the game's letter choices at once.
    explicit OptionsWindow(Game& game);

    // 0 "Ukr{tenica", 1 "Statistika", 2 the frame around the two choices.
    std::array<platform::Frame*, 3> frames{};
    // 0 "Kodni raspored", 1 "Pismo".
    std::array<platform::Frame*, 2> choice_frames{};
    // Script: 0 Cyrillic, 1 Latin.
    std::array<platform::OptionButton*, 2> script_buttons{};
    // Code layout: 0 YU ASCII, 1 Unikod.
    std::array<platform::OptionButton*, 2> layout_buttons{};
    // 0 Dalje; 2..5 the check marks of the four operations; 1 does not exist.
    std::array<platform::CommandButton*, 6> option_commands{};
    // 0..3 the operations, 4..10 the statistics.
    std::array<platform::Label*, 11> captions{};
    // The wrong-letter count.
    platform::Label* wrong_count = nullptr;
    // "Pomo} pri re{avanju": the play aids' choices, beside the other
    // frames, each a check box that sets the game's choice at once.
    platform::Frame* aids_frame = nullptr;
    // 0 "Proveravaj pri upisu": check as you type.
    std::vector<platform::CheckBox*> aid_choices;

    // "Prikaz", beside the designed frames: the zoom, the play time shown in
    // the main window, the time played and its reset.
    platform::Frame* view_frame = nullptr;
    platform::Label* zoom_caption = nullptr;
    platform::ChoiceList* zoom_choice = nullptr;
    platform::CheckBox* play_time_shown = nullptr;
    platform::Label* play_time = nullptr;
    platform::CommandButton* play_time_reset = nullptr;
    // The steps zoom_choice offers, in its order.
    std::vector<int> zoom_steps;

    // The frame of the keyboard aids, under the play aids' frame, and their
    // check boxes: 0 typing into the grid, 1 skipping filled fields, 2
    // choosing words from the keyboard.
    platform::Frame* keyboard_frame = nullptr;
    std::array<platform::CheckBox*, 3> keyboard_aids{};

    // Selects the buttons and check boxes of the current choices.
    void show_choices();
    // Checks the boxes of the aids in force.
    void show_keyboard_aids(const KeyboardAids& aids);
    // A check box turned on or off: the aids as the boxes now read.
    std::function<void(const KeyboardAids&)> on_keyboard_aids;

    // Dalje (0), the close box and Escape as Dalje, and the check marks of
    // the operations (2..5).
    std::function<void(int)> on_command;
    // A zoom picked, in percent; the play time shown or not; the reset.
    std::function<void(int percent)> on_zoom_chosen;
    std::function<void()> on_play_time_shown;
    std::function<void()> on_play_time_reset;

private:
    void create_view_frame();
    void name_for_screen_readers();
    void create_aid_choices();
    void create_keyboard_aids();
    KeyboardAids checked_aids() const;
    void run(int index);
    Game& game_;
};

// Start-up: stacks the three frames, puts Dalje under them and sizes the
// window to hold them.
OptionsLayout layout_options_frames(OptionsWindow& window);

class Program;

// The Opcije command: statistics filled afresh, the count cleared, the window
// shown and the main window disabled.
void open_options(Program& p);
// Dalje, or the operation of check mark 2..5: erase all, solve all, count
// wrong, erase wrong; each that redraws applies the choices first.
void on_options_command(Program& p, int index);
// The main window enabled and in front again; this one hidden.
void close_options(Program& p);
// "Prikaz": the zoom picked shows the windows at it; the check box shows or
// hides the play time in the main window; Poništi sets it back to nothing.
void on_zoom_chosen(Program& p, int percent);
void on_play_time_shown(Program& p);
void on_play_time_reset(Program& p);

}  // namespace kaltis
