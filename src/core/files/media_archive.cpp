#include "core/files/media_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <thread>
#include <utility>

#include "core/files/ascii_text.h"

namespace kaltis {

namespace {

namespace fs = std::filesystem;

// Sizes and offsets stop here instead of wrapping: far beyond any archive,
// and still a valid stream offset.
constexpr std::uint64_t size_limit = 1'000'000'000'000'000'000ULL;

// The last resort for a name taken by a file the program did not write.
constexpr const char* fresh_folder_prefix = "kaltis_kopija_";
constexpr int fresh_folder_tries = 1000;

// Stream buffers under the 1000-byte copy: a few large system reads and
// writes instead of one per 8 KB keep a big video's copy close to cp's speed.
constexpr std::size_t stream_buffer_size = 1 << 17;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a >= size_limit - std::min(b, size_limit) ? size_limit : a + b;
}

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

Copied copy_bytes(std::istream& in, std::uint64_t archive_size, std::uint64_t start, std::uint64_t size,
                  std::ostream& out) {
    Copied result;
    const std::uint64_t available = archive_size - start;
    std::uint64_t remaining = std::min(size, available);
    result.truncated = size > available;
    in.clear();
    if (!in.seekg(static_cast<std::streamoff>(start))) {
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

// Writes to a file descriptor through one large buffer.
class FdWriter : public std::streambuf {
public:
    FdWriter(int fd, std::size_t size) : fd_(fd), buffer_(size) { reset_buffer(); }
    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type ch) override {
        if (flush_buffer() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return flush_buffer(); }

private:
    void reset_buffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int flush_buffer() {
        if (!write_all(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())))) {
            failed_ = true;
            return -1;
        }
        reset_buffer();
        return 0;
    }

    int fd_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

FileIdentity identity_of(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The entry `name` in the folder, never followed, is still the file `expected`.
bool still_there(int folder, const std::string& name, const FileIdentity& expected) {
    struct stat info {};
    return folder >= 0 && !name.empty() && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           identity_of(info) == expected;
}

// The copy folder, made when missing, opened without following a link in its
// last component, and taken only as the user's own folder closed to others.
MediaError open_copy_folder(const std::string& copy_folder, FileDescriptor& handle) {
    // The folder's mode is set here: it has to be named, never taken as the
    // current folder.
    if (copy_folder.empty()) return MediaError::cannot_write;
    std::string path = copy_folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();  // a trailing "/" would follow a link
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, error);
    ::mkdir(path.c_str(), 0700);  // already there is checked below
    handle = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.valid()) return errno == ELOOP || errno == ENOTDIR ? MediaError::unsafe_folder : MediaError::cannot_write;
    struct stat info {};
    if (::fstat(handle.get(), &info) != 0) return MediaError::cannot_write;
    if (info.st_uid != ::geteuid()) return MediaError::unsafe_folder;
    if ((info.st_mode & 07777) != 0700 && ::fchmod(handle.get(), 0700) != 0) return MediaError::unsafe_folder;
    return MediaError::none;
}

// Every copy has this mode, which a sweep takes as one mark of a copy.
constexpr mode_t copy_mode = 0600;

// A new file of that name in the folder: never an existing file or a link.
// It is locked at once, so that no sweep of another program takes it for a
// leftover; the caller keeps the lock in the copy's record.
int create_copy(int folder, const std::string& name) {
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, copy_mode);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        ::fchmod(fd, copy_mode);  // whatever the umask took away: the mode is part of the mark
    }
    return fd;
}

// A flock on a folder, through an open of its own, held while it lives.
class FolderLock {
public:
    FolderLock(int folder, int operation)
        : handle_(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          held_(handle_.valid() && ::flock(handle_.get(), operation) == 0) {}
    bool held() const { return held_; }

private:
    FileDescriptor handle_;  // closing it lets go of the lock
    bool held_;
};

// The names in a folder read through its handle, "." and ".." left out.
std::vector<std::string> folder_names(int folder) {
    std::vector<std::string> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// A copy a killed run left in the folder: a regular file of the user's with
// a media name, the copies' mode and no other link, which no running program
// holds locked. Removed under its lock, while the name still leads to it.
enum class Sweep { removed, in_use, not_a_copy };

Sweep remove_if_stale(int folder, const std::string& name) {
    if (!is_safe_media_name(name)) return Sweep::not_a_copy;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 07777) != copy_mode || info.st_nlink != 1)
        return Sweep::not_a_copy;
    const FileDescriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !same_file(info, opened)) return Sweep::not_a_copy;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Sweep::in_use : Sweep::not_a_copy;
    if (!still_there(folder, name, identity_of(opened))) return Sweep::not_a_copy;
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? Sweep::removed : Sweep::not_a_copy;
}

