#include "core/view/print_layout.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace kaltis {

namespace {

// n split into as few parts of at most `most` as possible, sizes within one
// of each other, the larger first.
std::vector<int> split_evenly(int n, int most) {
    std::vector<int> parts;
    if (n <= 0) return parts;
    most = std::max(most, 1);
    const int count = (n + most - 1) / most;
    for (int k = 0; k < count; ++k) parts.push_back(n / count + (k < n % count ? 1 : 0));
    return parts;
}

// Places pieces and texts top to bottom, page after page.
class Flow {
public:
    explicit Flow(const PrintGeometry& g) : g_(g), y_(g.margin) { pages_.emplace_back(); }

    int top() const { return g_.margin; }
    int bottom() const { return g_.page_height - g_.margin; }
    int content_width() const { return g_.page_width - 2 * g_.margin; }

    void title(PrintedText kind, const std::string& text, int height) {
        if (text.empty()) return;
        page().texts.push_back({kind, g_.margin, y_, text});
        y_ += height;
    }

    // A piece of a grid printed with fields of `pg`, centred.
    void piece(const GridPiece& p, const PrintGeometry& pg, PieceKind kind) {
        const int height = pg.ruler_top + p.rows * pg.field;
        const int width = pg.ruler_left + p.cols * pg.field;
        if (y_ + height > bottom() && y_ > top()) new_page();
        const int x = g_.margin + std::max(0, (content_width() - width) / 2);
        page().pieces.push_back({p, x + pg.ruler_left, y_ + pg.ruler_top, pg.field, kind, {}});
        y_ += height + pg.block_gap;
        lowest_ = std::max(lowest_, y_);
    }

    // Back to the page's whole width, below everything it holds so far.
    void end_columns() {
        y_ = std::max(y_, lowest_);
        column_ = 0;
        frame_top_ = y_;
    }

    // A new page unless `height` fits below y.
    void keep_together(int height) {
        if (y_ + height > bottom() && y_ > top()) new_page();
    }

    // The clue columns start below whatever the page holds so far.
    void start_columns() {
        frame_top_ = y_;
        column_ = 0;
    }

    // Moves on to the next column (or page) unless `height` fits below y.
    void reserve(int height) {
        while (y_ + height > bottom()) {
            // A column at the top of a page is the most room there is.
            if (y_ == frame_top_ && frame_top_ == top()) return;
            if (++column_ >= std::max(g_.columns, 1)) {
                new_page();
                frame_top_ = top();
                column_ = 0;
            }
            y_ = frame_top_;
        }
    }

    bool at_column_top() const { return y_ == frame_top_; }
    void skip(int height) { y_ += height; }

    void text(PrintedText kind, std::string text, int height) {
        const int x = g_.margin + column_ * (column_width(g_) + g_.column_gap);
        page().texts.push_back({kind, x, y_, std::move(text)});
        y_ += height;
        lowest_ = std::max(lowest_, y_);
    }

    std::vector<PrintPage> pages() && { return std::move(pages_); }

private:
    PrintPage& page() { return pages_.back(); }
    void new_page() {
        pages_.emplace_back();
        y_ = top();
        lowest_ = y_;
    }

    const PrintGeometry& g_;
    std::vector<PrintPage> pages_;
    int y_;
    int frame_top_ = 0;
    int column_ = 0;
    int lowest_ = 0;  // the lowest end of what the page holds
};

// A text width that measures each distinct text once.
class MeasuredOnce {
public:
    explicit MeasuredOnce(const TextWidth& width) : width_(width) {}
    int operator()(std::string_view text) {
        auto [at, added] = known_.try_emplace(std::string(text), 0);
        if (added) at->second = width_(text);
        return at->second;
    }

private:
    const TextWidth& width_;
    std::unordered_map<std::string, int> known_;
};

void flow_list(Flow& flow, const ClueList& list, const TextWidth& width, const PrintGeometry& g, bool first) {
    if (list.texts.empty()) return;
    // A clue is cut where it would no longer fit a column below a heading.
    const int most_lines = std::max((g.page_height - 2 * g.margin - g.heading_height) / std::max(g.line_height, 1), 1);
    std::vector<std::vector<std::string>> entries;
    entries.reserve(list.texts.size());
    MeasuredOnce measured(width);
    const TextWidth once = [&measured](std::string_view text) { return measured(text); };
    for (const std::string& text : list.texts) entries.push_back(print_lines(text, once, column_width(g), most_lines));

    // A blank line between the two lists, unless the second starts a column.
    if (!first && !flow.at_column_top()) flow.skip(g.line_height);
    const auto height_of = [&](const std::vector<std::string>& lines) {
        return static_cast<int>(lines.size()) * g.line_height;
    };
    flow.reserve(g.heading_height + height_of(entries.front()));
    flow.text(PrintedText::Heading, list.heading, g.heading_height);
    for (std::vector<std::string>& lines : entries) {
        flow.reserve(height_of(lines));
        for (std::string& line : lines) flow.text(PrintedText::Clue, std::move(line), g.line_height);
    }
}

}  // namespace

