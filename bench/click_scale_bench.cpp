// Whether a grid click grows with the puzzle: the same click (mouse-down to
// the end of its handling) on a 127 x 129 puzzle with about 8,000 clues
// against one on a 15 x 15 puzzle, measured in the same run.
//
// Both puzzles come from one pattern (a block on every fourth field of each
// row and column, three-letter words, every clue wrapping onto two or three
// pane lines), so the only difference is their size. The large one is
// scrolled to its middle, where a search over the words before or after the
// selected one would cost the most. On each puzzle the clicks alternate
// between across words in window rows 1 and 8, so every click moves the
// across pane and rebuilds it, and the pane is full after each (row 15 of
// the small puzzle holds its last words, whose pane would show fewer
// clues). The puzzles take turns in rounds, so drift
// hits both alike.
//
//   click_scale_bench [repetitions]   (default 301 clicks on each; median)

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "bench_mouse.h"
#include "bench_support.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
    int cols, rows;
};
constexpr Shape small{15, 15};
constexpr Shape large{127, 129};

// The large grid's last row is blocked, which keeps its 8,128 numbered words
// inside the numbering table (half the fields).
bool letter(const Shape& s, int c, int r) {
    return c >= 1 && r >= 1 && c <= s.cols && r <= s.rows && (c + 3 * r) % 4 != 0 && !(s.rows > 15 && r == s.rows);
}

std::string puzzle_text(const Shape& s, int& clues) {
    return kaltis::bench::wrapping_clue_puzzle(
        s.cols, s.rows, [&s](int c, int r) { return letter(s, c, r); }, clues);
}

using kaltis::bench::mouse_down;
using kaltis::bench::mouse_up;

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int reps = argc >= 2 ? std::max(11, std::atoi(argv[1])) : 301;
    constexpr int rounds = 7;
    const int per_round = (reps + rounds - 1) / rounds;

    kaltis::prepare_process();
    kaltis::Program program;
    kaltis::MainWindow& w = program.main_window;
    w.show();
    program.game.set_choices(kaltis::LetterChoices{kaltis::Script::Latin, kaltis::KeyboardCode::YuAscii});

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    int small_clues = 0, large_clues = 0;
    for (const auto& [name, shape, clues] :
         {std::tuple{"mala.pzm", small, &small_clues}, std::tuple{"velika.pzm", large, &large_clues}}) {
        std::ofstream f(folder + name, std::ios::binary);
        f << puzzle_text(shape, *clues);
    }

    const auto load = [&](const char* name, const Shape& shape) {
        if (!kaltis::load_puzzle(program, {folder, name, {name}})) {
            std::fprintf(stderr, "%s did not load\n", name);
            std::exit(1);
        }
        w.column_bar->setValue((shape.cols - 15) / 2);
        w.row_bar->setValue((shape.rows - 15) / 2);
    };
    // The centre of the first field of window row `row` that lies in an
    // across word.
    const auto across_field = [&](const Shape& shape, int row) {
        const kaltis::PuzzleModel& m = program.game.model();
        const int r = m.view_row + row - 1;
        for (int k = 1; k <= 15; ++k) {
            const int c = m.view_col + k - 1;
            if (letter(shape, c, r) && (letter(shape, c - 1, r) || letter(shape, c + 1, r)))
                return QPoint(28 * k - 14, 28 * row - 14);
        }
        std::fprintf(stderr, "window row %d holds no across word\n", row);
        std::exit(1);
    };
    QWidget* grid = w.grid;
    const auto click_at = [&](QPoint at) {
        const auto start = Clock::now();
        mouse_down(grid, at);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        mouse_up(grid, at);
        QApplication::processEvents();  // the widget repaints outside the timing
        return us;
    };
    const auto measure = [&](const char* name, const Shape& shape, std::vector<double>& into) {
        load(name, shape);
        const QPoint top = across_field(shape, 1), bottom = across_field(shape, 8);
        for (int i = 0; i < 6; ++i) click_at(i % 2 == 0 ? bottom : top);  // caches warm
        for (int i = 0; i < per_round; ++i) into.push_back(click_at(i % 2 == 0 ? bottom : top));
        const kaltis::PuzzleModel& m = program.game.model();
        const int last_row = m.view_row + ((per_round - 1) % 2 == 0 ? 7 : 0);
        if (m.selection_direction != kaltis::Direction::Across || m.selection.row1 != last_row) {
            std::fprintf(stderr, "the clicks on %s did not select alternating across words\n", name);
            std::exit(1);
        }
    };

    std::vector<double> small_clicks, large_clicks;
    for (int round = 0; round < rounds; ++round) {
        measure("mala.pzm", small, small_clicks);
        measure("velika.pzm", large, large_clicks);
    }
    const double s = kaltis::bench::median(small_clicks), l = kaltis::bench::median(large_clicks);
    std::printf("grid click on a large puzzle against a small one, median of %zu each\n", small_clicks.size());
    std::printf("  15 x 15, %4d clues    : %9.1f us\n", small_clues, s);
    std::printf("  127 x 129, %4d clues  : %9.1f us\n", large_clues, l);
    std::printf("  ratio                 : %9.3f  (goal <= 1.2)\n", l / s);
    return 0;
}
