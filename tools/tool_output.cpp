/*
 * Checks output files against the replacement rule, puts them into a folder as one all-or-nothing
 * step, and turns messages into text a terminal can show. check_outputs drops files whose bytes
 * are already in place and reports the ones that may not be written; write_outputs takes a file
 * list and repeats only the regular-file check, so the rest of the rule must be applied before it.
 * Writing has two phases: every file is first written in full under a temporary name in the target
 * folder, then renames put them in place. Each rename is recorded as a Step, so that a failure can
 * be undone backwards before the temporary names are deleted.
 */
#include "tool_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "core/files/file_descriptor.h"
#include "core/files/puzzle_loader.h"

namespace kaltis::pack {

namespace fs = std::filesystem;

namespace {

// An empty folder means the current one. It has to become "." because the folder itself is opened
// at the end of write_outputs, and opening an empty path fails.
fs::path folder_path(const std::string& folder) { return folder.empty() ? fs::path(".") : fs::path(folder); }

// Describes the name itself and not what a link points to, which is how callers can see a link.
// Every failure gives nullopt, not only a missing file.
std::optional<struct stat> lstat_of(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// Why a file could not be made in the folder, from errno: said of the folder
// where it is the folder's fault.
std::string reason(int error, const fs::path& folder, const fs::path& path) {
    const std::string f = folder.string();
    switch (error) {
    case ENOENT: return f + ": fascikla ne postoji.";
    case ENOTDIR: return f + ": nije fascikla.";
    case EACCES:
    case EPERM: return f + ": nema dozvole za pisanje u fascikli.";
    case EROFS: return f + ": fascikla je na disku koji je samo za \u010ditanje.";
    case ENOSPC: return f + ": na disku nema mesta.";
    case EDQUOT: return f + ": kvota diska je potro\u0161ena.";
    default: return path.string() + ": gre\u0161ka sistema (" + std::strerror(error) + ").";
    }
}

mode_t new_file_mode() {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 027 the result is 0640, with 077 it is 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

// A fresh file of our own beside `target` (".NAME.XXXXXX"), never through a
// link: mkostemp creates it exclusively.
struct Temporary {
    fs::path path;
    FileDescriptor fd;
};
// Nothing here deletes the file later: the caller must put the path on its own clean-up list. On
// nullopt the caller reads errno for the reason. Staying in the target folder keeps the later
// renames within one file system.
std::optional<Temporary> make_temporary(const fs::path& folder, const std::string& name) {
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    // The X's are overwritten inside `pattern` itself, so afterwards it holds the real path.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Temporary{fs::path(pattern), FileDescriptor(fd)};
}

// renameat2 where the file system has it; a plain rename where it has not.
bool rename_with(const fs::path& from, const fs::path& to, unsigned flags, bool& supported) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0) return true;
    // These three mean the flag or the call is not available, not that the rename was refused.
    // `supported` is only ever set to false here, so the caller must start it as true; while it
    // stays true, errno holds the real failure.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    supported = false;
    return false;
}

// One step of the commit and how it is undone.
struct Step {
    // `placed` leaves `other` empty, since the target name was free and undoing it is just an
    // unlink.
    enum Kind { exchanged, placed, moved_aside } kind;
    fs::path target;  // the name in the folder
    fs::path other;   // exchanged: the temporary, now holding the old file; moved_aside: where it went
};

// Goes from the last step to the first because one target can have two steps: moved_aside, then
// placed. The new file must be unlinked before the old one is renamed back; in the other order the
// unlink would delete the old file.
void undo(const std::vector<Step>& steps) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        switch (it->kind) {
        case Step::exchanged:
            ::renameat2(AT_FDCWD, it->other.c_str(), AT_FDCWD, it->target.c_str(), RENAME_EXCHANGE);
            break;
        case Step::placed: ::unlink(it->target.c_str()); break;
        case Step::moved_aside: ::rename(it->other.c_str(), it->target.c_str()); break;
        }
    }
}

}  // namespace

