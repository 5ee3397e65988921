#pragma once
// The one in-memory picture of the open crossword.
//
// Owner: the loader builds a complete PuzzleModel and the game swaps it in
// whole; after that only three kinds of value change: the entered
// letters inside the field codes (word entry, solve/erase, whole-puzzle
// operations), the selection and highlight values (selection), and the window
// origin view_col/view_row (scrolling). Everything else is read-only.
//
// All coordinates are 1-based; strings are YU-ASCII bytes, never display text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/coordinates.h"
#include "core/model/direction.h"

namespace kaltis {

// The grid window: fields across and down.
inline constexpr int window_fields = 15;

// One field: layer 1 and layer 2 of the grid.
struct Field {
    std::string field_code;
    std::string clue_record;
};

// word_start(n, 1..3) of the tables: what starts at the numbered field.
struct WordStart {
    Long direction_code = 0;  // 1 across only, 2 down only, 3 both
    Long col = 0;
    Long row = 0;
};

enum class ContinuationLayout : Integer { None = 0, SideBySide = 1, Stacked = 2 };

// The grid of fields, indexed (column, row) from 1.
class Grid {
public:
    Grid() = default;
    // 0 <= cols, 0 <= rows; the caller has checked the field limit.
    Grid(Integer cols, Integer rows);

    Integer cols() const { return cols_; }
    Integer rows() const { return rows_; }
    // 1 <= c <= cols(), 1 <= r <= rows()
    Field& at(Integer c, Integer r) { return fields_[index(c, r)]; }
    const Field& at(Integer c, Integer r) const { return fields_[index(c, r)]; }
    std::string& field_code(Integer c, Integer r) { return at(c, r).field_code; }
    const std::string& field_code(Integer c, Integer r) const { return at(c, r).field_code; }
    std::string& clue_record(Integer c, Integer r) { return at(c, r).clue_record; }
    const std::string& clue_record(Integer c, Integer r) const { return at(c, r).clue_record; }
    bool contains(Integer c, Integer r) const { return c >= 1 && r >= 1 && c <= cols_ && r <= rows_; }

private:
    std::size_t index(Integer c, Integer r) const {
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c - 1);
    }
    Integer cols_ = 0;
    Integer rows_ = 0;
    std::vector<Field> fields_;
};

// The puzzle's numbering: word_number per field and the word_start table.
class Numbering {
public:
    Numbering() = default;
    // capacity = Int(grid_cols * grid_rows / 2): the most numbers the table can hold.
    Numbering(Integer cols, Integer rows);

    Integer cols() const { return cols_; }
    Integer rows() const { return rows_; }
    Long word_number(Integer c, Integer r) const;
    Long numbered_count() const { return static_cast<Long>(starts_.size()); }
    Long capacity() const { return capacity_; }
    // 1 <= n <= numbered_count()
    const WordStart& word_start(Long n) const { return starts_[static_cast<std::size_t>(n - 1)]; }
    // Gives the next number to the field; false when the table is full.
    bool add(Integer c, Integer r, Long direction_code);

private:
    Integer cols_ = 0;
    Integer rows_ = 0;
    Long capacity_ = 0;
    std::vector<Long> numbers_;
    std::vector<WordStart> starts_;
};

// The limits of the data model. A size that would leave the 16-bit range is
// an error the loader reports, never a wrap-around.
inline constexpr Long max_field_count = 16383;  // twice it must still be an Integer

// a * b when it stays within Integer, else nothing.
std::optional<Integer> checked_product(Long a, Long b);
// cols * rows when 0 <= cols * rows <= max_field_count, else nothing.
std::optional<Integer> checked_field_count(Long cols, Long rows);

struct PuzzleModel {
    Grid grid;
    Numbering numbering;

    // Continuations.
    Integer continuation_digits = 0;
    std::string continuation_prefix;
    Integer opened_continuation = 1;
    Integer continuation_count = 0;
    ContinuationLayout continuation_layout = ContinuationLayout::None;
    Integer continuation_cols = 0;
    Integer continuation_rows = 0;
    std::vector<Integer> continuation_state;             // [p-1]: p when read, -1 when missing
    std::vector<std::string> continuation_media_index;   // [p-1]: header line 1 of continuation p
    // [p-1]: the path continuation p was read from, spelled as it is on disk
    // (names are matched without regard to case); "" when it is missing.
    std::vector<std::string> continuation_file;

    // Statistics, computed once by the loader over all continuations read:
    // across_count and down_count are the across and down words (the start
    // flags of the clue records, as numbered), black_field_count the fields
    // read from the files whose code begins with "$".
    Long across_count = 0;
    Long down_count = 0;
    Long black_field_count = 0;

    // Window origin: the grid field in the top-left corner of the 15 x 15 window.
    Integer view_col = 1;
    Integer view_row = 1;

    // Selection, written only by word selection.
    Integer click_col = 0;
    Integer click_row = 0;
    Direction selection_direction = Direction::Down;
    WordSpan selection;
    // The word the highlight was last drawn over.
    WordSpan highlight;

    std::string puzzle_path;

    Integer grid_cols() const { return grid.cols(); }
    Integer grid_rows() const { return grid.rows(); }
    Long word_number(Integer c, Integer r) const { return numbering.word_number(c, r); }
    Long numbered_count() const { return numbering.numbered_count(); }
};

// Application-wide values next to the model.
struct AppState {
    std::string app_folder;   // the program's folder, always ending in "/"
    // Where the manual lies, where the open dialog starts and where the
    // settings file is tried first (core/shell/program_places.h): each is
    // app_folder unless the program is installed; settings_folder is then "".
    std::string manual_folder;
    std::string start_folder;
    std::string settings_folder;
    Integer no_puzzle_yet = 1;

    // The program run from `folder`, which holds everything.
    void run_from(const std::string& folder) { app_folder = manual_folder = start_folder = settings_folder = folder; }
};

// Where continuation p lies in the assembled grid: side by side it takes
// columns (p-1)*cols+1 .. p*cols of every row; otherwise (stacked, or no flag
// at all) rows (p-1)*rows+1 .. p*rows of every column.
struct ContinuationBlock {
    Long col1 = 0;
    Long col2 = 0;
    Long row1 = 0;
    Long row2 = 0;
};
ContinuationBlock continuation_block(ContinuationLayout layout, Long block_cols, Long block_rows, Long p);
// The continuation whose block holds the field (col, row); nothing when the
// model's sizes name no block there.
std::optional<Integer> continuation_at(const PuzzleModel& model, Long col, Long row);
// The same for blocks of that size and layout, `count` of them.
std::optional<Integer> continuation_at(ContinuationLayout layout, Long block_cols, Long block_rows, Long count,
                                       Long col, Long row);

// "00000": a continuation number n is written as its three-digit form.
inline constexpr const char* zero_pad = "00000";
// n written with three digits (1 -> "001"); 0 <= n <= 999.
std::string continuation_number_text(Integer n);

}  // namespace kaltis
