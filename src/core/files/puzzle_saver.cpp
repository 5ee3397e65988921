#include "core/files/puzzle_saver.h"

#include <cerrno>
#include <dirent.h>
#include <random>
#include <vector>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "core/files/file_descriptor.h"
#include "core/files/line_reader.h"
#include "core/files/puzzle_format.h"

namespace kaltis {

namespace {

// Removes the temporary file unless the save got as far as renaming it, and
// only while its name in the folder still leads to the file this save
// created. Works through the folder's handle, so a folder moved or swapped
// under its path meanwhile is never touched.
class TemporaryFile {
public:
    TemporaryFile(int folder, std::string name, const struct stat& created)
        : folder_(folder), name_(std::move(name)), created_(created) {}
    ~TemporaryFile() {
        if (!name_.empty() && is_ours()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool is_ours() const {
        struct stat now {};
        return ::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, created_);
    }
    void renamed() { name_.clear(); }

private:
    int folder_;
    std::string name_;
    struct stat created_;
};

// The reason a failed call gives, where it names one of ours.
SaveError reason_of(int error, SaveError otherwise) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return SaveError::DiskFull;
        case EFBIG:
            return SaveError::FileSizeLimit;
        default:
            return otherwise;
    }
}

// Continuation p's fields in the grid; nothing when the model's sizes do not
// describe a block inside the grid.
std::optional<ContinuationBlock> block_of(const PuzzleModel& model, Integer p) {
    const ContinuationBlock b =
        continuation_block(model.continuation_layout, model.continuation_cols, model.continuation_rows, p);
    if (model.continuation_cols < 1 || model.continuation_rows < 1 || b.col2 > model.grid_cols() ||
        b.row2 > model.grid_rows())
        return std::nullopt;
    return b;
}

// Where continuation p was read from. A model that does not record it falls
// back on the name the continuation number gives.
std::string puzzle_file_of(const PuzzleModel& model, Integer p) {
    const auto index = static_cast<std::size_t>(p - 1);
    if (index < model.continuation_file.size() && !model.continuation_file[index].empty())
        return model.continuation_file[index];
    const std::string& path = model.puzzle_path;
    if (model.continuation_digits != 3) return path;
    if (path.size() < 7) return std::string();
    return path.substr(0, path.size() - 7) + continuation_number_text(p) + ".pzm";
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whether the user lets us change the entry. A file or folder with no write
// permission for anyone counts as read-only even for the superuser, who could
// write it anyway.
bool writable(const std::string& path, const struct stat& status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether `bytes` hold `wanted` whole lines, each with its line end.
bool holds_lines(std::string_view bytes, int wanted) {
    LineReader reader(bytes);
    std::string_view line;
    int lines = 0;
    while (lines < wanted && reader.next(line) && reader.line_ended()) ++lines;
    return lines >= wanted;
}

// The nine header lines as the file has them now, read from the locked file.
// Reads only as far as the header goes.
std::optional<HeaderLines> read_header(int fd) {
    std::string bytes;
    std::size_t chunk = 4096;
    while (!holds_lines(bytes, header_line_count)) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + chunk);
        const ssize_t n = read_some(fd, bytes.data() + old_size, chunk);
        if (n < 0) return std::nullopt;
        bytes.resize(old_size + static_cast<std::size_t>(n));
        if (n == 0) break;
        if (chunk < (1u << 20)) chunk *= 2;
    }
    bool complete = false;
    HeaderLines header = parse_header(bytes, &complete);
    if (!complete) return std::nullopt;
    return header;
}

std::string file_bytes(const HeaderLines& header, const PuzzleModel& model, const ContinuationBlock& block) {
    std::string bytes = write_block(header, {});
    const std::size_t header_size = bytes.size();
    std::size_t size = header_size;
    for (Long r = block.row1; r <= block.row2; ++r) {
        for (Long c = block.col1; c <= block.col2; ++c) {
            const Field& field = model.grid.at(static_cast<Integer>(c), static_cast<Integer>(r));
            size += field.field_code.size() + field.clue_record.size() + 4;
        }
    }
    // Sized once and filled by copying: the largest puzzle has 32766 lines.
    bytes.resize(size);
    char* out = bytes.data() + header_size;
    const auto put_line = [&out](const std::string& line) {
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    };
    for (Long r = block.row1; r <= block.row2; ++r) {
        for (Long c = block.col1; c <= block.col2; ++c) {
            const Field& field = model.grid.at(static_cast<Integer>(c), static_cast<Integer>(r));
            put_line(field.field_code);
            put_line(field.clue_record);
        }
    }
    return bytes;
}

std::string name_in_folder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The letters of the part that makes a fallback temporary name unique.
constexpr std::string_view unique_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t unique_length = 6;

// Whether `entry` is a fallback temporary name of the puzzle file `name`:
// "." name "." and six letters or digits.
bool is_fallback_name(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + 2 + unique_length || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.')
        return false;
    for (const char c : entry.substr(name.size() + 2)) {
        if (unique_letters.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// A leftover of a save of `name` that did not finish (the program was killed
// or the machine stopped) is removed: an entry under one of the temporary
// names that is a regular file of this user, not a link. Anything else under
// such a name is left as it is, and never stands in a save's way. Runs under
// the folder's lock, so no other save's live temporary file is among them.
void remove_leftovers(int folder, const std::string& name, const std::string& usual) {
    const auto remove_if_ours = [folder](const char* entry) {
        struct stat status {};
        if (::fstatat(folder, entry, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlinkat(folder, entry, 0);
    };
    remove_if_ours(usual.c_str());
    // The fallback names are found by reading the folder, on a descriptor of
    // its own: closedir closes it.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(entries)) {
        if (is_fallback_name(entry->d_name, name)) found.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& entry : found) remove_if_ours(entry.c_str());
}

// Creates the temporary file in the folder, exclusively and never through a
// link: under the usual name when that is free, else under a fallback name
// unique to this save, so that whatever another program left under the
// usual name (a link, a folder, a file of someone else's) never blocks a save.
std::optional<SaveError> create_temporary(int folder, const std::string& name, const std::string& usual,
                                          FileDescriptor& out, std::string& made) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, unique_letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = usual;
        if (attempt > 0) {
            made = "." + name + ".";
            for (std::size_t i = 0; i < unique_length; ++i) made += unique_letters[pick(random)];
        }
        out = FileDescriptor(::openat(folder, made.c_str(), flags, S_IRUSR | S_IWUSR));
        if (out.valid()) return std::nullopt;
        // A link under the name gives ELOOP, anything else there EEXIST.
        if (errno == EEXIST || errno == ELOOP || errno == EISDIR) continue;
        if (errno == EACCES || errno == EPERM || errno == EROFS) return SaveError::NoFolderPermission;
        return reason_of(errno, SaveError::Other);
    }
    return SaveError::TemporaryNameTaken;
}

enum class LockWait { Taken, TimedOut, Unsupported };

// Waits in the kernel for the exclusive lock of `fd`'s file, until
// `deadline`. A waiter in the kernel is woken the moment the lock is
// released, well before the saver that released it comes back for it, so two
// programs saving in a loop take turns; polling would let one of them shut
// out the other. A blocking flock has no time limit of its own, so it waits
// on a thread of its own: when the time is up, that thread is left to take
// the lock and give it up at once.
LockWait wait_for_lock(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockWait::Taken;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockWait::Unsupported;
        break;
    }
    struct Wait {
        std::mutex mutex;
        std::condition_variable taken;
        bool done = false;
        bool ok = false;
    };
    // The thread's own descriptor of the same open file: the lock is the
    // open file's, and stays until the last descriptor of it is closed.
    FileDescriptor own(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!own.valid()) return LockWait::Unsupported;
    auto wait = std::make_shared<Wait>();
    std::thread([wait, own = std::move(own)]() mutable {
        int result;
        do result = ::flock(own.get(), LOCK_EX);
        while (result != 0 && errno == EINTR);
        const std::lock_guard<std::mutex> hold(wait->mutex);
        wait->done = true;
        wait->ok = result == 0;
        own.close();
        wait->taken.notify_one();
    }).detach();
    std::unique_lock<std::mutex> hold(wait->mutex);
    if (wait->taken.wait_until(hold, deadline, [&] { return wait->done; }))
        return wait->ok ? LockWait::Taken : LockWait::Unsupported;
    return LockWait::TimedOut;
}

// Takes the exclusive lock of the folder the puzzle file is in, waiting until
// `deadline` for another save to finish. Succeeds only when, with the lock
// held, the folder's name still leads to the locked folder.
std::optional<SaveError> lock_folder(const std::string& folder, std::chrono::steady_clock::time_point deadline,
                                     FileDescriptor& locked) {
    for (;;) {
        FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!handle.valid()) return errno == ENOENT ? SaveError::Vanished : SaveError::Other;
        switch (wait_for_lock(handle.get(), deadline)) {
            case LockWait::Taken:
            case LockWait::Unsupported:  // saved unlocked, as before locks
                break;
            case LockWait::TimedOut:
                return SaveError::Busy;
        }
        struct stat held {};
        struct stat now {};
        if (::fstat(handle.get(), &held) != 0) return SaveError::Other;
        if (::stat(folder.c_str(), &now) != 0) return errno == ENOENT ? SaveError::Vanished : SaveError::Other;
        if (same_file(now, held)) {
            locked = std::move(handle);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) return SaveError::Busy;
    }
}

// Opens the puzzle file to read its header; `status` is that file's.
std::optional<SaveError> open_puzzle_file(const std::string& path, FileDescriptor& opened,
                                          struct stat& status) {
    // O_NONBLOCK: should a pipe have taken the file's place, opening it must
    // not wait for a writer.
    opened = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!opened.valid()) {
        if (errno == ENOENT) return SaveError::Vanished;
        if (errno == ELOOP) return SaveError::NotRegularFile;
        if (errno == EACCES) return SaveError::NoFilePermission;
        return SaveError::Other;
    }
    if (::fstat(opened.get(), &status) != 0) return SaveError::Other;
    if (!S_ISREG(status.st_mode)) return SaveError::NotRegularFile;
    return std::nullopt;
}

