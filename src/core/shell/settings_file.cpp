#include "core/shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/line_reader.h"
#include "core/view/zoom_steps.h"

namespace kaltis {

namespace {

namespace fs = std::filesystem;

// Four short lines; a larger file is not ours, and reading on would only
// cost time.
constexpr std::size_t max_read = 64 * 1024;

// Only the first ":" separates, so a path that holds a colon survives.
std::string_view value_of(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? line : line.substr(colon + 1);
}

// The play aids' lines follow the four, each "key:value"; the first line of a
// key counts. Four lines is all the file had, and all an older reader reads.
constexpr std::size_t first_aid_line = 4;
constexpr std::string_view check_key = "Provera";
constexpr std::string_view check_as_you_type_value = "Pri upisu";

std::optional<std::string_view> aid_value(const std::vector<std::string_view>& lines, std::string_view key) {
    for (std::size_t n = first_aid_line; n < lines.size(); ++n) {
        const std::size_t colon = lines[n].find(':');
        if (colon != std::string_view::npos && lines[n].substr(0, colon) == key) return lines[n].substr(colon + 1);
    }
    return std::nullopt;
}

// The folder the settings file lives in, opened once so that the file is
// looked up, created and renamed in that very folder. A folder that is a link
// is not taken: following it would put the file wherever the link points.
class Folder {
public:
    explicit Folder(std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();  // a trailing "/" would follow a link
        if (!path.empty()) fd_ = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }

