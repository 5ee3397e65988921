/*
 * Keeps the seconds played of each puzzle in a small text file, found by a hash of the puzzle.
 * parse_play_times and compose_play_times only convert between bytes and entries, while
 * read_play_times adds the file access and decides whether the file may be overwritten. Storing
 * and forgetting both go through rewrite, which reads the file, changes the entries and writes all
 * of them back. The list stays newest first throughout, and both the limit and the handling of
 * repeated keys rest on that order.
 */
#include "core/files/play_time_file.h"

#include <algorithm>

#include "core/files/recovery_file.h"
#include "core/model/field_rules.h"

namespace kaltis {

namespace {

constexpr std::string_view magic_line = play_time_magic_line;
constexpr char hex_digits[] = "0123456789abcdef";

// Filled from the last digit backwards and padded with zeros, so the key takes 16 characters
// whatever its value; parse_entry relies on that fixed width. 0x2f becomes fourteen zeros and 2f.
std::string hex_of(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = hex_digits[value & 15];
    return text;
}

std::optional<PlayTimeEntry> parse_entry(std::string_view line) {
    // 18 is the shortest entry: 16 digits, the blank and one digit of seconds. It also ensures
    // that the number below is not empty.
    if (line.size() < 18 || line[16] != ' ') return std::nullopt;
    PlayTimeEntry entry;
    for (std::size_t i = 0; i < 16; ++i) {
        const char c = line[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        entry.key = (entry.key << 4) | static_cast<std::uint64_t>(digit);
    }
    const std::string_view number = line.substr(17);
    // Nine digits reach at most 999999999, which is max_play_seconds, so no range check is needed
    // afterwards and the sum cannot overflow.
    if (number.size() > 9) return std::nullopt;
    for (const char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        entry.seconds = entry.seconds * 10 + (c - '0');
    }
    return entry;
}

}  // namespace

// Stored times are found only while these bytes stay the same, so any change to their order or
// separators cuts puzzles off from their times. The LFs keep neighbouring lines apart: "ab", "c"
// and "a", "bc" hash different bytes.
PuzzleKey play_time_key(const HeaderLines& header, const Grid& grid) {
    std::string bytes;
    for (const std::string& line : header) bytes += line + '\n';
    bytes += std::to_string(grid.cols()) + " " + std::to_string(grid.rows()) + "\n";
    for (Integer r = 1; r <= grid.rows(); ++r)
        for (Integer c = 1; c <= grid.cols(); ++c) bytes += solution_letter(grid.field_code(c, r)).value_or('$');
    return fnv1a(bytes);
}

std::optional<std::int64_t> PlayTimes::find(PuzzleKey key) const {
    for (const PlayTimeEntry& e : entries)
        if (e.key == key) return e.seconds;
    return std::nullopt;
}

// The old entry goes first, so a key appears once and moves to the front. Whatever resize then
// cuts from the back is the oldest.
void PlayTimes::put(PuzzleKey key, std::int64_t seconds) {
    forget(key);
    entries.insert(entries.begin(), PlayTimeEntry{key, std::clamp<std::int64_t>(seconds, 0, max_play_seconds)});
    if (entries.size() > play_time_entry_limit) entries.resize(play_time_entry_limit);
}

void PlayTimes::forget(PuzzleKey key) {
    std::erase_if(entries, [key](const PlayTimeEntry& e) { return e.key == key; });
}

std::string compose_play_times(const PlayTimes& times) {
    std::string text(magic_line);
    text += '\n';
    // The entries are open to callers, so count and seconds are bounded again here; the text then
    // stays within what parse_play_times accepts.
    const std::size_t n = std::min(times.entries.size(), play_time_entry_limit);
    for (std::size_t i = 0; i < n; ++i) {
        const PlayTimeEntry& e = times.entries[i];
        text += hex_of(e.key) + " " + std::to_string(std::clamp<std::int64_t>(e.seconds, 0, max_play_seconds)) + "\n";
    }
    return text;
}

Result<ParsedPlayTimes, PlayTimeError> parse_play_times(std::string_view bytes) {
    if (bytes.size() > play_time_size_limit) return Error<PlayTimeError>{PlayTimeError::TooLarge, {}};
    // The LF is part of the comparison, so a longer first line or one ended by CR LF does not
    // match. A shorter text simply compares unequal.
    if (bytes.substr(0, magic_line.size() + 1) != std::string(magic_line) + "\n")
        return Error<PlayTimeError>{PlayTimeError::Malformed, {}};
    ParsedPlayTimes parsed;
    std::string_view rest = bytes.substr(magic_line.size() + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A last line without its LF was cut short: not an entry.
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::optional<PlayTimeEntry> entry = end == std::string_view::npos ? std::nullopt : parse_entry(line);
        // The first entry of a key wins, which is the most recent one. The limit is tested for
        // each line, so further lines are counted as skipped and not stored.
        if (!entry || parsed.times.find(entry->key) || parsed.times.entries.size() >= play_time_entry_limit) {
            ++parsed.skipped;
            continue;
        }
        parsed.times.entries.push_back(*entry);
    }
    return parsed;
}

PlayTimesRead read_play_times(const std::string& folder) {
    PlayTimesRead read;
    std::string bytes;
    bool found = false;
    if (auto error = read_recovery(folder, std::string(play_time_file_name), bytes, found)) {
        read.problem = *error;
        // An error on a file that was found means its times may still be there, so it must not be
        // overwritten.
        read.may_replace = !found;
        return read;
    }
    if (!found) return read;
    auto parsed = parse_play_times(bytes);
    if (!parsed) {
        read.problem = parsed.error().code == PlayTimeError::TooLarge ? "vreme.txt: too large for a play time file"
                                                                      : "vreme.txt: not a play time file";
        // may_replace stays true here, so the next store starts from an empty list and replaces
        // the file.
        return read;
    }
    read.times = std::move(parsed->times);
    if (parsed->skipped > 0) read.problem = "vreme.txt: " + std::to_string(parsed->skipped) + " lines skipped";
    return read;
}

namespace {

// Gives back the read problem only when it stops the write; skipped lines or a wrong magic line do
// not show in the result. It writes even if the change altered nothing.
template <typename Change>
std::optional<std::string> rewrite(const std::string& folder, Change change) {
    PlayTimesRead read = read_play_times(folder);
    if (!read.may_replace) return read.problem;
    change(read.times);
    return write_recovery(folder, std::string(play_time_file_name), compose_play_times(read.times));
}

}  // namespace

std::optional<std::string> store_play_time(const std::string& folder, PuzzleKey key, std::int64_t seconds) {
    return rewrite(folder, [&](PlayTimes& times) { times.put(key, seconds); });
}

std::optional<std::string> forget_play_time(const std::string& folder, PuzzleKey key) {
    return rewrite(folder, [&](PlayTimes& times) { times.forget(key); });
}

}  // namespace kaltis