std::optional<SaveError> save_file(const std::string& path, const PuzzleModel& model, Integer p,
                                   std::chrono::steady_clock::time_point deadline) {
    if (path.empty()) return SaveError::Other;
    const std::string temporary = temporary_file_name(path);
    if (temporary == path) return SaveError::Other;

    // Only a plain file is replaced: renaming over a link would put a file
    // where the link was and leave its target as it is.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? SaveError::Vanished : SaveError::Other;
    if (!S_ISREG(status.st_mode)) return SaveError::NotRegularFile;
    if (!writable(path, status)) return SaveError::NoFilePermission;
    const std::string folder = folder_of(path);
    struct stat folder_status {};
    if (::stat(folder.c_str(), &folder_status) != 0) return SaveError::Vanished;
    if (!writable(folder, folder_status)) return SaveError::NoFolderPermission;

    // Held until the new file is in place: the descriptor closes last.
    FileDescriptor lock;
    if (const auto error = lock_folder(folder, deadline, lock)) return error;

    std::optional<HeaderLines> header;
    {
        FileDescriptor file;
        if (const auto error = open_puzzle_file(path, file, status)) return error;
        header = read_header(file.get());
    }
    if (!header) return SaveError::IncompleteHeader;
    const std::optional<std::string> bytes = continuation_bytes(model, p, *header);
    if (!bytes) return SaveError::Other;

    // Every name from here on is looked up in the locked folder by its
    // handle: the folder the lock is on is the one written into.
    const int into = lock.get();
    const std::string name = name_in_folder(path);
    const std::string usual = name_in_folder(temporary);
    remove_leftovers(into, name, usual);
    FileDescriptor out;
    std::string made;
    if (const auto error = create_temporary(into, name, usual, out, made)) return error;
    struct stat created {};
    if (::fstat(out.get(), &created) != 0) {
        ::unlinkat(into, made.c_str(), 0);
        return SaveError::Other;
    }
    TemporaryFile cleanup(into, made, created);
    // The new file keeps the old one's permissions and, where allowed, owner.
    if (::fchmod(out.get(), status.st_mode & 07777) != 0) return SaveError::Other;
    if (::fchown(out.get(), status.st_uid, status.st_gid) != 0) {
        // Not allowed for an ordinary user saving a file owned by someone else.
    }
    if (!write_all(out.get(), *bytes)) return reason_of(errno, SaveError::Other);
    if (::fsync(out.get()) != 0) return reason_of(errno, SaveError::Other);
    if (!out.close()) return reason_of(errno, SaveError::Other);

    // Only the file this save wrote goes in, and only over the file whose
    // header it holds: a program that does not take the lock may have put
    // its own file under either name meanwhile.
    if (!cleanup.is_ours()) return SaveError::Busy;
    struct stat now {};
    if (::fstatat(into, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? SaveError::Vanished : SaveError::Other;
    if (!same_file(now, status)) return SaveError::Busy;
    // The rename is atomic: a crash leaves the old file or the new one, both
    // complete. The folder is not synced as well; a power cut right after a
    // save may bring back the previous save, never a damaged file.
    if (::renameat(into, made.c_str(), into, name.c_str()) != 0)
        return errno == EACCES || errno == EPERM ? SaveError::NoFolderPermission : SaveError::Other;
    cleanup.renamed();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> continuation_bytes(const PuzzleModel& model, Integer p, const HeaderLines& header) {
    const std::optional<ContinuationBlock> block = block_of(model, p);
    if (!block) return std::nullopt;
    return file_bytes(header, model, *block);
}

std::string temporary_file_name(const std::string& puzzle_file) {
    if (puzzle_file.empty()) return std::string();
    std::string temporary = puzzle_file;
    temporary.back() = 't';
    return temporary;
}

SaveResult save_progress(const PuzzleModel& model, std::chrono::milliseconds lock_wait) {
    SaveResult result;
    // One wait for the whole save: continuations in one folder share its
    // lock, and the user should not wait once per file.
    const auto deadline = std::chrono::steady_clock::now() + lock_wait;
    for (Integer p = 1; p <= model.continuation_count; ++p) {
        const auto index = static_cast<std::size_t>(p - 1);
        if (index >= model.continuation_state.size() || model.continuation_state[index] < 0) continue;
        const std::string path = puzzle_file_of(model, p);
        // A continuation without a block in the grid is not written at all.
        const std::optional<SaveError> error =
            block_of(model, p) ? save_file(path, model, p, deadline) : SaveError::Other;
        if (error)
            result.failed.push_back({*error, path});
        else
            result.saved.push_back(path);
    }
    return result;
}

}  // namespace kaltis