void sweep_folder(int folder, StaleCopies& result, bool top) {
    for (const std::string& name : folder_names(folder)) {
        if (top && name.starts_with(fresh_folder_prefix)) {
            struct stat info {};
            if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
                if (info.st_uid != ::geteuid()) continue;
                const FileDescriptor sub(
                    ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                struct stat opened {};
                if (!sub.valid() || ::fstat(sub.get(), &opened) != 0 || !same_file(info, opened)) continue;
                sweep_folder(sub.get(), result, false);
                // Only when empty: a copy another program shows, or anything
                // else, keeps it.
                if (still_there(folder, name, identity_of(opened)) &&
                    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0)
                    ++result.removed;
                continue;
            }
        }
        switch (remove_if_stale(folder, name)) {
            case Sweep::removed: ++result.removed; break;
            case Sweep::in_use: ++result.in_use; break;
            case Sweep::not_a_copy: break;
        }
    }
}

MediaResult failure(MediaError error) {
    MediaResult result;
    result.error = error;
    return result;
}

}  // namespace

bool is_safe_media_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

std::uint64_t media_size_value(std::string_view field) {
    while (!field.empty() && is_blank(field.front())) field.remove_prefix(1);
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        value = value > (size_limit - digit) / 10 ? size_limit : value * 10 + digit;
    }
    return value;
}

std::uint64_t media_slot_size(std::uint64_t size) {
    const std::uint64_t rest = size % media_block_size;
    return rest == 0 ? size : saturating_add(size, media_block_size - rest);
}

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

std::optional<MediaSlot> find_media_slot(std::string_view index, std::string_view name) {
    for (const MediaIndexItem& item : media_index_items(index))
        if (item.name == name) return item.slot;
    return std::nullopt;
}

std::optional<Integer> media_continuation(const PuzzleModel& model, Integer col, Integer row) {
    return continuation_at(model, col, row);
}

std::optional<std::string> media_archive_path(const PuzzleModel& model, Integer k) {
    if (k < 1 || static_cast<std::size_t>(k) > model.continuation_file.size()) return std::nullopt;
    const std::string& file = model.continuation_file[static_cast<std::size_t>(k - 1)];
    if (file.empty()) return std::nullopt;
    const auto slash = file.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = file.substr(0, name_start);
    std::string wanted = file.substr(name_start);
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
        if (name == wanted) return folder + name;
        // Several spellings: the same one every time.
        if (!best || name < *best) best = name;
    }
    if (!best) return std::nullopt;
    return folder + *best;
}

MediaKind media_kind(std::string_view name) {
    std::string kind(name.substr(name.size() >= 3 ? name.size() - 3 : 0));
    kind.erase(std::remove(kind.begin(), kind.end(), ' '), kind.end());
    // A clue whose name ends in ".BMP" has the picture icon in its pane, so
    // it shows the picture too.
    for (char& c : kind)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (kind == "bmp") return MediaKind::Picture;
    if (kind == "txt") return MediaKind::Text;
    if (kind == "wav") return MediaKind::Wave;
    if (kind == "mid") return MediaKind::Midi;
    if (kind == "avi") return MediaKind::Video;
    return MediaKind::Other;
}

