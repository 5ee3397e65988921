// A click on a grid field, from the mouse-down event to the end of its
// handling (old highlight off, word found, new highlight, the clue pane
// scrolled and rebuilt with the clue on top and marked, entry boxes filled),
// against one redraw_grid of the same window, measured in the same run.
//
// The puzzle is 30 x 30 with a block on every seventh diagonal field, every
// field of the window carries an entered letter, and every clue wraps onto
// two or three pane lines. The clicks alternate between two across words far
// apart in the list, so every click rebuilds the across pane.
//
//   click_bench [repetitions]   (default 301; median of each)

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/load_puzzle.h"
#include "core/model/puzzle_model.h"
#include "bench_mouse.h"
#include "bench_support.h"
#include "app/program.h"
#include "app/solving/script.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "app/view/selection.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int size = 30;

bool blocked(int c, int r) { return c >= 1 && r >= 1 && c <= size && r <= size && (c + 2 * r) % 7 == 0; }
bool letter(int c, int r) { return c >= 1 && r >= 1 && c <= size && r <= size && !blocked(c, r); }

std::string puzzle_text() {
    int clues = 0;
    return kaltis::bench::wrapping_clue_puzzle(size, size, letter, clues);
}

using kaltis::bench::mouse_down;
using kaltis::bench::mouse_up;

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int reps = argc >= 2 ? std::max(11, std::atoi(argv[1])) : 301;

    kaltis::prepare_process();
    kaltis::Program program;
    kaltis::MainWindow& w = program.main_window;
    w.show();
    program.game.set_choices(kaltis::LetterChoices{kaltis::Script::Latin, kaltis::KeyboardCode::YuAscii});

    QTemporaryDir dir;
    {
        std::ofstream f(dir.filePath("proba.pzm").toStdString(), std::ios::binary);
        f << puzzle_text();
    }
    if (!kaltis::load_puzzle(program, {dir.path().toStdString() + "/", "proba.pzm", {"proba.pzm"}})) {
        std::fprintf(stderr, "the puzzle did not load\n");
        return 1;
    }

    // Letter fields of across words in window rows 1 and 15.
    const QPoint top(28 * 1 + 14, 14), bottom(28 * 1 + 14, 28 * 14 + 14);
    QWidget* grid = w.grid;
    const auto click_at = [&](QPoint at) {
        const auto start = Clock::now();
        mouse_down(grid, at);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        mouse_up(grid, at);
        return us;
    };
    const auto redraw = [&program] {
        const auto start = Clock::now();
        kaltis::redraw_grid(program);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        kaltis::toggle_highlight(program);  // the redraw wiped it; the next click takes it off
        return us;
    };

    for (int i = 0; i < 20; ++i) {  // fonts and glyph caches warm for both
        click_at(i % 2 == 0 ? bottom : top);
        redraw();
        QApplication::processEvents();
    }
    std::vector<double> clicks, redraws;
    for (int i = 0; i < reps; ++i) {  // interleaved, so drift hits both alike
        clicks.push_back(click_at(i % 2 == 0 ? bottom : top));
        redraws.push_back(redraw());
        QApplication::processEvents();  // the widget repaints outside the timing
    }
    const int last_row = (reps - 1) % 2 == 0 ? 15 : 1;
    if (program.game.model().selection_direction != kaltis::Direction::Across || program.game.model().selection.row1 != last_row) {
        std::fprintf(stderr, "the clicks did not select alternating across words\n");
        return 1;
    }
    const double c = kaltis::bench::median(clicks), r = kaltis::bench::median(redraws);
    std::printf("grid click (highlight, clue pane rebuilt and marked, entry boxes), median of %d\n", reps);
    std::printf("  redraw_grid  : %9.1f us\n", r);
    std::printf("  grid click   : %9.1f us\n", c);
    std::printf("  ratio        : %9.3f\n", c / r);
    return 0;
}
