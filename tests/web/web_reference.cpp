// What the desktop makes of a scenario of moves (scenario_*.txt), for the
// page's tests to compare with:
//
//   web_reference SCENARIO SAMPLES_FOLDER OUT_FOLDER
//
// The moves are played on a core game; at each "snapshot" the grid window is
// drawn by the desktop's own drawing (app/view/grid_view: draw_grid into the
// platform's picture boxes, offscreen) with the selected word inverted as the
// desktop's selection inverts it, and written as OUT/NAME.png; at each
// "save" the desktop's saver (save_progress) writes the puzzle's files into a
// copy of the sample folder, whose bytes are kept. OUT/reference.json holds
// each snapshot's view origin and the colour at every field's centre, and
// each save's files in hexadecimal. At each "said" it holds what a screen
// reader is told on the desktop then (app/view/accessible_texts, with words
// chosen from the keyboard): the entry row's announcement of the word, the
// grid's description with its cursor's field first, and the chosen clue as
// an item of its pane's list.

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/clues/media_icons.h"
#include "app/view/accessible_texts.h"
#include "app/view/grid_view.h"
#include "core/clues/clue_pane_rules.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/game/game.h"
#include "core/solving/letters.h"
#include "core/solving/solving_rules.h"
#include "core/view/keyboard_selection.h"
#include "platform/font_map.h"
#include "platform/picture_box.h"

namespace fs = std::filesystem;
using namespace kaltis;

namespace {

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The arrow of a scenario's number: 0 left, 1 right, 2 up, 3 down.
view::Arrow arrow_of(int n) {
    switch (n) {
        case 0: return view::Arrow::Left;
        case 1: return view::Arrow::Right;
        case 2: return view::Arrow::Up;
        default: return view::Arrow::Down;
    }
}

// What a reader is told of the game as the desktop's main window tells it
// (describe_selected_word, describe_pane) while words are chosen from the
// keyboard.
std::string said(const Game& game) {
    const PuzzleModel& m = game.model();
    const LetterChoices& choices = game.choices();
    const platform::FontSpec letters{display_font_for(choices), 9, false, false, charset_for(choices)};
    const read_aloud::ShownText shown = access::shown_in(letters);
    const std::string wrong = read_aloud::wrong_positions(read_aloud::wrong_places(m, game.wrong_marks()));
    const std::string announced = read_aloud::word_announcement(m, choices, shown);
    std::string grid;
    if (const std::optional<view::GridCursor>& cursor = game.grid_cursor(); cursor && !announced.empty())
        grid = read_aloud::cursor_field(m, *cursor, choices, shown) + ". " + announced + wrong;
    // The chosen clue as its pane's item: "N: clue" as the pane shows it,
    // with its media kind, described by its direction and letters.
    const ChosenClue& chosen = game.chosen_clue();
    std::string item;
    std::string description;
    if (chosen.direction) {
        const Direction d = *chosen.direction;
        if (const std::optional<view::NumberedWord> word = view::numbered_word(m, chosen.number, d)) {
            const std::string text = std::to_string(chosen.number) + ": " +
                                     shown_clue(m, word->extent.col1, word->extent.row1, d, choices);
            std::string media = chosen.media_name;
            media.erase(0, media.find_first_not_of(' '));
            media.erase(media.find_last_not_of(' ') + 1);
            const std::optional<MediaIcon> icon = media_icon_for(media);
            item = read_aloud::clue_item(platform::shown_utf8(text, letters.name, letters.charset),
                                     icon ? std::optional<int>(static_cast<int>(*icon)) : std::nullopt);
            description = read_aloud::clue_item_word(m, chosen.number, d, choices, shown);
        }
    }
    return "{\"entry\": " + json_string(announced.empty() ? announced : announced + wrong) +
           ", \"grid\": " + json_string(grid) + ", \"clue\": " + json_string(item) +
           ", \"clueDescription\": " + json_string(description) + "}";
}

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "web_reference: " << why << "\n";
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: web_reference SCENARIO SAMPLES_FOLDER OUT_FOLDER");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path scenario = argv[1];
    const fs::path samples = argv[2];
    const fs::path out = argv[3];
    fs::create_directories(out);
    // The saver writes into a folder of its own, never into the samples.
    const fs::path folder = out / "files";
    fs::remove_all(folder);
    fs::create_directories(folder);

    platform::PictureBox grid(nullptr, 420, 420);
    platform::PictureBox row_ruler(nullptr, 15, 419, platform::grey);
    platform::PictureBox col_ruler(nullptr, 436, 15, platform::grey);

