#include "app/solving/options_window.h"

#include <QColor>
#include <QPalette>
#include <algorithm>
#include <string>

#include "core/model/puzzle_model.h"
#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "core/solving/letters.h"
#include "app/solving/puzzle_operations.h"
#include "app/solving/script.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::place;

OptionsWindow* the_window = nullptr;

const FontSpec caption_font{"Kaltis", 9.75, false, false, 0};
const FontSpec count_font{"MS Sans Serif", 9.75, false, false, 0};
constexpr double check_mark_points = 14.25;

// The outer height the layout gives also holds the caption bar (18 pixels)
// and the borders (3 pixels each) of a fixed dialog window.
constexpr int decoration_twips = 360;
constexpr int frame_left = 135;

struct Place {
    int left, top, width, height;
};

struct LabelDesign {
    int index;
    int frame;
    const char* caption;
    Place at;
};

constexpr std::array<LabelDesign, 11> label_designs{{
    {0, 0, "Bri{i sve re~i", {570, 360, 1260, 255}},
    {1, 0, "Re{i sve re~i", {570, 735, 1275, 255}},
    {2, 0, "Broj pogre{nih slova", {570, 1110, 1995, 255}},
    {3, 0, "Bri{i pogre{na slova", {570, 1485, 1980, 255}},
    {4, 1, "Dimenzije:", {195, 330, 990, 255}},
    {5, 1, "Ukupan broj re~i:", {180, 1590, 1680, 255}},
    {6, 1, "Broj vodoravnih re~i:", {195, 1905, 2010, 255}},
    {7, 1, "Broj uspravnih re~i:", {195, 2250, 1890, 255}},
    {8, 1, "Broj crnih polja:", {200, 930, 1530, 255}},
    {9, 1, "^ista (ostala) polja:", {180, 1260, 1890, 255}},
    {10, 1, "Ukupan broj polja:", {195, 615, 1785, 255}},
}};

// By button index 2..5, beside labels 0..3.
constexpr std::array<Place, 4> check_mark_places{{
    {150, 330, 315, 315},
    {165, 705, 315, 315},
    {165, 1080, 315, 315},
    {165, 1455, 315, 315},
}};

constexpr int dalje_left = 1260;
constexpr int dalje_width = 990;
constexpr int dalje_height = 390;

int twips(int pixels) { return pixels * platform::twips_per_pixel; }

// The designed caption up to its first ":" and the value: a second opening
// replaces the value instead of adding one.
void show_value(platform::Label& label, int index, const std::string& value) {
    std::string caption = label_designs[static_cast<std::size_t>(index)].caption;
    const auto colon = caption.find(':');
    if (colon != std::string::npos) caption.resize(colon + 1);
    caption += value;
    label.set_caption(caption);
    // Grows to show the value it now carries; never below its design.
    const int designed = platform::px(label_designs[static_cast<std::size_t>(index)].at.width);
    label.resize(std::max(designed, label.sizeHint().width()), label.height());
}

}  // namespace

OptionsWindow::OptionsWindow() : platform::Window(client_width, platform::px(6915 - decoration_twips)) {
    setObjectName("frm_opcije");
    set_caption("Opcije");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    const std::array<Place, 3> frame_places{{
        {frame_left, 1455, 3300, 1890},
        {frame_left, 3405, 3315, 2640},
        {frame_left, 60, 3285, 1395},
    }};
    const std::array<const char*, 3> frame_captions{"Ukr{tenica", "Statistika", ""};
    for (std::size_t i = 0; i < frm_opcije.size(); ++i) {
        frm_opcije[i] = new platform::Frame(this, caption_font);
        frm_opcije[i]->setObjectName(QString("frm_opcije_%1").arg(i));
        frm_opcije[i]->set_caption(frame_captions[i]);
        const Place& p = frame_places[i];
        place(*frm_opcije[i], p.left, p.top, p.width, p.height);
    }

    const std::array<Place, 2> choice_places{{{120, 720, 3045, 555}, {120, 150, 3045, 555}}};
    const std::array<const char*, 2> choice_captions{"Kodni raspored", "Pismo"};
    for (std::size_t i = 0; i < frm_opcije1.size(); ++i) {
        frm_opcije1[i] = new platform::Frame(frm_opcije[2], caption_font);
        frm_opcije1[i]->setObjectName(QString("frm_opcije1_%1").arg(i));
        frm_opcije1[i]->set_caption(choice_captions[i]);
        const Place& p = choice_places[i];
        place(*frm_opcije1[i], p.left, p.top, p.width, p.height);
    }

    const std::array<const char*, 2> script_captions{" ]irilica", "Latinica"};
    const std::array<Place, 2> script_places{{{240, 240, 1095, 255}, {1410, 240, 1125, 255}}};
    const std::array<Script, 2> scripts{Script::Cyrillic, Script::Latin};
    for (std::size_t i = 0; i < opt_opcije.size(); ++i) {
        opt_opcije[i] = new platform::OptionButton(frm_opcije1[1], caption_font);
        opt_opcije[i]->setObjectName(QString("opt_opcije_%1").arg(i));
        opt_opcije[i]->set_caption(script_captions[i]);
        const Place& p = script_places[i];
        place(*opt_opcije[i], p.left, p.top, p.width, p.height);
        opt_opcije[i]->on_click = [s = scripts[i]] { letter_choices().script = s; };
    }

    const std::array<const char*, 2> layout_captions{"YU ASCII", "Unikod"};
    const std::array<Place, 2> layout_places{{{240, 270, 1215, 225}, {1440, 270, 1455, 225}}};
    const std::array<KeyboardCode, 2> layouts{KeyboardCode::YuAscii, KeyboardCode::Unikod};
    for (std::size_t i = 0; i < opt_opcije1.size(); ++i) {
        opt_opcije1[i] = new platform::OptionButton(frm_opcije1[0], caption_font);
        opt_opcije1[i]->setObjectName(QString("opt_opcije1_%1").arg(i));
        opt_opcije1[i]->set_caption(layout_captions[i]);
        const Place& p = layout_places[i];
        place(*opt_opcije1[i], p.left, p.top, p.width, p.height);
        opt_opcije1[i]->on_click = [k = layouts[i]] { letter_choices().keyboard_code = k; };
    }

    for (int i = 2; i <= 5; ++i) {
        auto* b = new platform::CheckMarkButton(frm_opcije[0], check_mark_points);
        b->setObjectName(QString("cmd_opcije_%1").arg(i));
        const Place& p = check_mark_places[static_cast<std::size_t>(i - 2)];
        place(*b, p.left, p.top, p.width, p.height);
        b->on_click = [i] { cmd_opcije_Click(i); };
        cmd_opcije[static_cast<std::size_t>(i)] = b;
    }
    auto* dalje = new platform::CommandButton(this, caption_font);
    dalje->setObjectName("cmd_opcije_0");
    dalje->set_caption("&Dalje");
    place(*dalje, dalje_left, 6105, dalje_width, dalje_height);
    dalje->on_click = [] { cmd_opcije_Click(0); };
    cmd_opcije[0] = dalje;

    for (const LabelDesign& d : label_designs) {
        auto* label = new platform::Label(frm_opcije[static_cast<std::size_t>(d.frame)], caption_font);
        label->setObjectName(QString("Label1_%1").arg(d.index));
        label->set_caption(d.caption);
        place(*label, d.at.left, d.at.top, d.at.width, d.at.height);
        Label1[static_cast<std::size_t>(d.index)] = label;
    }
    Label2 = new platform::Label(frm_opcije[0], count_font);
    Label2->setObjectName("Label2");
    place(*Label2, 2730, 1140, 450, 240);

    show_choices();
    // The close box acts as Dalje, so the main window is never left disabled.
    on_close = [] { cmd_opcije_Click(0); };
    set_escape([] { cmd_opcije_Click(0); });
    the_window = this;
}

