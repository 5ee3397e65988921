#include "files/puzzle_preview.h"

#include <vector>

#include "files/puzzle_format.h"

namespace kaltis {

namespace {

// The preview's own flag rule: the numeric value of the whole value, where
// the loader looks only at the last character ("10" is set here, not there).
bool preview_flag(const std::string& line) { return numeric_value(read_header_value(line)) > 0; }

}  // namespace

std::string preview_text(std::string_view file_bytes) {
    bool complete = false;
    const HeaderLines h = parse_header(file_bytes, &complete);
    // How many header lines the file really has: items that need a line the
    // file lacks are left out, as is everything after them.
    std::size_t have = 0;
    if (complete) {
        have = header_line_count;
    } else {
        have = split_lines(file_bytes).size();
    }
    std::vector<std::string> items;
    const auto value = [&](int n) { return read_header_value(h[static_cast<std::size_t>(n - 1)]); };
    const auto build = [&]() {
        if (have < 2) return;
        items.push_back("Naziv: " + value(2));
        if (have < 3) return;
        items.push_back("Dimenzije:  " + value(3));
        if (have < 9) return;
        const bool hz = preview_flag(h[5]) || preview_flag(h[7]);
        const bool vt = preview_flag(h[6]) || preview_flag(h[8]);
        if (hz || vt) {
            if (hz) items.push_back("Ukr{tenica u 'horizontalnim' nastavcima");
            if (vt) items.push_back("Ukr{tenica u 'vertikalnim' nastavcima");
            items.push_back("Nastavak broj: " + value(5));
        }
        items.push_back("Opis: " + value(4));
    };
    build();
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += '\r';
        text += items[i];
    }
    return text;
}

}  // namespace kaltis
