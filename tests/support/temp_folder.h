#pragma once
// A folder of the test's own under the system's temporary folder, and the
// plain file writes and reads the tests make in it. No Qt: the core tests use
// it as well as the window tests.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis::testing {

// Writes `bytes` to `path`, replacing what was there; the folders on the way
// are made as needed.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "could not write " << path;
}

// The bytes of the file at `path`; "" when there is none.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lines as the puzzle files end them, each with CR LF.
inline std::string crlf_text(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The named files of `folder`, by name: their bytes.
inline std::map<std::string, std::string> files_of(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& names) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names) files[name] = read_file(folder / name);
    return files;
}

// Every entry below root: a file's bytes, a link's target, or "<folder>";
// what a test compares to show that nothing in a folder changed.
inline std::map<std::string, std::string> folder_tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string key = p.lexically_relative(root).string();
        if (fs::is_symlink(fs::symlink_status(p))) found[key] = "<link to " + fs::read_symlink(p).string() + ">";
        else if (fs::is_directory(p)) found[key] = "<folder>";
        else found[key] = read_file(p);
    }
    return found;
}

// Made fresh (mkdtemp) when constructed, removed with everything in it when
// destroyed, also when a test has taken the write permission off a folder
// inside it.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "kaltis_test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        else root_ = pattern;
    }
    ~TempFolder() {
        if (root_.empty()) return;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The folder as the program names folders: ending in "/".
    std::string folder() const { return root_.string() + "/"; }
    // The path of `name` inside the folder.
    std::string path(std::string_view name) const { return (root_ / name).string(); }
    // The names of the entries directly inside the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // Makes the folder `name` inside the folder, with the folders on the way;
    // its path as the program names folders, ending in "/".
    std::string subfolder(std::string_view name) const {
        std::error_code ec;
        std::filesystem::create_directories(root_ / name, ec);
        if (ec) ADD_FAILURE() << "could not make " << (root_ / name) << ": " << ec.message();
        return path(name) + "/";
    }
    // Writes a file inside the folder; its path.
    std::string put(std::string_view name, std::string_view bytes) const {
        const std::string p = path(name);
        write_file(p, bytes);
        return p;
    }

private:
    std::filesystem::path root_;
};

}  // namespace kaltis::testing
