#include "shell/settings_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace kaltis {

namespace {

namespace fs = std::filesystem;

// Four short lines; a larger file is not ours, and reading on would only
// cost time.
constexpr std::size_t max_read = 64 * 1024;

std::vector<std::string_view> split_lines(std::string_view bytes) {
    // CR LF as written, but a file edited by hand may end its lines in LF or CR.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Only the first ":" separates, so a path that holds a colon survives.
std::string_view value_of(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? line : line.substr(colon + 1);
}

std::string settings_path_in(const std::string& app_folder) {
    std::string folder = app_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(settings_file_name);
}

// Whether writing the file there is expected to work.
bool can_write(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return fs::is_regular_file(path, ec) && ::access(path.c_str(), W_OK) == 0;
    const std::string folder = fs::path(path).parent_path().string();
    return !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
}

std::optional<std::string> read_bytes(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // A FIFO or device of that name would block or never end.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(max_read, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

Settings parse_settings(std::string_view bytes) {
    const std::vector<std::string_view> lines = split_lines(bytes);
    auto line = [&](std::size_t n) { return n < lines.size() ? lines[n] : std::string_view(); };
    Settings s;
    s.folder = std::string(value_of(line(1)));
    s.choices.script = value_of(line(2)) == "Cirilica" ? Script::Cyrillic : Script::Latin;
    s.choices.keyboard_code = value_of(line(3)) == "Unikod" ? KeyboardCode::Unikod : KeyboardCode::YuAscii;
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
    const std::string in_program_folder = settings_path_in(app_folder);
    std::optional<std::string> bytes;
    if (user_path.empty() || can_write(in_program_folder)) {
        bytes = read_bytes(in_program_folder);
    } else {
        bytes = read_bytes(user_path);
        if (!bytes) bytes = read_bytes(in_program_folder);
    }
    return parse_settings(bytes ? *bytes : std::string());
}

bool write_settings_file(const std::string& app_folder, const std::string& user_path, const Settings& settings) {
    const std::string bytes = format_settings(settings);
    if (write_bytes(settings_path_in(app_folder), bytes)) return true;
    if (user_path.empty()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(user_path).parent_path(), ec);
    return write_bytes(user_path, bytes);
}

}  // namespace kaltis