void OptionsWindow::show_choices() {
    const LetterChoices& c = letter_choices();
    opt_opcije[c.script == Script::Cyrillic ? 0 : 1]->select();
    opt_opcije1[c.keyboard_code == KeyboardCode::YuAscii ? 0 : 1]->select();
}

OptionsWindow& frm_opcije() {
    if (the_window == nullptr) new OptionsWindow();
    return *the_window;
}

OptionsLayout layout_options_frames() {
    OptionsWindow& w = frm_opcije();
    const auto height = [&w](std::size_t i) { return twips(w.frm_opcije[i]->height()); };
    OptionsLayout layout;
    layout.frame_tops[2] = 60;
    layout.frame_tops[0] = 60 + height(2);
    layout.frame_tops[1] = 120 + height(2) + height(0);
    layout.dalje_top = 180 + height(2) + height(0) + height(1);
    layout.window_height = height(2) + height(0) + height(1) + twips(w.cmd_opcije[0]->height()) + 600;
    for (std::size_t i = 0; i < w.frm_opcije.size(); ++i) {
        platform::Frame& f = *w.frm_opcije[i];
        place(f, frame_left, layout.frame_tops[i], twips(f.width()), twips(f.height()));
    }
    place(*w.cmd_opcije[0], dalje_left, layout.dalje_top, dalje_width, dalje_height);
    w.setFixedHeight(platform::px(layout.window_height - decoration_twips));
    return layout;
}

void open_options() {
    // Opcije is greyed until the first load, as solve and erase are; with no
    // puzzle there would be nothing to describe.
    if (app_state().no_puzzle_yet == 1) return;
    OptionsWindow& w = frm_opcije();
    const PuzzleModel& m = puzzle();
    const Long cols = m.grid_cols();
    const Long rows = m.grid_rows();
    const Long fields = cols * rows;
    show_value(*w.Label1[4], 4, " X=" + std::to_string(cols) + " Y=" + std::to_string(rows));
    show_value(*w.Label1[10], 10, " " + std::to_string(fields));
    show_value(*w.Label1[8], 8, " " + std::to_string(m.black_field_count));
    show_value(*w.Label1[9], 9, " " + std::to_string(fields - m.black_field_count));
    show_value(*w.Label1[5], 5, " " + std::to_string(m.across_count + m.down_count));
    show_value(*w.Label1[6], 6, " " + std::to_string(m.across_count));
    show_value(*w.Label1[7], 7, " " + std::to_string(m.down_count));
    w.Label2->set_caption("");
    // The settings file may have set the choices since the last opening.
    w.show_choices();
    w.show();
    w.raise();
    w.activateWindow();
    frm_glavni().setEnabled(false);
}

void cmd_opcije_Click(int index) {
    switch (index) {
        case 0:
            apply_script();
            close_options();
            break;
        // Every operation that redraws first applies the choices just made:
        // the conversions already follow them, so the fonts must too.
        case 2:
            apply_script();
            puzzle_operation(operation_erase_all);
            break;
        case 3:
            apply_script();
            puzzle_operation(operation_solve_all);
            break;
        case 4:
            puzzle_operation(operation_count_wrong);
            break;
        case 5:
            apply_script();
            puzzle_operation(operation_erase_wrong);
            break;
        default:
            break;
    }
}

void close_options() { return_to_main_window(frm_opcije()); }

}  // namespace kaltis
