/*
 * Turns a puzzle's unsaved letters into one text file in a private folder and brings them back
 * later. Writing goes from puzzle_identity through compose_recovery to write_recovery, under the
 * name that recovery_file_name derives. Reading goes the other way: read_recovery gives raw bytes,
 * parse_recovery checks their form alone, recovery_fault compares them with the loaded puzzle, and
 * restore_letters may run only once that found nothing. The three file functions share open_folder
 * and work through its handle, so later steps stay in the very folder that was checked.
 */
#include "core/files/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/files/file_descriptor.h"
#include "core/files/unsaved_letters.h"
#include "core/model/field_rules.h"
#include "core/solving/letters.h"

namespace kaltis {

namespace {

// Holds no LF: the writer and the parser both put it at the start of the next part, "\nputanja ".
constexpr std::string_view magic_line = "KALTIS obnova 1";
// A path longer than the system's longest is not one.
constexpr std::size_t path_limit = 4096;

constexpr char hex_digits[] = "0123456789abcdef";

// Two lower-case digits a byte, high half first: byte 0x2f becomes "2f". The cast to unsigned
// keeps bytes above 127 from giving a negative index.
std::string hex_of(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(hex_digits[b >> 4]);
        text.push_back(hex_digits[b & 15]);
    }
    return text;
}

// Fills the 16 places from the right, so small values keep their leading zeros: 0x2f ends in
// "002f". The parser relies on this fixed width.
std::string hex_of(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = hex_digits[value & 15];
    return text;
}

// Capitals give -1 as well, since hex_of writes none.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes hex_of for bytes; an odd length or one bad digit refuses the whole text, while an empty
// text gives empty bytes.
std::optional<std::string> bytes_of_hex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_value(text[i]);
        const int low = hex_value(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// Reads the file's parts in order; every step fails on anything unexpected.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool literal(std::string_view text) {
        // substr stops at the end of the bytes, so a file cut short compares unequal here instead
        // of being read past its end.
        if (rest_.substr(0, text.size()) != text) return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    // Up to the next LF, which is taken too; at most `limit` bytes before it.
    std::optional<std::string_view> line(std::size_t limit) {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos || end > limit) return std::nullopt;
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return text;
    }
    // Exactly `size` bytes, then LF.
    std::optional<std::string_view> counted(std::size_t size) {
        // The size is checked first, which keeps rest_[size] within the bytes. An LF among the
        // counted bytes does not end them.
        if (rest_.size() < size + 1 || rest_[size] != '\n') return std::nullopt;
        const std::string_view text = rest_.substr(0, size);
        rest_.remove_prefix(size + 1);
        return text;
    }
    bool at_end() const { return rest_.empty(); }

private:
    // What is still unread. It and the views handed out point into the caller's bytes, which must
    // outlive them.
    std::string_view rest_;
};

// 1 to 5 decimal digits.
std::optional<Long> small_number(std::string_view text) {
    // Five digits keep the value at 99999 or less, so the sum below cannot overflow.
    if (text.empty() || text.size() > 5) return std::nullopt;
    Long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Reads errno, so it must be called before any other system call can change it.
std::string why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Opens the folder; with `make`, makes it and its missing parents first.
// `missing` is set (with no error) when it is not there and not to be made.
std::optional<std::string> open_folder(const std::string& folder, bool make, FileDescriptor& opened, bool& missing) {
    missing = false;
    // Slashes at the end are dropped, because with one there the system would resolve a link in
    // the last place despite O_NOFOLLOW. "/" itself stays.
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path[0] != '/') return "no state folder";
    if (make) {
        // Makes one level a round: "/a/b/c" gives "/a", "/a/b", then, with no slash left, the
        // whole path. EEXIST is accepted for each; if the last is there but is no folder, the open
        // below fails.
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string part = path.substr(0, slash);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return why(part.c_str());
            if (slash == std::string::npos) break;
        }
    }
    // O_NOFOLLOW: a link put under the folder's name is not followed.
    opened = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid()) {
        // When only reading or removing, an absent folder simply means there is no recovery file.
        if (errno == ENOENT && !make) {
            missing = true;
            return std::nullopt;
        }
        return why(path.c_str());
    }
    struct stat status {};
    // Asks the open handle and not the path, so the owner and mode belong to the folder that is
    // used from here on.
    if (::fstat(opened.get(), &status) != 0) return why(path.c_str());
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return path + ": not a folder of the user's own";
    if ((status.st_mode & 077) != 0 && ::fchmod(opened.get(), 0700) != 0) return why(path.c_str());
    return std::nullopt;
}

