#include "app/solving/options_window.h"

#include <algorithm>
#include <string>

#include "app/solving/play_time.h"
#include "app/solving/puzzle_operations.h"
#include "app/solving/script.h"
#include "app/view/accessible_texts.h"
#include "app/program.h"
#include "app/view/window_geometry.h"
#include "core/model/puzzle_model.h"
#include "core/solving/letters.h"
#include "core/solving/play_clock.h"
#include "core/solving/solving_rules.h"
#include "core/view/zoom_steps.h"
#include "platform/accessibility.h"
#include "platform/palette.h"
#include "platform/font_map.h"
#include "platform/zoom.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::place;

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

// The three frames of the window (inside: no_frame) and the two choice frames
// inside frame 2, in the order they are made.
constexpr int no_frame = -1;

struct FrameDesign {
    bool choice;  // one of choice_frames, else one of frames
    int index;
    int inside;  // the frame that holds it, or no_frame for the window
    const char* caption;
    Place at;
};

constexpr std::array<FrameDesign, 5> frame_designs{{
    {false, 0, no_frame, "Ukr{tenica", {frame_left, 1455, 3300, 1890}},
    {false, 1, no_frame, "Statistika", {frame_left, 3405, 3315, 2640}},
    {false, 2, no_frame, "", {frame_left, 60, 3285, 1395}},
    {true, 0, 2, "Kodni raspored", {120, 720, 3045, 555}},
    {true, 1, 2, "Pismo", {120, 150, 3045, 555}},
}};

// The option buttons, each inside one choice frame; a click sets its choice.
struct OptionDesign {
    bool layout;  // one of layout_buttons (code layout), else of script_buttons (script)
    int index;
    int inside;  // the choice_frames that holds it
    const char* caption;
    Place at;
    void (*choose)(LetterChoices&);
};

constexpr std::array<OptionDesign, 4> option_designs{{
    {false, 0, 1, " ]irilica", {240, 240, 1095, 255}, [](LetterChoices& c) { c.script = Script::Cyrillic; }},
    {false, 1, 1, "Latinica", {1410, 240, 1125, 255}, [](LetterChoices& c) { c.script = Script::Latin; }},
    {true, 0, 0, "YU ASCII", {240, 270, 1215, 225}, [](LetterChoices& c) { c.keyboard_code = KeyboardCode::YuAscii; }},
    {true, 1, 0, "Unikod", {1440, 270, 1455, 225}, [](LetterChoices& c) { c.keyboard_code = KeyboardCode::Unikod; }},
}};

// The check marks of the four operations, inside frame 0, beside labels 0..3.
struct CheckMarkDesign {
    int index;
    Place at;
};

constexpr std::array<CheckMarkDesign, 4> check_mark_designs{{
    {2, {150, 330, 315, 315}},
    {3, {165, 705, 315, 315}},
    {4, {165, 1080, 315, 315}},
    {5, {165, 1455, 315, 315}},
}};

constexpr Place dalje_place{1260, 6105, 990, 390};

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

// wrong_count, the wrong-letter count, inside frame 0.
constexpr Place count_place{2730, 1140, 450, 240};

// The play aids' frame stands right of the first three, from the same top,
// one check box a row; the window is as wide as both columns with even
// margins.
constexpr int aids_left = 3585;
constexpr int aids_width = 3300;
constexpr int aid_first_top = 270;
constexpr int aid_row = 300;
constexpr int aid_bottom_margin = 120;

// One choice of the play aids: shown from the game and given to it.
struct AidChoiceDesign {
    const char* name;
    const char* caption;
    bool (*shown)(const Game&);
    void (*choose)(Game&, bool);
};

constexpr std::array<AidChoiceDesign, 1> aid_choice_designs{{
    {"chk_opcije_0", "Proveravaj pri upisu", [](const Game& g) { return g.check_as_you_type(); },
     [](Game& g, bool on) { g.set_check_as_you_type(on); }},
}};
// "Prikaz": in the column beside the designed frames, which keep their
// places, under the play aids' frame; its controls' places are inside it.
constexpr Place view_frame_place{3585, 60 + aid_first_top + 1 * aid_row + aid_bottom_margin + 60, 3300, 1575};
constexpr Place zoom_caption_place{195, 330, 1350, 255};
constexpr Place zoom_choice_place{1650, 285, 1455, 330};
constexpr Place play_time_shown_place{195, 750, 2910, 255};
constexpr Place play_time_place{195, 1140, 1800, 255};
constexpr Place play_time_reset_place{2040, 1080, 1065, 345};
constexpr std::string_view play_time_caption = "Vreme igre: ";