std::vector<std::string> check_outputs(const std::string& folder, std::vector<MadeFile>& files,
                                       const OutputRules& rules) {
    const fs::path base = folder_path(folder);
    std::vector<struct stat> inputs;
    for (const std::string& input : rules.inputs) {
        struct stat info {};
        // Follows links, unlike the check of the outputs: an input named through a link is
        // compared as the file it leads to. An input that can't be examined is left out.
        if (::stat(input.c_str(), &info) == 0) inputs.push_back(info);
    }
    std::vector<std::string> errors;
    std::vector<MadeFile> to_write;
    std::set<std::string> names;
    for (MadeFile& file : files) {
        const fs::path path = base / file.name;
        const std::string at = path.string() + ": ";
        if (!names.insert(file.name).second) {
            errors.push_back(at + "dve datoteke ove naredbe imale bi isto ime.");
            continue;
        }
        const std::optional<struct stat> info = lstat_of(path);
        if (!info) {
            to_write.push_back(std::move(file));  // a new file (or a folder that fails on writing)
            continue;
        }
        if (S_ISLNK(info->st_mode)) {
            errors.push_back(at + "to je simboli\u010dka veza; kaltis-pack ne pi\u0161e kroz vezu i ne zamenjuje je.");
            continue;
        }
        if (S_ISDIR(info->st_mode)) {
            errors.push_back(at + "na tom mestu je fascikla.");
            continue;
        }
        if (!S_ISREG(info->st_mode)) {
            errors.push_back(at + "nije obi\u010dna datoteka (cev, ure\u0111aj ili priklju\u010dak); zamenjuje se samo "
                                  "obi\u010dna datoteka.");
            continue;
        }
        bool is_input = false;
        for (const struct stat& input : inputs) is_input = is_input || same_file(*info, input);
        if (is_input) {
            errors.push_back(at + "to je datoteka koju ova naredba \u010dita; izlaz se ne zapisuje preko ulaza.");
            continue;
        }
        std::optional<std::string> existing;
        // Files of different sizes can't be equal, so the old one is read only when the sizes
        // match or replaces_anyway needs its bytes. With 10 bytes on disk, 12 to write and no such
        // function, `existing` stays empty and only `replace` lets the file through.
        if (static_cast<std::uint64_t>(info->st_size) == file.bytes.size() || rules.replaces_anyway)
            existing = read_file_bytes(path.string());
        if (existing && *existing == file.bytes) continue;  // already there
        if (rules.replace || (existing && rules.replaces_anyway && rules.replaces_anyway(*existing))) {
            to_write.push_back(std::move(file));
            continue;
        }
        errors.push_back(at + rules.differs + "; zamenjuje se samo uz --zameni.");
    }
    // The list shrinks even when there are errors: refused files are gone from it as well as
    // unchanged ones, so it is complete only if no error came back.
    files = std::move(to_write);
    return errors;
}