// Names are resolved against the folder's handle, and a slash or ".." would lead out of it.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

// The product wraps modulo 2^64, as the hash needs. Results are kept in file names and in the
// files, so a change here would leave existing recovery files unfound or refused.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t header_hash(const HeaderLines& header) {
    std::string joined;
    // The LF keeps line borders in the hash: "ab", "c" and "a", "bc" would otherwise join to the
    // same bytes.
    for (const std::string& line : header) joined += line + '\n';
    return fnv1a(joined);
}

std::string identity_file(const PuzzleModel& model) {
    for (std::size_t i = 0; i < model.continuation_file.size(); ++i) {
        // An index past the end of continuation_state counts as not present, as does a negative
        // state.
        const bool present = i < model.continuation_state.size() && model.continuation_state[i] >= 0;
        if (present && !model.continuation_file[i].empty()) return model.continuation_file[i];
    }
    return {};
}

std::optional<PuzzleIdentity> puzzle_identity(const PuzzleModel& model, const HeaderLines& identity_file_header) {
    const std::string file = identity_file(model);
    if (file.empty()) return std::nullopt;
    // realpath allocates the result with malloc, hence free as the deleter; it gives null when the
    // file is not there.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    PuzzleIdentity identity;
    identity.real_path = real.get();
    identity.header_hash = header_hash(identity_file_header);
    identity.cols = model.grid_cols();
    identity.rows = model.grid_rows();
    return identity;
}

// Two paths could share a hash and so a name; the full path inside the file lets recovery_fault
// tell them apart.
std::string recovery_file_name(const PuzzleIdentity& identity) {
    return "obnova-" + hex_of(fnv1a(identity.real_path)) + ".txt";
}

// The order and spelling of the parts must match parse_recovery exactly. The path is written as
// hexadecimal because it may hold any byte, even LF, while the letters go in raw and are found
// again by count.
std::string compose_recovery(const Recovery& r) {
    std::string text;
    text.reserve(64 + r.identity.real_path.size() * 2 + r.saved.size() + r.entered.size());
    text += magic_line;
    text += "\nputanja " + hex_of(r.identity.real_path);
    text += "\nzaglavlje " + hex_of(r.identity.header_hash);
    text += "\nmreza " + std::to_string(r.identity.cols) + " " + std::to_string(r.identity.rows);
    text += "\nsnimljeno " + r.saved;
    text += "\nupisano " + r.entered + "\n";
    return text;
}

std::string_view recovery_error_text(RecoveryError error) {
    switch (error) {
        case RecoveryError::Malformed:
            return "not a recovery file, or cut short";
        case RecoveryError::OtherPuzzle:
            return "written for another puzzle";
        case RecoveryError::HeaderChanged:
            return "the puzzle's header has changed since";
        case RecoveryError::SizeChanged:
            return "the puzzle's size has changed since";
        case RecoveryError::SavedSince:
            return "the puzzle's files hold other letters since";
        case RecoveryError::NothingToRestore:
            return "nothing to restore";
        case RecoveryError::BadLetter:
            return "a letter the program could not have entered";
    }
    return "unknown";
}

