#include "core/files/puzzle_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/ascii_text.h"
#include "core/files/file_descriptor.h"
#include "core/files/line_reader.h"
#include "core/files/puzzle_format.h"
#include "core/model/field_rules.h"
#include "core/model/word_numbering.h"

namespace kaltis {

namespace {

// The start value of the search for the window's first word: above any number
// a grid within the field limit can hold.
constexpr Long no_start_number = 250000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Fields read from a file whose code begins with "$": blocked and other
// non-letter fields. Missing fields are made, not read, and do not count.
void count_field(std::string_view code, PuzzleModel& model) {
    if (!code.empty() && code[0] == '$') ++model.black_field_count;
}

using LoadFailure = std::optional<Error<LoadError>>;

Error<LoadError> fail(LoadError code, std::string detail = {}) { return {code, std::move(detail)}; }

Error<LoadError> line_too_long(const std::string& file_name, Long line) {
    return fail(LoadError::LineTooLong, file_name + ":" + std::to_string(line));
}

// The detail of a refusal the reader made: which file, and for a line which.
std::string detail_of(LoadError refused, const std::string& file_name, int line) {
    return refused == LoadError::LineTooLong ? file_name + ":" + std::to_string(line) : file_name;
}

// What cannot be a puzzle file, whoever read it: larger than the largest
// one, or a header line longer than the format has room for.
LoadFailure refuse_oversized(std::string_view bytes, const std::string& file_name) {
    if (bytes.size() > max_puzzle_file_size) return fail(LoadError::FileTooLarge, file_name);
    if (const int line = overlong_header_line(bytes)) return line_too_long(file_name, line);
    return std::nullopt;
}

// Whether `bytes` hold the nine header lines, each with its line end.
bool holds_header(std::string_view bytes) {
    LineReader reader(bytes);
    std::string_view line;
    int lines = 0;
    while (lines < header_line_count && reader.next(line) && reader.line_ended()) ++lines;
    return lines == header_line_count;
}

// One load, step by step: the continuation names, the grid the opened file's
// header asks for, each block read into it, the window placed on the opened
// block, the words numbered, and the window's first word found.
class PuzzleReading {
public:
    PuzzleReading(const std::string& folder, const std::string& chosen_name, const std::vector<std::string>& file_list,
                  const FileReader& read_file, const ProgressTick& progress_tick)
        : chosen_name_(chosen_name), file_list_(file_list), read_file_(read_file), progress_tick_(progress_tick) {
        model().selection_direction = Direction::Across;
        model().puzzle_path = folder + chosen_name;
    }

    LoadResult run() {
        if (LoadFailure error = find_continuations()) return *error;
        if (LoadFailure error = plan_grid()) return *error;
        list_names();
        for (Integer p = 1; p <= model().continuation_count; ++p) {
            if (LoadFailure error = read_block(p)) return *error;
        }
        place_window();
        if (LoadFailure error = number_the_words()) return *error;
        if (LoadFailure error = find_first_word()) return *error;
        return std::move(loaded_);
    }

private:
    PuzzleModel& model() { return loaded_.model; }

    void tick() {
        if (!progress_tick_) return;
        progress_.tick();
        progress_tick_(progress_);
    }

    // The base name stops at the first "."; three digits at its end make the
    // file one continuation of several, found by their five-character prefix.
    LoadFailure find_continuations() {
        const auto dot = chosen_name_.find('.');
        if (dot == std::string::npos) return fail(LoadError::NoExtension);
        base_name_ = chosen_name_.substr(0, dot);

        Integer digits = 0;
        for (std::size_t i = base_name_.size() >= 3 ? base_name_.size() - 3 : 0; i < base_name_.size(); ++i) {
            if (is_digit(base_name_[i])) ++digits;
        }
        model().continuation_digits = digits;
        const bool in_continuations = digits == 3;

        Long continuation_count = 1;
        if (in_continuations) {
            model().opened_continuation =
                static_cast<Integer>(numeric_value(std::string_view(base_name_).substr(base_name_.size() - 3)));
            base_name_.resize(base_name_.size() - 3);
            model().continuation_prefix = base_name_;
            // The prefix is compared exactly: only a five-character one can match.
            continuation_count = 0;
            if (base_name_.size() == 5) {
                for (const std::string& entry : file_list_) {
                    if (entry.size() >= 5 && entry.compare(0, 5, base_name_) == 0)
                        continuation_count =
                            std::max(continuation_count, numeric_value(std::string_view(entry).substr(5, 3)));
                }
            }
            if (continuation_count == 0) return fail(LoadError::NoContinuation);
        } else {
            model().opened_continuation = 1;
            model().continuation_prefix = base_name_;
        }
        model().continuation_count = static_cast<Integer>(continuation_count);
        return std::nullopt;
    }