// The keyboard aids' frame stands last in the column beside the designed
// frames, under "Prikaz", as wide; and its check boxes.
constexpr int keyboard_frame_gap = 60;
constexpr int keyboard_frame_height = 1395;
struct AidDesign {
    const char* caption;
    Place at;
    bool KeyboardAids::*value;
};
constexpr std::array<AidDesign, 3> aid_designs{{
    {"&Upis slova u mre`u", {150, 300, 3000, 255}, &KeyboardAids::grid_typing},
    {"&Preskakanje popunjenih polja", {150, 660, 3000, 255}, &KeyboardAids::skip_filled},
    {"&Izbor re~i tastaturom", {150, 1020, 3000, 255}, &KeyboardAids::keyboard_choice},
}};

void place_at(QWidget& w, const Place& p) { place(w, p.left, p.top, p.width, p.height); }

int twips(int pixels) { return pixels * platform::twips_per_pixel; }

// The statistic's value after its designed caption, the label grown to show
// it but never below its design.
void show_value(platform::Label& label, const StatisticValue& statistic) {
    const LabelDesign& design = label_designs[static_cast<std::size_t>(statistic.label)];
    label.set_caption(statistic_caption(design.caption, statistic.value));
    const int designed = platform::px(design.at.width);
    const int zoom = platform::zoom_of(label);
    // The text's width at the zoom, back in the design's pixels.
    const int needed = (label.sizeHint().width() * 100 + zoom - 1) / zoom;
    const QRect at = platform::design_geometry(label);
    platform::resize_in_design(label, std::max(designed, needed), at.height());
}

}  // namespace

void OptionsWindow::name_for_screen_readers() {
    // A check mark shows a glyph: it is named by the operation beside it.
    for (const CheckMarkDesign& d : check_mark_designs) {
        const LabelDesign& beside = label_designs[static_cast<std::size_t>(d.index - 2)];
        platform::set_access_name(*option_commands[static_cast<std::size_t>(d.index)],
                                  platform::shown_utf8(beside.caption, caption_font.name, caption_font.charset));
    }
    platform::set_access_name(*wrong_count, access::wrong_letter_count);
    platform::set_access_name(*zoom_choice, access::zoom_choice);
    platform::set_access_name(*play_time_reset, access::play_time_reset);
    platform::set_access_name(*frames[2], access::choice_frames);
}

OptionsWindow::OptionsWindow(Game& game)
    : platform::Window(client_width, platform::px(6915 - decoration_twips)), game_(game) {
    setObjectName("frm_opcije");
    set_caption("Opcije");
    platform::set_window_role(*this, false);
    setAutoFillBackground(true);
    platform::use_fixed_palette(*this, QColor(0xC0, 0xC0, 0xC0));

    for (const FrameDesign& d : frame_designs) {
        QWidget* parent = d.inside == no_frame ? static_cast<QWidget*>(this) : frames[static_cast<std::size_t>(d.inside)];
        auto* f = new platform::Frame(parent, caption_font);
        f->setObjectName(QString(d.choice ? "frm_opcije1_%1" : "frm_opcije_%1").arg(d.index));
        f->set_caption(d.caption);
        place_at(*f, d.at);
        (d.choice ? choice_frames[static_cast<std::size_t>(d.index)] : frames[static_cast<std::size_t>(d.index)]) = f;
    }

    for (const OptionDesign& d : option_designs) {
        auto* b = new platform::OptionButton(choice_frames[static_cast<std::size_t>(d.inside)], caption_font);
        b->setObjectName(QString(d.layout ? "opt_opcije1_%1" : "opt_opcije_%1").arg(d.index));
        b->set_caption(d.caption);
        place_at(*b, d.at);
        b->on_click = [this, choose = d.choose] {
            LetterChoices chosen = game_.choices();
            choose(chosen);
            game_.set_choices(chosen);
        };
        (d.layout ? layout_buttons[static_cast<std::size_t>(d.index)] : script_buttons[static_cast<std::size_t>(d.index)]) = b;
    }

    for (const CheckMarkDesign& d : check_mark_designs) {
        auto* b = new platform::CheckMarkButton(frames[0], check_mark_points);
        b->setObjectName(QString("cmd_opcije_%1").arg(d.index));
        place_at(*b, d.at);
        b->on_click = [this, i = d.index] { run(i); };
        option_commands[static_cast<std::size_t>(d.index)] = b;
    }
    auto* dalje = new platform::CommandButton(this, caption_font);
    dalje->setObjectName("cmd_opcije_0");
    dalje->set_caption("&Dalje");
    place_at(*dalje, dalje_place);
    dalje->on_click = [this] { run(0); };
    option_commands[0] = dalje;

    for (const LabelDesign& d : label_designs) {
        auto* label = new platform::Label(frames[static_cast<std::size_t>(d.frame)], caption_font);
        label->setObjectName(QString("Label1_%1").arg(d.index));
        label->set_caption(d.caption);
        place_at(*label, d.at);
        captions[static_cast<std::size_t>(d.index)] = label;
    }
    wrong_count = new platform::Label(frames[0], count_font);
    wrong_count->setObjectName("Label2");
    place_at(*wrong_count, count_place);
    create_aid_choices();
    create_view_frame();
    create_keyboard_aids();
    name_for_screen_readers();

    show_choices();
    // The close box acts as Dalje, so the main window is never left disabled.
    on_close = [this] { run(0); };
    set_escape([this] { run(0); });
}