Result<Recovery, RecoveryError> parse_recovery(std::string_view bytes) {
    const Error<RecoveryError> malformed{RecoveryError::Malformed, {}};
    if (bytes.size() > recovery_size_limit) return malformed;
    Reader in(bytes);
    Recovery r;
    if (!in.literal(magic_line) || !in.literal("\nputanja ")) return malformed;
    // Two digits for each byte of the longest path.
    const auto path_hex = in.line(path_limit * 2);
    const auto path = path_hex ? bytes_of_hex(*path_hex) : std::nullopt;
    // Only what realpath could have given passes: an absolute path without a zero byte.
    if (!path || path->empty() || (*path)[0] != '/' || path->find('\0') != std::string::npos) return malformed;
    r.identity.real_path = *path;

    if (!in.literal("zaglavlje ")) return malformed;
    // The limit alone would let shorter lines through, so the length is compared as well.
    const auto hash_hex = in.line(16);
    const auto hash = hash_hex && hash_hex->size() == 16 ? bytes_of_hex(*hash_hex) : std::nullopt;
    if (!hash) return malformed;
    // Puts the eight bytes together with the highest first, as hex_of wrote them: 01 then 02 gives
    // 0x0102.
    for (const char c : *hash) r.identity.header_hash = (r.identity.header_hash << 8) | static_cast<unsigned char>(c);

    if (!in.literal("mreza ")) return malformed;
    // Two numbers of five digits and a blank make 11.
    const auto size_line = in.line(11);
    if (!size_line) return malformed;
    const std::size_t blank = size_line->find(' ');
    if (blank == std::string_view::npos) return malformed;
    const auto cols = small_number(size_line->substr(0, blank));
    // Everything after the first blank must be digits, so a second blank or a third number is
    // refused.
    const auto rows = small_number(size_line->substr(blank + 1));
    if (!cols || !rows || *cols < 1 || *rows < 1 || !checked_field_count(*cols, *rows)) return malformed;
    r.identity.cols = static_cast<Integer>(*cols);
    r.identity.rows = static_cast<Integer>(*rows);
    // The count the letter lines must have: 15 by 10 means exactly 150 bytes each. It is formed
    // only after checked_field_count has accepted the size.
    const auto fields = static_cast<std::size_t>(*cols) * static_cast<std::size_t>(*rows);

    if (!in.literal("snimljeno ")) return malformed;
    const auto saved = in.counted(fields);
    if (!saved || !in.literal("upisano ")) return malformed;
    const auto entered = in.counted(fields);
    // Bytes after the last LF refuse the file too.
    if (!entered || !in.at_end()) return malformed;
    r.saved = *saved;
    r.entered = *entered;
    return r;
}

// The grid must still hold the letters as loaded, so call this before anything is entered. The
// first difference found decides the error, and the checks go from the whole puzzle down to the
// single field.
std::optional<RecoveryError> recovery_fault(const Recovery& recovery, const PuzzleModel& model,
                                           const PuzzleIdentity& identity) {
    const PuzzleIdentity& written = recovery.identity;
    if (written.real_path != identity.real_path) return RecoveryError::OtherPuzzle;
    if (written.header_hash != identity.header_hash) return RecoveryError::HeaderChanged;
    // The size is compared with the model too, since the loops below walk the model's grid while
    // indexing the recovery's letters.
    if (written.cols != identity.cols || written.rows != identity.rows || written.cols != model.grid_cols() ||
        written.rows != model.grid_rows())
        return RecoveryError::SizeChanged;
    const std::string loaded = entered_letters(model.grid);
    if (recovery.saved.size() != loaded.size() || recovery.entered.size() != loaded.size())
        return RecoveryError::SizeChanged;
    if (recovery.saved != loaded) return RecoveryError::SavedSince;
    if (recovery.entered == loaded) return RecoveryError::NothingToRestore;
    std::size_t at = 0;
    for (Integer r = 1; r <= model.grid_rows(); ++r) {
        for (Integer c = 1; c <= model.grid_cols(); ++c, ++at) {
            const char letter = recovery.entered[at];
            // Erasing a letter is always allowed, and one that is already there needs no check as
            // it changes nothing.
            if (letter == no_entered_letter || letter == loaded[at]) continue;
            const std::string& code = model.grid.field_code(c, r);
            if (!is_letter_field(code)) return RecoveryError::BadLetter;
            // The solution letter is let through even when is_letter refuses it.
            if (!is_letter(letter) && solution_letter(code) != letter) return RecoveryError::BadLetter;
        }
    }
    return std::nullopt;
}

void restore_letters(Grid& grid, const std::string& entered) {
    std::size_t at = 0;
    for (Integer r = 1; r <= grid.rows(); ++r) {
        for (Integer c = 1; c <= grid.cols(); ++c, ++at) {
            // With too short a string the remaining fields keep what they have.
            if (at >= entered.size()) return;
            std::string& code = grid.field_code(c, r);
            if (!is_letter_field(code)) continue;
            // No letter in the recovery means the field was empty when it was written, so a letter
            // loaded from the puzzle's files is taken out again.
            if (entered[at] == no_entered_letter) clear_entered_letter(code);
            else set_entered_letter(code, entered[at]);
        }
    }
}

