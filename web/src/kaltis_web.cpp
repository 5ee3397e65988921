// The player's front end in the browser, on the C++ side: one game of the
// core (core/game/game.h) and what the page shows of it, through emscripten's
// bindings. The page hands over the files the user gave (kept in the module's
// in-memory file system, so the loader, the media archive and the saver's
// bytes are the core's own), presses and keys; this side answers with what to
// draw: the grid through the core's grid drawing on the page's canvas, the
// clue panes as laid out by the core's pane rules, the entry row, the media
// item's bytes, the bytes a save writes.
//
// The clue panes' scrolling, their mark and the media view are the front
// end's business, as on the desktop; they follow the same steps here.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/files/messages.h"
#include "core/clues/clue_pane_rules.h"
#include "core/files/media_archive.h"
#include "core/files/ascii_text.h"
#include "core/files/line_reader.h"
#include "core/files/play_time_file.h"
#include "core/files/puzzle_format.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_preview.h"
#include "core/files/recovery_file.h"
#include "core/files/unsaved_letters.h"
#include "core/game/game.h"
#include "core/media/avi.h"
#include "core/media/bmp.h"
#include "core/media/wav.h"
#include "core/model/field_rules.h"
#include "core/solving/aid_messages.h"
#include "core/view/reader_texts.h"
#include "core/solving/check_rules.h"
#include "core/solving/completion.h"
#include "core/solving/letters.h"
#include "core/solving/play_clock.h"
#include "core/solving/solving_rules.h"
#include "core/view/grid_drawing.h"
#include "core/view/selection_rules.h"
#include "platform/font_map.h"

using emscripten::val;

namespace kaltis::web {

namespace {

constexpr int picture_size = field_pitch * window_fields;  // 420
constexpr int pane_width = 161;
constexpr int pane_height = 210;
constexpr int pane_margin = 20;
constexpr int pane_text_left = 15;
constexpr int pane_icon_left = 2;
constexpr double clue_points = 9;
constexpr int ruler_width = 15;

std::string basename_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Bytes from a JS Uint8Array, and back.
std::string bytes_from(const val& array) {
    const unsigned length = array["length"].as<unsigned>();
    std::string bytes(length, '\0');
    if (length > 0) {
        val view(emscripten::typed_memory_view(length, reinterpret_cast<unsigned char*>(bytes.data())));
        view.call<void>("set", array);
    }
    return bytes;
}

val array_from(const std::string& bytes) {
    val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    return val::global("Uint8Array").new_(view);
}

// A text of bytes as the named display font shows it, in UTF-8 for the page.
std::string shown(std::string_view bytes, std::string_view font, int charset) {
    return platform::shown_utf8(bytes, font, charset);
}

const char* colour_name(GridColour c) {
    switch (c) {
        case GridColour::Grey: return "#c0c0c0";
        case GridColour::White: return "#ffffff";
        case GridColour::Black: return "#000000";
        case GridColour::Wrong: return "#d00000";
        case GridColour::Foreground: break;
    }
    return "#000000";
}

// The core's drawing rules on the page's canvas: the page's painter does the
// pixels (fill, arc, text in the font of the kind) and measures texts.
class PagePainter final : public GridCanvas {
public:
    PagePainter(val painter, std::string font, int charset)
        : painter_(std::move(painter)), font_(std::move(font)), charset_(charset) {}

    void fill(int x1, int y1, int x2, int y2, GridColour colour) override {
        painter_.call<void>("fill", x1, y1, x2, y2, std::string(colour_name(colour)));
    }
    void arc(int cx, int cy, int radius, double a1, double a2, GridColour colour) override {
        painter_.call<void>("arc", cx, cy, radius, a1, a2, std::string(colour_name(colour)));
    }
    int text_width(std::string_view bytes, GridText kind) override {
        return painter_.call<int>("textWidth", shown(bytes, font_, charset_), font_of(kind));
    }
    void text(int x, int y, std::string_view bytes, GridText kind, GridColour colour) override {
        painter_.call<void>("text", x, y, shown(bytes, font_, charset_), font_of(kind),
                            std::string(colour_name(colour)));
    }

private:
    // "bold 14" or "8": the weight and the size in points of a grid text.
    std::string font_of(GridText kind) const {
        if (kind == GridText::Letter) return "bold " + std::to_string(static_cast<int>(letter_points(font_)));
        return std::to_string(static_cast<int>(number_points));
    }
    val painter_;
    std::string font_;
    int charset_;
};

bool word_in_direction(Long direction_code, int d) { return (direction_code & d) != 0; }

// Everything in the folder goes, the folder stays.
void empty_folder(const std::string& folder) {
    mkdir(folder.c_str(), 0700);
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> names;
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
        for (const std::string& name : names) unlink((folder + name).c_str());
    }
}

bool ends_with_pzm(const std::string& name) {
    return name.size() >= 4 && lower_ascii(name.substr(name.size() - 4)) == ".pzm";
}

// Arrow keys as the page numbers them: 0 left, 1 right, 2 up, 3 down.
std::optional<view::Arrow> arrow_of(int arrow) {
    switch (arrow) {
        case 0: return view::Arrow::Left;
        case 1: return view::Arrow::Right;
        case 2: return view::Arrow::Up;
        case 3: return view::Arrow::Down;
        default: return std::nullopt;
    }
}

// One clue pane as the front end keeps it: what the core laid out, the
// scroll bar's value and range, and the mark of the chosen clue.
struct Pane {
    PaneState state;
    std::vector<std::vector<std::string>> lines;  // per shown entry, its lines' bytes
    int bar_value = 1;
    int bar_maximum = 1;
    int mark_first = 0;
    int mark_last = 0;
};

}  // namespace

class WebPlay final : public GameListener {
public:
    // folder: "/name/", the files of this game in the module's file system.
    explicit WebPlay(const std::string& folder) : folder_(folder) {
        game_.add_listener(*this);
        empty_folder(folder_);
    }
    ~WebPlay() override { game_.remove_listener(*this); }

    // --- The files the user gave

    void clear_files() { empty_folder(folder_); }

