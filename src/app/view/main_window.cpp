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

void MainWindow::create_commands() {
    for (int i = 0; i < command_count; ++i) {
        auto* b = new platform::CommandButton(this, command_font);
        b->setObjectName(QString("cmd_glavni_%1").arg(i));
        b->set_caption(command_places[i].caption);
        place(*b, command_places[i].left, command_top, command_places[i].width, command_height);
        cmd_glavni[i] = b;
    }
}

void MainWindow::create_clue_panes() {
    const std::array<const char*, 2> captions{"Vodoravno", "Uspravno"};
    const std::array<int, 2> caption_places{450, 3840};
    const std::array<int, 2> caption_lefts{90, 75};
    const std::array<int, 2> pane_tops{630, 4020};
    for (int d = 0; d < 2; ++d) {
        Label1[d] = new platform::Label(this, caption_font);
        Label1[d]->setObjectName(QString("Label1_%1").arg(d));
        Label1[d]->set_caption(captions[d]);
        place(*Label1[d], caption_lefts[d], caption_places[d], 1365, 225);

        pic_tekst[d] = new platform::PictureBox(this, px(2415), px(3150));
        pic_tekst[d]->setObjectName(QString("pic_tekst_%1").arg(d));
        place(*pic_tekst[d], 75, pane_tops[d], 2415, 3150);

        scr_tekst[d] = new platform::ScrollBar(this, Qt::Vertical);
        scr_tekst[d]->setObjectName(QString("scr_tekst_%1").arg(d));
        place(*scr_tekst[d], 2475, pane_tops[d], 255, 3150);
        scr_tekst[d]->setRange(0, 0);

        platform::set_access_role(*pic_tekst[d], platform::AccessRole::ClueList);
        platform::set_access_name(*pic_tekst[d], d == 0 ? access::across_clues : access::down_clues);
        platform::set_access_name(*scr_tekst[d], d == 0 ? access::across_clues_bar : access::down_clues_bar);
    }
}

void MainWindow::create_entry_row() {
    Label2 = new platform::Label(this, word_caption_font);
    Label2->setObjectName("Label2");
    Label2->set_caption("Re~");
    place(*Label2, 9180, 420, 360, 210);

    const FontSpec box_font{"Kaltis", 9, false, false, 0};
    for (int i = 0; i < entry_box_count; ++i) {
        const int left = 5250 + 285 * i;
        lbl_rec[i] = new platform::Label(this, position_font);
        lbl_rec[i]->setObjectName(QString("lbl_rec_%1").arg(i));
        lbl_rec[i]->set_caption(std::to_string((i + 1) % 10));
        lbl_rec[i]->setAlignment(Qt::AlignCenter);
        place(*lbl_rec[i], left, -15, 285, 165);
        lbl_rec[i]->hide();

        txt_rec[i] = new platform::EntryBox(this, box_font);
        txt_rec[i]->setObjectName(QString("txt_rec_%1").arg(i));
        place(*txt_rec[i], left, 150, 300, 285);
        platform::set_access_name(*txt_rec[i], access::entry_box_name(i + 1, 0));
    }
}

void MainWindow::create_grid() {
    pic_ukr = new platform::PictureBox(this, 420, 420);
    pic_ukr->setObjectName("pic_ukr");
    place(*pic_ukr, 3000, 660, 6300, 6300);

    pic_brojevi[0] = new platform::PictureBox(this, px(225), px(6285), platform::grey);
    pic_brojevi[0]->setObjectName("pic_brojevi_0");
    place(*pic_brojevi[0], 2745, 690, 225, 6285);
    // The column ruler ends with the grid, short of the scroll bar, so that
    // the word caption at its right end stays readable.
    pic_brojevi[1] = new platform::PictureBox(this, px(column_ruler_width), px(225), platform::grey);
    pic_brojevi[1]->setObjectName("pic_brojevi_1");
    place(*pic_brojevi[1], 2985, 405, column_ruler_width, 225);

    scr_ver = new platform::ScrollBar(this, Qt::Vertical);
    scr_ver->setObjectName("scr_ver");
    place(*scr_ver, 9300, 660, 255, 6345);
    scr_ver->setRange(0, 0);
    scr_hor = new platform::ScrollBar(this, Qt::Horizontal);
    scr_hor->setObjectName("scr_hor");
    place(*scr_hor, 2985, 6930, 6315, 255);
    scr_hor->setRange(0, 0);

    platform::set_access_role(*pic_ukr, platform::AccessRole::Grid);
    platform::set_access_name(*pic_ukr, access::grid);
    for (int i = 0; i < 2; ++i) {
        platform::set_access_role(*pic_brojevi[i], platform::AccessRole::Ruler);
        platform::set_access_name(*pic_brojevi[i], i == 0 ? access::row_ruler : access::column_ruler);
    }
    platform::set_access_name(*scr_ver, access::grid_rows_bar);
    platform::set_access_name(*scr_hor, access::grid_columns_bar);

    // The caption reaches over the ruler's last few pixels, beyond the digit
    // of the window's last column: it is drawn over them.
    Label2->raise();
}

// Tab follows the screen: the commands left to right (Kraj, command 2,
// stands last), the entry boxes, then the scroll bars of the clue panes and
// of the grid. The order of creation would put Kraj third.
void MainWindow::set_tab_order() {
    std::vector<QWidget*> order;
    for (const int i : commands_on_screen) order.push_back(cmd_glavni[static_cast<std::size_t>(i)]);
    for (auto* box : txt_rec) order.push_back(box);
    for (auto* bar : scr_tekst) order.push_back(bar);
    order.push_back(scr_ver);
    order.push_back(scr_hor);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::enable_grid_and_panes(bool enabled) {
    pic_ukr->setEnabled(enabled);
    scr_hor->setEnabled(enabled);
    scr_ver->setEnabled(enabled);
    for (int d = 0; d < 2; ++d) {
        scr_tekst[d]->setEnabled(enabled);
        pic_tekst[d]->setEnabled(enabled);
    }
}

void focus_entry_box_at_cursor(Program& p) {
    MainWindow& w = p.main_window;
    const int cursor = p.game.entry().cursor;
    if (cursor >= 0 && cursor < MainWindow::entry_box_count &&
        w.txt_rec[static_cast<std::size_t>(cursor)]->isEnabled()) {
        w.txt_rec[static_cast<std::size_t>(cursor)]->setFocus();
        return;
    }
    if (w.txt_rec[0]->isEnabled()) w.txt_rec[0]->setFocus();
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
