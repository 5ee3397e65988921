#include "core/files/puzzle_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/puzzle_format.h"
#include "core/model/field_rules.h"

namespace kaltis {

namespace {

// The start value of the search for the window's first word: above any number
// a grid within the field limit can hold.
constexpr Long no_start_number = 250000;

// Cuts lines by the format's rule (CR LF, lone CR or lone LF) without copying,
// so that a file is scanned once, straight into the grid.
class LineCursor {
    static constexpr std::uint64_t ones = 0x0101010101010101u;
    static constexpr std::uint64_t highs = 0x8080808080808080u;
    static bool has_byte(std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (ones * byte);
        return ((x - ones) & ~x & highs) != 0;
    }

public:
    explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

    bool next(std::string_view& line) {
        const std::size_t size = bytes_.size();
        if (pos_ >= size) return false;
        const char* data = bytes_.data();
        std::size_t end = pos_;
        // Eight bytes at a time until a word holds a CR or an LF.
        while (end + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + end, 8);
            if (has_byte(word, '\r') || has_byte(word, '\n')) break;
            end += 8;
        }
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        line = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (end < size && data[end] == '\r' && pos_ < size && data[pos_] == '\n') ++pos_;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Fields read from a file whose code begins with "$": blocked and other
// non-letter fields. Missing fields are made, not read, and do not count.
void count_field(std::string_view code, PuzzleModel& model) {
    if (!code.empty() && code[0] == '$') ++model.black_field_count;
}

LoadResult failure(std::string message) {
    LoadResult result;
    result.error = std::move(message);
    return result;
}

}  // namespace

void LoadProgress::tick() {
    ++progress_done;
    line_due = progress_done >= progress_step;
    if (line_due) {
        progress_done = 0;
        ++progress_x;
    }
}

std::optional<std::string> read_file_bytes(const std::string& path) {
    // Only regular files: a directory opens fine and fails on reading, and a
    // named pipe would block the load. The type is checked on the opened
    // file, so a pipe swapped in after the listing cannot block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    // The size is a hint: read on until the end, should the file have grown.
    std::size_t want = static_cast<std::size_t>(info.st_size) + 1;
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + want);
        const ssize_t got = ::read(fd, bytes.data() + old_size, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(old_size);
            continue;
        }
        if (got < 0) return std::nullopt;
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (got == 0) break;
        want = 1 << 16;
    }
    return bytes;
}

