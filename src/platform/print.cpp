/*
 * Turns a puzzle into painted pages: print_input gathers texts and grid size, page_geometry
 * measures the paper, and print_puzzle passes both to lay_out_print and draws the pages it
 * returns. Page positions are tenths of a millimetre from the paper's corner, mapped to device
 * units by one transform. Inside a piece, paint_piece switches to the units of the screen's grid,
 * scaled to the printed field, so that the shared drawing rules work through PaperCanvas. Margins
 * and orientation must be set before the geometry is read. puzzle_pdf_bytes takes the same path
 * into a memory buffer.
 */
#include "platform/print.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/files/puzzle_format.h"
#include "core/files/puzzle_preview.h"
#include "platform/fonts.h"
#include "platform/painting.h"

namespace kaltis::platform {

namespace {

// An inch is 254 tenths of a millimetre or 72 points, so 9 points come to 31.75 units, which
// paper_font rounds to 32.
constexpr double tenths_per_point = 254.0 / 72.0;
// Sizes of the page's own texts, in points on paper.
constexpr double clue_points = 9;
constexpr double heading_points = 11;
constexpr double title_points = 14;
constexpr double subtitle_points = 10;
constexpr double caption_points = 7;
// The rulers beside a piece, in points of the screen's grid, which is drawn
// scaled: like the screen's rulers, only with the whole number.
constexpr double ruler_points = 8;

QColor colour_of(GridColour c) {
    switch (c) {
        case GridColour::Grey: return QColor(0xC0, 0xC0, 0xC0);
        case GridColour::White: return QColor(0xFF, 0xFF, 0xFF);
        // Paper is drawn without marks; should one come, it is the screen's red.
        case GridColour::Wrong: return QColor(0xD0, 0x00, 0x00);
        case GridColour::Foreground:
        case GridColour::Black: break;
    }
    return QColor(0, 0, 0);
}

// Letters on paper are a size smaller than on the screen, so that the circle
// around one stays inside its field.
FontSpec paper_letter_font(const LetterChoices& choices) {
    FontSpec letter = grid_text_font(GridText::Letter, display_font_for(choices), charset_for(choices));
    letter.points -= 2;
    return letter;
}

// The grid's drawing rules on a painter whose unit is one pixel of the
// screen's grid. Texts are measured as the screen measures them, so letters
// are centred in their fields exactly as there.
class PaperCanvas final : public GridCanvas {
public:
    PaperCanvas(QPainter& painter, const LetterChoices& choices)
        : p_(painter),
          letter_(paper_letter_font(choices)),
          number_(grid_text_font(GridText::Number, display_font_for(choices), charset_for(choices))),
          letter_font_(make_font(letter_)),
          number_font_(make_font(number_)),
          letter_ascent_(QFontMetrics(letter_font_).ascent()),
          number_ascent_(QFontMetrics(number_font_).ascent()) {}

