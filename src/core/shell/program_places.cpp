#include "core/shell/program_places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/files/file_descriptor.h"

namespace kaltis {

namespace {

namespace fs = std::filesystem;

std::string with_slash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool holds_manual(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder + "uputstvo/pocetak.htm", ec);
}

bool is_folder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

// The whole file in memory: samples are small, and the copy is then made
// from what was read, never from a file that changes under it.
bool read_whole(const std::string& path, std::string& bytes, std::string& why) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read_some(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// "" when `name` now holds the bytes; else why not. A name already taken
// keeps what it has.
std::string copy_in(int folder, const std::string& name, const std::string& bytes) {
    std::string temporary;
    FileDescriptor file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
        file = FileDescriptor(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid() && errno != EEXIST) return std::string("no temporary file: ") + std::strerror(errno);
    }
    if (!file.valid()) return "every temporary name is taken";
    std::string why;
    if (!write_all(file.get(), bytes) || ::fsync(file.get()) != 0) why = std::strerror(errno);
    if (!file.close() && why.empty()) why = std::strerror(errno);
    // link(2), unlike rename(2), never replaces what the name already holds.
    if (why.empty() && ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0)
        why = errno == EEXIST ? "already there, kept" : std::strerror(errno);
    ::unlinkat(folder, temporary.c_str(), 0);
    return why;
}

}  // namespace

std::string user_data_folder() { return user_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string user_data_folder(const char* data, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored.
    if (data != nullptr && data[0] == '/') return with_slash(data) + "kaltis/";
    if (home != nullptr && home[0] == '/') return with_slash(home) + ".local/share/kaltis/";
    return {};
}

ProgramPlaces find_program_places(const std::string& program_folder, const std::string& data_from_program,
                                  const std::string& user_folder) {
    ProgramPlaces places;
    const std::string data_folder = with_slash(program_folder + data_from_program);
    places.installed = !holds_manual(program_folder) && !data_from_program.empty() && holds_manual(data_folder);
    if (!places.installed) {
        places.manual_folder = places.start_folder = places.settings_folder = program_folder;
        return places;
    }
    places.manual_folder = data_folder;
    places.samples_folder = data_folder + "samples/";
    places.user_folder = with_slash(user_folder);
    places.start_folder = places.user_folder.empty() ? places.samples_folder : places.user_folder;
    return places;
}

SamplesGiven give_samples(const std::string& samples_folder, const std::string& user_folder) {
    SamplesGiven given;
    if (user_folder.empty()) return given;
    std::string folder = user_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    fs::create_directories(fs::path(folder).parent_path(), ec);
    // Not there yet: this is the first start. Made here with mkdir, so that
    // of two programs starting at once only one copies.
    given.first_start = ::mkdir(folder.c_str(), 0700) == 0;
    given.user_folder_there = is_folder(folder);
    if (!given.first_start) return given;

    const FileDescriptor into(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!into.valid()) {
        given.failed.push_back(folder + ": " + std::strerror(errno));
        return given;
    }
    std::vector<fs::path> samples;
    for (fs::directory_iterator it(samples_folder, ec), end; !ec && it != end; it.increment(ec))
        samples.push_back(it->path());
    if (ec) given.failed.push_back(samples_folder + ": " + ec.message());
    std::sort(samples.begin(), samples.end());
    for (const fs::path& sample : samples) {
        const std::string name = sample.filename().string();
        std::string bytes;
        std::string why;
        if (read_whole(sample.string(), bytes, why)) why = copy_in(into.get(), name, bytes);
        if (why.empty()) given.copied.push_back(name);
        else given.failed.push_back(name + ": " + why);
    }
    return given;
}

}  // namespace kaltis
