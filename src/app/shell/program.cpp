#include "app/program.h"

#include "app/clues/clue_pane.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/files/print_command.h"
#include "app/files/save_command.h"
#include "app/files/unsaved_letters.h"
#include "app/shell/browser.h"
#include "app/shell/settings.h"
#include "app/shell/title_image.h"
#include "app/clues/clue_selection.h"
#include "app/solving/keyboard_aids.h"
#include "app/solving/options_window.h"
#include "app/solving/play_aids.h"
#include "app/solving/play_time.h"
#include "app/solving/solve_word.h"
#include "app/solving/word_entry.h"
#include "app/view/accessible_texts.h"
#include "app/view/letter_fonts.h"
#include "app/shell/play_view.h"
#include "app/view/grid_keys.h"
#include "app/view/selection.h"
#include "app/view/window_geometry.h"
#include "core/shell/program_places.h"
#include "platform/accessibility.h"
#include "platform/desktop.h"
#include "platform/log.h"
#include "platform/palette.h"

namespace kaltis {

namespace {

// Disabled until the first puzzle is loaded.
void disable_puzzle_controls(MainWindow& w) {
    w.enable_grid_and_panes(false);
    for (auto* box : w.entry_boxes) box->setEnabled(false);
    for (const Command c : {Command::Save, Command::Solve, Command::Erase, Command::Options})
        w.commands[static_cast<std::size_t>(c)]->setEnabled(false);
}

void connect_windows(Program& p) {
    MainWindow& w = p.main_window;
    for (int i = 0; i < MainWindow::command_count; ++i) w.commands[i]->on_click = [&p, i] { run_command(p, i); };
    // The close box is Kraj.
    w.on_close = [&p] { run_command(p, Command::Exit); };
    w.on_resize = [&p] { spring_back_to_saved_size(p.session.saved_size, p.main_window); };
    w.set_control_key('P', [&p] { print_puzzle(p); });
    // Escape closes a media clue that is shown, as a click on it does (and
    // also while a video plays, which a click leaves alone).
    w.set_escape([&p] {
        if (p.media.media_area != nullptr && p.media.media_area->isVisible()) close_media_view(p);
    });
    connect_zoom_keys(p);
    w.on_activity_change = [&p] { follow_main_window(p); };
    w.set_file_drop([&p](const std::vector<std::string>& paths) { open_dropped_files(p, paths); });
    p.open_dialog.on_button = [&p](int index) { dialog_button(p, index); };
    p.options_window.on_command = [&p](int index) { on_options_command(p, index); };
    p.options_window.on_zoom_chosen = [&p](int percent) { on_zoom_chosen(p, percent); };
    p.options_window.on_play_time_shown = [&p] { on_play_time_shown(p); };
    p.options_window.on_play_time_reset = [&p] { on_play_time_reset(p); };
    p.options_window.on_keyboard_aids = [&p](const KeyboardAids& aids) {
        p.session.keyboard = aids;
        apply_keyboard_aids(p);
    };
}

// What start-up sets and a return to it sets again: no puzzle, the lists at
// the program's folder, the title image in place of the grid and the puzzle
// controls disabled.
void enter_startup_state(Program& p) {
    // A fresh session; the size saved at the end of start-up stays, so the
    // window still springs back to it. The dialog keeps its state object,
    // which it was made with.
    const SavedSize kept = p.session.saved_size;
    p.session.clue_marks = ClueMarks{};
    p.session.panes = CluePanes{};
    p.session.media.kind = MediaKind::None;
    p.session.media.replay_pending = false;
    p.session.display_font = font_kaltis;
    p.session.dialog = DialogState{};
    p.session.letters = UnsavedLetters{};
    p.session.saved_size = kept;
    p.session.keyboard = KeyboardAids{};

    p.main_window.clock->stop_ticking();
    p.session.play_time = KeptPlayTime{};
    p.game.close();
    p.game.set_choices(LetterChoices{});
    p.game.set_check_as_you_type(false);
    p.places.no_puzzle_yet = 1;
    init_open_dialog(p.open_dialog, p.places.start_folder);

    disable_puzzle_controls(p.main_window);
    draw_title_image(*p.main_window.grid);
    set_display_font(p, font_kaltis);
    p.session.show_play_time = false;
    show_play_time(p);
    show_at_zoom(p, designed_zoom);
    apply_keyboard_aids(p);
}

// Where the manual is, where the open dialog starts and where the settings
// go; installed, the samples are given to the user on the first start. What
// could not be done is kept quiet: the dialog then starts among the
// installed samples, and saving one says why it cannot.
void find_places(AppState& app) {
    app.app_folder = platform::program_folder();
    ProgramPlaces places = find_program_places(app.app_folder, KALTIS_DATA_FROM_PROGRAM, user_data_folder());
    if (places.installed) {
        const SamplesGiven given = give_samples(places.samples_folder, places.user_folder);
        for (const std::string& name : given.copied)
            platform::log(platform::LogArea::settings, "sample " + name + " copied into " + places.user_folder);
        for (const std::string& why : given.failed)
            platform::log(platform::LogArea::settings, "sample not copied: " + why);
        if (!given.user_folder_there) {
            platform::log(platform::LogArea::settings,
                          "no puzzle folder of the user's (" + places.user_folder + "): the dialog starts at " +
                              places.samples_folder);
            places.start_folder = places.samples_folder;
        }
    }
    app.manual_folder = places.manual_folder;
    app.start_folder = places.start_folder;
    app.settings_folder = places.settings_folder;
}

}  // namespace

void prepare_process() {
    platform::prepare_process();
    // The design's colours, whatever the desktop's theme.
    platform::use_fixed_palette_everywhere();
}

Program::Program() : open_dialog(session.dialog), options_window(game) {
    play_view_ = std::make_unique<PlayView>(*this);
    find_places(places);
    // Before any copy of this run: what a killed run left behind.
    sweep_stale_media_copies();

    // Owned by the main window, so that a click on it cannot bury them.
    open_dialog.set_owner(main_window);
    options_window.set_owner(main_window);

    apply_startup_geometry(main_window);
    centre_on_screen(open_dialog);
    // Laid out before it is centred, so that its final height is centred.
    layout_options_frames(options_window);
    centre_on_screen(options_window);

    connect_windows(*this);
    connect_clue_panes(*this);
    connect_clue_pane_keys(*this);
    connect_entry_boxes(*this);
    connect_grid_events(*this);
    connect_grid_keys(*this);
    connect_play_aids(*this);

    enter_startup_state(*this);
    read_settings(*this);

    save_window_size(session.saved_size, main_window);
}

Program::~Program() {
    // The copy shown goes with the program; the player lets go of it first.
    delete_media_copy(*this);
}

void reset_to_startup(Program& p) {
    MainWindow& w = p.main_window;
    close_media_view(p);
    p.open_dialog.hide();
    p.open_dialog.preview->set_caption("");
    p.options_window.hide();
    w.setEnabled(true);

    // The main window as it was made: no file name in the caption, empty
    // panes, rulers and entry boxes, scroll bars without a range.
    w.set_caption(main_window_caption);
    w.grid->forget_wheel_turns();
    for (int d = 0; d < 2; ++d) {
        w.clue_panes[d]->forget_wheel_turns();
        w.clue_panes[d]->clear();
        w.rulers[d]->clear();
        w.clue_bars[d]->reset_range(0, 0);
    }
    w.column_bar->reset_range(0, 0);
    w.row_bar->reset_range(0, 0);
    for (auto* box : w.entry_boxes) box->set_bytes("");
    for (auto* label : w.entry_positions) label->hide();
    // Nor does a screen reader hear of the last puzzle.
    platform::set_access_description(*w.grid, "");
    platform::set_access_description(*w.entry_boxes[0], "");
    for (auto* pane : w.clue_panes) {
        platform::set_access_value(*pane, "");
        platform::set_access_items(*pane, {}, -1);
    }
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        platform::set_access_name(*w.entry_boxes[static_cast<std::size_t>(i)], access::entry_box_name(i + 1, 0));

    enter_startup_state(p);
}

void run_command(Program& p, int number) {
    if (number >= 0 && number < MainWindow::command_count) run_command(p, static_cast<Command>(number));
}

void run_command(Program& p, Command command) {
    switch (command) {
        case Command::Load:
            open_dialog(p);
            break;
        case Command::Exit:
            request_exit(p);
            break;
        case Command::Solve:
            solve_word(p);
            focus_first_entry_box(p);
            break;
        case Command::Erase:
            erase_word(p);
            focus_first_entry_box(p);
            break;
        case Command::Save:
            save_progress(p);
            break;
        case Command::Help:
            open_in_browser(&p.main_window, manual_address(p.places.manual_folder));
            break;
        case Command::Options:
            if (!p.game.chosen_clue().media_name.empty()) close_media_view(p);
            open_options(p);
            break;
    }
}

void request_exit(Program& p) {
    if (settle_unsaved_letters(p, &p.main_window)) exit_program(p);
}

void exit_program(Program& p) {
    close_media_view(p);
    leave_play_time(p);
    write_settings(p);
    platform::end_program();
}

void end_on_signal(Program& p) {
    platform::log(platform::LogArea::settings, "asked to end by a signal: the media view closed, the settings written");
    exit_program(p);
}

}  // namespace kaltis