    // Both corners belong to the area and may come in either order: x from -1 to 9 is 11 units
    // wide, and y1 equal to y2 still gives a line one unit thick.
    void fill(int x1, int y1, int x2, int y2, GridColour colour) override {
        p_.fillRect(QRectF(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1),
                    colour_of(colour));
    }
    void arc(int cx, int cy, int radius, double a1, double a2, GridColour colour) override {
        p_.setPen(QPen(colour_of(colour), 1.0));
        draw_arc(p_, cx, cy, radius, a1, a2);
    }
    int text_width(std::string_view bytes, GridText kind) override {
        return platform::text_width(bytes, kind == GridText::Letter ? letter_ : number_);
    }
    // y is the top of the text, while drawText wants the baseline, so the ascent is added: y 4
    // with an ascent of 10 draws at 14.
    void text(int x, int y, std::string_view bytes, GridText kind, GridColour colour) override {
        const bool letter = kind == GridText::Letter;
        p_.setFont(letter ? letter_font_ : number_font_);
        p_.setPen(colour_of(colour));
        p_.drawText(QPointF(x, y + (letter ? letter_ascent_ : number_ascent_)),
                    to_qstring(bytes, letter ? letter_ : number_));
    }

private:
    QPainter& p_;
    // Members are initialised in the order declared: fonts are made from the specs and ascents
    // measured from the fonts, so this order must stay.
    FontSpec letter_;
    FontSpec number_;
    QFont letter_font_;
    QFont number_font_;
    int letter_ascent_;
    int number_ascent_;
};

// A font of the page's own texts, sized in tenths of a millimetre.
QFont paper_font(double points, bool bold) {
    QFont font = make_font(FontSpec{"Arial", points, bold, false, 0});
    // A pixel size, because one painter unit is a tenth of a millimetre here; a point size would
    // be converted by the device's resolution and then scaled again by the page transform.
    font.setPixelSize(static_cast<int>(std::lround(points * tenths_per_point)));
    return font;
}

void paint_piece(QPainter& p, const PuzzleModel& model, const PlacedPiece& placed, const PrintGeometry& g,
                 const LetterChoices& letters, ShownLetter shown) {
    const GridPiece& piece = placed.piece;
    // A piece may carry its own field size; 0 means the page's common one. A field of 70 over a
    // pitch of 20 would give a scale of 3.5.
    const int field = placed.field > 0 ? placed.field : g.field;
    const double scale = static_cast<double>(field) / field_pitch;
    if (placed.kind == PieceKind::Solution) shown = ShownLetter::Solution;
    p.save();
    p.translate(placed.x, placed.y);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaperCanvas canvas(p, letters);
    // The piece's frame: the screen's picture has its own border there.
    canvas.fill(-1, -1, field_pitch * piece.cols - 1, -1, GridColour::Foreground);
    canvas.fill(-1, -1, -1, field_pitch * piece.rows - 1, GridColour::Foreground);
    draw_grid_lines(canvas, piece.cols, piece.rows);
    draw_fields(canvas, model, piece.first_col, piece.first_row, piece.cols, piece.rows, letters, shown,
                FieldLook::Paper);

    // The rulers count from the piece's first column and row, not from 0, so a piece cut from the
    // middle of the grid keeps the whole grid's numbering.
    const FontSpec ruler{"MS Sans Serif", ruler_points, true, false, 0};
    const QFont ruler_font = make_font(ruler);
    const int ascent = QFontMetrics(ruler_font).ascent();
    p.setFont(ruler_font);
    p.setPen(Qt::black);
    // The ruler's height is reduced in the ratio of this piece's field to the page's, then divided
    // by the scale to get grid units. A piece at half the page's field so has a band half as high
    // on paper. The max avoids dividing by a page field of 0.
    const int band_top = static_cast<int>(g.ruler_top * field / std::max(g.field, 1) / scale);
    for (int i = 0; i < piece.cols; ++i) {
        const std::string n = std::to_string(piece.first_col + i);
        const int x = field_pitch * i + centred_offset(platform::text_width(n, ruler));
        p.drawText(QPointF(x, -band_top + 3 + ascent), to_qstring(n, ruler));
    }
    for (int j = 0; j < piece.rows; ++j) {
        const std::string n = std::to_string(piece.first_row + j);
        // Right-aligned: the number ends 4 units left of the piece, so one 10 units wide starts at
        // -14.
        const int x = -4 - platform::text_width(n, ruler);
        p.drawText(QPointF(x, field_pitch * j + 8 + ascent), to_qstring(n, ruler));
    }
    p.restore();
}

}  // namespace

LetterChoices paper_letters(Script script) { return LetterChoices{script, KeyboardCode::YuAscii}; }

namespace {

// Reads the header from the file again on each call, and gives an empty string for a model without
// a path. The index counts from 0: 1 is the second header line, 3 the fourth.
std::string header_value(const PuzzleModel& model, std::size_t line) {
    if (model.puzzle_path.empty()) return "";
    const HeaderLines header = parse_header(read_preview_header(model.puzzle_path));
    return read_header_value(header[line]);
}

}  // namespace

std::string puzzle_title(const PuzzleModel& model) { return header_value(model, 1); }
std::string puzzle_description(const PuzzleModel& model) { return header_value(model, 3); }

PrintInput print_input(const PuzzleModel& model, const PrintChoices& choices) {
    const LetterChoices letters = paper_letters(choices.script);
    PrintInput in;
    in.grid_cols = model.grid_cols();
    in.grid_rows = model.grid_rows();
    in.title = choices.title;
    in.subtitles = choices.subtitles;
    in.keep_field = choices.field > 0;
    if (choices.solution_grid) in.solution_heading = "Re{enje";
    in.across.heading = "Vodoravno";
    in.down.heading = "Uspravno";
    for (ClueEntry& e : all_clue_entries(model, Direction::Across, letters)) in.across.texts.push_back(std::move(e.text));
    for (ClueEntry& e : all_clue_entries(model, Direction::Down, letters)) in.down.texts.push_back(std::move(e.text));
    return in;
}

PrintGeometry page_geometry(const QPagedPaintDevice& device, const PrintChoices& choices) {
    // The full rectangle includes the margins and follows the orientation: upright A4, 210 by 297
    // mm, gives 2100 by 2970 units, and landscape swaps them.
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Millimeter);
    PrintGeometry g;
    g.page_width = static_cast<int>(std::lround(paper.width() * 10));
    g.page_height = static_cast<int>(std::lround(paper.height() * 10));
    if (choices.field > 0) g.field = choices.field;
    return g;
}