std::string_view media_error_text(MediaError error) {
    switch (error) {
        case MediaError::none: return "no error";
        case MediaError::unsafe_name: return "the media name is not a plain file name";
        case MediaError::no_word: return "the selected word's first field is in no continuation";
        case MediaError::not_in_index: return "the continuation's media index does not name the item";
        case MediaError::no_archive: return "the continuation is missing or has no readable media archive";
        case MediaError::beyond_end: return "the media index points at or past the end of the archive";
        case MediaError::cannot_write: return "the copy could not be created or written";
        case MediaError::unsafe_folder: return "the copy folder is a link, not a folder, or not the user's";
    }
    return "unknown error";
}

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
    std::vector<char> archive_buffer(stream_buffer_size);
    std::ifstream archive;
    archive.rdbuf()->pubsetbuf(archive_buffer.data(), static_cast<std::streamsize>(archive_buffer.size()));
    archive.open(archive_path, std::ios::binary);
    if (!archive.is_open()) return failure(MediaError::no_archive);
    const std::optional<std::uint64_t> size = stream_size(archive);
    if (!size) return failure(MediaError::no_archive);
    const std::optional<std::uint64_t> start = data_start(archive, *size, slot.offset);
    if (!start) return failure(MediaError::beyond_end);

    FileDescriptor folder;
    if (const MediaError refused = open_copy_folder(copy_folder, folder); refused != MediaError::none)
        return failure(refused);
    const fs::path folder_path(copy_folder);
    // Shared with other programs making copies, held until this copy is
    // made and locked: a sweep never sees it in between.
    std::optional<FolderLock> making;
    making.emplace(folder.get(), LOCK_SH);

    MediaCopy copy;
    copy.name = media_name;
    FileDescriptor out(create_copy(folder.get(), media_name));
    if (out.valid()) {
        copy.path = (folder_path / media_name).string();
        copy.holder = std::move(folder);
    } else {
        // The name is taken by a file that is not ours: keep the name (the
        // view goes by it) in a folder of our own.
        for (int n = 1; n <= fresh_folder_tries; ++n) {
            const std::string fresh = fresh_folder_prefix + std::to_string(n);
            if (::mkdirat(folder.get(), fresh.c_str(), 0700) != 0) {
                // Already there (perhaps a leftover): not ours to reuse.
                if (errno == EEXIST) continue;
                break;
            }
            FileDescriptor sub(::openat(folder.get(), fresh.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat info {};
            if (sub.valid() && ::fstat(sub.get(), &info) == 0) out = FileDescriptor(create_copy(sub.get(), media_name));
            if (out.valid()) {
                copy.path = (folder_path / fresh / media_name).string();
                copy.folder = (folder_path / fresh).string();
                copy.holder = std::move(sub);
                copy.subfolder_name = fresh;
                copy.subfolder = identity_of(info);
                copy.copy_folder = std::move(folder);
            } else {
                ::unlinkat(folder.get(), fresh.c_str(), AT_REMOVEDIR);
            }
            break;
        }
        if (copy.none()) return failure(MediaError::cannot_write);
    }

    struct stat written {};
    if (::fstat(out.get(), &written) != 0) {
        ::unlinkat(copy.holder.get(), media_name.c_str(), 0);
        copy.path.clear();
        delete_media_copy(copy);
        return failure(MediaError::cannot_write);
    }
    copy.file = identity_of(written);
    // Another open of the same file description keeps the lock while the
    // copy lives; closing the writer below must not let go of it.
    copy.lock = FileDescriptor(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
    making.reset();

    FdWriter writer(out.get(), stream_buffer_size);
    std::ostream stream(&writer);
    const Copied copied = copy_bytes(archive, *size, *start, slot.size, stream);
    stream.flush();
    const bool closed = out.close();
    if (copied.write_failed || stream.fail() || writer.failed() || !closed) {
        delete_media_copy(copy);
        return failure(MediaError::cannot_write);
    }
    MediaResult result;
    result.copy = std::move(copy);
    result.truncated = copied.truncated;
    return result;
}

MediaResult extract_media(const PuzzleModel& model, const std::string& media_name,
                          const std::string& copy_folder) {
    if (!is_safe_media_name(media_name)) return failure(MediaError::unsafe_name);
    const std::optional<Integer> k = media_continuation(model, model.highlight.col1, model.highlight.row1);
    if (!k) return failure(MediaError::no_word);
    const auto slot_index = static_cast<std::size_t>(*k - 1);
    if (slot_index >= model.continuation_media_index.size()) return failure(MediaError::not_in_index);
    const std::optional<MediaSlot> slot = find_media_slot(model.continuation_media_index[slot_index], media_name);
    if (!slot) return failure(MediaError::not_in_index);
    const std::optional<std::string> archive = media_archive_path(model, *k);
    if (!archive) return failure(MediaError::no_archive);
    return copy_media_item(*archive, *slot, media_name, copy_folder);
}

std::string MediaCopy::open_path() const {
    if (none() || !still_there(holder.get(), name, file)) return {};
    const std::string through_handle = "/proc/self/fd/" + std::to_string(holder.get()) + "/" + name;
    struct stat info {};
    if (::stat(through_handle.c_str(), &info) == 0 && identity_of(info) == file) return through_handle;
    if (::stat(path.c_str(), &info) == 0 && identity_of(info) == file) return path;
    return {};
}

StaleCopies remove_stale_media_copies(const std::string& copy_folder) {
    StaleCopies result;
    std::string path = copy_folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return result;
    const FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        result.refused = errno != ENOENT;
        return result;
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0700) {
        result.refused = true;
        return result;
    }
    // Another program making a copy holds the folder for as long as the
    // copy takes to write; the sweep waits for that, up to a while.
    std::optional<FolderLock> sweeping;
    const auto give_up = std::chrono::steady_clock::now() + sweep_lock_wait;
    for (sweeping.emplace(folder.get(), LOCK_EX | LOCK_NB); !sweeping->held();
         sweeping.emplace(folder.get(), LOCK_EX | LOCK_NB)) {
        if (std::chrono::steady_clock::now() >= give_up) return result;  // still busy: next time
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sweep_folder(folder.get(), result, true);
    return result;
}

void delete_media_copy(MediaCopy& copy) {
    if (!copy.none() && still_there(copy.holder.get(), copy.name, copy.file))
        ::unlinkat(copy.holder.get(), copy.name.c_str(), 0);
    // Only while empty, and only the subfolder that was made.
    if (!copy.subfolder_name.empty() && still_there(copy.copy_folder.get(), copy.subfolder_name, copy.subfolder))
        ::unlinkat(copy.copy_folder.get(), copy.subfolder_name.c_str(), AT_REMOVEDIR);
    copy = MediaCopy();
}

}  // namespace kaltis
