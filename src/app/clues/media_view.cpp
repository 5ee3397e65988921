#include "app/clues/media_view.h"

#include <cmath>
#include <fstream>

#include "app/clues/clue_selection.h"
#include "app/view/accessible_texts.h"
#include "app/program.h"
#include "core/files/line_reader.h"
#include "core/solving/letters.h"
#include "platform/accessibility.h"
#include "platform/log.h"
#include "platform/media_controls.h"
#include "platform/media_player.h"
#include "platform/zoom.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

// A text page is a page: what lies beyond this is not read.
constexpr std::streamsize largest_text_page = 1 << 20;

constexpr int clue_text_left = 7;
constexpr int clue_text_top = 5;
constexpr int clue_text_width = 162;
// Three whole lines of the 9-point clue font (14 pixels each) inside a
// one-pixel frame, reaching down to the top of the picture or text page: the
// longest clues show whole, and a longer one scrolls by whole lines.
constexpr int clue_text_height = 45;
constexpr int text_page_width = 162;
constexpr int text_page_height = 154;
constexpr int button_bar_left = 8;
constexpr int button_bar_top = 180;
constexpr int button_bar_width = 92;
constexpr int button_bar_height = 23;
constexpr double clue_text_points = 9;
constexpr double text_page_points = 12;

MediaViewState& view_state(Program& p) { return p.session.media; }

// The left of a picture of this width centred in the media area, rounded
// down: a picture wider than the area gets a negative left and is clipped.
int centred_left(int width) {
    return static_cast<int>(std::floor((media_area_width - width) / 2.0));
}

// Every character converted with latin_form where it has one, Lj, Nj and
// Dž in the case of the text around them.
std::string with_latin_forms(Program& p, const std::string& text) { return latin_text(text, p.game.choices()); }

// The file's lines, each followed by CR LF; a CR LF, a lone CR or a lone LF
// ends a line. Empty when the file cannot be read.
std::string text_page_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(largest_text_page), '\0');
    in.read(bytes.data(), largest_text_page);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    LineReader reader(bytes);
    std::string_view line;
    while (reader.next(line)) {
        out.append(line);
        out += "\r\n";
    }
    return out;
}

platform::FontSpec clue_text_font(Program& p) {
    return platform::FontSpec{p.session.display_font, clue_text_points, false, false, charset_for(p.game.choices())};
}

// A text page holds YU-ASCII whatever the code layout, so it is shown in the
// YU-ASCII font of the script: in Arial its special letters would show as
// brackets and braces.
platform::FontSpec text_page_font(Program& p) {
    const bool cyrillic = p.game.choices().script == Script::Cyrillic;
    return platform::FontSpec{std::string(cyrillic ? font_c_kaltis : font_kaltis), text_page_points, false, false,
                              charset_ansi};
}

}  // namespace

MediaViewControls& built_media_view(Program& p) {
    MediaViewControls& c = p.media;
    if (c.media_area != nullptr) return c;
    MainWindow& w = p.main_window;

    c.media_area = new platform::PictureBox(&w, media_area_width, media_area_height, platform::white);
    c.media_area->setObjectName("pic_media_4");
    platform::move_in_design(*c.media_area, media_area_left, media_area_top_across);
    c.media_area->on_mouse_down = [&p](platform::MouseButton, int, int) { on_media_pressed(p, 4); };

    c.picture = new platform::MediaPicture(c.media_area);
    c.picture->setObjectName("pic_media_5");
    c.picture->clear(video_width, video_height);
    c.picture->on_mouse_down = [&p](platform::MouseButton, int, int) { on_media_pressed(p, 5); };
    c.picture->hide();

    for (int i = 0; i < 2; ++i) {
        auto* box = new platform::TextPage(c.media_area, i == 0 ? clue_text_font(p) : text_page_font(p));
        box->setObjectName(QString("txt_media_%1").arg(i));
        box->on_click = [&p] { on_media_text_pressed(p); };
        c.texts[static_cast<std::size_t>(i)] = box;
    }
    c.texts[0]->use_whole_line_height();
    platform::set_design_geometry(*c.texts[0], QRect(clue_text_left, clue_text_top, clue_text_width, clue_text_height));
    platform::set_design_geometry(*c.texts[1], QRect(clue_text_left, media_content_top, text_page_width, text_page_height));
    c.texts[1]->hide();

    c.player = new platform::MediaPlayer(&w);
    c.player->on_notify = [&p] { on_playback_done(p); };
    c.buttons = new platform::MediaButtonBar(c.media_area, *c.player);
    c.buttons->setObjectName("mm_media");
    platform::set_design_geometry(*c.buttons, QRect(button_bar_left, button_bar_top, button_bar_width, button_bar_height));
    c.buttons->hide();

    using platform::AccessRole;
    platform::set_access_role(*c.media_area, AccessRole::MediaArea);
    platform::set_access_name(*c.media_area, access::media_area);
    platform::set_access_role(*c.picture, AccessRole::Picture);
    platform::set_access_name(*c.picture, access::media_picture);
    platform::set_access_name(*c.texts[0], access::media_clue_text);
    platform::set_access_name(*c.texts[1], access::media_text_page);
    platform::set_access_role(*c.buttons, AccessRole::ButtonBar);
    platform::set_access_name(*c.buttons, access::media_buttons);
    c.buttons->set_button_names(access::media_play, access::media_pause, access::media_stop);

    c.media_area->hide();
    return c;
}

