#pragma once
// The ".pzm" puzzle file: nine header lines, then two lines per field
// (field code, clue record), row by row over the file's block.
//
// Files are 8-bit text. On reading, lines are cut by the one line rule of
// `LineReader` (CR LF, lone CR, lone LF); on writing every line ends in CR LF.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/puzzle_model.h"

namespace kaltis {

inline constexpr int header_line_count = 9;
using HeaderLines = std::array<std::string, header_line_count>;

// How long each line of a puzzle file can be, and so how large a whole file.
// The format names no lengths; these hold every puzzle with room to spare,
// and anything beyond them is refused before it is read whole, so that a
// sparse file of gigabytes or a title of a gigabyte costs a few kilobytes.
//
// Header lines 2 to 9, label ":" value: the preview shows 256 bytes of one,
// a printed title is one line of the page.
inline constexpr std::size_t max_header_line = 1024;
// A field code: S E "$" m2 "$" m3 "$" m4 and the two border digits are 9
// bytes; the rest is carried unchanged.
inline constexpr std::size_t max_field_code_line = 64;
// A clue text: a pane shows 14 lines of about 35 bytes, a page prints the
// whole text; a media reference in it is a name of at most 255 bytes.
inline constexpr std::size_t max_clue_text = 1024;
// A clue record: "$" A D "$" N "$" V "$" across "$" down "$", that is two
// clue texts, two flags, seven "$" and the numbers N and V (32 bytes each).
inline constexpr std::size_t max_clue_record_line = 2 * max_clue_text + 2 + 7 + 2 * 32;
// The media index, line 1: a first field (the archive's name, at most 255
// bytes), then for every item "/" name "/" size. Each clue of the block can
// name one item: two per field, 16383 fields. A name has at most 255 bytes,
// a size at most 19 digits with blanks around them (24 bytes), and a "/"
// may end the line.
inline constexpr std::size_t max_media_items = 2 * static_cast<std::size_t>(max_field_count);
inline constexpr std::size_t max_media_index_line = 255 + max_media_items * (1 + 255 + 1 + 24) + 1;
// The largest file: the index line, eight header lines and the records of a
// block of 16383 fields, every line with its CR LF (the saver's line end,
// two bytes). About 45 MB; the largest puzzle of real clues is about 1 MB.
inline constexpr std::size_t max_header_size =
    max_media_index_line + 2 + (header_line_count - 1) * (max_header_line + 2);
inline constexpr std::size_t max_puzzle_file_size =
    max_header_size + static_cast<std::size_t>(max_field_count) * (max_field_code_line + 2 + max_clue_record_line + 2);

// The longest a line of the header may be: line 1 is the media index.
constexpr std::size_t max_header_line_of(int line) { return line == 1 ? max_media_index_line : max_header_line; }

// The first header line (1 to 9) of `bytes` longer than it may be; 0 when
// there is none. A line the bytes end inside counts as far as it goes, so
// the beginning of a file can be judged before the rest is read.
int overlong_header_line(std::string_view bytes);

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
