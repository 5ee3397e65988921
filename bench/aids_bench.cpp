// The play aids over the largest grid (127 x 129 = 16,383 letter fields, a
// wrong letter in every third one), each against one pass of
// apply_puzzle_operation solving every word ("Reši sve reči" as it is
// without undo), measured in the same run: checking the whole puzzle with
// its marks, "Reši sve reči" recorded as an undo step, undoing and redoing
// it, and the solved test run after each change.
//
//   aids_bench [repetitions]   (default 51; median of each)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/solving/check_rules.h"
#include "core/solving/completion.h"
#include "core/solving/letter_history.h"
#include "core/solving/solving_rules.h"

namespace {

using Clock = std::chrono::steady_clock;

kaltis::Grid largest_grid() {
    kaltis::Grid g(127, 129);
    for (kaltis::Integer r = 1; r <= g.rows(); ++r)
        for (kaltis::Integer c = 1; c <= g.cols(); ++c) {
            const char solution = static_cast<char>('A' + (c + r) % 26);
            g.field_code(c, r) = std::string(1, solution) + ((c + 2 * r) % 3 == 0 ? "@" : "") + "$0$1$000";
        }
    return g;
}

template <typename F>
double timed(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kaltis;
    const int reps = argc >= 2 ? std::max(11, std::atoi(argv[1])) : 51;
    Grid grid = largest_grid();
    const Grid start = grid;
    LetterHistory history;
    history.start(grid);
    WrongMarks marks;
    long sink = 0;

    std::vector<double> pass, check, solve_alone, recorded, undo_redo, solved;
    for (int i = 0; i < reps; ++i) {  // interleaved, so drift hits each alike
        pass.push_back(timed([&] { sink += apply_puzzle_operation(grid, PuzzleOperation::CountWrong); }));
        check.push_back(timed([&] {
            marks.clear();
            sink += mark_puzzle(marks, grid);
        }));
        Grid copy = grid;
        solve_alone.push_back(timed([&] { apply_puzzle_operation(copy, PuzzleOperation::SolveAll); }));
        recorded.push_back(timed([&] {
            const LetterSnapshot s = LetterSnapshot::of_grid(grid);
            apply_puzzle_operation(grid, PuzzleOperation::SolveAll);
            history.record(s.step_to(grid), LetterOrigin::Help);
        }));
        undo_redo.push_back(timed([&] {
            history.undo(grid);
            history.redo(grid);
        }) / 2);
        solved.push_back(timed([&] { sink += puzzle_solved(grid); }));
        history.undo(grid);
        if (i % 10 == 9) history.start(grid);  // keeps the history's bound out of the figures
    }
    const double base = bench::median(solve_alone);
    const auto line = [&](const char* what, const std::vector<double>& v, const char* goal) {
        const double m = bench::median(v);
        std::printf("  %-34s: %9.1f us  ratio %6.2f  %s\n", what, m, m / base, goal);
    };
    std::printf("largest grid (16,383 letter fields), median of %d\n", reps);
    line("Resi sve reci alone (baseline)", solve_alone, "");
    line("counting the wrong letters", pass, "");
    line("check the puzzle, with its marks", check, "(goal <= 1.5)");
    line("Resi sve reci as an undo step", recorded, "(goal <= 3)");
    line("one undo or redo of it", undo_redo, "(goal <= 1.5)");
    line("the solved test", solved, "(goal <= 0.5)");
    std::printf("  one step holds %zu bytes (%.1f a field); %zu marks\n", history.memory_bytes(),
                static_cast<double>(history.memory_bytes()) / 16383.0, marks.size());
    return sink == -1 ? 1 : 0;
}
