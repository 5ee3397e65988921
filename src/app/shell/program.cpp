#include "app/shell/program.h"

#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_view.h"
#include "app/files/open_dialog.h"
#include "app/files/print_command.h"
#include "app/files/save_command.h"
#include "app/files/unsaved_letters.h"
#include "app/shell/browser.h"
#include "app/shell/settings.h"
#include "app/shell/title_image.h"
#include "app/solving/options_window.h"
#include "app/solving/solve_word.h"
#include "app/solving/word_entry.h"
#include "app/view/accessible_texts.h"
#include "app/view/letter_fonts.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "app/view/window_geometry.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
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
    for (auto* box : w.txt_rec) box->setEnabled(false);
    for (int c : {command_save, command_solve, command_erase, command_options}) w.cmd_glavni[c]->setEnabled(false);
}

void focus_first_entry_box() {
    platform::EntryBox& first = *frm_glavni().txt_rec[0];
    if (first.isEnabled()) first.setFocus();
}

void connect_commands(MainWindow& w) {
    for (int i = 0; i < MainWindow::command_count; ++i) w.cmd_glavni[i]->on_click = [i] { cmd_glavni_Click(i); };
    w.on_close = [] { Form_Unload(); };
    w.set_control_key('P', [] { print_puzzle(); });
}

// What start-up sets and a return to it sets again: no puzzle, the lists at
// the program's folder, the title image in place of the grid and the puzzle
// controls disabled.
void enter_startup_state(MainWindow& w) {
    // A fresh session; the size saved at the end of start-up stays, so the
    // window still springs back to it.
    const SavedSize kept = session().saved_size;
    reset_session();
    session().saved_size = kept;

    const AppState places = app_state();
    puzzle() = PuzzleModel{};
    AppState& app = app_state();
    app = AppState{};
    app.app_folder = places.app_folder;
    app.manual_folder = places.manual_folder;
    app.start_folder = places.start_folder;
    app.settings_folder = places.settings_folder;
    init_open_dialog(app.start_folder);

    PuzzleModel& model = puzzle();
    model.selection_direction = 2;
    model.selection_col1 = model.selection_col2 = model.selection_row1 = model.selection_row2 = 0;
    app_state().no_puzzle_yet = 1;

    disable_puzzle_controls(w);
    draw_title_image(*w.pic_ukr);
    set_display_font(font_kaltis);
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

void Form_Load() {
    platform::prepare_process();
    platform::on_end_signal([] { end_on_signal(); });
    // The design's colours, whatever the desktop's theme.
    platform::use_fixed_palette_everywhere();
    static MainWindow* window = nullptr;
    if (window == nullptr) window = new MainWindow();
    MainWindow& w = *window;

    find_places(app_state());
    // Before any copy of this run: what a killed run left behind.
    sweep_stale_media_copies();

    // Owned by the main window, so that a click on it cannot bury them.
    frm_ucit_snimi().set_owner(w);
    frm_opcije().set_owner(w);

    apply_startup_geometry(w);
    centre_on_screen(frm_ucit_snimi());
    // Laid out before it is centred, so that its final height is centred.
    layout_options_frames();
    centre_on_screen(frm_opcije());

    connect_commands(w);
    connect_clue_panes();
    connect_entry_boxes();
    connect_grid_events();
    connect_unsaved_letters();

    enter_startup_state(w);
    read_settings();

    save_window_size(w);
}

void reset_to_startup() {
    MainWindow& w = frm_glavni();
    close_media_view();
    frm_ucit_snimi().hide();
    frm_ucit_snimi().lbl_ucit->set_caption("");
    frm_opcije().hide();
    w.setEnabled(true);

    // The main window as it was made: no file name in the caption, empty
    // panes, rulers and entry boxes, scroll bars without a range.
    w.set_caption(main_window_caption);
    w.pic_ukr->forget_wheel_turns();
    for (int d = 0; d < 2; ++d) {
        w.pic_tekst[d]->forget_wheel_turns();
        w.pic_tekst[d]->clear();
        w.pic_brojevi[d]->clear();
        w.scr_tekst[d]->reset_range(0, 0);
    }
    w.scr_hor->reset_range(0, 0);
    w.scr_ver->reset_range(0, 0);
    for (auto* box : w.txt_rec) box->set_bytes("");
    for (auto* label : w.lbl_rec) label->hide();
    // Nor does a screen reader hear of the last puzzle.
    platform::set_access_description(*w.pic_ukr, "");
    for (auto* pane : w.pic_tekst) platform::set_access_value(*pane, "");
    for (int i = 0; i < MainWindow::entry_box_count; ++i)
        platform::set_access_name(*w.txt_rec[static_cast<std::size_t>(i)], access::entry_box_name(i + 1, 0));

    enter_startup_state(w);
}

void Form_Unload() { run_command(command_exit); }

void cmd_glavni_Click(int index) { run_command(index); }

void run_command(int number) {
    switch (number) {
        case command_load:
            open_dialog(0);
            break;
        case command_exit:
            request_exit();
            break;
        case command_solve:
            solve_word();
            focus_first_entry_box();
            break;
        case command_erase:
            erase_word();
            focus_first_entry_box();
            break;
        case command_save:
            save_progress();
            break;
        case command_help:
            open_in_browser(manual_address(app_state().manual_folder));
            break;
        case command_options:
            if (!session().clue.media_name.empty()) close_media_view();
            open_options();
            break;
        default:
            break;
    }
}

void request_exit() {
    if (settle_unsaved_letters(&frm_glavni())) exit_program();
}

void exit_program() {
    close_media_view();
    write_settings();
    platform::end_program();
}

void end_on_signal() {
    platform::log(platform::LogArea::settings, "asked to end by a signal: the media view closed, the settings written");
    exit_program();
}

}  // namespace kaltis