bool write_outputs(const std::string& folder, const std::vector<MadeFile>& files,
                   const std::vector<std::string>& removed, std::vector<std::string>& errors,
                   const std::string& what) {
    const fs::path base = folder_path(folder);
    const auto failed = [&](const fs::path& path, int error) {
        errors.push_back(path.string() + ": " + what + " ne mo\u017ee da se zapi\u0161e.");
        errors.push_back(reason(error, base, path));
        return false;
    };
    // Only a regular file is ever replaced.
    for (const MadeFile& file : files) {
        // Looked at before any temporary exists, so a refusal here leaves the folder untouched.
        const std::optional<struct stat> info = lstat_of(base / file.name);
        if (info && !S_ISREG(info->st_mode)) {
            errors.push_back((base / file.name).string() + ": " + what + " ne mo\u017ee da se zapi\u0161e.");
            errors.push_back((base / file.name).string() + ": nije obi\u010dna datoteka.");
            return false;
        }
    }

    std::vector<fs::path> leftovers;  // our temporary files: none stays behind
    const auto clean_up = [&leftovers] {
        for (const fs::path& p : leftovers) ::unlink(p.c_str());
    };
    std::vector<fs::path> temporaries;
    // Used only for new names; a file that replaces another takes over its permission bits.
    const mode_t fresh_mode = new_file_mode();
    for (const MadeFile& file : files) {
        const fs::path target = base / file.name;
        std::optional<Temporary> temporary = make_temporary(base, file.name);
        if (!temporary) {
            const int error = errno;
            clean_up();
            return failed(target, error);
        }
        leftovers.push_back(temporary->path);
        const std::optional<struct stat> old = lstat_of(target);
        const mode_t mode = old ? (old->st_mode & 07777) : fresh_mode;
        const int fd = temporary->fd.get();
        // The chain stops at the first failure, so errno belongs to that call. The fsync puts the
        // contents on disk before any name points to them.
        bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, file.bytes) && ::fsync(fd) == 0;
        // Saved before close, which may change errno; it means something only when `ok` is false.
        // A failed close counts only if nothing failed earlier.
        int error = errno;
        if (!temporary->fd.close() && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            clean_up();
            return failed(target, error);
        }
        temporaries.push_back(temporary->path);
    }

    std::vector<Step> steps;
    const auto move_aside = [&](const fs::path& target, int& error) -> bool {
        // The empty temporary just reserves a unique name; the rename below replaces it with the
        // old file.
        std::optional<Temporary> place = make_temporary(base, target.filename().string());
        if (!place) {
            error = errno;
            return false;
        }
        leftovers.push_back(place->path);
        if (::rename(target.c_str(), place->path.c_str()) != 0) {
            error = errno;
            return false;
        }
        steps.push_back({Step::moved_aside, target, place->path});
        return true;
    };
    const auto give_up = [&](const fs::path& target, int error) {
        // Must come before clean_up: the temporary names may hold the old files at this point, and
        // cleaning up first would delete them.
        undo(steps);
        clean_up();
        return failed(target, error);
    };
    // A name that isn't there makes the rename fail, and the whole write is given up.
    for (const std::string& name : removed) {
        int error = 0;
        if (!move_aside(base / name, error)) return give_up(base / name, error);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path target = base / files[i].name;
        const fs::path& temporary = temporaries[i];
        bool supported = true;
        if (lstat_of(target)) {
            // The old file and the new one change places at once: nobody sees
            // the name missing, and an undo changes them back.
            if (rename_with(temporary, target, RENAME_EXCHANGE, supported)) {
                steps.push_back({Step::exchanged, target, temporary});
                continue;
            }
            if (supported) return give_up(target, errno);
            int error = 0;
            if (!move_aside(target, error)) return give_up(target, error);
        } else if (rename_with(temporary, target, RENAME_NOREPLACE, supported)) {
            steps.push_back({Step::placed, target, {}});
            continue;
        } else if (supported) {
            return give_up(target, errno);
        }
        // Reached only when the flagged rename is not supported. An old file has been moved aside
        // by then, so its moved_aside step comes before this placed one.
        if (::rename(temporary.c_str(), target.c_str()) != 0) return give_up(target, errno);
        steps.push_back({Step::placed, target, {}});
    }
    // All in place: what the temporary names now hold is the old files.
    clean_up();
    const FileDescriptor dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Makes the renames themselves durable. The files are already in place, so a failure here does
    // not change the result.
    if (dir.valid()) ::fsync(dir.get());
    return true;
}

std::string terminal_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Two lowercase digits, high half first: 0x1b gives 1 and 11, written "\x1b".
    const auto hex = [&out](unsigned char byte) {
        static const char digits[] = "0123456789abcdef";
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 15];
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
            case 0: out += "\\0"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) hex(byte);
                else out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        // A whole UTF-8 sequence passes; a C1 control (U+0080 to U+009F) and
        // any byte of a broken sequence are written out.
        std::size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
        // 0xF5 and above passed the 3-byte test, so they are reset here. A length of 0 marks a
        // byte that can't start a sequence, such as a stray 0x80.
        if (byte >= 0xF5) length = 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole && length == 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Refuses 3-byte forms of characters that fit in two bytes, and the surrogates U+D800
            // to U+DFFF. ED A0 80 therefore comes out as "\xed\xa0\x80", one byte per round.
            whole = !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0);
        }
        if (whole && length == 4) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // The same for 4 bytes: refuses overlong forms and values above U+10FFFF.
            whole = !(byte == 0xF0 && second < 0x90) && !(byte == 0xF4 && second >= 0x90);
        }
        const bool c1 = whole && length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (!whole || c1) {
            // A broken sequence gives up only its first byte, so reading resumes right after it:
            // E2 followed by "A" becomes "\xe2A", and the letter is kept.
            for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) hex(static_cast<unsigned char>(text[i + k]));
            i += c1 ? 2 : 1;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

void print_lines(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        // The newline is added after the conversion, otherwise it would be written out as "\n"
        // too.
        const std::string shown = terminal_text(prefix + line) + "\n";
        std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
}

}  // namespace kaltis::pack
