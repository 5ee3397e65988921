/*
 * Copies one named media item out of a continuation's archive into a file of its own.
 * extract_media runs the chain: the highlight's first field gives the continuation, that
 * continuation's index gives the item's slot, its file name gives the archive, and copy_media_item
 * writes the bytes. Slot offsets are not stored in the index but summed from the sizes before
 * them, so an index is always read from its start. Failures come back as a MediaError in the
 * result; delete_media_copy takes a finished copy away again.
 */
#include "clues/media_archive.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

namespace kaltis {

namespace {

namespace fs = std::filesystem;

// Sizes and offsets stop here instead of wrapping: far beyond any archive,
// and still a valid stream offset.
constexpr std::uint64_t size_limit = 1'000'000'000'000'000'000ULL;

// The copy is created, never opened over an existing file or link.
#if defined(__cpp_lib_ios_noreplace)
constexpr std::ios::openmode create_new = std::ios::noreplace;
#else
constexpr std::ios::openmode create_new = std::ios::__noreplace;  // libstdc++ before C++23
#endif

// The last resort for a name taken by a file the program did not write.
constexpr const char* fresh_folder_prefix = "kaltis_kopija_";
// Bounds the search for an unused folder name; when all of them are taken the copy fails with
// cannot_write.
constexpr int fresh_folder_tries = 1000;

// Stream buffers under the 1000-byte copy: a few large system reads and
// writes instead of one per 8 KB keep a big video's copy close to cp's speed.
constexpr std::size_t stream_buffer_size = 1 << 17;

// The inner min keeps the subtraction from going below zero when b is beyond the limit; the sum is
// formed only when it stays under the limit, so it cannot wrap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a >= size_limit - std::min(b, size_limit) ? size_limit : a + b;
}

// Independent of the locale: bytes outside A to Z stay as they are, so accented letters in file
// names must match exactly.
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Leaves the stream at its end, so whoever reads next must seek first. The clear drops an
// end-of-file or failure state from an earlier read, which would make the seek fail.
std::optional<std::uint64_t> stream_size(std::istream& in) {
    in.clear();
    if (!in.seekg(0, std::ios::end)) return std::nullopt;
    const std::streamoff end = in.tellg();
    if (end < 0) return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

// The item's first byte: the first byte that is not "0" from three bytes
// before the slot on, or nothing when the archive ends first.
std::optional<std::uint64_t> data_start(std::istream& in, std::uint64_t archive_size, std::uint64_t slot_offset) {
    std::uint64_t pos = slot_offset >= 3 ? slot_offset - 3 : 0;
    if (pos >= archive_size) return std::nullopt;
    in.clear();
    if (!in.seekg(static_cast<std::streamoff>(pos))) return std::nullopt;
    // Reads from the buffer directly, one byte at a time, without touching the stream's state
    // flags. The buffer ends up one byte past the returned position, which is why copy_bytes seeks
    // again.
    std::streambuf& buffer = *in.rdbuf();
    while (pos < archive_size) {
        const auto byte = buffer.sbumpc();
        if (byte == std::char_traits<char>::eof()) return std::nullopt;
        if (byte != '0') return pos;
        ++pos;
    }
    return std::nullopt;
}

struct Copied {
    std::uint64_t bytes = 0;
    bool truncated = false;
    bool write_failed = false;
};

// Copies up to size bytes from start, which must not lie beyond archive_size or the subtraction
// below wraps; data_start only returns positions before the end. With 10000 bytes in the archive,
// start 9000 and size 2500, it copies 1000 and reports truncated.
Copied copy_bytes(std::istream& in, std::uint64_t archive_size, std::uint64_t start, std::uint64_t size,
                  std::ostream& out) {
    Copied result;
    const std::uint64_t available = archive_size - start;
    std::uint64_t remaining = std::min(size, available);
    result.truncated = size > available;
    in.clear();
    if (!in.seekg(static_cast<std::streamoff>(start))) {
        // Nothing could be read: that is a truncation unless the item is empty.
        result.truncated = remaining > 0 || result.truncated;
        return result;
    }
    std::array<char, media_block_size> block;
    while (remaining > 0) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(remaining, block.size()));
        in.read(block.data(), want);
        const std::streamsize got = in.gcount();
        if (got > 0 && !out.write(block.data(), got)) {
            result.write_failed = true;
            return result;
        }
        result.bytes += static_cast<std::uint64_t>(got);
        remaining -= static_cast<std::uint64_t>(got);
        if (got < want) {  // the archive shrank while being read
            result.truncated = true;
            break;
        }
    }
    return result;
}

MediaResult failure(MediaError error) {
    MediaResult result;
    result.error = error;
    return result;
}

}  // namespace

// A name passes only as a single path component, because it is appended to the copy folder as it
// stands. Two dots in a row are refused anywhere, so "a..jpg" fails too.
bool is_safe_media_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Unsigned, so that bytes from 0x80 up do not count as negative and fall under the control
        // character test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// Reads the leading digits after any blanks and ignores the rest: " 120 x" gives 120, a field