    // The opened file's header gives the block size and the layout, and with
    // the continuation count the size of the whole grid.
    LoadFailure plan_grid() {
        const std::string& opened_path = model().puzzle_path;
        const std::string opened_name = opened_path.substr(opened_path.rfind('/') + 1);
        FileBytes read = read_file_(opened_path);
        if (read.refused) return fail(*read.refused, detail_of(*read.refused, opened_name, read.line));
        if (!read.bytes) return fail(LoadError::Unreadable);
        if (LoadFailure error = refuse_oversized(*read.bytes, opened_name)) return error;
        opened_bytes_ = std::move(read.bytes);
        bool complete_header = false;
        const HeaderLines header = parse_header(*opened_bytes_, &complete_header);
        if (!complete_header) return fail(LoadError::IncompleteHeader);

        const Dimensions dimensions = read_dimensions(header[2]);
        if (dimensions.cols <= 0 || dimensions.rows <= 0) return fail(LoadError::BadDimensions);
        layout_ = read_layout(header);
        const bool horizontal = layout_ == ContinuationLayout::SideBySide;
        // Three-digit slots: both fit an Integer.
        block_cols_ = static_cast<Integer>(dimensions.cols);
        block_rows_ = static_cast<Integer>(dimensions.rows);
        model().continuation_cols = block_cols_;
        model().continuation_rows = block_rows_;

        const Long count = model().continuation_count;
        const std::optional<Integer> grid_cols = horizontal ? checked_product(block_cols_, count) : block_cols_;
        const std::optional<Integer> grid_rows = horizontal ? block_rows_ : checked_product(block_rows_, count);
        if (!grid_cols || !grid_rows || !checked_field_count(*grid_cols, *grid_rows)) return fail(LoadError::TooLarge);
        cols_ = *grid_cols;
        rows_ = *grid_rows;
        model().grid = Grid(cols_, rows_);
        model().numbering = Numbering(cols_, rows_);
        // Each field's start flags, noted as its record is read: the
        // column-wise numbering of a side-by-side puzzle then strides through
        // bytes, not through the fields' strings.
        start_codes_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);

        const std::string& path = model().puzzle_path;
        const auto last_slash = path.rfind('/');
        const std::size_t name_start = last_slash == std::string::npos ? 0 : last_slash + 1;
        loaded_.title_file_name = path.substr(name_start);
        folder_part_ = path.substr(0, name_start);

        progress_.progress_step = static_cast<Long>(cols_) * rows_ * 2 / 150;
        const auto n = static_cast<std::size_t>(count);
        model().continuation_state.assign(n, 0);
        model().continuation_media_index.assign(n, std::string());
        model().continuation_file.assign(n, std::string());
        return std::nullopt;
    }

    // Presence ignores case; the first listed spelling is the one opened.
    void list_names() {
        listed_.reserve(file_list_.size());
        for (std::size_t i = 0; i < file_list_.size(); ++i) listed_.emplace(lower_ascii(file_list_[i]), i);
    }

