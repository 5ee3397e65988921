#include "core/files/puzzle_preview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/line_reader.h"
#include "core/files/puzzle_format.h"

namespace kaltis {

namespace {

// The preview's own flag rule: the numeric value of the whole value, where
// the loader looks only at the last character ("10" is set here, not there).
bool preview_flag(const std::string& line) { return numeric_value(read_header_value(line)) > 0; }

}  // namespace

std::string read_preview_header(const std::string& path) {
    // Opening a pipe without O_NONBLOCK waits for a writer, and the dialog
    // with it; the type is checked on the opened file, so a name swapped
    // after the listing cannot slip past.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return {};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};

    std::string header;
    std::size_t lines = 0;
    std::size_t kept = 0;        // bytes of the current line in `header`
    bool clipped = false;        // the current line was cut
    bool in_line = false;        // the current line has begun
    bool after_cr = false;       // the last byte ended a line with CR
    const auto end_line = [&] {
        if (clipped) header += "...";
        header += "\r\n";
        ++lines;
        kept = 0;
        clipped = false;
        in_line = false;
    };
    char chunk[1 << 16];
    // No header line of a puzzle lies beyond the largest puzzle file: a
    // sparse file of gigabytes without a line end is read only so far.
    std::size_t read = 0;
    while (lines < header_line_count && read <= max_puzzle_file_size) {
        const ssize_t got = read_some(file.get(), chunk, std::min(sizeof chunk, max_puzzle_file_size + 1 - read));
        if (got <= 0) break;
        read += static_cast<std::size_t>(got);
        const auto size = static_cast<std::size_t>(got);
        std::size_t i = 0;
        while (i < size && lines < header_line_count) {
            const char c = chunk[i];
            if (c == '\n' && after_cr) {  // the LF of a CR LF
                after_cr = false;
                ++i;
                continue;
            }
            after_cr = c == '\r';
            if (c == '\r' || c == '\n') {
                end_line();
                ++i;
                continue;
            }
            in_line = true;
            if (kept < preview_line_limit) {
                header += c;
                ++kept;
                ++i;
                continue;
            }
            // The rest of a long line is only searched for its end.
            clipped = true;
            i = LineReader::find_line_end(std::string_view(chunk, size), i);
        }
    }
    // A last line without its line end is still a line.
    if (lines < header_line_count && in_line) end_line();
    return header;
}

std::string preview_text(std::string_view file_bytes) {
    bool complete = false;
    const HeaderLines h = parse_header(file_bytes, &complete);
    // How many header lines the file really has: items that need a line the
    // file lacks are left out, as is everything after them.
    std::size_t have = 0;
    if (complete) {
        have = header_line_count;
    } else {
        LineReader reader(file_bytes);
        std::string_view line;
        while (reader.next(line)) ++have;
    }
    std::vector<std::string> items;
    const auto value = [&](int n) { return read_header_value(h[static_cast<std::size_t>(n - 1)]); };
    const auto build = [&]() {
        if (have < 2) return;
        items.push_back("Naziv: " + value(2));
        if (have < 3) return;
        items.push_back("Dimenzije:  " + value(3));
        if (have < 9) return;
        const bool hz = preview_flag(h[5]) || preview_flag(h[7]);
        const bool vt = preview_flag(h[6]) || preview_flag(h[8]);
        if (hz || vt) {
            if (hz) items.push_back("Ukr{tenica u 'horizontalnim' nastavcima");
            if (vt) items.push_back("Ukr{tenica u 'vertikalnim' nastavcima");
            items.push_back("Nastavak broj: " + value(5));
        }
        items.push_back("Opis: " + value(4));
    };
    build();
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += '\r';
        text += items[i];
    }
    return text;
}

}  // namespace kaltis
