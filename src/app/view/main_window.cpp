#include "app/view/main_window.h"

#include <memory>
#include <string>
#include <vector>

#include "app/view/accessible_texts.h"
#include "app/program.h"
#include "platform/accessibility.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::place;
using platform::px;

struct CommandPlace {
    const char* caption;
    int left;
    int width;
};
// Index = command number; on screen they read Učitaj, Snimi, Reši, Briši,
// Opcije, Pomoć, Kraj.
constexpr std::array<CommandPlace, MainWindow::command_count> command_places{{
    {"&U~itaj", 90, 705},
    {"&Snimi", 780, 675},
    {"&Kraj", 4335, 675},
    {"&Re{i", 1440, 675},
    {"&Bri{i", 2085, 675},
    {"&Opcije", 2760, 840},
    {"&Pomo}", 3570, 780},
}};
constexpr int command_top = 90;
constexpr int command_height = 345;

const FontSpec command_font{"Kaltis", 9.75, false, false, 0};
const FontSpec caption_font{"MS Sans Serif", 8.25, true, false, 0};
const FontSpec word_caption_font{"Kaltis", 9.75, true, false, 0};
// From its left edge at 2985 to the grid's right edge at 9300.
constexpr int column_ruler_width = 6315;

const FontSpec position_font{"MS Sans Serif", 6, false, false, 0};

// Beside "Vodoravno", up to the right edge of its pane's scroll bar, in the
// caption's font without its weight: there but not in the way.
const FontSpec play_time_font{"MS Sans Serif", 8.25, false, false, 0};
constexpr int play_time_left = 1470;
constexpr int caption_places_across = 450;
constexpr int play_time_width = 1260;

}  // namespace

MainWindow::MainWindow() : platform::Window(client_width, client_height) {
    setObjectName("frm_glavni");
    set_caption(main_window_caption);
    platform::set_window_role(*this, true);
    create_commands();
    create_clue_panes();
    create_entry_row();
    create_grid();
    set_tab_order();
}

MainWindow::~MainWindow() {
    // The keyboard leaves the grid or a pane while the window goes: what
    // their handlers would show is going with it.
    for (platform::PictureBox* picture : findChildren<platform::PictureBox*>()) picture->on_focus_change = nullptr;
}

void MainWindow::create_commands() {
    for (int i = 0; i < command_count; ++i) {
        auto* b = new platform::CommandButton(this, command_font);
        b->setObjectName(QString("cmd_glavni_%1").arg(i));
        b->set_caption(command_places[i].caption);
        place(*b, command_places[i].left, command_top, command_places[i].width, command_height);
        commands[i] = b;
    }
}

void MainWindow::create_clue_panes() {
    const std::array<const char*, 2> captions{"Vodoravno", "Uspravno"};
    const std::array<int, 2> caption_places{caption_places_across, 3840};
    const std::array<int, 2> caption_lefts{90, 75};
    const std::array<int, 2> pane_tops{630, 4020};
    for (int d = 0; d < 2; ++d) {
        pane_captions[d] = new platform::Label(this, caption_font);
        pane_captions[d]->setObjectName(QString("Label1_%1").arg(d));
        pane_captions[d]->set_caption(captions[d]);
        place(*pane_captions[d], caption_lefts[d], caption_places[d], 1365, 225);
        if (d == 0) create_play_time();

        clue_panes[d] = new platform::PictureBox(this, px(2415), px(3150));
        clue_panes[d]->setObjectName(QString("pic_tekst_%1").arg(d));
        place(*clue_panes[d], 75, pane_tops[d], 2415, 3150);

        clue_bars[d] = new platform::ScrollBar(this, Qt::Vertical);
        clue_bars[d]->setObjectName(QString("scr_tekst_%1").arg(d));
        place(*clue_bars[d], 2475, pane_tops[d], 255, 3150);
        clue_bars[d]->setRange(0, 0);

        platform::set_access_role(*clue_panes[d], platform::AccessRole::ClueList);
        platform::set_access_name(*clue_panes[d], d == 0 ? access::across_clues : access::down_clues);
        platform::set_access_name(*clue_bars[d], d == 0 ? access::across_clues_bar : access::down_clues_bar);
    }
}

// Made before the pane below it, which covers its last pixels as it covers
// those of the caption beside it.
void MainWindow::create_play_time() {
    play_time = new platform::Label(this, play_time_font);
    play_time->setObjectName("lbl_vreme");
    play_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(*play_time, play_time_left, caption_places_across, play_time_width, 225);
    platform::set_access_name(*play_time, access::play_time);
    play_time->hide();
    clock = new platform::Clock(this);
}

void MainWindow::create_entry_row() {
    word_caption = new platform::Label(this, word_caption_font);
    word_caption->setObjectName("Label2");
    word_caption->set_caption("Re~");
    place(*word_caption, 9180, 420, 360, 210);

    const FontSpec box_font{"Kaltis", 9, false, false, 0};
    for (int i = 0; i < entry_box_count; ++i) {
        const int left = 5250 + 285 * i;
        entry_positions[i] = new platform::Label(this, position_font);
        entry_positions[i]->setObjectName(QString("lbl_rec_%1").arg(i));
        entry_positions[i]->set_caption(std::to_string((i + 1) % 10));
        entry_positions[i]->setAlignment(Qt::AlignCenter);
        place(*entry_positions[i], left, -15, 285, 165);
        entry_positions[i]->hide();

        entry_boxes[i] = new platform::EntryBox(this, box_font);
        entry_boxes[i]->setObjectName(QString("txt_rec_%1").arg(i));
        place(*entry_boxes[i], left, 150, 300, 285);
        platform::set_access_name(*entry_boxes[i], access::entry_box_name(i + 1, 0));
    }
}