    // A file given by name (no folder) with its bytes; false for a name that
    // cannot be a file of the folder.
    bool add_file(const std::string& name, const val& bytes) {
        if (!is_safe_media_name(name)) return false;
        const std::string data = bytes_from(bytes);
        std::ofstream out(folder_ + name, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        return static_cast<bool>(out);
    }

    val file_bytes(const std::string& name) const {
        const std::optional<std::string> bytes = read_file_bytes(folder_ + name);
        return bytes ? array_from(*bytes) : val::null();
    }

    // The ".pzm" files among them, sorted as a folder listing shows them.
    std::vector<std::string> puzzle_names() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder_.c_str())) {
            while (dirent* e = readdir(dir))
                if (ends_with_pzm(e->d_name)) names.push_back(e->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The open dialog's description of a given file, in UTF-8 letters, one
    // item a line (the preview joins them by CR).
    std::string preview(const std::string& name) const {
        if (!is_safe_media_name(name)) return {};
        std::string text = preview_text(read_preview_header(folder_ + name));
        std::replace(text.begin(), text.end(), '\r', '\n');
        return shown(text, font_kaltis, charset_ansi);
    }

    // --- Opening

    // Loads `chosen` (one of puzzle_names) with its continuations found among
    // the files. {ok, message (UTF-8 letters), title}.
    val open(const std::string& chosen) {
        val result = val::object();
        std::map<std::string, HeaderLines> headers;
        const FileReader read_and_note = [&headers](const std::string& path) {
            FileBytes read = read_puzzle_bytes(path);
            if (read.bytes) headers[path] = parse_header(*read.bytes);
            return read;
        };
        LoadResult loaded = read_puzzle(folder_, chosen, puzzle_names(), read_and_note);
        if (!loaded.ok()) {
            result.set("ok", false);
            result.set("message", words_in_utf8(load_message(loaded.error())));
            result.set("messageBytes", load_message(loaded.error()));
            return result;
        }
        close_media_requested_ = true;
        title_file_name_ = loaded->title_file_name;
        const Integer start_col = loaded->start_col;
        const Integer start_row = loaded->start_row;
        const Long start_number = loaded->start_number;

        opening_ = true;
        game_.open(std::move(*loaded));
        opening_ = false;
        const PuzzleModel& m = game_.model();

        // The panes from the loader's start field, their bars set up, then
        // the first across clue (the load's own press) marked on its line.
        build_panes(PanesToBuild::Both, start_col, start_row);
        setup_pane_bars(start_number, m.across_count, m.down_count);
        if (game_.chosen_clue().direction == Direction::Across) mark_clue(1, 1);

        letters_ = UnsavedLetters{};
        letters_.saved = entered_letters(m.grid);
        const auto header = headers.find(identity_file(m));
        if (header != headers.end()) {
            if (const auto identity = puzzle_identity(m, header->second)) letters_.identity = *identity;
            play_time_key_ = play_time_key(header->second, m.grid);
        } else {
            play_time_key_.reset();
        }
        solved_notice_.reset();
        result.set("ok", true);
        result.set("title", title());
        return result;
    }

    bool has_puzzle() const { return game_.has_puzzle(); }

    // The window title as the desktop composes it: "*" while letters are
    // unsaved, " - snimljeno" after a save that saved every file.
    std::string title() const {
        std::string t = "Brelvin KALTIS Multimedia";
        if (!game_.has_puzzle()) return t;
        t += " (" + title_file_name_ + ")";
        if (letters_.marked) t = "*" + t;
        if (letters_.save_confirmed) t += " - snimljeno";
        return t;
    }

    bool unsaved() const { return game_.has_puzzle() && has_unsaved_letters(game_.model(), letters_); }

    // --- The grid

    // The whole 15 x 15 picture as the desktop draws it: cleared, grey strips
    // beside a small grid, the lines, the fields. The highlight is laid over
    // it by exclusive-or (highlight_rects).
    void draw_grid(val painter) const {
        const PuzzleModel& m = game_.model();
        const LetterChoices& choices = game_.choices();
        PagePainter canvas(painter, display_font_for(choices), charset_for(choices));
        canvas.fill(0, 0, picture_size - 1, picture_size - 1, GridColour::White);
        if (!game_.has_puzzle()) return;
        const int cols = m.grid_cols();
        const int rows = m.grid_rows();
        if (cols < window_fields) canvas.fill(field_pitch * cols, 1, picture_size, picture_size, GridColour::Grey);
        if (rows < window_fields) canvas.fill(1, field_pitch * rows, picture_size, picture_size, GridColour::Grey);
        draw_grid_lines(canvas, window_fields, window_fields);
        draw_fields(canvas, m, m.view_col, m.view_row, std::min(cols, window_fields), std::min(rows, window_fields),
                    choices, ShownLetter::Entered, FieldLook::Screen, &game_.wrong_marks());
    }

    // The rulers: {rows: [{text, y}], cols: [{text, x}]} in MS Sans Serif
    // 8 points bold, the page measuring each digit (x and y are the text's
    // top-left corner; the row ruler's x comes from the page's measure).
    val rulers() const {
        val out = val::object();
        val rows = val::array();
        val cols = val::array();
        if (game_.has_puzzle()) {
            const PuzzleModel& m = game_.model();
            for (int k = 1; k <= window_fields; ++k) {
                const int row = m.view_row + k - 1;
                if (row <= m.grid_rows()) {
                    val item = val::object();
                    item.set("text", std::to_string(row % 10));
                    item.set("y", field_pitch * (k - 1) + 8);
                    rows.call<void>("push", item);
                }
                const int col = m.view_col + k - 1;
                if (col <= m.grid_cols()) {
                    val item = val::object();
                    item.set("text", std::to_string(col % 10));
                    item.set("x", field_pitch * (k - 1));
                    cols.call<void>("push", item);
                }
            }
        }
        out.set("rows", rows);
        out.set("cols", cols);
        out.set("width", ruler_width);
        return out;
    }

    // The fields of the recorded highlight inside the window, as the
    // interiors the desktop inverts: [[x1, y1, x2, y2], ...].
    val highlight_rects() const {
        val rects = val::array();
        if (!game_.has_puzzle()) return rects;
        const PuzzleModel& m = game_.model();
        const WordSpan h = game_.highlighted_word();
        const std::optional<Direction> d = game_.selection_state().highlight_direction;
        if (!d || (h.col1 <= 0 && h.col2 <= 0 && h.row1 <= 0 && h.row2 <= 0)) return rects;
        const auto add = [&](int c, int r) {
            if (c < m.view_col || c > m.view_col + window_fields - 1 || r < m.view_row ||
                r > m.view_row + window_fields - 1)
                return;
            const int x = field_pitch * (c - m.view_col);
            const int y = field_pitch * (r - m.view_row);
            val rect = val::array();
            rect.call<void>("push", x);
            rect.call<void>("push", y);
            rect.call<void>("push", x + field_pitch - 2);
            rect.call<void>("push", y + field_pitch - 2);
            rects.call<void>("push", rect);
        };
        if (*d == Direction::Across)
            for (int c = h.col1; c <= h.col2; ++c) add(c, h.row1);
        else
            for (int r = h.row1; r <= h.row2; ++r) add(h.col1, r);
        return rects;
    }

    // A press at pixel (x, y) of the grid picture: the window field under
    // it (the grey beyond a narrow grid acts on its last column or row).
    bool press_grid(double x, double y) {
        if (!game_.has_puzzle()) return false;
        const PuzzleModel& m = game_.model();
        return game_.press_window_field(window_index(x, m.grid_cols()), window_index(y, m.grid_rows()));
    }

    bool press_grid_field(int col, int row) {
        return game_.press_grid_field(static_cast<Integer>(col), static_cast<Integer>(row));
    }

    void scroll_grid(int axis, int value) {
        if (!game_.has_puzzle()) return;
        game_.scroll(axis == 0 ? Axis::Columns : Axis::Rows, value);
    }
    int grid_scroll_maximum(int axis) const {
        return game_.scroll_maximum(axis == 0 ? Axis::Columns : Axis::Rows);
    }
    int grid_scroll_value(int axis) const {
        return axis == 0 ? game_.model().view_col - 1 : game_.model().view_row - 1;
    }

    // --- The clue panes

    // What pane d (1 across, 2 down) shows: its lines with their top, the
    // media icon of an entry's first line, the mark's lines, its bar.
    val pane(int d) const {
        val out = val::object();
        val lines = val::array();
        if (d != 1 && d != 2) return out;
        const Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        const LetterChoices& choices = game_.choices();
        const std::string font = display_font_for(choices);
        const int charset = charset_for(choices);
        int line = 0;
        for (int k = 0; k < p.state.entry_count; ++k) {
            const ClueEntry& e = p.state.entries[static_cast<std::size_t>(k)];
            const std::vector<std::string>& texts = p.lines[static_cast<std::size_t>(k)];
            for (std::size_t j = 0; j < texts.size(); ++j, ++line) {
                const int y = pane_line_height * line;
                if (y >= pane_height) continue;
                val item = val::object();
                item.set("text", shown(texts[j], font, charset));
                item.set("x", pane_text_left);
                item.set("y", y);
                item.set("icon", j == 0 ? icon_of(e.media) : std::string());
                item.set("media", j == 0 ? e.media : std::string());
                item.set("iconX", pane_icon_left);
                lines.call<void>("push", item);
            }
        }
        out.set("lines", lines);
        out.set("points", clue_font_size_for(choices));
        out.set("markFirst", p.mark_first);
        out.set("markLast", p.mark_last);
        out.set("barValue", p.bar_value);
        out.set("barMaximum", p.bar_maximum);
        // For a screen reader: the clues in sight, one a line.
        std::string spoken;
        int first_line = 1;
        for (int k = 0; k < p.state.entry_count && first_line <= pane_visible_lines; ++k) {
            const ClueEntry& e = p.state.entries[static_cast<std::size_t>(k)];
            if (!spoken.empty()) spoken += '\n';
            spoken += shown(e.text, font, charset);
            first_line += e.lines;
        }
        out.set("spoken", spoken);
        return out;
    }

    // A press on pane d at pixel row y, with the right button or not.
    // {hit, media: kind or ""}: a right press on a clue with a media name
    // opens its item (media_item then gives it).
    val press_pane(int d, int y, bool right) {
        val out = val::object();
        out.set("hit", false);
        out.set("media", std::string());
        if ((d != 1 && d != 2) || !game_.has_puzzle()) return out;
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        const PaneHit hit = pane_hit(p.state, y);
        if (hit.entry == 0) {
            game_.press_beside_clues();
            return out;
        }
        const ClueEntry entry = p.state.entries[static_cast<std::size_t>(hit.entry - 1)];
        out.set("hit", true);
        if (game_.press_clue(direction_of(d), entry.number)) {
            unmark_clue(d);
            mark_clue(d, hit.line);
        }
        const std::string& name = game_.chosen_clue().media_name;
        if (right && name.find_first_not_of(' ') != std::string::npos) {
            extract(name);
            out.set("media", kind_name(media_kind(name)));
        } else {
            close_media_requested_ = true;
        }
        return out;
    }

    void scroll_pane(int d, int value) {
        if ((d != 1 && d != 2) || !game_.has_puzzle()) return;
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        p.bar_value = std::clamp(value, 1, p.bar_maximum);
        scroll_clue_pane(d);
    }

    // --- Media

    // The item extracted last: {kind, name, bytes (Uint8Array or null),
    // clue (the clue text in UTF-8 letters as the media view shows it),
    // text (a text page's lines, UTF-8), direction (the pane it covers)}.
    val media_item() const {
        val out = val::object();
        out.set("kind", kind_name(media_kind_));
        out.set("name", media_name_);
        out.set("bytes", media_bytes_ ? array_from(*media_bytes_) : val::null());
        const LetterChoices& choices = game_.choices();
        out.set("clue", shown(latin_text(game_.chosen_clue().text, choices), display_font_for(choices),
                              charset_for(choices)));
        std::string page;
        if (media_kind_ == MediaKind::Text && media_bytes_) {
            LineReader reader(*media_bytes_);
            std::string_view line;
            std::string lines;
            while (reader.next(line)) {
                lines.append(line);
                lines += "\r\n";
            }
            // A page holds YU-ASCII whatever the code layout: the YU-ASCII
            // font of the script shows it.
            const bool cyrillic = choices.script == Script::Cyrillic;
            page = shown(latin_text(lines, choices), cyrillic ? font_c_kaltis : font_kaltis, charset_ansi);
        }
        out.set("text", page);
        out.set("direction", static_cast<int>(direction_number(game_.model().selection_direction)));
        return out;
    }

    // The picture of a ".bmp" item decoded by the core: {width, height,
    // pixels (RGBA)}, or {error} in a few words.
    val picture() const {
        val out = val::object();
        if (!media_bytes_) {
            out.set("error", std::string("no item"));
            return out;
        }
        const MediaDecoded<RgbaImage> image = decode_bmp(*media_bytes_);
        if (!image.ok()) {
            out.set("error", std::string(media_decode_error_text(image.error().code)) + " " + image.error().detail);
            return out;
        }
        out.set("width", image->width);
        out.set("height", image->height);
        out.set("pixels", array_from(std::string(image->pixels.begin(), image->pixels.end())));
        return out;
    }

    // The video of an ".avi" item, opened for decoding frame by frame:
    // {width, height, frames, microsecondsPerFrame, sound (a WAV file of its
    // sound, or null)}, or {error} (with the codec's name when it is one
    // not decoded here).
    val open_video() {
        val out = val::object();
        video_.reset();
        if (!media_bytes_) {
            out.set("error", std::string("no item"));
            return out;
        }
        MediaDecoded<AviMovie> movie = read_avi(*media_bytes_);
        if (!movie.ok()) {
            out.set("error", std::string(media_decode_error_text(movie.error().code)) + " " + movie.error().detail);
            return out;
        }
        if (movie->codec == VideoCodec::unsupported) {
            out.set("error", std::string("unsupported"));
            out.set("codec", movie->codec_name);
            return out;
        }
        const MediaDecoded<PcmAudio> sound = audio_pcm(*movie);
        out.set("sound", sound.ok() ? array_from(wave_file(sound->format, sound->samples)) : val::null());
        out.set("width", movie->width);
        out.set("height", movie->height);
        out.set("frames", static_cast<double>(movie->frames.size()));
        out.set("microsecondsPerFrame", movie->microseconds_per_frame);
        video_ = std::make_unique<VideoDecoder>(std::move(*movie));
        return out;
    }

    // Frame `index` of the open video in RGBA (width * height * 4 bytes),
    // or null when it cannot be decoded.
    val video_frame(int index) {
        if (!video_ || index < 0) return val::null();
        const MediaDecoded<RgbaImage> frame = video_->decode_frame(static_cast<std::size_t>(index));
        if (!frame.ok()) return val::null();
        return val(emscripten::typed_memory_view(frame->pixels.size(), frame->pixels.data()))
            .call<val>("slice");
    }

    // Set by every step after which the desktop closes the media view (a
    // grid press on a letter field, a left press on a clue, a load); read
    // once.
    bool take_close_media() {
        const bool close = close_media_requested_;
        close_media_requested_ = false;
        return close;
    }

    // --- The entry row

    // {boxes: the text of each of the 15 boxes (UTF-8), wrong (each of the
    // word's letters struck through or not), length, cursor, enabled (a word
    // is selected)}.
    val entry() const {
        val out = val::object();
        val boxes = val::array();
        const EntryState& e = game_.entry();
        const LetterChoices& choices = game_.choices();
        const std::string font = display_font_for(choices);
        const int charset = charset_for(choices);
        for (int i = 0; i < entry_box_count; ++i) {
            std::string text;
            if (static_cast<std::size_t>(i) < e.buffer.size()) {
                const char c = e.buffer[static_cast<std::size_t>(i)];
                text = c == empty_position ? std::string(1, empty_position) : shown(display_form(c, choices), font, charset);
            }
            boxes.call<void>("push", text);
        }
        out.set("boxes", boxes);
        // Which positions of the word hold a letter struck through.
        val wrong = val::array();
        const WordSpan w = game_.selected_word();
        const bool across = game_.model().selection_direction == Direction::Across;
        for (std::size_t i = 0; i < e.buffer.size(); ++i) {
            const Integer c = across ? w.col1 + static_cast<Integer>(i) : w.col1;
            const Integer r = across ? w.row1 : w.row1 + static_cast<Integer>(i);
            wrong.call<void>("push", game_.has_puzzle() && game_.wrong_marks().marked(c, r));
        }
        out.set("wrong", wrong);
        out.set("length", static_cast<int>(e.buffer.size()));
        out.set("cursor", static_cast<int>(e.cursor));
        out.set("enabled", game_.has_puzzle() && !e.buffer.empty());
        out.set("font", font);
        return out;
    }

    void key_down(int code) { game_.key_down(code); }
    bool key_press(int box, int code_point) {
        if (code_point < 0) return false;
        return game_.key_press(box, static_cast<char32_t>(code_point));
    }

    // --- Commands

    void solve_word() { game_.solve_word(); }
    void erase_word() { game_.erase_word(); }
    int puzzle_operation(int mode) {
        constexpr std::array<PuzzleOperation, 4> operations{PuzzleOperation::EraseAll, PuzzleOperation::SolveAll,
                                                            PuzzleOperation::CountWrong, PuzzleOperation::EraseWrong};
        if (mode < 0 || mode > 3) return 0;
        return game_.puzzle_operation(operations[static_cast<std::size_t>(mode)]);
    }

    // The statistics labels' values by label index (4, 10, 8, 9, 5, 6, 7).
    val statistics() const {
        val out = val::object();
        if (!game_.has_puzzle()) return out;
        for (const StatisticValue& s : game_.statistics()) out.set(std::to_string(s.label), s.value);
        return out;
    }

    // Script 0 Cyrillic / 1 Latin, code 0 YU ASCII / 1 Unikod.
    void set_choices(int script, int code) {
        game_.set_choices(LetterChoices{script == 0 ? Script::Cyrillic : Script::Latin,
                                        code == 1 ? KeyboardCode::Unikod : KeyboardCode::YuAscii});
    }
    int script() const { return game_.choices().script == Script::Cyrillic ? 0 : 1; }
    int keyboard_code() const { return game_.choices().keyboard_code == KeyboardCode::Unikod ? 1 : 0; }
    void apply_choices() { game_.apply_choices(); }

    // A text of YU-ASCII bytes (a caption, a message) in UTF-8 letters.
    static std::string words(const std::string& yu_ascii) { return words_in_utf8(yu_ascii); }

    // --- Saving

    // What a save writes: [{name, bytes}] for each present continuation, from
    // its file's bytes as they are now; {error} names a file whose header is
    // no longer complete (the message the desktop gives).
    val save_files() const {
        val out = val::object();
        val files = val::array();
        std::vector<SaveFailure> failed;
        const PuzzleModel& m = game_.model();
        for (const Integer p : game_.continuations_to_save()) {
            const std::string& path = m.continuation_file[static_cast<std::size_t>(p - 1)];
            const std::optional<std::string> now = read_file_bytes(path);
            if (!now) {
                failed.push_back(SaveFailure{SaveError::Vanished, path});
                continue;
            }
            auto bytes = game_.save_bytes(p, *now);
            if (!bytes.ok()) {
                failed.push_back(SaveFailure{bytes.error().code, path});
                continue;
            }
            val file = val::object();
            file.set("name", basename_of(path));
            file.set("bytes", array_from(*bytes));
            files.call<void>("push", file);
        }
        out.set("files", files);
        out.set("message", failed.empty() ? std::string() : words_in_utf8(not_saved_message(failed)));
        return out;
    }

    // The files the page wrote (or handed over) with those bytes: the
    // module's copies become them and their blocks count as saved; `all`
    // when every file of the save was written.
    void saved(const val& names, const val& bytes, bool all) {
        const unsigned n = names["length"].as<unsigned>();
        std::vector<std::string> paths;
        for (unsigned i = 0; i < n; ++i) {
            const std::string name = names[i].as<std::string>();
            add_file(name, bytes[i]);
            paths.push_back(folder_ + name);
        }
        const PuzzleModel& m = game_.model();
        // The saver names each file as the model does.
        std::vector<std::string> saved_paths;
        for (const std::string& path : m.continuation_file)
            if (std::find(paths.begin(), paths.end(), path) != paths.end()) saved_paths.push_back(path);
        record_saved(letters_, m, saved_paths);
        letters_.marked = has_unsaved_letters(m, letters_);
        letters_.save_confirmed = all && !saved_paths.empty();
    }

    // --- Letters kept in the browser (the desktop's recovery file)

    // The key the page keeps the puzzle's letters under; "" when none.
    std::string recovery_key() const {
        return letters_.identity.empty() ? std::string() : recovery_file_name(letters_.identity);
    }
    // The recovery text for the letters as they are; "" when nothing is unsaved.
    std::string recovery_text() const {
        if (!unsaved() || letters_.identity.empty()) return {};
        return compose_recovery(Recovery{letters_.identity, letters_.saved, entered_letters(game_.model().grid)});
    }
    // Whether kept letters fit the open puzzle ("" when they do, else why,
    // in a few words).
    std::string recovery_fault_of(const std::string& text) const {
        const auto recovery = parse_recovery(text);
        if (!recovery.ok()) return std::string(recovery_error_text(recovery.error().code));
        if (const auto fault = recovery_fault(*recovery, game_.model(), letters_.identity))
            return std::string(recovery_error_text(*fault));
        return {};
    }
    // Puts kept letters back into the grid (after the page asked).
    bool restore(const std::string& text) {
        if (!recovery_fault_of(text).empty()) return false;
        const auto recovery = parse_recovery(text);
        game_.restore_letters(recovery->entered);
        solved_notice_.reset();
        return true;
    }

    // --- The play aids: the game's own operations, and their messages in
    // UTF-8 letters

    // The selected word checked: the message, "" when there is no word.
    std::string check_word() {
        const std::optional<WordCheck> check = game_.check_word();
        return check ? words_in_utf8(word_check_message(*check)) : std::string();
    }
    // The whole puzzle checked: the message, "" without a puzzle.
    std::string check_puzzle() {
        const std::optional<Long> wrong = game_.check_puzzle();
        return wrong ? words_in_utf8(puzzle_check_message(*wrong)) : std::string();
    }
    bool reveal_letter() { return game_.reveal_letter(); }
    bool undo() { return game_.undo(); }
    bool redo() { return game_.redo(); }
    bool can_undo() const { return game_.has_puzzle() && game_.can_undo(); }
    bool can_redo() const { return game_.has_puzzle() && game_.can_redo(); }
    void set_check_as_you_type(bool on) { game_.set_check_as_you_type(on); }
    // How many letters are struck through now.
    int wrong_mark_count() const { return static_cast<int>(game_.wrong_marks().size()); }

    // The notice of the puzzle solved, once per load, with the time played
    // by `now`; "" when it has not come (or was taken already).
    std::string take_solved_notice(double now) {
        if (!solved_notice_) return {};
        const SolvedNotice notice = *solved_notice_;
        solved_notice_.reset();
        return words_in_utf8(solved_message(notice, game_.played_seconds(millis(now))));
    }

    // --- The play clock, at times of the page's monotonic clock (ms)

    void resume_play(double now) { game_.resume_play(millis(now)); }
    void pause_play(double now) { game_.pause_play(millis(now)); }
    bool play_running() const { return game_.play_running(); }
    // Solved (or opened solved): no longer played, the clock stays stopped.
    bool play_finished() const { return game_.play_finished(); }
    void restore_play_time(double seconds, double now) {
        if (!(seconds >= 0)) return;
        game_.restore_play_time(static_cast<std::int64_t>(std::min<double>(seconds, max_play_seconds)), millis(now));
    }
    void reset_play_time(double now) { game_.reset_play_time(millis(now)); }
    double played_seconds(double now) const { return static_cast<double>(game_.played_seconds(millis(now))); }
    double played_millis(double now) const { return static_cast<double>(game_.played_millis(millis(now))); }
    std::string play_time(double now) const { return play_time_text(game_.played_seconds(millis(now))); }
    // The puzzle's key for its time (the desktop's vreme.txt key, 16
    // hexadecimal digits); "" when its header could not be read.
    std::string play_time_key_text() const {
        if (!play_time_key_ || !game_.has_puzzle()) return {};
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(*play_time_key_));
        return text;
    }

    // --- The grid from the keyboard

    // {col, row, direction (1 across, 2 down), x, y (its field's top-left
    // pixel in the window, or -1 when it is outside)}; null without one.
    val grid_cursor() const {
        const std::optional<view::GridCursor>& c = game_.grid_cursor();
        if (!game_.has_puzzle() || !c) return val::null();
        const PuzzleModel& m = game_.model();
        val out = val::object();
        out.set("col", c->col);
        out.set("row", c->row);
        out.set("direction", static_cast<int>(direction_number(c->direction)));
        const bool in_window = c->col >= m.view_col && c->col < m.view_col + window_fields && c->row >= m.view_row &&
                               c->row < m.view_row + window_fields;
        out.set("x", in_window ? field_pitch * (c->col - m.view_col) : -1);
        out.set("y", in_window ? field_pitch * (c->row - m.view_row) : -1);
        return out;
    }
    bool type_in_grid(int code_point) {
        return code_point > 0 && game_.type_in_grid(static_cast<char32_t>(code_point));
    }
    bool backspace_in_grid() { return game_.backspace_in_grid(); }
    bool delete_in_grid() { return game_.delete_in_grid(); }
    bool arrow_in_grid(int arrow) {
        const std::optional<view::Arrow> a = arrow_of(arrow);
        return a && game_.arrow_in_grid(*a);
    }
    bool switch_grid_direction() { return game_.switch_grid_direction(); }
    bool tab_in_grid(int step) { return game_.tab_in_grid(step < 0 ? -1 : 1); }
    bool press_grid_cursor() { return game_.press_grid_cursor(); }
    bool page_grid_word(bool down, int step) { return game_.page_grid_word(down, step < 0 ? -1 : 1); }
    void set_skip_filled(bool skip) { game_.set_skip_filled(skip); }

    // --- Choosing words from the keyboard

    // The grid's arrows: the cursor moved, the selection left as it is.
    bool move_grid_cursor(int arrow) {
        const std::optional<view::Arrow> a = arrow_of(arrow);
        return game_.has_puzzle() && a && game_.move_grid_cursor(*a);
    }

    // A key on clue pane d (1 across, 2 down) that takes the keyboard, as the
    // desktop's pane takes it: 0 Up, 1 Down, 2 Page Up, 3 Page Down (with
    // shift the down word), 4 the context-menu key or Shift+F10.
    // {taken, media: the kind of the chosen clue's item now opened, or ""}.
    val pane_key(int d, int key, bool shift) {
        val out = val::object();
        out.set("taken", false);
        out.set("media", std::string());
        if ((d != 1 && d != 2) || !game_.has_puzzle() || key < 0 || key > 4) return out;
        out.set("taken", true);
        const Direction pane_direction = direction_of(d);
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        switch (key) {
            case 0:
            case 1: {
                const Long first_in_sight = p.state.entry_count > 0 ? p.state.entries[0].number : 0;
                if (game_.step_in_clue_list(pane_direction, first_in_sight, key == 1 ? 1 : -1) ==
                    Game::ListStep::FirstInSight) {
                    // As a press on that clue: marked, and a shown media clue closed.
                    unmark_clue(d);
                    mark_clue(d, 1);
                    close_media_requested_ = true;
                }
                break;
            }
            case 2:
            case 3:
                game_.page_grid_word(shift, key == 3 ? 1 : -1);
                break;
            case 4: {
                const ChosenClue& clue = game_.chosen_clue();
                if (clue.direction != pane_direction || clue.media_name.find_first_not_of(' ') == std::string::npos)
                    break;
                const std::string name = clue.media_name;
                extract(name);
                out.set("media", kind_name(media_kind(name)));
                break;
            }
            default: break;
        }
        return out;
    }

    // --- What a screen reader is told, in the desktop's words

    // Pane d's clues in sight as the items of a list: {items: [{name ("6:
    // CLUE, slika"), description ("vodoravno, 3 slova; upisano: _ _ _"),
    // number}], current: the chosen clue's index or -1}.
    val pane_items(int d) const {
        val out = val::object();
        val items = val::array();
        int current = -1;
        if ((d == 1 || d == 2) && game_.has_puzzle()) {
            const Pane& p = panes_[static_cast<std::size_t>(d - 1)];
            const PuzzleModel& m = game_.model();
            const ChosenClue& chosen = game_.chosen_clue();
            const Direction direction = direction_of(d);
            const LetterChoices& choices = game_.choices();
            const std::string font = display_font_for(choices);
            const int charset = charset_for(choices);
            int first_line = 1;
            for (int k = 0; k < p.state.entry_count && first_line <= pane_visible_lines; ++k) {
                const ClueEntry& e = p.state.entries[static_cast<std::size_t>(k)];
                const std::string name = read_aloud::clue_item(shown(e.text, font, charset), reader_icon(e.media));
                const std::string description = read_aloud::clue_item_word(m, e.number, direction, choices, reader_text());
                val item = val::object();
                item.set("name", name);
                item.set("description", description);
                item.set("number", static_cast<double>(e.number));
                items.call<void>("push", item);
                if (chosen.direction == direction && chosen.number == e.number) current = k;
                first_line += e.lines;
            }
        }
        out.set("items", items);
        out.set("current", current);
        return out;
    }

    // The selected word as the control that has the keyboard tells it after
    // a selection: "3 vodoravno, 4 slova: CLUE; upisano: _ M _ _", with the
    // positions of letters struck through as wrong; "" without a word.
    std::string word_announcement() const {
        if (!game_.has_puzzle()) return {};
        const std::string announced = read_aloud::word_announcement(game_.model(), game_.choices(), reader_text());
        return announced.empty() ? announced : announced + wrong_positions();
    }

    // The grid's description. While it takes the keyboard to choose words,
    // its cursor's field first: "kolona 4, red 1: prazno. " and the
    // announcement; otherwise "5 vodoravno: CLUE; upisano: K _ S A".
    std::string grid_description(bool cursor_first) const {
        if (!has_selection()) return {};
        const PuzzleModel& m = game_.model();
        const std::optional<view::GridCursor>& cursor = game_.grid_cursor();
        if (cursor_first && cursor) {
            const std::string announced = word_announcement();
            if (!announced.empty())
                return read_aloud::cursor_field(m, *cursor, game_.choices(), reader_text()) + ". " + announced;
        }
        const std::string text = read_aloud::selected_word(m, game_.choices(), reader_text());
        return text.empty() ? text : text + wrong_positions();
    }

    // --- What happened since the page asked last

    val take_events() {
        val out = val::array();
        for (const std::string& e : events_) out.call<void>("push", e);
        events_.clear();
        return out;
    }

    // The selected word, for tests and a screen reader: {direction, col1,
    // row1, col2, row2, number, clue (UTF-8 letters)}.
    val selection() const {
        val out = val::object();
        const WordSpan w = game_.selected_word();
        out.set("direction", static_cast<int>(direction_number(game_.model().selection_direction)));
        out.set("col1", w.col1);
        out.set("row1", w.row1);
        out.set("col2", w.col2);
        out.set("row2", w.row2);
        out.set("number", game_.chosen_clue().number);
        out.set("viewCol", game_.model().view_col);
        out.set("viewRow", game_.model().view_row);
        const LetterChoices& choices = game_.choices();
        out.set("clue", shown(game_.chosen_clue().text, display_font_for(choices), charset_for(choices)));
        return out;
    }

    // The clue of the selected word as a pane shows it ("N: clue"), in
    // UTF-8 letters; "" when nothing is selected.
    std::string selected_clue() const {
        const PuzzleModel& m = game_.model();
        const WordSpan w = game_.selected_word();
        if (!game_.has_puzzle() || !m.grid.contains(w.col1, w.row1)) return {};
        const LetterChoices& choices = game_.choices();
        const Long n = m.word_number(w.col1, w.row1);
        return shown(std::to_string(n) + ": " + shown_clue(m, w.col1, w.row1, m.selection_direction, choices),
                     display_font_for(choices), charset_for(choices));
    }

    int grid_cols() const { return game_.model().grid_cols(); }
    int grid_rows() const { return game_.model().grid_rows(); }
    std::string field_code(int c, int r) const {
        const PuzzleModel& m = game_.model();
        if (!m.grid.contains(static_cast<Integer>(c), static_cast<Integer>(r))) return {};
        return m.grid.field_code(static_cast<Integer>(c), static_cast<Integer>(r));
    }

    // --- GameListener

    void puzzle_opened() override { events_.push_back("opened"); }
    void view_moved() override { events_.push_back("view"); }
    void clue_chosen(SelectionOrigin origin) override {
        events_.push_back("clue");
        if (opening_) return;
        if (origin == SelectionOrigin::Grid) bring_clue_to_top();
        if (origin == SelectionOrigin::Keyboard) show_neighbour_clue();
    }
    void selection_changed(const SelectionChange& change) override {
        events_.push_back("selection");
        if (change.origin == SelectionOrigin::Grid) close_media_requested_ = true;
    }
    void letters_changed() override {
        events_.push_back("letters");
        if (!game_.has_puzzle()) return;
        letters_.marked = has_unsaved_letters(game_.model(), letters_);
        letters_.save_confirmed = false;
    }
    void entry_changed() override { events_.push_back("entry"); }
    void marks_changed() override { events_.push_back("marks"); }
    void grid_cursor_moved() override { events_.push_back("cursor"); }
    void puzzle_solved(const SolvedNotice& notice) override {
        events_.push_back("solved");
        solved_notice_ = notice;
    }
    void display_changed() override {
        events_.push_back("display");
        if (!game_.has_puzzle()) return;
        // Both panes rebuilt in place with the new letters and font.
        scroll_clue_pane(1);
        scroll_clue_pane(2);
    }

    // The width of a text of bytes in the clue font, measured by the page.
    void set_measurer(val measurer) { measurer_ = std::move(measurer); }

private:
    static PlayClock::Millis millis(double now) {
        return std::isfinite(now) && now > 0 ? static_cast<PlayClock::Millis>(now) : 0;
    }

    static Integer window_index(double p, Integer grid_size) {
        double k = std::floor(p / field_pitch) + 1;
        if (!(k >= 1)) k = 1;
        if (k > window_fields) k = window_fields;
        return std::min(static_cast<Integer>(k), grid_size);
    }

    static std::string kind_name(MediaKind kind) {
        switch (kind) {
            case MediaKind::Picture: return "bmp";
            case MediaKind::Text: return "txt";
            case MediaKind::Wave: return "wav";
            case MediaKind::Midi: return "mid";
            case MediaKind::Video: return "avi";
            case MediaKind::Other: return "other";
            case MediaKind::None: break;
        }
        return "";
    }

    // The icon of a media name by its last four characters, compared exactly.
    static std::string icon_of(const std::string& media) {
        if (media.size() < 4) return {};
        const std::string end = media.substr(media.size() - 4);
        if (end == ".bmp" || end == ".BMP") return "picture";
        if (end == ".txt" || end == ".TXT") return "text";
        if (end == ".wav" || end == ".WAV" || end == ".mid" || end == ".MID") return "sound";
        if (end == ".avi" || end == ".AVI") return "video";
        return {};
    }

    bool has_selection() const {
        const PuzzleModel& m = game_.model();
        return game_.has_puzzle() && m.grid.contains(m.selection.col1, m.selection.row1);
    }

    // The icon number a reader is told the kind of (picture, text page,
    // sound, video), as the page's icons name them.
    static std::optional<int> reader_icon(const std::string& media) {
        const std::string icon = icon_of(media);
        if (icon == "picture") return 0;
        if (icon == "text") return 1;
        if (icon == "sound") return 2;
        if (icon == "video") return 3;
        return std::nullopt;
    }

    // The display's bytes as a reader speaks them, in the display font.
    read_aloud::ShownText reader_text() const {
        const LetterChoices& choices = game_.choices();
        return [font = display_font_for(choices), charset = charset_for(choices)](std::string_view bytes) {
            return shown(bytes, font, charset);
        };
    }

    // "; pogrešna slova: 2, 5": the places in the selected word of the
    // letters struck through as wrong; "" for none.
    std::string wrong_positions() const {
        return read_aloud::wrong_positions(read_aloud::wrong_places(game_.model(), game_.wrong_marks()));
    }

    TextWidth clue_width() const {
        const LetterChoices& choices = game_.choices();
        const std::string font = display_font_for(choices);
        const int charset = charset_for(choices);
        const val measurer = measurer_;
        return [measurer, font, charset](std::string_view bytes) {
            if (measurer.isUndefined() || measurer.isNull()) return static_cast<int>(bytes.size()) * 7;
            return measurer(shown(bytes, font, charset), static_cast<int>(clue_points)).as<int>();
        };
    }

    void build_panes(PanesToBuild which, Integer start_col, Integer start_row) {
        const TextWidth width = clue_width();
        for (int d = 1; d <= 2; ++d) {
            if (!builds_pane(which, direction_of(d))) continue;
            Pane& p = panes_[static_cast<std::size_t>(d - 1)];
            p.state.entries.fill(ClueEntry{});
            p.state.entry_count = 0;
            p.state.last_line = -1;
            p.lines.clear();
            p.mark_first = p.mark_last = 0;
            PaneLayout layout = lay_out_clue_pane(game_.model(), start_col, start_row, direction_of(d),
                                                  game_.choices(), width, pane_width - pane_margin);
            for (LaidOutEntry& laid : layout.entries) {
                if (p.state.entry_count >= pane_entry_capacity) break;
                p.lines.push_back(laid.lines);
                p.state.entries[static_cast<std::size_t>(p.state.entry_count)] = std::move(laid.entry);
                ++p.state.entry_count;
            }
            p.state.last_line = layout.last_line;
        }
    }

    void setup_pane_bars(Long start_number, Long across_words, Long down_words) {
        const Numbering& numbering = game_.model().numbering;
        const Long count = numbering.numbered_count();
        std::array<Long, 2> position{0, 0};
        for (Long n = 1; n <= std::min(start_number, count); ++n) {
            const Long code = numbering.word_start(n).direction_code;
            for (int d = 1; d <= 2; ++d)
                if (word_in_direction(code, d)) ++position[static_cast<std::size_t>(d - 1)];
        }
        if (start_number >= 1 && start_number <= count) {
            const Long code = numbering.word_start(start_number).direction_code;
            if (code == 1) ++position[1];
            if (code == 2) ++position[0];
        }
        const std::array<Long, 2> words{across_words, down_words};
        for (int d = 1; d <= 2; ++d) {
            Pane& p = panes_[static_cast<std::size_t>(d - 1)];
            p.bar_maximum = static_cast<int>(std::clamp<Long>(words[static_cast<std::size_t>(d - 1)], 1, SHRT_MAX));
            p.bar_value = static_cast<int>(std::clamp<Long>(position[static_cast<std::size_t>(d - 1)], 1, p.bar_maximum));
            p.state.scroll_value = static_cast<Integer>(p.bar_value);
        }
    }

    // The pane moved by as many of its clues as its bar moved (the desktop's
    // scroll_clue_pane), then the chosen clue marked again if it is in sight.
    void scroll_clue_pane(int d) {
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        const PuzzleModel& m = game_.model();
        const Long count = m.numbered_count();
        const Long first_shown = p.state.entry_count > 0 ? p.state.entries[0].number : count + 1;
        const int value = p.bar_value;
        const auto rebuild_at = [&](Long n) {
            const WordStart& ws = m.numbering.word_start(n);
            build_panes(pane_only(direction_of(d)), static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
        };
        if (const std::optional<Long> n = word_after_scroll(m.numbering, d, first_shown, p.state.scroll_value, value))
            rebuild_at(*n);
        p.state.scroll_value = static_cast<Integer>(value);
        // Re-mark the chosen clue when it is in this pane.
        const Long selected = game_.chosen_clue().number;
        if (selected == 0 || direction_number(m.selection_direction) != d) return;
        if (const std::optional<int> line = entry_last_line(p.state, selected)) mark_clue(d, *line);
    }

    // A grid press: the word's clue at the top of its pane, marked.
    void bring_clue_to_top() {
        const PuzzleModel& m = game_.model();
        const int d = direction_number(m.selection_direction);
        const Long n = m.word_number(m.selection.col1, m.selection.row1);
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        const Long position = view::clue_position(m.numbering, n, direction_of(d));
        const int value = static_cast<int>(std::clamp<Long>(position, 1, p.bar_maximum));
        if (value != p.bar_value) {
            p.bar_value = value;
            scroll_clue_pane(d);
        }
        p.state.scroll_value = static_cast<Integer>(p.bar_value);
        const bool on_top = p.state.entry_count > 0 && p.state.entries[0].number == n;
        if (n > 0 && !on_top) build_panes(pane_only(direction_of(d)), m.selection.col1, m.selection.row1);
        mark_clue(d, 1);
    }

    // Page Up, Page Down: the neighbouring clue brought into sight in its
    // pane, then marked where it stands.
    void show_neighbour_clue() {
        const PuzzleModel& m = game_.model();
        const ChosenClue& chosen = game_.chosen_clue();
        if (!chosen.direction) return;
        const int d = direction_number(*chosen.direction);
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        const Long next = chosen.number;
        const auto in_sight = [&] {
            const std::optional<int> line = entry_first_line(p.state, next);
            return line && *line <= pane_visible_lines;
        };
        if (!in_sight()) {
            const int value = static_cast<int>(
                std::clamp<Long>(view::clue_position(m.numbering, next, direction_of(d)), 1, p.bar_maximum));
            if (value != p.bar_value) {
                p.bar_value = value;
                scroll_clue_pane(d);
            }
            p.state.scroll_value = static_cast<Integer>(p.bar_value);
        }
        if (!in_sight()) {
            const WordStart& ws = m.numbering.word_start(next);
            build_panes(pane_only(direction_of(d)), static_cast<Integer>(ws.col), static_cast<Integer>(ws.row));
        }
        const std::optional<int> line = entry_first_line(p.state, next);
        if (!line) return;
        unmark_clue(d);
        mark_clue(d, *line);
        close_media_requested_ = true;
    }

    void mark_clue(int d, int line) {
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        int first = 0;
        int last = 0;
        int before = 0;
        for (int k = 1; k <= p.state.entry_count; ++k) {
            first = before + 1;
            last = before + p.state.entries[static_cast<std::size_t>(k - 1)].lines;
            if (first <= line && line <= last) break;
            before = last;
        }
        p.mark_first = first;
        p.mark_last = last;
        unmark_clue(3 - d);
    }
    void unmark_clue(int d) {
        Pane& p = panes_[static_cast<std::size_t>(d - 1)];
        p.mark_first = p.mark_last = 0;
    }

    void extract(const std::string& name) {
        media_name_ = name;
        media_kind_ = media_kind(name);
        media_bytes_.reset();
        const PuzzleModel& m = game_.model();
        if (!is_safe_media_name(name)) return;
        const std::optional<Integer> k = media_continuation(m, m.highlight.col1, m.highlight.row1);
        if (!k) return;
        const std::optional<std::string> archive = media_archive_path(m, *k);
        if (!archive) return;
        const std::optional<MediaSlot> slot =
            find_media_slot(m.continuation_media_index[static_cast<std::size_t>(*k - 1)], name);
        if (!slot) return;
        std::ifstream in(*archive, std::ios::binary);
        if (!in) return;
        std::ostringstream out;
        const MediaRead read = read_media_item(in, *slot, out);
        if (read.found) media_bytes_ = out.str();
    }

    std::string folder_;
    Game game_;
    std::array<Pane, 2> panes_{};
    UnsavedLetters letters_;
    std::string title_file_name_;
    std::vector<std::string> events_;
    val measurer_ = val::undefined();
    bool opening_ = false;
    bool close_media_requested_ = false;
    MediaKind media_kind_ = MediaKind::None;
    std::string media_name_;
    std::optional<std::string> media_bytes_;
    std::unique_ptr<VideoDecoder> video_;
    std::optional<PuzzleKey> play_time_key_;
    std::optional<SolvedNotice> solved_notice_;
};

EMSCRIPTEN_BINDINGS(kaltis_web) {
    emscripten::register_vector<std::string>("StringList");
    emscripten::class_<WebPlay>("WebPlay")
        .constructor<std::string>()
        .function("clearFiles", &WebPlay::clear_files)
        .function("addFile", &WebPlay::add_file)
        .function("fileBytes", &WebPlay::file_bytes)
        .function("puzzleNames", &WebPlay::puzzle_names)
        .function("preview", &WebPlay::preview)
        .function("open", &WebPlay::open)
        .function("hasPuzzle", &WebPlay::has_puzzle)
        .function("title", &WebPlay::title)
        .function("unsaved", &WebPlay::unsaved)
        .function("drawGrid", &WebPlay::draw_grid)
        .function("rulers", &WebPlay::rulers)
        .function("highlightRects", &WebPlay::highlight_rects)
        .function("pressGrid", &WebPlay::press_grid)
        .function("pressGridField", &WebPlay::press_grid_field)
        .function("scrollGrid", &WebPlay::scroll_grid)
        .function("gridScrollMaximum", &WebPlay::grid_scroll_maximum)
        .function("gridScrollValue", &WebPlay::grid_scroll_value)
        .function("pane", &WebPlay::pane)
        .function("pressPane", &WebPlay::press_pane)
        .function("scrollPane", &WebPlay::scroll_pane)
        .function("mediaItem", &WebPlay::media_item)
        .function("takeCloseMedia", &WebPlay::take_close_media)
        .function("picture", &WebPlay::picture)
        .function("openVideo", &WebPlay::open_video)
        .function("videoFrame", &WebPlay::video_frame)
        .function("entry", &WebPlay::entry)
        .function("keyDown", &WebPlay::key_down)
        .function("keyPress", &WebPlay::key_press)
        .function("solveWord", &WebPlay::solve_word)
        .function("eraseWord", &WebPlay::erase_word)
        .function("puzzleOperation", &WebPlay::puzzle_operation)
        .function("statistics", &WebPlay::statistics)
        .function("setChoices", &WebPlay::set_choices)
        .function("script", &WebPlay::script)
        .function("keyboardCode", &WebPlay::keyboard_code)
        .function("applyChoices", &WebPlay::apply_choices)
        .class_function("words", &WebPlay::words)
        .function("saveFiles", &WebPlay::save_files)
        .function("saved", &WebPlay::saved)
        .function("recoveryKey", &WebPlay::recovery_key)
        .function("recoveryText", &WebPlay::recovery_text)
        .function("recoveryFault", &WebPlay::recovery_fault_of)
        .function("restore", &WebPlay::restore)
        .function("checkWord", &WebPlay::check_word)
        .function("checkPuzzle", &WebPlay::check_puzzle)
        .function("revealLetter", &WebPlay::reveal_letter)
        .function("undo", &WebPlay::undo)
        .function("redo", &WebPlay::redo)
        .function("canUndo", &WebPlay::can_undo)
        .function("canRedo", &WebPlay::can_redo)
        .function("setCheckAsYouType", &WebPlay::set_check_as_you_type)
        .function("wrongMarkCount", &WebPlay::wrong_mark_count)
        .function("takeSolvedNotice", &WebPlay::take_solved_notice)
        .function("resumePlay", &WebPlay::resume_play)
        .function("pausePlay", &WebPlay::pause_play)
        .function("playRunning", &WebPlay::play_running)
        .function("playFinished", &WebPlay::play_finished)
        .function("restorePlayTime", &WebPlay::restore_play_time)
        .function("resetPlayTime", &WebPlay::reset_play_time)
        .function("playedSeconds", &WebPlay::played_seconds)
        .function("playedMillis", &WebPlay::played_millis)
        .function("playTime", &WebPlay::play_time)
        .function("playTimeKey", &WebPlay::play_time_key_text)
        .function("gridCursor", &WebPlay::grid_cursor)
        .function("typeInGrid", &WebPlay::type_in_grid)
        .function("backspaceInGrid", &WebPlay::backspace_in_grid)
        .function("deleteInGrid", &WebPlay::delete_in_grid)
        .function("arrowInGrid", &WebPlay::arrow_in_grid)
        .function("switchGridDirection", &WebPlay::switch_grid_direction)
        .function("tabInGrid", &WebPlay::tab_in_grid)
        .function("pressGridCursor", &WebPlay::press_grid_cursor)
        .function("pageGridWord", &WebPlay::page_grid_word)
        .function("setSkipFilled", &WebPlay::set_skip_filled)
        .function("moveGridCursor", &WebPlay::move_grid_cursor)
        .function("paneKey", &WebPlay::pane_key)
        .function("paneItems", &WebPlay::pane_items)
        .function("wordAnnouncement", &WebPlay::word_announcement)
        .function("gridDescription", &WebPlay::grid_description)
        .function("takeEvents", &WebPlay::take_events)
        .function("selection", &WebPlay::selection)
        .function("selectedClue", &WebPlay::selected_clue)
        .function("gridCols", &WebPlay::grid_cols)
        .function("gridRows", &WebPlay::grid_rows)
        .function("fieldCode", &WebPlay::field_code)
        .function("setMeasurer", &WebPlay::set_measurer);
}

}  // namespace kaltis::web
