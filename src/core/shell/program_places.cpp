#include "core/shell/program_places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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

// Writes `bytes` into a new file `name` of `folder`, synced; "" when it is
// there whole, else why not (and nothing is left under the name). The file is
// the user's to write, whatever the installed file's mode.
std::string write_new(int folder, const std::string& name, const std::string& bytes) {
    FileDescriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid()) return errno == EEXIST ? "already there, kept" : std::strerror(errno);
    std::string why;
    if (!write_all(file.get(), bytes) || ::fsync(file.get()) != 0) why = std::strerror(errno);
    if (!file.close() && why.empty()) why = std::strerror(errno);
    if (!why.empty()) ::unlinkat(folder, name.c_str(), 0);
    return why;
}

struct Sample {
    std::string name;
    std::string bytes;
};

// Every regular file of the samples folder, read whole, sorted by name; the
// rest goes into `failed`. False when the folder cannot be listed or a
// sample cannot be read: then nothing is given.
bool read_samples(const std::string& samples_folder, std::vector<Sample>& samples, std::vector<std::string>& failed) {
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(samples_folder, ec), end; !ec && it != end; it.increment(ec))
        paths.push_back(it->path());
    if (ec) {
        failed.push_back(samples_folder + ": " + ec.message());
        return false;
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        Sample sample{path.filename().string(), {}};
        std::error_code type_ec;
        if (!fs::is_regular_file(path, type_ec)) {
            failed.push_back(sample.name + ": not a regular file");
            continue;
        }
        std::string why;
        if (!read_whole(path.string(), sample.bytes, why)) {
            failed.push_back(sample.name + ": " + why);
            return false;
        }
        samples.push_back(std::move(sample));
    }
    return true;
}

// Removes a folder this call made, with the files it wrote into it.
void remove_made_folder(const std::string& folder, const std::vector<Sample>& samples) {
    for (const Sample& sample : samples) ::unlink((folder + "/" + sample.name).c_str());
    ::rmdir(folder.c_str());
}

// Puts the folder `made` in place under the name `folder`, never over
// anything already there (a folder made meanwhile by a program starting at
// the same moment, or by the user). Where the file system cannot refuse to
// replace, an empty folder that appeared in the moment since we looked could
// be replaced; nothing with files in it can.
bool move_into_place(const std::string& made, const std::string& folder, std::string& why) {
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
        struct stat there {};
        if (::lstat(folder.c_str(), &there) != 0 && errno == ENOENT && ::rename(made.c_str(), folder.c_str()) == 0)
            return true;
    }
    why = errno == EEXIST || errno == ENOTEMPTY ? "the folder appeared meanwhile" : std::strerror(errno);
    return false;
}

// The first start: every sample is written into a new folder beside the
// user's, which then takes the user's folder's name in one step, so the
// user's folder appears with all the samples or not at all.
void give_first_start(const std::string& samples_folder, const std::string& folder, SamplesGiven& given) {
    std::vector<Sample> samples;
    if (!read_samples(samples_folder, samples, given.failed)) return;
    std::string made = fs::path(folder).parent_path().string() + "/.kaltis-samples.XXXXXX";
    if (::mkdtemp(made.data()) == nullptr) {  // mode 0700, as the user's folder is to be
        given.failed.push_back(folder + ": " + std::strerror(errno));
        return;
    }
    std::vector<Sample> written;
    std::string why;
    {
        const FileDescriptor into(::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!into.valid()) why = made + ": " + std::strerror(errno);
        for (const Sample& sample : samples) {
            if (!why.empty()) break;
            const std::string failed = write_new(into.get(), sample.name, sample.bytes);
            if (!failed.empty()) why = sample.name + ": " + failed;
            else written.push_back(Sample{sample.name, {}});
        }
        if (why.empty() && ::fsync(into.get()) != 0) why = made + ": " + std::strerror(errno);
    }
    if (why.empty() && !move_into_place(made, folder, why)) why = folder + ": " + why;
    if (!why.empty()) {
        remove_made_folder(made, written);
        given.failed.push_back(why);
        return;
    }
    given.first_start = true;
    for (const Sample& sample : samples) given.copied.push_back(sample.name);
}