std::string recovery_folder() { return recovery_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

std::string recovery_folder(const char* state, const char* home) {
    // A relative XDG_STATE_HOME is to be ignored.
    if (state != nullptr && state[0] == '/') return with_slash(state) + "kaltis/";
    // An empty HOME fails the test on its first character and falls through to "", which
    // open_folder then reports as "no state folder".
    if (home != nullptr && home[0] == '/') return with_slash(home) + ".local/state/kaltis/";
    return {};
}

std::optional<std::string> write_recovery(const std::string& folder, const std::string& name, std::string_view bytes) {
    if (!plain_name(name)) return "not a plain file name: " + name;
    FileDescriptor dir;
    bool missing = false;
    if (auto error = open_folder(folder, true, dir, missing)) return error;
    // In the same folder as the final name, so that the rename can replace the old file in one
    // step.
    const std::string temporary = name + ".tmp";
    // A leftover of a write that was cut short; the folder is the user's own
    // and this program's alone.
    struct stat left {};
    if (::fstatat(dir.get(), temporary.c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0)
        ::unlinkat(dir.get(), temporary.c_str(), 0);
    // O_EXCL fails if the name exists, which is why a leftover has to be removed first.
    FileDescriptor out(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid()) return why(temporary.c_str());
    // The contents are synced before the rename, so the final name is not given to data that may
    // not have reached the disk.
    bool ok = write_all(out.get(), bytes) && ::fsync(out.get()) == 0;
    std::string error = ok ? std::string() : why(temporary.c_str());
    // Closing can report a late write error; it counts only if nothing failed before, so the first
    // error is the one returned.
    if (!out.close() && ok) {
        ok = false;
        error = why(temporary.c_str());
    }
    if (ok && ::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
        ok = false;
        error = why(name.c_str());
    }
    // Up to here a recovery file from an earlier write is untouched under its name. The error text
    // is already made, as unlinkat may change errno.
    if (!ok) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return error;
    }
    // The new name itself survives a power cut only once the folder is synced.
    ::fsync(dir.get());
    return std::nullopt;
}

std::optional<std::string> read_recovery(const std::string& folder, const std::string& name, std::string& bytes,
                                         bool& found) {
    bytes.clear();
    found = false;
    if (!plain_name(name)) return "not a plain file name: " + name;
    FileDescriptor dir;
    bool missing = false;
    if (auto error = open_folder(folder, false, dir, missing)) return error;
    if (missing) return std::nullopt;
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a pipe; the S_ISREG test
    // then refuses it.
    FileDescriptor in(::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) {
        if (errno == ENOENT) return std::nullopt;
        // Something has the name but cannot be opened, a link for instance, so it counts as found
        // along with the error.
        found = true;
        return why(name.c_str());
    }
    found = true;
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) return why(name.c_str());
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return name + ": not a file of the user's own";
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > recovery_size_limit)
        return name + ": too large for a recovery file";
    // One byte more than allowed: a file that grew meanwhile is refused too.
    bytes.resize(recovery_size_limit + 1);
    // One read may give less than asked for, so reading goes on until the end or until the buffer
    // of 131073 bytes is full, which already means too large.
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = read_some(in.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // No partial contents are left to the caller.
            bytes.clear();
            return why(name.c_str());
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got == bytes.size()) break;
    }
    bytes.resize(got);
    if (got > recovery_size_limit) {
        bytes.clear();
        return name + ": too large for a recovery file";
    }
    return std::nullopt;
}

std::optional<std::string> remove_recovery(const std::string& folder, const std::string& name) {
    if (!plain_name(name)) return "not a plain file name: " + name;
    FileDescriptor dir;
    bool missing = false;
    if (auto error = open_folder(folder, false, dir, missing)) return error;
    if (missing) return std::nullopt;
    // ENOENT counts as success, because the aim is only that the file is gone.
    if (::unlinkat(dir.get(), name.c_str(), 0) != 0 && errno != ENOENT) return why(name.c_str());
    return std::nullopt;
}

}  // namespace kaltis
