/*
 * Turns the ending of a media name into one of four icon kinds and paints that kind as a small
 * pixel drawing. The two halves meet only in the MediaIcon value: a caller looks the icon up, then
 * hands it to the drawing with a position. Drawing first whitens the square, then one painter
 * builds the image through an IconPen, which shifts icon coordinates to the picture's. Later
 * shapes cover earlier ones, so the order of calls within a painter matters.
 */
#include "app/clues/media_icons.h"

#include <array>
#include <numbers>
#include <string_view>

#include "platform/picture_box.h"

namespace kaltis {

namespace {

using platform::PictureBox;
using platform::Rgb;

constexpr Rgb sky{0x80, 0xC0, 0xFF};
constexpr Rgb sun{0xFF, 0xFF, 0x00};
constexpr Rgb meadow{0x00, 0x80, 0x00};
constexpr Rgb ink{0x00, 0x00, 0x80};
constexpr Rgb wave{0x00, 0x00, 0xFF};
constexpr Rgb film_frame{0x80, 0x80, 0xFF};

struct Ending {
    std::string_view text;
    MediaIcon icon;
};
// Each text must be exactly four characters, dot included, because the lookup compares it with a
// four-character tail.
constexpr std::array<Ending, 10> endings{{
    {".bmp", MediaIcon::Picture}, {".BMP", MediaIcon::Picture},
    {".txt", MediaIcon::Text},    {".TXT", MediaIcon::Text},
    {".wav", MediaIcon::Sound},   {".WAV", MediaIcon::Sound},
    {".mid", MediaIcon::Sound},   {".MID", MediaIcon::Sound},
    {".avi", MediaIcon::Video},   {".AVI", MediaIcon::Video},
}};

// Drawing in the icon's own coordinates, 0..11 both ways.
struct IconPen {
    PictureBox& p;
    int x, y;
    // Both corners are painted: 0 to 11 fills twelve pixels, and equal corners give a single
    // pixel.
    void box(int x1, int y1, int x2, int y2, Rgb c) const { p.fill_rect(x + x1, y + y1, x + x2, y + y2, c); }
    void line(int x1, int y1, int x2, int y2, Rgb c) const { p.line(x + x1, y + y1, x + x2, y + y2, c); }
    void arc(int cx, int cy, int r, double a1, double a2, Rgb c) const { p.arc(x + cx, y + cy, r, a1, a2, c); }
};

// A framed landscape: sky, sun, a hill on a meadow.
void draw_picture(const IconPen& pen) {
    pen.box(0, 1, 11, 10, platform::black);
    // Leaves a one-pixel black frame from the box beneath.
    pen.box(1, 2, 10, 9, sky);
    pen.box(7, 3, 8, 4, sun);
    pen.box(1, 7, 10, 9, meadow);
    pen.line(2, 7, 4, 5, meadow);
    pen.line(4, 5, 6, 7, meadow);
    // Fills the one pixel the two slopes enclose under the peak at (4, 5).
    pen.box(4, 6, 4, 6, meadow);
}

// A page with a folded corner and three lines of writing.
void draw_text_page(const IconPen& pen) {
    pen.line(2, 0, 7, 0, platform::black);
    pen.line(7, 0, 9, 2, platform::black);
    pen.line(9, 2, 9, 11, platform::black);
    pen.line(2, 11, 9, 11, platform::black);
    pen.line(2, 0, 2, 11, platform::black);
    pen.line(7, 0, 7, 2, platform::black);
    pen.line(7, 2, 9, 2, platform::black);
    for (int row : {4, 6, 8}) pen.line(4, row, 7, row, ink);
}

// A loudspeaker with two sound waves.
void draw_sound(const IconPen& pen) {
    pen.box(1, 4, 3, 7, platform::black);
    pen.box(4, 3, 4, 8, platform::black);
    pen.box(5, 2, 5, 9, platform::black);
    pen.box(6, 1, 6, 10, platform::black);
    // 45 degrees, so each wave spans a quarter circle opening to the right; the outer one, radius
    // 5 from x = 6, just reaches column 11.
    constexpr double quarter = std::numbers::pi / 4;
    pen.arc(6, 5, 3, -quarter, quarter, wave);
    pen.arc(6, 5, 5, -quarter, quarter, wave);
}

// A piece of film: sprocket holes along both edges around one frame.
void draw_video(const IconPen& pen) {
    pen.box(0, 1, 11, 10, platform::black);
    for (int hole = 1; hole <= 9; hole += 2) {
        pen.box(hole, 2, hole, 2, platform::white);
        pen.box(hole, 9, hole, 9, platform::white);
    }
    // Rows 3 and 8 stay black between the frame and the holes.
    pen.box(2, 4, 9, 7, film_frame);
}

}  // namespace

std::optional<MediaIcon> media_icon_for(std::string_view media_name) {
    // Without this the unsigned subtraction below would wrap round and substr would throw.
    if (media_name.size() < 4) return std::nullopt;
    const std::string_view tail = media_name.substr(media_name.size() - 4);
    for (const Ending& e : endings)
        if (tail == e.text) return e.icon;
    return std::nullopt;
}

void draw_media_icon(PictureBox& picture, MediaIcon icon, int x, int y) {
    const IconPen pen{picture, x, y};
    // An icon is an opaque little image: whatever lay under it is covered.
    pen.box(0, 0, media_icon_size - 1, media_icon_size - 1, platform::white);
    // A value outside the four kinds leaves the white square blank.
    switch (icon) {
        case MediaIcon::Picture: draw_picture(pen); break;
        case MediaIcon::Text: draw_text_page(pen); break;
        case MediaIcon::Sound: draw_sound(pen); break;
        case MediaIcon::Video: draw_video(pen); break;
    }
}

}  // namespace kaltis