// without digits 0.
std::uint64_t media_size_value(std::string_view field) {
    while (!field.empty() && is_blank(field.front())) field.remove_prefix(1);
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the product cannot wrap; once at the limit, the value
        // stays there through further digits.
        value = value > (size_limit - digit) / 10 ? size_limit : value * 10 + digit;
    }
    return value;
}

// The room an item takes in the archive, its size rounded up to whole blocks: with blocks of 1000,
// 2500 takes 3000, 2000 stays 2000 and 0 takes none.
std::uint64_t media_slot_size(std::uint64_t size) {
    const std::uint64_t rest = size % media_block_size;
    return rest == 0 ? size : saturating_add(size, media_block_size - rest);
}

// With blocks of 1000, "x/a.jpg/2500/b.wav/700" gives a.jpg at offset 0 and b.wav at 3000. A last
// name without a size field gets size 0; an index without any "/" gives no items.
std::vector<MediaIndexItem> media_index_items(std::string_view index) {
    std::vector<std::string_view> fields;
    for (std::size_t begin = 0;;) {
        const auto end = index.find('/', begin);
        fields.push_back(index.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    std::vector<MediaIndexItem> items;
    std::uint64_t offset = 0;
    // fields[0] is the uninterpreted first field; then name, size, name, size ...
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        MediaIndexItem item;
        item.name = std::string(fields[i]);
        item.slot.offset = offset;
        item.slot.size = i + 1 < fields.size() ? media_size_value(fields[i + 1]) : 0;
        offset = saturating_add(offset, media_slot_size(item.slot.size));
        items.push_back(std::move(item));
    }
    return items;
}

// Names are compared byte for byte, case included, and the first of several equal names wins.
std::optional<MediaSlot> find_media_slot(std::string_view index, std::string_view name) {
    for (const MediaIndexItem& item : media_index_items(index))
        if (item.name == name) return item.slot;
    return std::nullopt;
}

std::optional<Integer> media_continuation(const PuzzleModel& model, Integer col, Integer row) {
    // A layout without flags stacks its continuations (as the loader places
    // them), so the row decides there too.
    const bool side_by_side = model.continuation_layout == ContinuationLayout::SideBySide;
    const Long position = side_by_side ? col : row;
    const Long block = side_by_side ? model.continuation_cols : model.continuation_rows;
    if (position < 1 || block < 1) return std::nullopt;
    // Rounds up, since columns and rows count from 1: with blocks of 20, position 20 belongs to
    // continuation 1 and position 21 to continuation 2.
    const Long k = (position + block - 1) / block;
    if (k > model.continuation_count) return std::nullopt;
    return static_cast<Integer>(k);
}

// The archive lies in the folder of continuation k's file under the same name with the extension
// .pzd. The folder is searched ignoring ASCII case, and the path returned has the spelling found
// on disk.
std::optional<std::string> media_archive_path(const PuzzleModel& model, Integer k) {
    if (k < 1 || static_cast<std::size_t>(k) > model.continuation_file.size()) return std::nullopt;
    const std::string& file = model.continuation_file[static_cast<std::size_t>(k - 1)];
    if (file.empty()) return std::nullopt;
    const auto slash = file.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = file.substr(0, name_start);
    std::string wanted = file.substr(name_start);
    // Looked for after the folder has been split off, so a dot in a folder name is not taken for
    // the extension's.
    const auto dot = wanted.rfind('.');
    if (dot != std::string::npos) wanted.resize(dot);
    wanted += ".pzd";

    std::error_code error;
    std::optional<std::string> best;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : fs::path(folder), error)) {
        const std::string name = entry.path().filename().string();
        if (!equal_ignoring_case(name, wanted)) continue;
        std::error_code type_error;
        if (!entry.is_regular_file(type_error)) continue;
        // An exact spelling ends the search at once, ahead of any other.
        if (name == wanted) return folder + name;
        // Several spellings: the same one every time.
        if (!best || name < *best) best = name;
    }
    if (!best) return std::nullopt;
    return folder + *best;
}

// The last three characters without their spaces, case kept: "photo.jpg" gives "jpg". A shorter
// name is taken whole.
std::string media_kind(std::string_view name) {
    std::string kind(name.substr(name.size() >= 3 ? name.size() - 3 : 0));
    kind.erase(std::remove(kind.begin(), kind.end(), ' '), kind.end());
    return kind;
}

// The same reading as copy_media_item, into any output stream. found stays unset when the
// archive's size cannot be told or no data begins at the slot.
MediaRead read_media_item(std::istream& archive, const MediaSlot& slot, std::ostream& out) {
    MediaRead read;
    const std::optional<std::uint64_t> size = stream_size(archive);
    if (!size) return read;
    const std::optional<std::uint64_t> start = data_start(archive, *size, slot.offset);
    if (!start) return read;
    read.found = true;
    read.data_start = *start;
    const Copied copied = copy_bytes(archive, *size, *start, slot.size, out);
    read.copied = copied.bytes;
    read.truncated = copied.truncated;
    read.write_failed = copied.write_failed;
    return read;
}