void MainWindow::create_grid() {
    grid = new platform::PictureBox(this, 420, 420);
    grid->setObjectName("pic_ukr");
    place(*grid, 3000, 660, 6300, 6300);

    rulers[0] = new platform::PictureBox(this, px(225), px(6285), platform::grey);
    rulers[0]->setObjectName("pic_brojevi_0");
    place(*rulers[0], 2745, 690, 225, 6285);
    // The column ruler ends with the grid, short of the scroll bar, so that
    // the word caption at its right end stays readable.
    rulers[1] = new platform::PictureBox(this, px(column_ruler_width), px(225), platform::grey);
    rulers[1]->setObjectName("pic_brojevi_1");
    place(*rulers[1], 2985, 405, column_ruler_width, 225);

    row_bar = new platform::ScrollBar(this, Qt::Vertical);
    row_bar->setObjectName("scr_ver");
    place(*row_bar, 9300, 660, 255, 6345);
    row_bar->setRange(0, 0);
    column_bar = new platform::ScrollBar(this, Qt::Horizontal);
    column_bar->setObjectName("scr_hor");
    place(*column_bar, 2985, 6930, 6315, 255);
    column_bar->setRange(0, 0);

    platform::set_access_role(*grid, platform::AccessRole::Grid);
    platform::set_access_name(*grid, access::grid);
    for (int i = 0; i < 2; ++i) {
        platform::set_access_role(*rulers[i], platform::AccessRole::Ruler);
        platform::set_access_name(*rulers[i], i == 0 ? access::row_ruler : access::column_ruler);
    }
    platform::set_access_name(*row_bar, access::grid_rows_bar);
    platform::set_access_name(*column_bar, access::grid_columns_bar);

    // The caption reaches over the ruler's last few pixels, beyond the digit
    // of the window's last column: it is drawn over them.
    word_caption->raise();
}

// Tab follows the screen: the commands left to right (Kraj, command 2,
// stands last), the entry boxes, then the scroll bars of the clue panes and
// of the grid. The order of creation would put Kraj third. The clue panes
// and the grid stand between the commands and the entry boxes, where a
// player who chooses a word with the keyboard goes on to type it; they take
// no keyboard unless an aid asks for it, and Tab passes over them then.
void MainWindow::set_tab_order() {
    std::vector<QWidget*> order;
    for (const int i : commands_on_screen) order.push_back(commands[static_cast<std::size_t>(i)]);
    for (auto* pane : clue_panes) order.push_back(pane);
    order.push_back(grid);
    for (auto* box : entry_boxes) order.push_back(box);
    for (auto* bar : clue_bars) order.push_back(bar);
    order.push_back(row_bar);
    order.push_back(column_bar);
    // Qt orders only controls that take the keyboard: the grid and the panes
    // are ordered as if they took it, and then take none until an aid asks.
    const std::array<QWidget*, 3> by_aid{clue_panes[0], clue_panes[1], grid};
    for (QWidget* w : by_aid) w->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    for (QWidget* w : by_aid) w->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::enable_grid_and_panes(bool enabled) {
    grid->setEnabled(enabled);
    column_bar->setEnabled(enabled);
    row_bar->setEnabled(enabled);
    for (int d = 0; d < 2; ++d) {
        clue_bars[d]->setEnabled(enabled);
        clue_panes[d]->setEnabled(enabled);
    }
}

void MainWindow::take_keyboard_in_grid_and_panes(bool grid_by_click, bool grid_by_tab, bool panes_by_tab) {
    const bool had = keyboard_in_grid_or_panes();
    grid->setFocusPolicy(grid_by_click ? Qt::StrongFocus : grid_by_tab ? Qt::TabFocus : Qt::NoFocus);
    for (auto* pane : clue_panes) pane->setFocusPolicy(panes_by_tab ? Qt::TabFocus : Qt::NoFocus);
    if (had && !keyboard_in_grid_or_panes() && entry_boxes[0]->isEnabled()) entry_boxes[0]->setFocus();
}

bool MainWindow::keyboard_in_grid_or_panes() const {
    const QWidget* focused = focusWidget();
    if (focused == nullptr || focused->focusPolicy() == Qt::NoFocus) return false;
    return focused == grid || focused == clue_panes[0] || focused == clue_panes[1];
}

void focus_first_entry_box(Program& p) {
    MainWindow& w = p.main_window;
    if (w.entry_boxes[0]->isEnabled() && !w.keyboard_in_grid_or_panes()) w.entry_boxes[0]->setFocus();
}

void focus_entry_box_at_cursor(Program& p, bool even_from_grid_and_panes) {
    MainWindow& w = p.main_window;
    if (!even_from_grid_and_panes && w.keyboard_in_grid_or_panes()) return;
    const int cursor = p.game.entry().cursor;
    if (cursor >= 0 && cursor < MainWindow::entry_box_count &&
        w.entry_boxes[static_cast<std::size_t>(cursor)]->isEnabled()) {
        w.entry_boxes[static_cast<std::size_t>(cursor)]->setFocus();
        return;
    }
    if (w.entry_boxes[0]->isEnabled()) w.entry_boxes[0]->setFocus();
}

void return_to_main_window(Program& p, platform::Window& leaving) {
    MainWindow& main = p.main_window;
    main.setEnabled(true);
    main.show();
    main.raise();
    leaving.hide();
    main.activateWindow();
    // Whatever asked for the focus while the window was disabled was refused,
    // and on activation the first command button would take it: Space would
    // then open the dialog again and Enter load another puzzle over the
    // letters just typed. A focus given to an enabled box sticks, also when
    // the window system activates the window only later.
    focus_entry_box_at_cursor(p);
}

}  // namespace kaltis
