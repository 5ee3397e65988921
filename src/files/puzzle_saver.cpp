#include "files/puzzle_saver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "files/puzzle_format.h"

namespace kaltis {

namespace {

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close(2)'s own result: a delayed write error can show up only here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the save got as far as renaming it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) : path_(path) {}
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void renamed() { path_.clear(); }

private:
    std::string path_;
};

struct Block {
    Integer col1, col2, row1, row2;
};

// Continuation p's fields in the grid; nothing when the model's sizes do not
// describe a block inside the grid.
std::optional<Block> block_of(const PuzzleModel& model, Integer p) {
    const Long cols = model.continuation_cols;
    const Long rows = model.continuation_rows;
    Long col1 = 1, col2 = cols, row1 = 1, row2 = rows;
    if (model.continuation_layout == ContinuationLayout::SideBySide) {
        col1 = (p - 1) * cols + 1;
        col2 = p * cols;
    } else {
        row1 = (p - 1) * rows + 1;
        row2 = p * rows;
    }
    if (cols < 1 || rows < 1 || col2 > model.grid_cols() || row2 > model.grid_rows()) return std::nullopt;
    return Block{static_cast<Integer>(col1), static_cast<Integer>(col2), static_cast<Integer>(row1),
                 static_cast<Integer>(row2)};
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

// The format's line ends (CR LF, lone CR, lone LF) up to `wanted`.
bool holds_lines(std::string_view bytes, int wanted) {
    int lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (bytes[i] != '\n') {
            continue;
        }
        if (++lines >= wanted) return true;
    }
    return false;
}

// The nine header lines as the file has them now. Reads only as far as the
// header goes.
std::optional<HeaderLines> read_header(const std::string& path) {
    // O_NONBLOCK: should a pipe have taken the file's place, opening it must
    // not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    std::string bytes;
    std::size_t chunk = 4096;
    while (!holds_lines(bytes, header_line_count)) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + chunk);
        const ssize_t n = ::read(file.get(), bytes.data() + old_size, chunk);
        if (n < 0 && errno == EINTR) {
            bytes.resize(old_size);
            continue;
        }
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

std::string file_bytes(const HeaderLines& header, const PuzzleModel& model, const Block& block) {
    std::string bytes = write_block(header, {});
    const std::size_t header_size = bytes.size();
    std::size_t size = header_size;
    for (Integer r = block.row1; r <= block.row2; ++r) {
        for (Integer c = block.col1; c <= block.col2; ++c) {
            const Field& field = model.grid.at(c, r);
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
    for (Integer r = block.row1; r <= block.row2; ++r) {
        for (Integer c = block.col1; c <= block.col2; ++c) {
            const Field& field = model.grid.at(c, r);
            put_line(field.field_code);
            put_line(field.clue_record);
        }
    }
    return bytes;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A leftover of an interrupted save is removed; anything but a regular file
// under that name is not ours to touch.
bool clear_temporary_name(const std::string& temporary) {
    struct stat status {};
    if (::lstat(temporary.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISREG(status.st_mode)) return false;
    return ::unlink(temporary.c_str()) == 0 || errno == ENOENT;
}

bool save_file(const std::string& path, const PuzzleModel& model, const Block& block) {
    if (path.empty()) return false;
    const std::string temporary = temporary_file_name(path);
    if (temporary == path) return false;

    // Only a plain file is replaced: renaming over a link would put a file
    // where the link was and leave its target as it is.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (!writable(path, status)) return false;
    const std::string folder = folder_of(path);
    struct stat folder_status {};
    if (::stat(folder.c_str(), &folder_status) != 0 || !writable(folder, folder_status)) return false;

    const std::optional<HeaderLines> header = read_header(path);
    if (!header) return false;
    const std::string bytes = file_bytes(*header, model, block);

    if (!clear_temporary_name(temporary)) return false;
    // O_EXCL: never opens something that appeared under the name meanwhile.
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!out.valid()) return false;
    TemporaryFile cleanup(temporary);
    // The new file keeps the old one's permissions and, where allowed, owner.
    if (::fchmod(out.get(), status.st_mode & 07777) != 0) return false;
    if (::fchown(out.get(), status.st_uid, status.st_gid) != 0) {
        // Not allowed for an ordinary user saving a file owned by someone else.
    }
    if (!write_all(out.get(), bytes)) return false;
    if (::fsync(out.get()) != 0) return false;
    if (!out.close()) return false;
    // The rename is atomic: a crash leaves the old file or the new one, both
    // complete. The folder is not synced as well; a power cut right after a
    // save may bring back the previous save, never a damaged file.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return false;
    cleanup.renamed();
    return true;
}

}  // namespace

std::string temporary_file_name(const std::string& puzzle_file) {
    if (puzzle_file.empty()) return std::string();
    std::string temporary = puzzle_file;
    temporary.back() = 't';
    return temporary;
}

SaveResult save_progress(const PuzzleModel& model) {
    SaveResult result;
    for (Integer p = 1; p <= model.continuation_count; ++p) {
        const auto index = static_cast<std::size_t>(p - 1);
        if (index >= model.continuation_state.size() || model.continuation_state[index] < 0) continue;
        const std::string path = puzzle_file_of(model, p);
        const std::optional<Block> block = block_of(model, p);
        if (block && save_file(path, model, *block))
            result.saved.push_back(path);
        else
            result.failed.push_back(path);
    }
    return result;
}

}  // namespace kaltis