    bool is_open() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

private:
    FileDescriptor fd_;
};

// The lines after the first four: "Name:value", found by name.
constexpr std::size_t named_lines_start = 4;
constexpr std::string_view zoom_name = "Velicina";
constexpr std::string_view play_time_name = "Vreme igre";
constexpr std::string_view yes = "Da";

// The value of the first named line of that name, none when there is none.
std::optional<std::string_view> named_value(const std::vector<std::string_view>& lines, std::string_view name) {
    for (std::size_t i = named_lines_start; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && line.substr(0, colon) == name) return line.substr(colon + 1);
    }
    return std::nullopt;
}

void read_named_lines(const std::vector<std::string_view>& lines, Settings& s) {
    if (const auto zoom = named_value(lines, zoom_name)) s.zoom_percent = zoom_from_text(*zoom).value_or(designed_zoom);
    s.show_play_time = named_value(lines, play_time_name) == yes;
}

std::string named_lines(const Settings& s) {
    std::string out;
    if (s.zoom_percent != designed_zoom && is_zoom_step(s.zoom_percent))
        out += std::string(zoom_name) + ":" + std::to_string(s.zoom_percent) + "\r\n";
    if (s.show_play_time) out += std::string(play_time_name) + ":" + std::string(yes) + "\r\n";
    return out;
}

enum class NameState { absent, regular_file, other };

// What stands under the name, the name itself never followed.
NameState name_state(const Folder& folder, const char* name, struct stat* info) {
    if (::fstatat(folder.fd(), name, info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? NameState::absent : NameState::other;
    return S_ISREG(info->st_mode) ? NameState::regular_file : NameState::other;
}

struct Place {
    std::string folder;
    std::string name = std::string(settings_file_name);
};

Place program_place(const std::string& app_folder) { return {app_folder}; }

Place user_place(const std::string& user_path) {
    const auto slash = user_path.rfind('/');
    if (slash == std::string::npos) return {"", ""};
    return {user_path.substr(0, slash + 1), user_path.substr(slash + 1)};
}

// Whether writing the file there is expected to work: a real folder that
// can be written, and under the name nothing or a regular file that can be.
// A link there (or a folder, a pipe) belongs to someone else.
bool can_write_in(const Folder& folder, const std::string& name) {
    if (!folder.is_open() || name.empty()) return false;
    struct stat info {};
    switch (name_state(folder, name.c_str(), &info)) {
        case NameState::absent:
            return ::faccessat(folder.fd(), ".", W_OK, 0) == 0;
        case NameState::regular_file:
            return ::faccessat(folder.fd(), ".", W_OK, 0) == 0 && ::faccessat(folder.fd(), name.c_str(), W_OK, 0) == 0;
        case NameState::other:
            return false;
    }
    return false;
}

bool can_write(const Place& place) {
    const Folder folder(place.folder);
    return can_write_in(folder, place.name);
}

std::optional<std::string> read_bytes(const Place& place) {
    const Folder folder(place.folder);
    if (!folder.is_open() || place.name.empty()) return std::nullopt;
    // Not through a link; and a FIFO or device of that name would block or
    // never end.
    const FileDescriptor file(::openat(folder.fd(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    const int fd = file.get();
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string read(max_read, '\0');
        std::size_t got = 0;
        while (got < read.size()) {
            const ssize_t n = read_some(fd, read.data() + got, read.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        read.resize(got);
        bytes = std::move(read);
    }
    return bytes;
}

// A temporary file of our own beside the settings file, created new (never
// opened over anything already there), filled and synced, then renamed over
// the name in one step: the file is the old one or the new one, never a part.
// The old file is never opened for writing, so a link standing there would
// not be followed even if it appeared after the check; the rename replaces
// a name, never what a link points to.
// "" when written, else why not (for the log, not for the user).
std::string write_bytes(const Place& place, const std::string& bytes) {
    const std::string where = place.folder + place.name;
    const Folder folder(place.folder);
    if (!can_write_in(folder, place.name)) return where + ": not a writable place";
    struct stat old {};
    const bool replacing = name_state(folder, place.name.c_str(), &old) == NameState::regular_file;

    std::string temporary;
    FileDescriptor file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = "." + place.name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
        file = FileDescriptor(
            ::openat(folder.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid() && errno != EEXIST) return where + ": no temporary file: " + std::strerror(errno);
    }
    if (!file.valid()) return where + ": every temporary name is taken";
    const int fd = file.get();
    std::string failure;
    const auto step = [&failure](bool done, const char* what) {
        if (!done && failure.empty()) failure = std::string(what) + ": " + std::strerror(errno);
        return failure.empty();
    };
    struct stat mine {};
    step(::fstat(fd, &mine) == 0, "fstat");
    if (failure.empty() && replacing) step(::fchmod(fd, old.st_mode & 07777) == 0, "fchmod");
    if (failure.empty()) step(write_all(fd, bytes), "write");
    if (failure.empty()) step(::fsync(fd) == 0, "fsync");
    const bool closed = file.close();
    if (failure.empty()) step(closed, "close");
    // Still the file this write created: nobody put another one in its place.
    struct stat now {};
    if (failure.empty() &&
        !(::fstatat(folder.fd(), temporary.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, mine)))
        failure = "the temporary file was replaced";
    if (failure.empty()) step(::renameat(folder.fd(), temporary.c_str(), folder.fd(), place.name.c_str()) == 0, "rename");
    if (failure.empty()) return {};
    ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return where + ": " + failure;
}

}  // namespace

namespace {

// The aids' lines, after the four lines.
struct AidLine {
    std::string_view name;
    bool KeyboardAids::*value;
};
constexpr std::array<AidLine, 3> aid_lines{{
    {"Upis u mrezu", &KeyboardAids::grid_typing},
    {"Preskoci popunjena", &KeyboardAids::skip_filled},
    {"Izbor tastaturom", &KeyboardAids::keyboard_choice},
}};
KeyboardAids parse_aids(const std::vector<std::string_view>& lines) {
    KeyboardAids aids;
    for (const AidLine& a : aid_lines) aids.*a.value = aid_value(lines, a.name) == "Da";
    return aids;
}

}  // namespace

Settings parse_settings(std::string_view bytes) {
    // CR LF as written, but a file edited by hand may end its lines in LF or CR.
    const std::vector<std::string_view> lines = line_views(bytes);
    auto line = [&](std::size_t n) { return n < lines.size() ? lines[n] : std::string_view(); };
    Settings s;
    s.folder = std::string(value_of(line(1)));
    s.choices.script = value_of(line(2)) == "Cirilica" ? Script::Cyrillic : Script::Latin;
    s.choices.keyboard_code = value_of(line(3)) == "Unikod" ? KeyboardCode::Unikod : KeyboardCode::YuAscii;
    s.check_as_you_type = aid_value(lines, check_key) == check_as_you_type_value;
    read_named_lines(lines, s);
    s.keyboard = parse_aids(lines);
    return s;
}

std::string format_settings(const Settings& settings) {
    // A line break inside the folder would push the choices onto the wrong
    // lines; without a folder the next start stays in the program's folder.
    const bool folder_fits = settings.folder.find_first_of("\r\n") == std::string::npos;
    std::string out = "Brelvin Kaltis Multimedia\r\n";
    out += "Staza:" + (folder_fits ? settings.folder : std::string()) + "\r\n";
    out += settings.choices.script == Script::Cyrillic ? "Pismo:Cirilica\r\n" : "Pismo:Latinica\r\n";
    out += settings.choices.keyboard_code == KeyboardCode::YuAscii ? "Tastatura:YU ASCII\r\n" : "Tastatura:Unikod\r\n";
    // An aid as it starts needs no line: the file stays as it always was.
    if (settings.check_as_you_type)
        out += std::string(check_key) + ":" + std::string(check_as_you_type_value) + "\r\n";
    out += named_lines(settings);
    // The keyboard aids alike: each that is off writes nothing.
    for (const AidLine& a : aid_lines)
        if (settings.keyboard.*a.value) out += std::string(a.name) + ":Da\r\n";
    return out;
}

std::string user_settings_path() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else if (home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    if (base.back() != '/') base += '/';
    return base + "kaltis/" + std::string(settings_file_name);
}

Settings read_settings_file(const std::string& app_folder, const std::string& user_path) {
    // Read where the last exit wrote. A program folder that takes the file is
    // the only place; otherwise the user's copy, then whatever file was
    // installed beside the program.
    const Place in_program_folder = program_place(app_folder);
    std::optional<std::string> bytes;
    if (user_path.empty() || can_write(in_program_folder)) {
        bytes = read_bytes(in_program_folder);
    } else {
        bytes = read_bytes(user_place(user_path));
        if (!bytes) bytes = read_bytes(in_program_folder);
    }
    return parse_settings(bytes ? *bytes : std::string());
}

Result<std::string, SettingsError> write_settings_file(const std::string& app_folder, const std::string& user_path,
                                                        const Settings& settings) {
    const std::string bytes = format_settings(settings);
    const Place in_program_folder = program_place(app_folder);
    std::string why = write_bytes(in_program_folder, bytes);
    if (why.empty()) return in_program_folder.folder + in_program_folder.name;
    if (user_path.empty()) return Error<SettingsError>{SettingsError::NotWritten, why};
    std::error_code ec;
    fs::create_directories(fs::path(user_path).parent_path(), ec);
    const std::string user_why = write_bytes(user_place(user_path), bytes);
    if (user_why.empty()) return user_path;
    return Error<SettingsError>{SettingsError::NotWritten, why + "; " + user_why};
}

}  // namespace kaltis
