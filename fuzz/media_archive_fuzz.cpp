// The media archive reader on an index line and archive bytes from the input,
// cut at 0x1E bytes: index, media name, archive. Without a name part the first
// item of the index is extracted; without an archive part the archive is empty.
//
// Every item of the index is read in memory and checked against the layout
// rules; then the named item is extracted through real files into a copy
// folder that already holds a file of the program's own name choice. Nothing
// may appear outside the copy folder, that file must survive, and deleting the
// copy must leave the folder as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/files/media_archive.h"

namespace {

namespace fs = std::filesystem;
using kaltis::MediaSlot;

constexpr char separator = '\x1e';
constexpr std::size_t max_items_read = 64;
const std::string foreign_name = "a.bmp";
const std::string foreign_bytes = "not written by the program";

void require(bool condition) {
    if (!condition) std::abort();
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A sandbox per process: puzzles/x.pzd and copies/ with one foreign file.
struct Sandbox {
    fs::path root;
    fs::path puzzles;
    fs::path copies;

    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "media_archive_fuzz_XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        root = pattern;
        puzzles = root / "puzzles";
        copies = root / "copies";
        fs::create_directories(puzzles);
        fs::create_directories(copies);
        std::ofstream(copies / foreign_name, std::ios::binary) << foreign_bytes;
        std::ofstream(puzzles / "x.pzd", std::ios::binary);
    }
    ~Sandbox() {
        std::error_code error;
        fs::remove_all(root, error);
    }

    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            names.insert(fs::relative(entry.path(), root).string());
        return names;
    }
};

// What the layout rules say a read must give.
void check_read(std::string_view archive, const MediaSlot& slot) {
    std::istringstream in{std::string(archive)};
    std::ostringstream out;
    const kaltis::MediaRead read = kaltis::read_media_item(in, slot, out);
    const std::uint64_t size = archive.size();
    const std::uint64_t scan = slot.offset >= 3 ? slot.offset - 3 : 0;
    std::uint64_t first = scan;
    while (first < size && archive[first] == '0') ++first;
    require(read.found == (first < size));
    require(!read.write_failed);
    if (!read.found) {
        require(out.str().empty() && read.copied == 0);
        return;
    }
    require(read.data_start == first);
    const std::uint64_t available = size - first;
    require(read.truncated == (slot.size > available));
    require(read.copied == std::min(slot.size, available));
    require(out.str() == archive.substr(first, read.copied));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    static const std::set<std::string> clean = sandbox.listing();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto first_cut = input.find(separator);
    const auto second_cut = first_cut == std::string_view::npos ? first_cut : input.find(separator, first_cut + 1);
    const std::string index(input.substr(0, first_cut));
    const bool has_name = first_cut != std::string_view::npos;
    const std::string_view name_part =
        has_name ? input.substr(first_cut + 1, second_cut == std::string_view::npos ? second_cut
                                                                                      : second_cut - first_cut - 1)
                 : std::string_view();
    const std::string_view archive =
        second_cut == std::string_view::npos ? std::string_view() : input.substr(second_cut + 1);

    const std::vector<kaltis::MediaIndexItem> items = kaltis::media_index_items(index);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 1 < items.size()) {
            const std::uint64_t next = items[i].slot.offset + kaltis::media_slot_size(items[i].slot.size);
            require(items[i + 1].slot.offset == std::min<std::uint64_t>(next, 1'000'000'000'000'000'000ULL));
        }
        if (i < max_items_read) check_read(archive, items[i].slot);
    }

    const std::string name = has_name ? std::string(name_part) : (items.empty() ? "" : items[0].name);
    const std::optional<MediaSlot> slot = kaltis::find_media_slot(index, name);
    const auto first_named = std::find_if(items.begin(), items.end(),
                                          [&name](const kaltis::MediaIndexItem& item) { return item.name == name; });
    require(slot.has_value() == (first_named != items.end()));
    if (slot) require(slot->offset == first_named->slot.offset && slot->size == first_named->slot.size);

    {
        std::ofstream out(sandbox.puzzles / "x.pzd", std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    }
    kaltis::PuzzleModel model;
    model.continuation_count = 1;
    model.continuation_cols = 1;
    model.continuation_rows = 1;
    model.continuation_state = {1};
    model.continuation_media_index = {index};
    model.continuation_file = {(sandbox.puzzles / "x.pzm").string()};
    model.highlight.col1 = 1;
    model.highlight.row1 = 1;

    kaltis::MediaResult result = kaltis::extract_media(model, name, sandbox.copies.string());
    const bool safe = kaltis::is_safe_media_name(name);
    if (!safe) require(result.error == kaltis::MediaError::unsafe_name);
    if (result.error == kaltis::MediaError::none) {
        require(safe && slot);
        const fs::path path(result.copy.path);
        require(path.filename() == name);
        const fs::path parent = path.parent_path();
        require(parent == sandbox.copies || (parent.parent_path() == sandbox.copies &&
                                             result.copy.folder == parent.string()));
        require(name != foreign_name || parent != sandbox.copies);
        std::istringstream in{std::string(archive)};
        std::ostringstream expected;
        kaltis::read_media_item(in, *slot, expected);
        require(read_bytes(path) == expected.str());
    } else {
        require(result.copy.none());
    }
    kaltis::delete_media_copy(result.copy);
    require(result.copy.none());
    std::set<std::string> now = sandbox.listing();
    require(now == clean);
    require(read_bytes(sandbox.copies / foreign_name) == foreign_bytes);
    return 0;
}
