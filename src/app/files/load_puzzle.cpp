#include "app/files/load_puzzle.h"

#include <map>

#include "app/clues/clue_mark.h"
#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/files/messages.h"
#include "app/files/open_dialog.h"
#include "app/files/unsaved_letters.h"
#include "app/solving/play_time.h"
#include "app/solving/script.h"
#include "app/view/grid_view.h"
#include "app/program.h"
#include "app/view/selection.h"
#include "core/files/puzzle_loader.h"
#include "core/files/recovery_file.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"
#include "platform/log.h"

namespace kaltis {

namespace {

void draw_progress_line(platform::PictureBox& status, const LoadProgress& progress) {
    if (!progress.line_due) return;
    status.line(progress.progress_x, 0, progress.progress_x, status.surface_height() - 1, platform::grey);
    status.repaint();
}

void set_scroll_ranges_and_view(MainWindow& w, const PuzzleModel& model) {
    // The bars follow the window origin the loader placed; their change
    // events would ask the game to move there.
    w.column_bar->reset_range(0, std::max(0, model.grid_cols() - 15));
    w.row_bar->reset_range(0, std::max(0, model.grid_rows() - 15));
    w.column_bar->set_value_quietly(model.view_col - 1);
    w.row_bar->set_value_quietly(model.view_row - 1);
}

void enable_after_first_load(Program& p) {
    MainWindow& w = p.main_window;
    AppState& app = p.places;
    if (app.no_puzzle_yet != 1) return;
    w.enable_grid_and_panes(true);
    for (int i = 0; i < MainWindow::entry_box_count; ++i) {
        w.entry_boxes[i]->setEnabled(false);
        w.entry_boxes[i]->set_bytes("");
        w.entry_positions[i]->hide();
    }
    for (auto* b : w.commands) b->setEnabled(true);
    app.no_puzzle_yet = 0;
}

// A continuation that is not in the folder loads as missing fields, which
// the user sees but is not told why.
void log_missing_continuations(const PuzzleModel& model) {
    for (std::size_t i = 0; i < model.continuation_state.size(); ++i) {
        if (model.continuation_state[i] >= 0) continue;
        const auto p = static_cast<Integer>(i + 1);
        platform::log(platform::LogArea::load, "continuation " + std::to_string(p) + " not in the folder (" +
                                                   block_file_name(model, p) + "): its fields are missing");
    }
}

}  // namespace

std::string title_with_file_name(const std::string& title, const std::string& file_name) {
    if (title.empty() || title.back() != ')') return title + " (" + file_name + ")";
    const std::size_t open = title.find('(');
    return title.substr(0, open + 1) + file_name + ")";
}

bool load_puzzle(Program& p, const LoadRequest& request) {
    MainWindow& w = p.main_window;
    const platform::BusyPointer busy;
    platform::PictureBox& status = *p.open_dialog.progress;
    status.clear();

    // The header of each file as it was read: the recovery file of the
    // puzzle is known by one of them.
    std::map<std::string, HeaderLines> headers;
    const FileReader read_and_note = [&headers](const std::string& path) {
        FileBytes read = read_puzzle_bytes(path);
        if (read.bytes) headers[path] = parse_header(*read.bytes);
        return read;
    };
    LoadResult result = read_puzzle(request.folder, request.chosen_name, request.file_list, read_and_note,
                                    [&status](const LoadProgress& progress) { draw_progress_line(status, progress); });
    // Over the dialog the load was chosen in; a puzzle named on the command
    // line loads without it.
    QWidget* over = p.open_dialog.isVisible() ? static_cast<QWidget*>(&p.open_dialog) : &w;
    if (!result.ok()) {
        // The log is read as UTF-8: the message in letters, not in stored codes.
        platform::log(platform::LogArea::load, "not loaded: " + request.folder + request.chosen_name + ": " +
                                                   load_message_utf8(result.error()));
        platform::show_message(over, load_message(result.error()));
        return false;
    }
    LoadedPuzzle& loaded = *result;
    log_missing_continuations(loaded.model);
    w.setWindowTitle(QString::fromStdString(
        title_with_file_name(plain_title(w.windowTitle().toStdString()), loaded.title_file_name)));

    // The time of the puzzle that goes is kept before the game forgets it.
    leave_play_time(p);
    // The game tells the windows (show_opened_puzzle), then selects the
    // first across word of the window.
    p.game.open(std::move(loaded));

    const auto found = headers.find(identity_file(p.game.model()));
    const std::optional<HeaderLines> identity_header =
        found == headers.end() ? std::nullopt : std::optional(found->second);
    take_play_time(p, identity_header);
    take_loaded_letters(p, identity_header, over);
    return true;
}

void show_opened_puzzle(Program& p) {
    MainWindow& w = p.main_window;
    const PuzzleModel& model = p.game.model();
    // The old puzzle's mark goes with its panes.
    unmark_clue(p, Direction::Across);
    unmark_clue(p, Direction::Down);
    // Half a wheel notch turned over the last puzzle does not move the new one.
    w.grid->forget_wheel_turns();
    for (auto* pane : w.clue_panes) pane->forget_wheel_turns();
    set_scroll_ranges_and_view(w, model);
    redraw_grid(p);

    const OpenStart& start = p.game.open_start();
    p.session.panes.to_build = PanesToBuild::Both;
    build_clue_panes(p, start.col, start.row);
    setup_clue_scroll_bars(p, start.number, model.across_count, model.down_count);

    enable_after_first_load(p);
    show_script(p);
}

}  // namespace kaltis