    Game game;
    std::ostringstream snapshots;
    std::ostringstream saves;
    std::ostringstream sayings;
    std::ifstream lines(scenario);
    if (!lines) fail("cannot read " + scenario.string());
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string move;
        words >> move;
        const std::string where = scenario.filename().string() + ":" + std::to_string(number);
        if (move == "open") {
            std::string chosen;
            words >> chosen;
            std::vector<std::string> names{chosen};
            for (std::string more; words >> more;) names.push_back(more);
            std::vector<std::string> puzzles;
            for (const std::string& n : names) {
                fs::copy_file(samples / n, folder / n, fs::copy_options::overwrite_existing);
                if (n.size() > 4 && n.substr(n.size() - 4) == ".pzm") puzzles.push_back(n);
            }
            std::sort(puzzles.begin(), puzzles.end());
            LoadResult loaded = read_puzzle(folder.string() + "/", chosen, puzzles);
            if (!loaded.ok()) fail(where + ": does not load");
            game.open(std::move(*loaded));
        } else if (move == "grid") {
            int c = 0, r = 0;
            words >> c >> r;
            if (!game.press_grid_field(static_cast<Integer>(c), static_cast<Integer>(r)))
                fail(where + ": the press selects nothing");
        } else if (move == "clue") {
            int d = 0;
            long n = 0;
            words >> d >> n;
            if (!game.press_clue(direction_of(d), static_cast<Long>(n))) fail(where + ": no such clue");
        } else if (move == "type") {
            std::string text;
            words >> text;
            for (char ch : text)
                if (!game.key_press(game.entry().cursor, static_cast<char32_t>(static_cast<unsigned char>(ch))))
                    fail(where + ": a key is refused");
        } else if (move == "key") {
            int code = 0;
            words >> code;
            game.key_down(code);
        } else if (move == "solve") {
            game.solve_word();
        } else if (move == "erase") {
            game.erase_word();
        } else if (move == "scroll") {
            int axis = 0, value = 0;
            words >> axis >> value;
            game.scroll(axis == 0 ? Axis::Columns : Axis::Rows, value);
        } else if (move == "cursor") {
            int arrow = 0;
            words >> arrow;
            game.move_grid_cursor(arrow_of(arrow));
        } else if (move == "presscursor") {
            if (!game.press_grid_cursor()) fail(where + ": the press selects nothing");
        } else if (move == "page") {
            int shift = 0, step = 0;
            words >> shift >> step;
            game.page_grid_word(shift != 0, step);
        } else if (move == "listkey") {
            // Up and Down in the list of the chosen clue's direction select
            // its previous and next clue (the desktop's on_clue_pane_key).
            int d = 0, step = 0;
            words >> d >> step;
            if (game.chosen_clue().direction != direction_of(d)) fail(where + ": the list's clue is not the chosen one");
            game.page_grid_word(d == 2, step);
        } else if (move == "check") {
            game.check_word();
        } else if (move == "said") {
            std::string name;
            words >> name;
            if (sayings.tellp() > 0) sayings << ",\n";
            sayings << "  \"" << name << "\": " << said(game);
        } else if (move == "snapshot") {
            std::string name;
            words >> name;
            const PuzzleModel& m = game.model();
            const GridLook look{display_font_for(game.choices()), charset_for(game.choices()), game.choices()};
            draw_grid(m, look, grid, row_ruler, col_ruler);
            // The selected word inverted as the desktop's selection draws it:
            // each field's 27 x 27 interior that lies in the window.
            const WordSpan h = game.highlighted_word();
            const bool across = game.selection_state().highlight_direction == Direction::Across;
            const auto invert = [&](int c, int r) {
                if (c < m.view_col || c > m.view_col + 14 || r < m.view_row || r > m.view_row + 14) return;
                const int x = 28 * (c - m.view_col);
                const int y = 28 * (r - m.view_row);
                grid.xor_rect(x, y, x + 26, y + 26);
            };
            if (game.selection_state().highlight_direction) {
                if (across)
                    for (int c = h.col1; c <= h.col2; ++c) invert(c, h.row1);
                else
                    for (int r = h.row1; r <= h.row2; ++r) invert(h.col1, r);
            }
            grid.image().save(QString::fromStdString((out / (name + ".png")).string()));
            if (snapshots.tellp() > 0) snapshots << ",\n";
            snapshots << "  \"" << name << "\": {\"viewCol\": " << m.view_col << ", \"viewRow\": " << m.view_row
                      << ", \"centres\": [";
            for (int j = 0; j < 15; ++j) {
                for (int i = 0; i < 15; ++i) {
                    const platform::Rgb p = grid.pixel(28 * i + 13, 28 * j + 13);
                    snapshots << (i + j > 0 ? "," : "") << "[" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "]";
                }
            }
            snapshots << "]}";
        } else if (move == "save") {
            std::string name;
            words >> name;
            const SaveResult saved = save_progress(game.model());
            if (!saved.ok()) fail(where + ": the save failed");
            if (saves.tellp() > 0) saves << ",\n";
            saves << "  \"" << name << "\": {";
            bool first = true;
            for (const std::string& path : saved.saved) {
                saves << (first ? "" : ", ") << "\"" << fs::path(path).filename().string() << "\": \""
                      << hex(read_all(path)) << "\"";
                first = false;
            }
            saves << "}";
        } else {
            fail(where + ": unknown move " + move);
        }
    }
    std::ofstream json(out / "reference.json");
    json << "{\"snapshots\": {\n" << snapshots.str() << "\n}, \"saves\": {\n" << saves.str() << "\n}, \"said\": {\n"
         << sayings.str() << "\n}}\n";
    return json ? 0 : 1;
}