LoadResult read_puzzle(const std::string& folder, const std::string& chosen_name,
                       const std::vector<std::string>& file_list, const FileReader& read_file,
                       const ProgressTick& progress_tick) {
    LoadedPuzzle loaded;
    PuzzleModel& model = loaded.model;
    model.selection_direction = 1;
    model.puzzle_path = folder + chosen_name;

    const auto dot = chosen_name.find('.');
    if (dot == std::string::npos) return failure(load_error::no_extension);
    std::string base_name = chosen_name.substr(0, dot);

    Integer digits = 0;
    for (std::size_t i = base_name.size() >= 3 ? base_name.size() - 3 : 0; i < base_name.size(); ++i) {
        if (is_digit(base_name[i])) ++digits;
    }
    model.continuation_digits = digits;
    const bool in_continuations = digits == 3;

    Long continuation_count = 1;
    if (in_continuations) {
        model.opened_continuation = static_cast<Integer>(numeric_value(std::string_view(base_name).substr(base_name.size() - 3)));
        base_name.resize(base_name.size() - 3);
        model.continuation_prefix = base_name;
        // The prefix is compared exactly: only a five-character one can match.
        continuation_count = 0;
        if (base_name.size() == 5) {
            for (const std::string& entry : file_list) {
                if (entry.size() >= 5 && entry.compare(0, 5, base_name) == 0)
                    continuation_count = std::max(continuation_count, numeric_value(std::string_view(entry).substr(5, 3)));
            }
        }
        if (continuation_count == 0) return failure(load_error::no_continuation);
    } else {
        model.opened_continuation = 1;
        model.continuation_prefix = base_name;
    }
    model.continuation_count = static_cast<Integer>(continuation_count);

    const std::optional<std::string> opened_bytes = read_file(model.puzzle_path);
    if (!opened_bytes) return failure(load_error::unreadable);
    bool complete_header = false;
    const HeaderLines header = parse_header(*opened_bytes, &complete_header);
    if (!complete_header) return failure(load_error::incomplete_header);

    const Dimensions dimensions = read_dimensions(header[2]);
    if (dimensions.cols <= 0 || dimensions.rows <= 0) return failure(load_error::bad_dimensions);
    const ContinuationLayout layout = read_layout(header);
    const bool horizontal = layout == ContinuationLayout::SideBySide;
    const bool vertical = layout == ContinuationLayout::Stacked;
    // Three-digit slots: both fit an Integer.
    const auto block_cols = static_cast<Integer>(dimensions.cols);
    const auto block_rows = static_cast<Integer>(dimensions.rows);
    model.continuation_cols = block_cols;
    model.continuation_rows = block_rows;

    const std::optional<Integer> grid_cols = horizontal ? checked_product(block_cols, continuation_count) : block_cols;
    const std::optional<Integer> grid_rows = horizontal ? block_rows : checked_product(block_rows, continuation_count);
    if (!grid_cols || !grid_rows || !checked_field_count(*grid_cols, *grid_rows))
        return failure(load_error::too_large);
    const Integer cols = *grid_cols;
    const Integer rows = *grid_rows;
    model.grid = Grid(cols, rows);
    model.numbering = Numbering(cols, rows);
    const auto field_index = [cols](Integer c, Integer r) {
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c - 1);
    };
    // Each field's start flags, noted as its record is read: the column-wise
    // numbering of a side-by-side puzzle then strides through bytes, not
    // through the fields' strings.
    std::vector<unsigned char> start_codes(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));

    const auto last_slash = model.puzzle_path.rfind('/');
    const std::size_t name_start = last_slash == std::string::npos ? 0 : last_slash + 1;
    loaded.title_file_name = model.puzzle_path.substr(name_start);
    const std::string folder_part = model.puzzle_path.substr(0, name_start);

    LoadProgress progress;
    progress.progress_step = static_cast<Long>(cols) * rows * 2 / 150;
    const auto tick = [&progress, &progress_tick] {
        if (!progress_tick) return;
        progress.tick();
        progress_tick(progress);
    };

    const auto count = static_cast<std::size_t>(continuation_count);
    model.continuation_state.assign(count, 0);
    model.continuation_media_index.assign(count, std::string());
    model.continuation_file.assign(count, std::string());

    // Presence ignores case; the first listed spelling is the one opened.
    std::unordered_map<std::string, std::size_t> listed;
    listed.reserve(file_list.size());
    for (std::size_t i = 0; i < file_list.size(); ++i) listed.emplace(lower_ascii(file_list[i]), i);

    const auto block_file_name = [&](Integer p) {
        return in_continuations ? model.continuation_prefix + continuation_number_text(p) + ".pzm"
                                : base_name + ".pzm";
    };
    for (Integer p = 1; p <= model.continuation_count; ++p) {
        const std::string name = block_file_name(p);
        const auto index = static_cast<std::size_t>(p - 1);
        const Integer col1 = horizontal ? static_cast<Integer>((p - 1) * block_cols + 1) : Integer{1};
        const Integer col2 = horizontal ? static_cast<Integer>(p * block_cols) : block_cols;
        const Integer row1 = horizontal ? Integer{1} : static_cast<Integer>((p - 1) * block_rows + 1);
        const Integer row2 = horizontal ? block_rows : static_cast<Integer>(p * block_rows);

        const auto found = listed.find(lower_ascii(name));
        if (found == listed.end()) {
            model.continuation_state[index] = -1;
            for (Integer r = row1; r <= row2; ++r) {
                for (Integer c = col1; c <= col2; ++c) {
                    model.grid.field_code(c, r) = missing_field;
                    tick();
                }
            }
            continue;
        }

        model.continuation_state[index] = p;
        const std::string& listed_name = file_list[found->second];
        const std::string path = folder_part + listed_name;
        model.continuation_file[index] = path;
        std::optional<std::string> own_bytes;
        if (path != model.puzzle_path) {
            own_bytes = read_file(path);
            if (!own_bytes) return failure(load_error::continuation_unreadable + listed_name);
        }
        LineCursor lines(own_bytes ? *own_bytes : *opened_bytes);
        std::string_view line;
        for (int n = 1; n <= header_line_count && lines.next(line); ++n) {
            if (n == 1) model.continuation_media_index[index] = line;
            tick();
        }
        // A short file leaves the rest of its block empty.
        bool more = true;
        for (Integer r = row1; more && r <= row2; ++r) {
            for (Integer c = col1; c <= col2; ++c) {
                if (!lines.next(line)) {
                    more = false;
                    break;
                }
                // Blocks do not overlap: every field is still empty here.
                Field& field = model.grid.at(c, r);
                field.field_code.append(line);
                count_field(line, model);
                tick();
                if (!lines.next(line)) {
                    more = false;
                    break;
                }
                if (line.empty()) continue;
                field.clue_record.append(line);
                if (line.find(';') != std::string_view::npos)
                    std::replace(field.clue_record.begin(), field.clue_record.end(), ';', ',');
                start_codes[field_index(c, r)] = static_cast<unsigned char>(direction_code(line));
            }
        }
    }

    if (horizontal) {
        Long view_col = static_cast<Long>(model.opened_continuation - 1) * block_cols + 1;
        if (view_col + window_fields > cols) view_col = cols - (window_fields - 1);
        if (view_col < 1) view_col = 1;
        model.view_col = static_cast<Integer>(view_col);
        model.view_row = 1;
    } else {
        Long view_row = static_cast<Long>(model.opened_continuation - 1) * block_rows + 1;
        if (view_row + window_fields > rows) view_row = rows - (window_fields - 1);
        if (view_row < 1) view_row = 1;
        model.view_col = 1;
        model.view_row = static_cast<Integer>(view_row);
    }

    // Column by column for side-by-side continuations, else row by row.
    const Integer outer_end = horizontal ? cols : rows;
    const Integer inner_end = horizontal ? rows : cols;
    for (Integer outer = 1; outer <= outer_end; ++outer) {
        for (Integer inner = 1; inner <= inner_end; ++inner) {
            const Integer c = horizontal ? outer : inner;
            const Integer r = horizontal ? inner : outer;
            const int code = start_codes[field_index(c, r)];
            if (code != 0) {
                if (!model.numbering.add(c, r, code)) return failure(load_error::too_many_words);
                if (code & 1) ++loaded.across_word_count;
                if (code & 2) ++loaded.down_word_count;
            }
            tick();
        }
    }

    // The statistics count words, as the clue panes do: one per start flag
    // in the clue records of the files that were found. A word that runs over
    // a continuation edge is one word, counted where it starts; the end of a
    // word whose start lies in a missing continuation is no word. The marks
    // of the field codes are left to the drawing: the third one is the arc
    // around a circled letter, which says nothing about words.
    model.across_count = loaded.across_word_count;
    model.down_count = loaded.down_word_count;

    model.continuation_layout = horizontal ? ContinuationLayout::SideBySide
                                : vertical ? ContinuationLayout::Stacked
                                           : ContinuationLayout::None;

    loaded.start_number = no_start_number;
    for (Integer i = 1; i <= window_fields; ++i) {
        for (Integer j = 1; j <= window_fields; ++j) {
            const Long c = model.view_col + i - 1;
            const Long r = model.view_row + j - 1;
            if (c > cols || r > rows) continue;
            const Long number = model.word_number(static_cast<Integer>(c), static_cast<Integer>(r));
            if (number != 0 && number < loaded.start_number) {
                loaded.start_number = number;
                loaded.start_col = static_cast<Integer>(c);
                loaded.start_row = static_cast<Integer>(r);
            }
        }
    }
    if (loaded.start_number == no_start_number) {
        // The window is on the opened block; when its file was not found, say
        // which name was looked for rather than that the window is empty.
        const auto opened = static_cast<std::size_t>(model.opened_continuation - 1);
        if (opened < model.continuation_state.size() && model.continuation_state[opened] < 0)
            return failure(load_error::block_file_missing + block_file_name(model.opened_continuation) +
                           load_error::block_file_missing_reason);
        return failure(load_error::no_word_in_window);
    }

    LoadResult result;
    result.puzzle = std::move(loaded);
    return result;
}

}  // namespace kaltis