// The set a sample belongs to: the puzzle of its name, with its media
// archive and, for a puzzle in continuations (five characters and three
// digits), all its continuations.
std::string set_of(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (base.size() == 8 && digit(base[5]) && digit(base[6]) && digit(base[7])) base.resize(5);
    return base;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// A later start: a set of samples of which some files are in the user's
// folder and some are not (the first start of an earlier version stopped
// half-way on a full disk) is completed, but only while every file of it that
// is there is still exactly as installed: a plain file under the installed
// name, with the installed bytes. One the user changed (saved letters into),
// renamed, linked or replaced makes the whole set the user's. A set none of
// whose files is there is the user's choice too, and stays away. Nothing is
// ever replaced: the missing files are written under temporary names first
// and linked in under their own only when all were written.
void complete_sets(const std::string& samples_folder, const std::string& folder, SamplesGiven& given) {
    std::vector<Sample> samples;
    if (!read_samples(samples_folder, samples, given.failed)) return;
    const FileDescriptor into(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!into.valid()) return;
    // The folder's names without regard to case, as the loader finds
    // continuations: "VELIK003.pzm" is there for "velik003.pzm".
    std::map<std::string, std::string> listed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        listed.emplace(lower(name), name);
    }
    if (ec) return;

    std::map<std::string, std::vector<const Sample*>> sets;
    for (const Sample& sample : samples) sets[set_of(sample.name)].push_back(&sample);
    for (const auto& [set, members] : sets) {
        std::vector<const Sample*> missing;
        bool users = false;
        std::size_t there = 0;
        for (const Sample* sample : members) {
            const auto found = listed.find(lower(sample->name));
            if (found == listed.end()) {
                missing.push_back(sample);
                continue;
            }
            ++there;
            std::string bytes;
            std::string why;
            struct stat status {};
            users = users || found->second != sample->name ||
                    ::fstatat(into.get(), sample->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISREG(status.st_mode) || !read_whole(folder + "/" + sample->name, bytes, why) ||
                    bytes != sample->bytes;
        }
        if (missing.empty() || there == 0 || users) continue;

        // Each missing file whole under a temporary name, then all linked
        // in; link(2), unlike rename(2), never replaces what a name holds.
        std::vector<std::pair<std::string, const Sample*>> written;
        std::string why;
        for (const Sample* sample : missing) {
            const std::string temporary = "." + sample->name + ".kaltis-" + std::to_string(::getpid());
            const std::string failed = write_new(into.get(), temporary, sample->bytes);
            if (!failed.empty()) {
                why = sample->name + ": " + failed;
                break;
            }
            written.emplace_back(temporary, sample);
        }
        std::vector<std::string> linked;
        for (const auto& [temporary, sample] : written) {
            if (!why.empty()) break;
            if (::linkat(into.get(), temporary.c_str(), into.get(), sample->name.c_str(), 0) == 0)
                linked.push_back(sample->name);
            else
                why = sample->name + ": " + (errno == EEXIST ? "appeared meanwhile, kept" : std::strerror(errno));
        }
        // All or none: a link that failed takes back the ones just made.
        if (!why.empty()) {
            for (const std::string& name : linked) ::unlinkat(into.get(), name.c_str(), 0);
            given.failed.push_back("set " + set + " not completed: " + why);
        } else {
            for (const std::string& name : linked) given.copied.push_back(name);
        }
        for (const auto& entry : written) ::unlinkat(into.get(), entry.first.c_str(), 0);
    }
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
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 && errno == ENOENT) give_first_start(samples_folder, folder, given);
    else if (is_folder(folder)) complete_sets(samples_folder, folder, given);
    given.user_folder_there = is_folder(folder);
    return given;
}

}  // namespace kaltis