void OptionsWindow::create_aid_choices() {
    aids_frame = new platform::Frame(this, caption_font);
    aids_frame->setObjectName("frm_opcije_3");
    aids_frame->set_caption("Pomo} pri re{avanju");
    const int rows = static_cast<int>(aid_choice_designs.size());
    place(*aids_frame, aids_left, 60, aids_width, aid_first_top + rows * aid_row + aid_bottom_margin);
    for (int i = 0; i < rows; ++i) {
        const AidChoiceDesign& d = aid_choice_designs[static_cast<std::size_t>(i)];
        auto* box = new platform::CheckBox(aids_frame, caption_font);
        box->setObjectName(d.name);
        box->set_caption(d.caption);
        place(*box, 165, aid_first_top + i * aid_row, aids_width - 330, 255);
        box->on_change = [this, choose = d.choose](bool on) { choose(game_, on); };
        aid_choices.push_back(box);
    }
}

void OptionsWindow::create_view_frame() {
    view_frame = new platform::Frame(this, caption_font);
    view_frame->setObjectName("frm_prikaz");
    view_frame->set_caption("Prikaz");
    place_at(*view_frame, view_frame_place);

    zoom_caption = new platform::Label(view_frame, caption_font);
    zoom_caption->setObjectName("lbl_velicina");
    zoom_caption->set_caption("Veli~ina:");
    place_at(*zoom_caption, zoom_caption_place);
    zoom_choice = new platform::ChoiceList(view_frame, caption_font);
    zoom_choice->setObjectName("cbo_velicina");
    place_at(*zoom_choice, zoom_choice_place);
    zoom_caption->setBuddy(zoom_choice);
    zoom_choice->on_choice = [this](int index) {
        if (index >= 0 && index < static_cast<int>(zoom_steps.size()) && on_zoom_chosen)
            on_zoom_chosen(zoom_steps[static_cast<std::size_t>(index)]);
    };

    play_time_shown = new platform::CheckBox(view_frame, caption_font);
    play_time_shown->setObjectName("chk_vreme");
    play_time_shown->set_caption("Prika`i vreme igre");
    place_at(*play_time_shown, play_time_shown_place);
    play_time_shown->on_change = [this](bool) {
        if (on_play_time_shown) on_play_time_shown();
    };

    play_time = new platform::Label(view_frame, caption_font);
    play_time->setObjectName("lbl_vreme_igre");
    place_at(*play_time, play_time_place);
    play_time_reset = new platform::CommandButton(view_frame, caption_font);
    play_time_reset->setObjectName("cmd_vreme");
    play_time_reset->set_caption("Poni{ti");
    place_at(*play_time_reset, play_time_reset_place);
    play_time_reset->on_click = [this] {
        if (on_play_time_reset) on_play_time_reset();
    };
}

void OptionsWindow::create_keyboard_aids() {
    keyboard_frame = new platform::Frame(this, caption_font);
    keyboard_frame->setObjectName("frm_tastatura");
    keyboard_frame->set_caption("Tastatura");
    const int top = twips(platform::design_geometry(*view_frame).bottom() + 1) + keyboard_frame_gap;
    place(*keyboard_frame, aids_left, top, aids_width, keyboard_frame_height);
    for (std::size_t i = 0; i < aid_designs.size(); ++i) {
        auto* box = new platform::CheckBox(keyboard_frame, caption_font);
        box->setObjectName(QString("chk_tastatura_%1").arg(i));
        box->set_caption(aid_designs[i].caption);
        place_at(*box, aid_designs[i].at);
        box->on_change = [this](bool) {
            if (on_keyboard_aids) on_keyboard_aids(checked_aids());
        };
        keyboard_aids[i] = box;
    }
}

KeyboardAids OptionsWindow::checked_aids() const {
    KeyboardAids aids;
    for (std::size_t i = 0; i < aid_designs.size(); ++i) aids.*aid_designs[i].value = keyboard_aids[i]->value();
    return aids;
}

void OptionsWindow::show_keyboard_aids(const KeyboardAids& aids) {
    for (std::size_t i = 0; i < aid_designs.size(); ++i) keyboard_aids[i]->set_value(aids.*aid_designs[i].value);
}