MediaResult copy_media_item(const std::string& archive_path, const MediaSlot& slot,
                            const std::string& media_name, const std::string& copy_folder) {
    if (!is_safe_media_name(media_name)) return failure(MediaError::unsafe_name);
    // Declared before the stream that uses it, so that it outlives the stream; libstdc++ takes the
    // buffer only when it is set before the file is opened.
    std::vector<char> archive_buffer(stream_buffer_size);
    std::ifstream archive;
    archive.rdbuf()->pubsetbuf(archive_buffer.data(), static_cast<std::streamsize>(archive_buffer.size()));
    archive.open(archive_path, std::ios::binary);
    if (!archive.is_open()) return failure(MediaError::no_archive);
    const std::optional<std::uint64_t> size = stream_size(archive);
    if (!size) return failure(MediaError::no_archive);
    const std::optional<std::uint64_t> start = data_start(archive, *size, slot.offset);
    // Both archive checks come before any folder is made, so a failure up to here leaves nothing
    // on the disk.
    if (!start) return failure(MediaError::beyond_end);

    const fs::path folder(copy_folder.empty() ? "." : copy_folder);
    std::error_code error;
    // The error is not looked at: if the folder is unusable, the opening below fails and leads to
    // cannot_write.
    fs::create_directories(folder, error);

    MediaCopy copy;
    std::vector<char> copy_buffer(stream_buffer_size);
    const auto open_new = [&media_name, &copy_buffer](const fs::path& in_folder, std::ofstream& out) {
        out.rdbuf()->pubsetbuf(copy_buffer.data(), static_cast<std::streamsize>(copy_buffer.size()));
        out.open(in_folder / media_name, std::ios::binary | std::ios::out | create_new);
        return out.is_open();
    };
    std::ofstream out;
    if (open_new(folder, out)) {
        copy.path = (folder / media_name).string();
    } else {
        // The name is taken by a file that is not ours: keep the name (the
        // view goes by it) in a folder of our own.
        for (int n = 1; n <= fresh_folder_tries; ++n) {
            const fs::path fresh = folder / (fresh_folder_prefix + std::to_string(n));
            error.clear();
            if (!fs::create_directory(fresh, error)) {
                // Already there (perhaps a leftover): not ours to reuse.
                if (!error || error == std::errc::file_exists) continue;
                // Any other error, such as no write permission, would meet the next number as
                // well.
                break;
            }
            if (open_new(fresh, out)) {
                copy.path = (fresh / media_name).string();
                // Set only for a folder made here, so delete_media_copy never removes the caller's
                // copy folder.
                copy.folder = fresh.string();
            } else {
                fs::remove(fresh, error);
            }
            break;
        }
        if (copy.empty()) return failure(MediaError::cannot_write);
    }

    const Copied copied = copy_bytes(archive, *size, *start, slot.size, out);
    // Closing writes out what is still buffered, so a full disk may show only now; fail is
    // therefore asked after it.
    out.close();
    if (copied.write_failed || out.fail()) {
        delete_media_copy(copy);
        return failure(MediaError::cannot_write);
    }
    MediaResult result;
    result.copy = std::move(copy);
    result.truncated = copied.truncated;
    return result;
}

// Each step has its own error: no continuation under the highlight gives no_word, a name missing
// from the index not_in_index, no archive file no_archive.
MediaResult extract_media(const PuzzleModel& model, const std::string& media_name,
                          const std::string& copy_folder) {
    if (!is_safe_media_name(media_name)) return failure(MediaError::unsafe_name);
    const std::optional<Integer> k = media_continuation(model, model.highlight_col1, model.highlight_row1);
    if (!k) return failure(MediaError::no_word);
    const auto slot_index = static_cast<std::size_t>(*k - 1);
    if (slot_index >= model.continuation_media_index.size()) return failure(MediaError::not_in_index);
    const std::optional<MediaSlot> slot = find_media_slot(model.continuation_media_index[slot_index], media_name);
    if (!slot) return failure(MediaError::not_in_index);
    const std::optional<std::string> archive = media_archive_path(model, *k);
    if (!archive) return failure(MediaError::no_archive);
    return copy_media_item(*archive, *slot, media_name, copy_folder);
}

// The file goes first, since a folder can be removed only once it is empty. Resetting the copy
// makes a second call do nothing.
void delete_media_copy(MediaCopy& copy) {
    std::error_code error;
    if (!copy.path.empty()) fs::remove(copy.path, error);
    if (!copy.folder.empty()) fs::remove(copy.folder, error);  // only while empty
    copy = MediaCopy();
}

}  // namespace kaltis
