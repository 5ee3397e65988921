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
// each save's files in hexadecimal.

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/view/grid_view.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_saver.h"
#include "core/game/game.h"
#include "core/solving/letters.h"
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
    json << "{\"snapshots\": {\n" << snapshots.str() << "\n}, \"saves\": {\n" << saves.str() << "\n}}\n";
    return json ? 0 : 1;
}