void OptionsWindow::run(int index) {
    if (on_command) on_command(index);
}

void OptionsWindow::show_choices() {
    const LetterChoices& c = game_.choices();
    script_buttons[c.script == Script::Cyrillic ? 0 : 1]->select();
    layout_buttons[c.keyboard_code == KeyboardCode::YuAscii ? 0 : 1]->select();
    for (std::size_t i = 0; i < aid_choices.size(); ++i) aid_choices[i]->set_value(aid_choice_designs[i].shown(game_));
}

OptionsLayout layout_options_frames(OptionsWindow& w) {
    const auto height = [&w](std::size_t i) { return twips(platform::design_geometry(*w.frames[i]).height()); };
    OptionsLayout layout;
    layout.frame_tops[2] = 60;
    layout.frame_tops[0] = 60 + height(2);
    layout.frame_tops[1] = 120 + height(2) + height(0);
    layout.dalje_top = 180 + height(2) + height(0) + height(1);
    layout.window_height =
        height(2) + height(0) + height(1) + twips(platform::design_geometry(*w.option_commands[0]).height()) + 600;
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        platform::Frame& f = *w.frames[i];
        const QRect design = platform::design_geometry(f);
        place(f, frame_left, layout.frame_tops[i], twips(design.width()), twips(design.height()));
    }
    place(*w.option_commands[0], dalje_place.left, layout.dalje_top, dalje_place.width, dalje_place.height);
    w.set_design_client_size(w.design_client_size().width(), platform::px(layout.window_height - decoration_twips));
    return layout;
}

namespace {

void show_time_played(Program& p) {
    p.options_window.play_time->set_caption(std::string(play_time_caption) + play_time_text(played_seconds(p)));
}

// The steps the screen holds, the one shown chosen.
void show_view_choices(Program& p) {
    OptionsWindow& w = p.options_window;
    w.zoom_steps = zoom_steps_up_to(largest_zoom_on_screen(p));
    std::vector<std::string> captions;
    int chosen = 0;
    for (std::size_t i = 0; i < w.zoom_steps.size(); ++i) {
        captions.push_back(zoom_text(w.zoom_steps[i]));
        if (w.zoom_steps[i] == p.main_window.zoom()) chosen = static_cast<int>(i);
    }
    w.zoom_choice->set_choices(captions);
    w.zoom_choice->set_choice(chosen);
    w.play_time_shown->set_value(p.session.show_play_time);
    show_time_played(p);
}

}  // namespace

void open_options(Program& p) {
    // Opcije is greyed until the first load, as solve and erase are; with no
    // puzzle there would be nothing to describe.
    if (p.no_puzzle_yet()) return;
    OptionsWindow& w = p.options_window;
    show_view_choices(p);
    for (const StatisticValue& v : statistics_values(p.game.model())) show_value(*w.captions[static_cast<std::size_t>(v.label)], v);
    w.wrong_count->set_caption("");
    platform::set_access_name(*w.wrong_count, access::wrong_letter_count);
    platform::set_access_description(*w.option_commands[4], "");
    // The settings file may have set the choices since the last opening.
    w.show_choices();
    w.show_keyboard_aids(p.session.keyboard);
    w.show();
    w.raise();
    w.activateWindow();
    p.main_window.setEnabled(false);
    // The keyboard starts on the script that is chosen, the first choice of
    // the window, so the arrow keys move from what is set.
    w.script_buttons[p.game.choices().script == Script::Cyrillic ? 0 : 1]->setFocus();
}

void on_options_command(Program& p, int index) {
    switch (index) {
        case 0:
            apply_script(p);
            close_options(p);
            break;
        // Every operation that redraws first applies the choices just made:
        // the conversions already follow them, so the fonts must too.
        case 2:
            apply_script(p);
            puzzle_operation(p, PuzzleOperation::EraseAll);
            break;
        case 3:
            apply_script(p);
            puzzle_operation(p, PuzzleOperation::SolveAll);
            break;
        case 4:
            puzzle_operation(p, PuzzleOperation::CountWrong);
            break;
        case 5:
            apply_script(p);
            puzzle_operation(p, PuzzleOperation::EraseWrong);
            break;
        default:
            break;
    }
}

void close_options(Program& p) { return_to_main_window(p, p.options_window); }

void on_zoom_chosen(Program& p, int percent) {
    show_at_zoom(p, percent);
    show_view_choices(p);
}

void on_play_time_shown(Program& p) { show_play_time_or_not(p, p.options_window.play_time_shown->value()); }

void on_play_time_reset(Program& p) {
    reset_play_time(p);
    show_time_played(p);
}

}  // namespace kaltis