int fields_across(const PrintGeometry& g) {
    return std::max((g.page_width - 2 * g.margin - g.ruler_left) / std::max(g.field, 1), 1);
}

int fields_down(const PrintGeometry& g, int subtitles) {
    const int below_title = g.page_height - 2 * g.margin - g.title_height - subtitles * g.subtitle_height;
    return std::max((below_title - g.ruler_top) / std::max(g.field, 1), 1);
}

int column_width(const PrintGeometry& g) {
    const int columns = std::max(g.columns, 1);
    return (g.page_width - 2 * g.margin - (columns - 1) * g.column_gap) / columns;
}

int lines_per_column(const PrintGeometry& g) {
    return (g.page_height - 2 * g.margin) / std::max(g.line_height, 1);
}

std::vector<GridPiece> cut_grid(int cols, int rows, int most_across, int most_down) {
    std::vector<GridPiece> pieces;
    int first_row = 1;
    for (int band : split_evenly(rows, most_down)) {
        int first_col = 1;
        for (int width : split_evenly(cols, most_across)) {
            pieces.push_back({first_col, first_row, width, band});
            first_col += width;
        }
        first_row += band;
    }
    return pieces;
}

namespace {

PrintGeometry with_field(const PrintGeometry& g, int field) {
    PrintGeometry out = g;
    out.field = field;
    return out;
}

// The geometry of the small solution grid: its field, and rulers and gaps
// shrunk with it; a field that leaves the grid wider than the page shrinks
// further, down to the smallest.
PrintGeometry solution_geometry(int cols, const PrintGeometry& g) {
    const int content = g.page_width - 2 * g.margin;
    const auto scaled = [&](int length, int field) { return length * field / std::max(g.field, 1); };
    int field = g.solution_field;
    while (field > g.smallest_solution_field && scaled(g.ruler_left, field) + cols * field > content) field -= 5;
    field = std::max(field, std::min(g.smallest_solution_field, g.solution_field));
    PrintGeometry out = with_field(g, std::max(field, 1));
    out.ruler_left = scaled(g.ruler_left, out.field);
    out.ruler_top = scaled(g.ruler_top, out.field);
    out.block_gap = scaled(g.block_gap, out.field);
    return out;
}

std::string piece_name(std::size_t index, std::size_t count) {
    return "Deo " + std::to_string(index + 1) + " od " + std::to_string(count);
}

// "Deo 2 od 4: kolone 21-39, redovi 1-19. Desno: deo 3 (str. 2). Dole: ..."
// for each piece of a cut grid; nothing for a grid printed whole.
void name_pieces(std::vector<PrintPage>& pages) {
    struct Placed {
        PlacedPiece* piece;
        int page;
    };
    std::vector<Placed> placed;
    for (std::size_t k = 0; k < pages.size(); ++k)
        for (PlacedPiece& p : pages[k].pieces)
            if (p.kind == PieceKind::Puzzle) placed.push_back({&p, static_cast<int>(k) + 1});
    if (placed.size() < 2) return;
    const auto find = [&](int col, int row) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < placed.size(); ++k)
            if (placed[k].piece->piece.first_col == col && placed[k].piece->piece.first_row == row) return k;
        return std::nullopt;
    };
    const auto pointer = [&](const char* where, std::optional<std::size_t> k) {
        if (!k) return std::string();
        return std::string(" ") + where + ": deo " + std::to_string(*k + 1) + " (str. " +
               std::to_string(placed[*k].page) + ").";
    };
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const GridPiece& p = placed[k].piece->piece;
        placed[k].piece->caption = piece_name(k, placed.size()) + ": kolone " + std::to_string(p.first_col) + "-" +
                                   std::to_string(p.first_col + p.cols - 1) + ", redovi " +
                                   std::to_string(p.first_row) + "-" + std::to_string(p.first_row + p.rows - 1) +
                                   "." + pointer("Desno", find(p.first_col + p.cols, p.first_row)) +
                                   pointer("Dole", find(p.first_col, p.first_row + p.rows));
    }
}

// A break before text[i] would split one letter of the Latin display (Lj,
// Nj, Dž in either case).
bool inside_letter(std::string_view text, std::size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const char a = text[i - 1];
    const char b = text[i];
    if ((a == 'L' || a == 'l' || a == 'N' || a == 'n') && (b == 'j' || b == 'J')) return true;
    return (a == 'D' || a == 'd') && (b == '`' || b == '@');
}

