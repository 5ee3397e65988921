/*
 * Cuts the text of a puzzle file into lines, reads the values in its header and joins header and
 * field records into a block again. The readers are lenient: a missing or odd value becomes 0,
 * empty or None instead of an error. Limits are therefore asked for separately, through
 * overlong_header_line and the complete flag of parse_header.
 */
#include "core/files/puzzle_format.h"

#include <algorithm>
#include <limits>

#include "core/files/ascii_text.h"
#include "core/files/line_reader.h"

namespace kaltis {


std::vector<std::string> split_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    LineReader reader(bytes);
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

std::string read_header_value(std::string_view line, bool trim) {
    const auto colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? line : line.substr(colon + 1);
    return std::string(trim ? trim_blanks(value) : value);
}

// Blanks are skipped even between digits, and the first other character ends the number: "1 2x3"
// gives 12, "-5" gives 0. The test before the multiplication holds a value that is too large at
// the maximum instead of overflowing.
Long numeric_value(std::string_view text) {
    constexpr Long max = std::numeric_limits<Long>::max();
    Long value = 0;
    for (const char c : text) {
        if (is_blank(c)) continue;
        if (c < '0' || c > '9') break;
        const Long digit = c - '0';
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    return value;
}

// Works by position, so the value is not trimmed. Two characters are dropped, then the first three
// and the last three are read: "15 020" gives 15 and 20. With fewer than six left the two overlap,
// and a lone 7 gives 7 twice.
Dimensions read_dimensions(std::string_view line) {
    const std::string value = read_header_value(line, false);
    const std::string_view rest = value.size() > 2 ? std::string_view(value).substr(2) : std::string_view();
    const std::size_t slot = std::min<std::size_t>(3, rest.size());
    return Dimensions{numeric_value(rest.substr(0, slot)), numeric_value(rest.substr(rest.size() - slot))};
}

// Only the last character counts, so a line ending in 10 is not set.
bool read_flag(std::string_view line) {
    return !line.empty() && numeric_value(line.substr(line.size() - 1)) > 0;
}

ContinuationLayout read_layout(const HeaderLines& header) {
    ContinuationLayout layout = ContinuationLayout::None;
    // Lines 6 and 8 are horizontal, 7 and 9 vertical; the last set line decides.
    for (int line = 6; line <= 9; ++line) {
        if (read_flag(header[static_cast<std::size_t>(line - 1)]))
            layout = line % 2 == 0 ? ContinuationLayout::SideBySide : ContinuationLayout::Stacked;
    }
    return layout;
}

std::string read_clue_line(std::string_view line) {
    std::string clue(line);
    for (char& c : clue) {
        if (c == ';') c = ',';
    }
    return clue;
}

int overlong_header_line(std::string_view bytes) {
    LineReader reader(bytes);
    std::string_view line;
    for (int n = 1; n <= header_line_count && reader.next(line); ++n) {
        if (line.size() > max_header_line_of(n)) return n;
    }
    return 0;
}

// Lines the text lacks stay empty; complete may be null when the caller does not care.
HeaderLines parse_header(std::string_view bytes, bool* complete) {
    HeaderLines header;
    LineReader reader(bytes);
    std::string_view line;
    std::size_t n = 0;
    while (n < header.size() && reader.next(line)) header[n++] = std::string(line);
    if (complete) *complete = n == header.size();
    return header;
}

std::string write_block(const HeaderLines& header, const std::vector<Field>& records) {
    std::string bytes;
    const auto put_line = [&bytes](const std::string& line) {
        bytes += line;
        bytes += "\r\n";
    };
    for (const std::string& line : header) put_line(line);
    for (const Field& record : records) {
        put_line(record.field_code);
        put_line(record.clue_record);
    }
    return bytes;
}

}  // namespace kaltis
