// The printed puzzle of the largest grid (three side-by-side continuations of
// 43 x 127 fields, a clue for every word): the whole PDF written into memory;
// and the paper's layout of the same clues made three lines long, against
// breaking them the way the clue panes break them (every line measured again
// as it grows, which is how the paper broke them before), in the same run
// with the same font measurements.
//
//   pdf_bench [repetitions]   (default 5; the median of each is printed)

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/files/puzzle_loader.h"
#include "platform/fonts.h"
#include "platform/print.h"

namespace {

template <typename F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return kaltis::bench::milliseconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pdf_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::string folder = pattern + "/";
    const kaltis::bench::LargePuzzle shape;
    std::vector<std::string> names;
    for (int p = 1; p <= shape.continuations; ++p) {
        names.push_back("krsta00" + std::to_string(p) + ".pzm");
        std::ofstream(folder + names.back(), std::ios::binary) << kaltis::bench::large_puzzle_file(shape, p);
    }
    const kaltis::LoadResult loaded = kaltis::read_puzzle(folder, "krsta001.pzm", names);
    fs::remove_all(pattern);
    if (!loaded.ok()) return 1;
    const kaltis::PuzzleModel& model = loaded->model;

    const kaltis::platform::PrintChoices choices;
    kaltis::PrintInput input = kaltis::platform::print_input(model, choices);
    for (kaltis::ClueList* list : {&input.across, &input.down})
        for (std::string& text : list->texts)
            text += " KOJI SE PO OBI^AJU PI[E U NOVINAMA ZA RAZONODU I RAZBIBRIGU, U DVA ILI TRI REDA";
    const kaltis::PrintGeometry g;
    // The paper's clue font, measured as the printing measures it.
    const kaltis::platform::FontSpec look{"Kaltis", 9, false, false, 0};
    QFont font = kaltis::platform::make_font(look);
    font.setPixelSize(static_cast<int>(std::lround(9 * 254.0 / 72.0)));
    const QFontMetricsF metrics(font);
    long measured = 0;
    const kaltis::TextWidth width = [&](std::string_view bytes) {
        ++measured;
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(kaltis::platform::to_qstring(bytes, look)) * 1.01));
    };
    const auto all_clues = [&](auto&& each) {
        for (const kaltis::ClueList* list : {&input.across, &input.down})
            for (const std::string& text : list->texts) each(text);
    };

    std::vector<double> pane_ms, paper_ms, pdf_ms;
    long pane_measured = 0, paper_measured = 0;
    int pages = 0;
    for (int i = 0; i <= repetitions; ++i) {
        measured = 0;
        const double pane = timed([&] {
            all_clues([&](const std::string& t) { kaltis::clue_lines(t, width, kaltis::column_width(g), 50); });
        });
        pane_measured = measured;
        measured = 0;
        const double paper = timed([&] { kaltis::lay_out_print(input, width, g); });
        paper_measured = measured;
        const double pdf = timed([&] {
            // The puzzle's own clues.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A4));
            pages = kaltis::platform::print_puzzle(writer, model, choices);
        });
        if (i == 0) continue;  // warm-up: fonts, caches
        pane_ms.push_back(pane);
        paper_ms.push_back(paper);
        pdf_ms.push_back(pdf);
    }
    const double pane = kaltis::bench::median(pane_ms);
    const double paper = kaltis::bench::median(paper_ms);
    const double pdf = kaltis::bench::median(pdf_ms);
    std::printf("clues: %zu across, %zu down; %d pages\n", input.across.texts.size(), input.down.texts.size(), pages);
    std::printf("breaking as the panes do: %.1f ms, %ld widths measured\n", pane, pane_measured);
    std::printf("the paper's whole layout: %.1f ms, %ld widths measured\n", paper, paper_measured);
    std::printf("ratio, breaking as the panes do / the paper's whole layout: %.2f (goal >= 1.5)\n", pane / paper);
    std::printf("the whole PDF of the puzzle's own clues: %.1f ms\n", pdf);
    return 0;
}