    // Continuation p's file into its block of the grid; a file that is not in
    // the folder leaves missing fields there.
    LoadFailure read_block(Integer p) {
        PuzzleModel& m = model();
        const auto index = static_cast<std::size_t>(p - 1);
        const ContinuationBlock block = continuation_block(layout_, block_cols_, block_rows_, p);
        const auto col1 = static_cast<Integer>(block.col1);
        const auto col2 = static_cast<Integer>(block.col2);
        const auto row1 = static_cast<Integer>(block.row1);
        const auto row2 = static_cast<Integer>(block.row2);

        const auto found = listed_.find(lower_ascii(block_file_name(m, p)));
        if (found == listed_.end()) {
            m.continuation_state[index] = -1;
            for (Integer r = row1; r <= row2; ++r) {
                for (Integer c = col1; c <= col2; ++c) {
                    m.grid.field_code(c, r) = missing_field;
                    tick();
                }
            }
            return std::nullopt;
        }

        m.continuation_state[index] = p;
        const std::string& listed_name = file_list_[found->second];
        const std::string path = folder_part_ + listed_name;
        m.continuation_file[index] = path;
        std::optional<std::string> own_bytes;
        if (path != m.puzzle_path) {
            FileBytes read = read_file_(path);
            if (read.refused) return fail(*read.refused, detail_of(*read.refused, listed_name, read.line));
            if (!read.bytes) return fail(LoadError::ContinuationUnreadable, listed_name);
            if (LoadFailure error = refuse_oversized(*read.bytes, listed_name)) return error;
            own_bytes = std::move(read.bytes);
        }
        const std::string& name = path != m.puzzle_path ? listed_name : loaded_.title_file_name;
        LineReader lines(own_bytes ? *own_bytes : *opened_bytes_);
        std::string_view line;
        for (int n = 1; n <= header_line_count && lines.next(line); ++n) {
            if (n == 1) m.continuation_media_index[index] = line;
            tick();
        }
        // A short file leaves the rest of its block empty; records beyond the
        // block are not read.
        Long line_number = header_line_count;
        for (Integer r = row1; r <= row2; ++r) {
            for (Integer c = col1; c <= col2; ++c) {
                if (!lines.next(line)) return std::nullopt;
                if (line.size() > max_field_code_line) return line_too_long(name, line_number + 1);
                // Blocks do not overlap: every field is still empty here.
                Field& field = m.grid.at(c, r);
                field.field_code.append(line);
                count_field(line, m);
                tick();
                if (!lines.next(line)) return std::nullopt;
                line_number += 2;
                if (line.size() > max_clue_record_line) return line_too_long(name, line_number);
                if (line.empty()) continue;
                field.clue_record.append(line);
                if (line.find(';') != std::string_view::npos)
                    std::replace(field.clue_record.begin(), field.clue_record.end(), ';', ',');
                start_codes_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
                             static_cast<std::size_t>(c - 1)] = static_cast<unsigned char>(direction_code(line));
            }
        }
        return std::nullopt;
    }

    // The window starts on the opened continuation's block, moved back where
    // the grid ends sooner than the window.
    void place_window() {
        PuzzleModel& m = model();
        const bool horizontal = layout_ == ContinuationLayout::SideBySide;
        const Integer block = horizontal ? block_cols_ : block_rows_;
        const Integer size = horizontal ? cols_ : rows_;
        Long start = static_cast<Long>(m.opened_continuation - 1) * block + 1;
        if (start + window_fields > size) start = size - (window_fields - 1);
        if (start < 1) start = 1;
        m.view_col = horizontal ? static_cast<Integer>(start) : Integer{1};
        m.view_row = horizontal ? Integer{1} : static_cast<Integer>(start);
    }

    LoadFailure number_the_words() {
        PuzzleModel& m = model();
        const std::optional<WordCounts> counts = number_words(start_codes_, layout_, m.numbering);
        if (!counts) return fail(LoadError::TooManyWords);
        // The numbering visits every field once.
        for (Long i = 0, n = static_cast<Long>(cols_) * rows_; i < n; ++i) tick();
        // The statistics count words, as the clue panes and their scroll
        // bars do: one per start flag in the clue records of the files that
        // were found. A word that runs over a continuation edge is one word,
        // counted where it starts; the end of a word whose start lies in a
        // missing continuation is no word. The marks of the field codes are left to the drawing: the
        // third one is the arc around a circled letter, which says nothing
        // about words.
        m.across_count = counts->across;
        m.down_count = counts->down;
        m.continuation_layout = layout_;
        return std::nullopt;
    }

    // The smallest word number in the window and its field.
    LoadFailure find_first_word() {
        const PuzzleModel& m = model();
        loaded_.start_number = no_start_number;
        for (Integer i = 1; i <= window_fields; ++i) {
            for (Integer j = 1; j <= window_fields; ++j) {
                const Long c = m.view_col + i - 1;
                const Long r = m.view_row + j - 1;
                if (c > cols_ || r > rows_) continue;
                const Long number = m.word_number(static_cast<Integer>(c), static_cast<Integer>(r));
                if (number != 0 && number < loaded_.start_number) {
                    loaded_.start_number = number;
                    loaded_.start_col = static_cast<Integer>(c);
                    loaded_.start_row = static_cast<Integer>(r);
                }
            }
        }
        if (loaded_.start_number != no_start_number) return std::nullopt;
        // The window is on the opened block; when its file was not found, say
        // which name was looked for rather than that the window is empty.
        const auto opened = static_cast<std::size_t>(m.opened_continuation - 1);
        if (opened < m.continuation_state.size() && m.continuation_state[opened] < 0)
            return fail(LoadError::BlockFileMissing, block_file_name(m, m.opened_continuation));
        return fail(LoadError::NoWordInWindow);
    }