// Where to cut a word too wide for a line: the longest start that fits with
// its hyphen, at a letter's edge; at least one letter.
std::size_t hyphen_cut(std::string_view word, const TextWidth& width, int line_width) {
    std::size_t lo = 1;  // fits, or the least there is
    std::size_t hi = word.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (width(std::string(word.substr(0, mid)) + "-") <= line_width) lo = mid;
        else hi = mid - 1;
    }
    std::size_t cut = lo;
    while (cut > 1 && inside_letter(word, cut)) --cut;
    if (inside_letter(word, cut)) ++cut;  // a first letter of two bytes
    return std::min(cut, word.size() - 1);
}

}  // namespace

std::vector<std::string> print_lines(std::string_view text, const TextWidth& width, int line_width, int max_lines) {
    std::vector<std::string> lines;
    const int space = width(" ");
    std::string line;
    int line_w = 0;
    const auto full = [&] { return static_cast<int>(lines.size()) >= max_lines; };
    const auto finish_line = [&] {
        lines.push_back(std::move(line));
        line.clear();
        line_w = 0;
    };
    std::size_t at = 0;
    while (at < text.size() && !full()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        at = end;
        int w = width(word);
        if (!line.empty() && line_w + space + w <= line_width) {
            line += ' ';
            line += word;
            line_w += space + w;
            continue;
        }
        if (!line.empty()) finish_line();
        // Only a word wider than a whole line is hyphenated.
        while (w > line_width && word.size() > 1 && !full()) {
            const std::size_t cut = hyphen_cut(word, width, line_width);
            line = std::string(word.substr(0, cut)) + "-";
            finish_line();
            word = word.substr(cut);
            w = width(word);
        }
        if (full()) break;
        line = std::string(word);
        line_w = w;
    }
    if (!line.empty() && !full()) lines.push_back(std::move(line));
    if (lines.empty()) lines.emplace_back();
    return lines;
}

int fitted_field(int cols, int rows, const PrintGeometry& g, int subtitles, bool has_title) {
    const int room = g.page_height - 2 * g.margin - (has_title ? g.title_height : 0) - subtitles * g.subtitle_height;
    const auto fits = [&](int field) {
        const PrintGeometry f = with_field(g, field);
        int height = 0;
        for (const GridPiece& p : cut_grid(cols, rows, fields_across(f), fields_down(f, subtitles)))
            height += (height > 0 ? f.block_gap : 0) + f.ruler_top + p.rows * f.field;
        return height <= room;
    };
    if (cols <= 0 || rows <= 0 || fits(g.field) || g.smallest_fitted_field <= 0) return g.field;
    for (int field = g.field - 5; field >= g.smallest_fitted_field; field -= 5)
        if (fits(field)) return field;
    return g.field;
}

std::vector<PrintPage> lay_out_print(const PrintInput& input, const TextWidth& clue_width, const PrintGeometry& g) {
    Flow flow(g);
    flow.title(PrintedText::Title, input.title, g.title_height);
    for (const std::string& line : input.subtitles) flow.title(PrintedText::Subtitle, line, g.subtitle_height);
    const int subtitles = static_cast<int>(input.subtitles.size());
    const int field = input.keep_field
                          ? g.field
                          : fitted_field(input.grid_cols, input.grid_rows, g, subtitles, !input.title.empty());
    const PrintGeometry grid = with_field(g, field);
    for (const GridPiece& p :
         cut_grid(input.grid_cols, input.grid_rows, fields_across(grid), fields_down(grid, subtitles)))
        flow.piece(p, grid, PieceKind::Puzzle);
    flow.start_columns();
    flow_list(flow, input.across, clue_width, g, true);
    flow_list(flow, input.down, clue_width, g, input.across.texts.empty());
    if (!input.solution_heading.empty() && input.grid_cols > 0 && input.grid_rows > 0) {
        const PrintGeometry small = solution_geometry(input.grid_cols, g);
        const std::vector<GridPiece> pieces =
            cut_grid(input.grid_cols, input.grid_rows, fields_across(small), fields_down(small));
        flow.end_columns();
        flow.skip(g.line_height);
        flow.keep_together(g.heading_height + small.ruler_top + pieces.front().rows * small.field);
        flow.title(PrintedText::Heading, input.solution_heading, g.heading_height);
        for (const GridPiece& p : pieces) flow.piece(p, small, PieceKind::Solution);
    }
    std::vector<PrintPage> pages = std::move(flow).pages();
    name_pieces(pages);
    return pages;
}

}  // namespace kaltis
