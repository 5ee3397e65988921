// A full grid window redrawn, against drawing only its texts. The window shows
// 15 x 15 letter fields, each with an entered letter, a word number and an
// arc; the baseline draws the same 225 letters and 225 numbers in the same
// fonts at the same places with one painter, everything prepared beforehand.
//
//   grid_bench [repetitions]   (default 301; median of each)

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"
#include "platform/fonts.h"
#include "bench_support.h"
#include "app/program.h"
#include "app/solving/script.h"
#include "app/view/grid_view.h"
#include "app/view/main_window.h"
#include "core/session.h"
#include "core/solving/letters.h"

namespace {

using Clock = std::chrono::steady_clock;

// 30 columns so that the numbering table has room for all 225 visible fields.
kaltis::PuzzleModel full_window() {
    using kaltis::Integer;
    kaltis::PuzzleModel m;
    m.grid = kaltis::Grid(30, 15);
    m.numbering = kaltis::Numbering(30, 15);
    int k = 0;
    for (Integer r = 1; r <= 15; ++r)
        for (Integer c = 1; c <= 30; ++c) {
            const char letter = kaltis::alphabet[static_cast<std::size_t>(k++ % 30)];
            m.grid.field_code(c, r) = std::string{'A', letter} + "$0$1$000";
        }
    for (Integer r = 1; r <= 15; ++r)
        for (Integer c = 1; c <= 15; ++c) m.numbering.add(c, r, 1);
    return m;
}

struct Text {
    int x, y;  // baseline
    QString text;
    bool letter;
};

// The texts of the window as the redraw places them.
std::vector<Text> window_texts(const kaltis::PuzzleModel& m, const kaltis::platform::FontSpec& letter,
                               const kaltis::platform::FontSpec& number) {
    using namespace kaltis;
    const QFontMetrics lm(platform::make_font(letter)), nm(platform::make_font(number));
    std::vector<Text> texts;
    for (Integer i = 1; i <= 15; ++i)
        for (Integer j = 1; j <= 15; ++j) {
            const int x0 = 28 * (i - 1), y0 = 28 * (j - 1);
            const std::string shown = display_form(m.grid.field_code(i, j)[1], kaltis::LetterChoices{kaltis::Script::Latin, kaltis::KeyboardCode::YuAscii});
            const int w = platform::text_width(shown, letter);
            texts.push_back({x0 + (28 - w) / 2, y0 + 8 + lm.ascent(), platform::to_qstring(shown, letter), true});
            const std::string n = std::to_string(m.word_number(i, j));
            texts.push_back({x0 + 1, y0 + nm.ascent(), platform::to_qstring(n, number), false});
        }
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int reps = argc >= 2 ? std::max(11, std::atoi(argv[1])) : 301;

    kaltis::prepare_process();
    kaltis::Program program;
    program.game.set_choices(kaltis::LetterChoices{kaltis::Script::Latin, kaltis::KeyboardCode::YuAscii});
    kaltis::apply_script(program);
    program.game.edit_model([&](kaltis::PuzzleModel& model) { model = full_window(); });

    const kaltis::platform::FontSpec letter{program.session.display_font, 14, true, false, 0};
    const kaltis::platform::FontSpec number{program.session.display_font, 8, false, false, 0};
    const std::vector<Text> texts = window_texts(program.game.model(), letter, number);
    const QFont letter_font = kaltis::platform::make_font(letter);
    const QFont number_font = kaltis::platform::make_font(number);
    QImage image(420, 420, QImage::Format_RGB32);
    image.fill(Qt::white);

    const auto texts_alone = [&] {
        QPainter p(&image);
        p.setPen(Qt::black);
        for (const Text& t : texts) {
            p.setFont(t.letter ? letter_font : number_font);
            p.drawText(t.x, t.y, t.text);
        }
    };
    const auto timed = [](auto&& f) {
        const auto start = Clock::now();
        f();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };

    for (int i = 0; i < 20; ++i) {  // glyph caches and fonts warm for both
        kaltis::redraw_grid(program);
        texts_alone();
    }
    std::vector<double> redraw, alone;
    for (int i = 0; i < reps; ++i) {  // interleaved, so drift hits both alike
        redraw.push_back(timed([&program] { kaltis::redraw_grid(program); }));
        alone.push_back(timed(texts_alone));
    }
    const double r = kaltis::bench::median(redraw), a = kaltis::bench::median(alone);
    std::printf("full grid window (225 fields: letter, number, arc), median of %d\n", reps);
    std::printf("  texts alone  : %9.1f us\n", a);
    std::printf("  redraw_grid  : %9.1f us\n", r);
    std::printf("  ratio        : %9.3f  (goal <= 1.5)\n", r / a);
    return 0;
}
