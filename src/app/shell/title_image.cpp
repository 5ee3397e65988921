/*
 * Paints the start-up picture in layers, each covering what lies below: a pale ground with grid
 * lines, white letter tiles, then a navy band with the program's name. Centred lines of text go on
 * last.
 */
#include "app/shell/title_image.h"

#include <array>
#include <string>

#include "core/model/puzzle_model.h"
#include "platform/fonts.h"
#include "platform/picture_box.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::Rgb;

constexpr int cell = 28;
constexpr Rgb navy{0x00, 0x00, 0x80};
constexpr Rgb pale{0xE8, 0xEC, 0xF8};

// Letters laid out like a little crossword: KALTIS across, KUĆA and SVET down.
struct Tile {
    // Column and row count from 1, so column 4 starts at x = 28 * 3 = 84.
    int col;
    int row;
    char letter;
};
// Crossing letters are listed once: K at (4, 6) also begins KUĆA, and T at (7, 6) also ends SVET.
constexpr std::array<Tile, 12> tiles{{
    {4, 6, 'K'}, {5, 6, 'A'}, {6, 6, 'L'}, {7, 6, 'T'}, {8, 6, 'I'}, {9, 6, 'S'},
    {4, 7, 'U'}, {4, 8, ']'}, {4, 9, 'A'},
    {7, 3, 'S'}, {7, 4, 'V'}, {7, 5, 'E'},
}};

void centred_text(platform::PictureBox& p, int y, const std::string& text, const FontSpec& font, Rgb c) {
    const int w = platform::text_width(text, font);
    p.draw_text((p.surface_width() - w) / 2, y, text, font, c);
}

}  // namespace

void draw_title_image(platform::PictureBox& p) {
    p.clear();
    p.fill_rect(0, 0, 419, 419, pale);
    for (int k = 1; k <= window_fields; ++k) {
        p.line(cell * k - 1, 0, cell * k - 1, 419, platform::grey);
        p.line(0, cell * k - 1, 419, cell * k - 1, platform::grey);
    }
    const FontSpec tile_font{"Kaltis", 14, true, false, 0};
    for (const Tile& t : tiles) {
        const int x0 = cell * (t.col - 1);
        const int y0 = cell * (t.row - 1);
        // The fill stops one pixel short of the grid line: for column 4 it ends at 110 and the
        // line at 111 stays visible.
        p.fill_rect(x0, y0, x0 + 26, y0 + 26, platform::white);
        const std::string letter(1, t.letter);
        const int w = platform::text_width(letter, tile_font);
        p.draw_text(x0 + (cell - w) / 2, y0 + 4, letter, tile_font, navy);
    }
    // Covers x 56 to 363 and y 308 to 391, hiding the grid lines there.
    p.fill_rect(cell * 2, cell * 11, cell * 13 - 1, cell * 14 - 1, navy);
    centred_text(p, cell * 11 + 8, "Brelvin KALTIS", FontSpec{"Kaltis", 16, true, false, 0}, platform::white);
    centred_text(p, cell * 12 + 14, "Multimedijalne ukr{tenice", FontSpec{"Kaltis", 11, false, false, 0},
                 platform::white);
    centred_text(p, cell * 1 + 6, "Pritisnite U~itaj", FontSpec{"Kaltis", 10, false, true, 0}, navy);
}

}  // namespace kaltis
