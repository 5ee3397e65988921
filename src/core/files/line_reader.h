#pragma once
// The one line rule of the program's text files (puzzle files, the settings
// file, text pages): CR LF, a lone CR or a lone LF ends a line. A final line
// end does not start another, empty, line.
//
// The reader hands out views into the bytes, never copies, and looks for a
// line end eight bytes at a time: a load cuts every line of a puzzle of
// 16383 fields through it.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kaltis {

class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // Where the line that begins at `from` ends: the position of its CR or
    // LF, or bytes.size() when it runs to the end.
    static std::size_t find_line_end(std::string_view bytes, std::size_t from) {
        const std::size_t size = bytes.size();
        const char* data = bytes.data();
        std::size_t end = from;
        while (end + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + end, 8);
            if (has_byte(word, '\r') || has_byte(word, '\n')) break;
            end += 8;
        }
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        return end;
    }

    // The next line without its line end; false when the bytes are used up.
    bool next(std::string_view& line) {
        const std::size_t size = bytes_.size();
        if (pos_ >= size) return false;
        const std::size_t end = find_line_end(bytes_, pos_);
        line = bytes_.substr(pos_, end - pos_);
        ended_ = end < size;
        pos_ = end + 1;
        if (ended_ && bytes_[end] == '\r' && pos_ < size && bytes_[pos_] == '\n') ++pos_;
        return true;
    }

    // The line last given had a line end (the bytes did not stop inside it).
    bool line_ended() const { return ended_; }

private:
    static constexpr std::uint64_t ones = 0x0101010101010101u;
    static constexpr std::uint64_t highs = 0x8080808080808080u;
    static bool has_byte(std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (ones * byte);
        return ((x - ones) & ~x & highs) != 0;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// Every line of `bytes`, as views into it.
inline std::vector<std::string_view> line_views(std::string_view bytes) {
    std::vector<std::string_view> lines;
    LineReader reader(bytes);
    std::string_view line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

}  // namespace kaltis
