// The loader on an in-memory folder made from the input. The input is cut at
// every 0x1E byte: the first part is the chosen file name, then come pairs of
// a listed file name and its bytes. A name starting with "?" is readable but
// not in the listing; one starting with "!" is listed but cannot be read.
//
// Beyond not crashing, a loaded puzzle must keep the model's invariants.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/puzzle_loader.h"

namespace {

using kaltis::Long;

constexpr char separator = '\x1e';
const std::string folder = "/f/";

void require(bool condition) {
    if (!condition) std::abort();
}

void check_invariants(const kaltis::LoadedPuzzle& loaded, Long ticks) {
    using namespace kaltis;
    const PuzzleModel& m = loaded.model;
    const Long fields = static_cast<Long>(m.grid_cols()) * m.grid_rows();
    require(m.grid_cols() >= 1 && m.grid_rows() >= 1 && fields <= max_field_count);
    require(m.continuation_count >= 1 && m.continuation_count <= 999);
    require(static_cast<Long>(m.continuation_state.size()) == m.continuation_count);
    require(m.continuation_media_index.size() == m.continuation_state.size());
    const Long blocks = m.continuation_layout == ContinuationLayout::SideBySide
                            ? static_cast<Long>(m.continuation_cols) * m.continuation_count
                            : static_cast<Long>(m.continuation_rows) * m.continuation_count;
    require(blocks == (m.continuation_layout == ContinuationLayout::SideBySide ? m.grid_cols() : m.grid_rows()));
    require(m.view_col >= 1 && m.view_col <= std::max(1, m.grid_cols() - 14));
    require(m.view_row >= 1 && m.view_row <= std::max(1, m.grid_rows() - 14));
    require(m.numbered_count() >= 1 && m.numbered_count() <= m.numbering.capacity());
    require(loaded.start_number >= 1 && loaded.start_number <= m.numbered_count());
    require(m.word_number(loaded.start_col, loaded.start_row) == loaded.start_number);
    require(m.across_count <= fields && m.down_count <= fields && m.black_field_count <= fields);
    require(m.selection_direction == Direction::Across);
    // Header lines of the files read, their records (or missing fields), and
    // one visit per field.
    require(ticks <= 9L * m.continuation_count + 2 * fields);
    for (Integer r = 1; r <= m.grid_rows(); ++r)
        for (Integer c = 1; c <= m.grid_cols(); ++c)
            require(m.grid.clue_record(c, r).find(';') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const auto end = input.find(separator, begin);
        parts.push_back(input.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }

    const std::string chosen(parts[0]);
    std::vector<std::string> listing;
    std::map<std::string, std::string> files;
    for (std::size_t i = 1; i < parts.size(); i += 2) {
        std::string name(parts[i]);
        const std::string bytes(i + 1 < parts.size() ? parts[i + 1] : std::string_view());
        if (!name.empty() && name[0] == '?') {
            files[folder + name.substr(1)] = bytes;
        } else if (!name.empty() && name[0] == '!') {
            listing.push_back(name.substr(1));
        } else {
            listing.push_back(name);
            files[folder + name] = bytes;
        }
    }

    Long ticks = 0;
    const kaltis::LoadResult result = kaltis::read_puzzle(
        folder, chosen, listing,
        [&files](const std::string& path) -> std::optional<std::string> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second;
        },
        [&ticks](const kaltis::LoadProgress&) { ++ticks; });
    if (result.ok()) check_invariants(*result, ticks);
    return 0;
}