int print_puzzle(QPagedPaintDevice& device, const PuzzleModel& model, const PrintChoices& choices) {
    // The layout counts from the paper's corner.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Must come before page_geometry, which reads the turned paper. Without landscape, the
    // orientation already set on the device, perhaps in the print dialog, is kept.
    if (choices.landscape) device.setPageOrientation(QPageLayout::Landscape);
    const PrintGeometry g = page_geometry(device, choices);
    if (g.page_width <= 0 || g.page_height <= 0) return 0;
    const LetterChoices letters = paper_letters(choices.script);
    // Tells to_qstring how to convert the bytes of titles, headings, captions and clues alike; the
    // fonts they are drawn in are chosen separately.
    const FontSpec text_look{display_font_for(letters), clue_points, false, false, charset_for(letters)};

    const QFont clue_font = paper_font(clue_points, false);
    const QFontMetricsF clue_metrics(clue_font);
    // Measured a little wide, so that a line the layout lets through also
    // fits once the printer's own font metrics are used.
    const TextWidth width = [&](std::string_view bytes) {
        return static_cast<int>(std::ceil(clue_metrics.horizontalAdvance(to_qstring(bytes, text_look)) * 1.01));
    };
    const std::vector<PrintPage> pages = lay_out_print(print_input(model, choices), width, g);

    QPainter p;
    if (!p.begin(&device)) return 0;
    const QFont heading_font = paper_font(heading_points, true);
    const QFont title_font = paper_font(title_points, true);
    const QFont subtitle_font = paper_font(subtitle_points, false);
    const QFont caption_font = paper_font(caption_points, false);
    // Scales each axis from tenths of a millimetre to device units: 4200 units across upright A4
    // give a factor of 2. This relies on the zero margins above, with which width and height span
    // the whole sheet.
    const QTransform paper(device.width() / static_cast<double>(g.page_width), 0, 0,
                           device.height() / static_cast<double>(g.page_height), 0, 0);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // begin has already opened the first page, so a new one is needed only from the second on.
        // A failure here reports 0, even if earlier pages were painted.
        if (k > 0 && !device.newPage()) {
            p.end();
            return 0;
        }
        p.setTransform(paper);
        for (const PlacedPiece& piece : pages[k].pieces) paint_piece(p, model, piece, g, letters, choices.letters);
        p.setPen(Qt::black);
        // A piece's caption in the gap below it, from its ruler's edge.
        p.setFont(caption_font);
        for (const PlacedPiece& piece : pages[k].pieces)
            if (!piece.caption.empty())
                p.drawText(QPointF(piece.x - g.ruler_left,
                                   piece.y + piece.piece.rows * piece.field + 8 + QFontMetricsF(caption_font).ascent()),
                           to_qstring(piece.caption, text_look));
        // The layout gives the top of each line, so the font's ascent is added to reach the
        // baseline. Kinds not named here use the clue font, the one the layout measured with.
        for (const PlacedText& t : pages[k].texts) {
            const QFont& font = t.kind == PrintedText::Title      ? title_font
                                : t.kind == PrintedText::Subtitle ? subtitle_font
                                : t.kind == PrintedText::Heading  ? heading_font
                                                                  : clue_font;
            p.setFont(font);
            p.drawText(QPointF(t.x, t.y + QFontMetricsF(font).ascent()), to_qstring(t.text, text_look));
        }
    }
    return p.end() ? static_cast<int>(pages.size()) : 0;
}

std::string puzzle_pdf_bytes(const PuzzleModel& model, const PrintChoices& choices, int& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    pages = 0;
    {
        // The writer has a block of its own so that it is done with the buffer before the bytes
        // are read out.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        if (choices.landscape) writer.setPageOrientation(QPageLayout::Landscape);
        writer.setCreator(QStringLiteral("Kaltis"));
        writer.setTitle(to_qstring(choices.title, FontSpec{display_font_for(paper_letters(choices.script)), 9, false,
                                                           false, 0}));
        pages = print_puzzle(writer, model, choices);
    }
    // Whatever reached the buffer before a failure is dropped, so the caller gets no partial PDF.
    if (pages == 0) return {};
    return std::string(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
}

}  // namespace kaltis::platform