void show_media(Program& p, MediaKind kind, MediaCopy copy) {
    delete_media_copy(p);
    MediaViewState& state = view_state(p);
    state.kind = kind;
    state.copy = std::move(copy);

    MediaViewControls& c = built_media_view(p);
    close_player(p);
    c.picture->hide();
    c.texts[1]->hide();
    c.texts[1]->set_bytes("");
    c.buttons->hide();

    const bool across = p.game.model().selection_direction == Direction::Across;
    platform::move_in_design(*c.media_area, media_area_left, across ? media_area_top_across : media_area_top_down);
    c.media_area->raise();

    // Opened through the folder the copy was written in, not by its name.
    const std::string path = state.copy.open_path();
    if (kind == MediaKind::Picture) {
        // A file that is no readable bitmap leaves the area empty.
        if (!path.empty() && c.picture->load_bitmap(path)) {
            platform::move_in_design(*c.picture, centred_left(c.picture->picture().width()), media_content_top);
            c.picture->show();
        }
    } else if (kind == MediaKind::Video) {
        c.picture->clear(video_width, video_height);
        platform::move_in_design(*c.picture, centred_left(video_width), media_content_top);
        c.media_area->show();
        c.picture->show();
        c.picture->setFocus();
        c.buttons->show();
        open_player(p);
        c.player->play();
    } else if (kind == MediaKind::Text) {
        c.texts[1]->set_font_spec(text_page_font(p));
        platform::move_in_design(*c.texts[1], platform::design_geometry(*c.texts[0]).x(), media_content_top);
        if (!path.empty()) c.texts[1]->set_bytes(with_latin_forms(p, text_page_lines(path)));
        c.texts[1]->show();
    } else if (kind == MediaKind::Midi || kind == MediaKind::Wave) {
        c.buttons->show();
        open_player(p);
        c.player->play();
    }

    c.texts[0]->set_font_spec(clue_text_font(p));
    c.texts[0]->set_bytes(with_latin_forms(p, p.game.chosen_clue().text));
    c.media_area->show();
}

void close_media_view(Program& p) {
    close_player(p);
    delete_media_copy(p);
    if (p.media.media_area != nullptr) {
        p.media.media_area->clear();
        p.media.media_area->hide();
    }
    focus_first_entry_box(p);
}

void open_player(Program& p) {
    MediaViewControls& c = built_media_view(p);
    close_player(p);
    platform::MediaPlayer& player = *c.player;
    MediaViewState& state = view_state(p);
    if (state.kind == MediaKind::Video) {
        // The frames are drawn into the video area itself: no window has to
        // be found through the focus or prepared by running the event loop.
        player.set_device(platform::MediaDevice::AVIVideo);
        player.set_display(c.picture);
    } else if (state.kind == MediaKind::Wave) {
        player.set_device(platform::MediaDevice::WaveAudio);
    } else if (state.kind == MediaKind::Midi) {
        player.set_device(platform::MediaDevice::Sequencer);
    }
    player.open(state.copy.open_path());
    if (state.replay_pending) {
        state.kind = MediaKind::None;
        state.replay_pending = false;
    }
}

void close_player(Program& p) {
    if (p.media.player != nullptr) p.media.player->close();
}

void delete_media_copy(Program& p) {
    // The player opens the copy through its folder's handle, which goes with
    // the copy: it lets go of the file first.
    close_player(p);
    delete_media_copy(view_state(p).copy);
}

void sweep_stale_media_copies() {
    const std::string folder = platform::media_copy_folder();
    const StaleCopies swept = remove_stale_media_copies(folder);
    if (swept.refused)
        platform::log(platform::LogArea::media, "copy folder " + folder + " left alone: not a folder of the user's own closed to others");
    if (swept.removed > 0)
        platform::log(platform::LogArea::media,
                      std::to_string(swept.removed) + " copies left by an earlier run removed from " + folder);
    if (swept.in_use > 0)
        platform::log(platform::LogArea::media,
                      std::to_string(swept.in_use) + " copies in " + folder + " kept: another running program shows them");
}

void on_media_pressed(Program& p, int index) {
    if (view_state(p).kind != MediaKind::Video && (index == 4 || index == 5)) close_media_view(p);
}

void on_media_text_pressed(Program& p) {
    if (view_state(p).kind != MediaKind::Video) close_media_view(p);
}

void on_playback_done(Program& p) {
    view_state(p).replay_pending = true;
    open_player(p);
}

}  // namespace kaltis
