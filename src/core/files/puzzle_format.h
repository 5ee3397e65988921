#pragma once
// The ".pzm" puzzle file: nine header lines, then two lines per field
// (field code, clue record), row by row over the file's block.
//
// Files are 8-bit text. On reading, lines are cut by the one line rule of
// `LineReader` (CR LF, lone CR, lone LF); on writing every line ends in CR LF.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {

inline constexpr int header_line_count = 9;
using HeaderLines = std::array<std::string, header_line_count>;

// The file's bytes cut into lines (LineReader), without their line ends.
std::vector<std::string> split_lines(std::string_view bytes);

// Everything after the first ":" (the whole line without one); `trim` removes
// blanks at both ends.
std::string read_header_value(std::string_view line, bool trim = true);

// Blanks removed, then the leading decimal digits; 0 when there are none.
// Saturates instead of overflowing on absurdly long digit runs.
Long numeric_value(std::string_view text);

struct Dimensions {
    Long cols = 0;
    Long rows = 0;
};
// Line 3: the untrimmed value without its first two characters; columns from
// the first three characters left, rows from the last three. When fewer than
// six are left the two slots overlap (both are the whole rest when it is three
// or shorter); nothing left gives 0 x 0.
Dimensions read_dimensions(std::string_view line);

// Lines 6 to 9: set when the numeric value of the last character is above 0.
bool read_flag(std::string_view line);
// The layout that header lines 6..9 give: the last set line wins.
ContinuationLayout read_layout(const HeaderLines& header);

// A record's clue line as it enters the model: every ";" becomes ",".
std::string read_clue_line(std::string_view line);

// Only the nine header lines (the open dialog's preview, the loader's first pass).
HeaderLines parse_header(std::string_view bytes, bool* complete = nullptr);

// The bytes of one file: the nine header lines as they are, then the records,
// every line ended by CR LF.
std::string write_block(const HeaderLines& header, const std::vector<Field>& records);

}  // namespace kaltis