    const std::string& chosen_name_;
    const std::vector<std::string>& file_list_;
    const FileReader& read_file_;
    const ProgressTick& progress_tick_;

    LoadedPuzzle loaded_;
    LoadProgress progress_;
    std::string base_name_;  // without the continuation digits
    std::optional<std::string> opened_bytes_;
    ContinuationLayout layout_ = ContinuationLayout::None;
    Integer block_cols_ = 0;
    Integer block_rows_ = 0;
    Integer cols_ = 0;
    Integer rows_ = 0;
    std::vector<unsigned char> start_codes_;
    std::string folder_part_;
    std::unordered_map<std::string, std::size_t> listed_;
};

}  // namespace

void LoadProgress::tick() {
    ++progress_done;
    line_due = progress_done >= progress_step;
    if (line_due) {
        progress_done = 0;
        ++progress_x;
    }
}

FileBytes read_puzzle_bytes(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    const int fd = file.get();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The size alone refuses a file too large, without a byte read.
    if (static_cast<std::uintmax_t>(info.st_size) > max_puzzle_file_size)
        return FileBytes::refusal(LoadError::FileTooLarge);
    const auto expected = static_cast<std::size_t>(info.st_size);
    std::string bytes;
    // Room for the whole file at once, so the bytes are never copied; pages
    // not read into are never touched.
    bytes.reserve(expected + 1);
    // The header is judged as it comes in: a giant line in it is refused
    // after the first few kilobytes, and the rest is read only once the nine
    // lines are whole. Reading stops one byte past the largest header while
    // it is incomplete (then one of its lines is too long), and one byte past
    // the largest puzzle for a file that grew since fstat.
    std::size_t want = std::min<std::size_t>(expected + 1, 16 * 1024);
    bool header_judged = false;
    for (;;) {
        const std::size_t old_size = bytes.size();
        const std::size_t limit = header_judged ? max_puzzle_file_size : max_header_size;
        want = std::min(want, limit + 1 - std::min(old_size, limit));
        if (want == 0) want = 1;
        bytes.resize(old_size + want);
        const ssize_t got = read_some(fd, bytes.data() + old_size, want);
        if (got < 0) return std::nullopt;
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (bytes.size() > max_puzzle_file_size) return FileBytes::refusal(LoadError::FileTooLarge);
        if (!header_judged) {
            if (const int line = overlong_header_line(bytes)) {
                FileBytes refused = FileBytes::refusal(LoadError::LineTooLong);
                refused.line = line;
                return refused;
            }
            header_judged = holds_header(bytes);
        }
        if (got == 0) break;
        // Doubling while the header is read keeps judging it linear; after
        // it, the rest of the file in one read.
        want = !header_judged ? bytes.size()
                              : std::max<std::size_t>(expected > bytes.size() ? expected - bytes.size() + 1 : 0, 1 << 16);
    }
    return FileBytes(std::move(bytes));
}

std::optional<std::string> read_file_bytes(const std::string& path) {
    // Only regular files: a directory opens fine and fails on reading, and a
    // named pipe would block the load. The type is checked on the opened
    // file, so a pipe swapped in after the listing cannot block the open.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    const int fd = file.get();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    // The size is a hint: read on until the end, should the file have grown.
    std::size_t want = static_cast<std::size_t>(info.st_size) + 1;
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + want);
        const ssize_t got = read_some(fd, bytes.data() + old_size, want);
        if (got < 0) return std::nullopt;
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (got == 0) break;
        want = 1 << 16;
    }
    return bytes;
}

std::string block_file_name(const PuzzleModel& model, Integer p) {
    if (model.continuation_digits == 3) return model.continuation_prefix + continuation_number_text(p) + ".pzm";
    return model.continuation_prefix + ".pzm";
}

LoadResult read_puzzle(const std::string& folder, const std::string& chosen_name,
                       const std::vector<std::string>& file_list, const FileReader& read_file,
                       const ProgressTick& progress_tick) {
    return PuzzleReading(folder, chosen_name, file_list, read_file, progress_tick).run();
}

}  // namespace kaltis
