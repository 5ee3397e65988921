#include "core/view/print_layout.h"

#include <algorithm>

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

    void title(const std::string& text) {
        if (text.empty()) return;
        page().texts.push_back({PrintedText::Title, g_.margin, y_, text});
        y_ += g_.title_height;
    }

    void piece(const GridPiece& p) {
        const int height = g_.ruler_top + p.rows * g_.field;
        const int width = g_.ruler_left + p.cols * g_.field;
        if (y_ + height > bottom() && y_ > top()) new_page();
        const int x = g_.margin + std::max(0, (content_width() - width) / 2);
        page().pieces.push_back({p, x + g_.ruler_left, y_ + g_.ruler_top});
        y_ += height + g_.block_gap;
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
    }

    std::vector<PrintPage> pages() && { return std::move(pages_); }

private:
    PrintPage& page() { return pages_.back(); }
    void new_page() {
        pages_.emplace_back();
        y_ = top();
    }

    const PrintGeometry& g_;
    std::vector<PrintPage> pages_;
    int y_;
    int frame_top_ = 0;
    int column_ = 0;
};

void flow_list(Flow& flow, const ClueList& list, const TextWidth& width, const PrintGeometry& g, bool first) {
    if (list.texts.empty()) return;
    // A clue is cut where it would no longer fit a column below a heading.
    const int most_lines = std::max((g.page_height - 2 * g.margin - g.heading_height) / std::max(g.line_height, 1), 1);
    std::vector<std::vector<std::string>> entries;
    entries.reserve(list.texts.size());
    for (const std::string& text : list.texts)
        entries.push_back(clue_lines(text, width, column_width(g), static_cast<Integer>(std::min(most_lines, 32767))));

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

int fields_down(const PrintGeometry& g) {
    return std::max((g.page_height - 2 * g.margin - g.title_height - g.ruler_top) / std::max(g.field, 1), 1);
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

std::vector<PrintPage> lay_out_print(const PrintInput& input, const TextWidth& clue_width, const PrintGeometry& g) {
    Flow flow(g);
    flow.title(input.title);
    for (const GridPiece& p : cut_grid(input.grid_cols, input.grid_rows, fields_across(g), fields_down(g)))
        flow.piece(p);
    flow.start_columns();
    flow_list(flow, input.across, clue_width, g, true);
    flow_list(flow, input.down, clue_width, g, input.across.texts.empty());
    return std::move(flow).pages();
}

}  // namespace kaltis
