/*
 * Turns JSON text into a tree of JsonValue and back. parse_json checks the size and gives the text
 * to a Reader, a recursive descent that moves one shared cursor, i_, forward. A false result
 * travels up to document(), which returns the recorded fault in place of the half-built tree. On
 * the way back write_json calls write, which asks one_line how to lay out a container and
 * json_quoted for keys and strings. The kind of a value decides which of its other fields count.
 */
#include "core/files/json.h"

#include "core/utf8_text.h"

namespace kaltis {

JsonValue JsonValue::string_value(std::string s) {
    JsonValue v;
    v.kind = Kind::string;
    v.text = std::move(s);
    return v;
}

// The digits are stored as text, the form the reader gives numbers too, so write treats both
// alike. A value beyond 2^53 is written in full, yet integer() gives nothing for it.
JsonValue JsonValue::integer_value(long long n) {
    JsonValue v;
    v.kind = Kind::number;
    v.text = std::to_string(n);
    return v;
}

JsonValue JsonValue::array_value() {
    JsonValue v;
    v.kind = Kind::array;
    return v;
}

JsonValue JsonValue::object_value() {
    JsonValue v;
    v.kind = Kind::object;
    return v;
}

// The kind is not set here: start from object_value(), or find and write will not see the member.
// The reference points into the vector, so the next add to the same object may leave it dangling;
// finish with one member before adding another.
JsonValue& JsonValue::add(std::string key, JsonValue value) {
    members.push_back(JsonMember{std::move(key), std::move(value)});
    return members.back().second;
}

JsonValue& JsonValue::push(JsonValue value) {
    items.push_back(std::move(value));
    return items.back();
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

std::optional<long long> JsonValue::integer() const {
    if (kind != Kind::number) return std::nullopt;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    // Sixteen digits are enough for 2^53 = 9007199254740992, and even 9999999999999999 fits a long
    // long, so the loop below cannot overflow. An empty text and a lone minus end here too.
    if (i == text.size() || text.size() - i > 16) return std::nullopt;
    long long n = 0;
    for (; i < text.size(); ++i) {
        // A point or an exponent stops it here, so 1.0 and 1e3 give nothing although their values
        // are whole.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    // The size is tested before the sign is put on, which makes the range the same on both sides:
    // 2^53 passes, 9007199254740993 does not.
    if (n > (1LL << 53)) return std::nullopt;
    return negative ? -n : n;
}

namespace {

using Fault = Error<JsonFault>;

// Good for one text: the cursor starts at 0 and is not reset, so a second text needs a second
// Reader. The text is held as a view and must outlive the Reader; the values built from it hold
// copies.
class Reader {
public:
    Reader(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

    Result<JsonValue, JsonFault> document() {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        JsonValue value;
        if (!read_value(value, 0)) return fault_;
        skip_blanks();
        // One value must be the whole text: with "1 2" the cursor stands on the 2 here, and that
        // is a fault.
        if (i_ != s_.size()) return fail(JsonProblem::syntax);
        return value;
    }

private:
    std::string_view s_;
    JsonLimits limits_;
    std::size_t i_ = 0;
    Fault fault_;

    Fault fail(JsonProblem problem) {
        int line = 1;
        std::size_t line_start = 0;
        for (std::size_t k = 0; k < i_ && k < s_.size(); ++k) {
            if (s_[k] == '\n') {
                ++line;
                line_start = k + 1;
            }
        }
        fault_ = Fault{JsonFault{problem, line, static_cast<int>(i_ - line_start + 1)}, ""};
        return fault_;
    }
    bool failed(JsonProblem problem) {
        fail(problem);
        return false;
    }

    void skip_blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

    bool literal(std::string_view word) {
        // substr stops at the end of the text, so a cut "tru" just compares unequal. What follows
        // the word is left to the caller, which stumbles over the x of "truex".
        if (s_.substr(i_, word.size()) != word) return failed(JsonProblem::syntax);
        i_ += word.size();
        return true;
    }

    bool read_value(JsonValue& out, int depth) {
        skip_blanks();
        if (i_ >= s_.size()) return failed(JsonProblem::syntax);
        const char c = s_[i_];
        if (c == '{' || c == '[') {
            // The outermost container arrives with depth 0, so a limit of 32 lets 32 levels
            // through and refuses the 33rd. This check also bounds the recursion, and with it the
            // stack that hostile nesting could use.
            if (depth >= limits_.max_depth) return failed(JsonProblem::too_deep);
            return c == '{' ? read_object(out, depth + 1) : read_array(out, depth + 1);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::string;
            return read_string(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::boolean;
            out.boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = JsonValue::Kind::null;
            return literal("null");
        }
        // Whatever is left must be a number; a stray letter or closing bracket fails there for
        // want of a digit.
        return read_number(out);
    }

    bool digits() {
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ > start;
    }

    bool read_number(JsonValue& out) {
        const std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        // A leading zero stands alone. In 012 the number ends after the 0, and the caller then
        // finds a 1 where it wants a comma, a closing bracket or the end.
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else if (!digits()) {
            return failed(JsonProblem::syntax);
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (!digits()) return failed(JsonProblem::syntax);
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (!digits()) return failed(JsonProblem::syntax);
        }
        out.kind = JsonValue::Kind::number;
        out.text = std::string(s_.substr(start, i_ - start));
        return true;
    }

    // Reads four hexadecimal digits of either case as one UTF-16 unit. Whether a surrogate has its
    // partner is for read_string to check.
    bool hex4(char32_t& value) {
        if (i_ + 4 > s_.size()) return failed(JsonProblem::syntax);
        value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            int d = 0;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return failed(JsonProblem::syntax);
            value = value * 16 + static_cast<char32_t>(d);
        }
        return true;
    }

    // One UTF-8 sequence copied as it is, checked.
    bool copy_utf8(std::string& out) {
        const auto b0 = static_cast<unsigned char>(s_[i_]);
        int extra = 0;
        char32_t cp = 0;
        if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
        else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
        else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
        else return failed(JsonProblem::not_utf8);
        // The last byte of the sequence lies at i_ + extra, so this has to hold before the loop
        // reads ahead.
        if (i_ + static_cast<std::size_t>(extra) >= s_.size()) return failed(JsonProblem::not_utf8);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) return failed(JsonProblem::not_utf8);
            cp = (cp << 6) | (b & 0x3F);
        }
        // Indexed by extra: the smallest code point that needs so many further bytes. C0 AF
        // decodes to 0x2F, below 0x80, and is refused as overlong; E2 82 AC decodes to 0x20AC, at
        // least 0x800, and passes.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return failed(JsonProblem::not_utf8);
        out.append(s_.substr(i_, static_cast<std::size_t>(extra) + 1));
        i_ += static_cast<std::size_t>(extra) + 1;
        return true;
    }

    bool read_string(std::string& out) {
        ++i_;  // the opening quote
        out.clear();
        while (true) {
            if (i_ >= s_.size()) return failed(JsonProblem::syntax);
            // Unsigned, because where char is signed a byte from 0x80 up would be negative and be
            // taken for a control character below.
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) return failed(JsonProblem::syntax);
            if (c >= 0x80) {
                if (!copy_utf8(out)) return false;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                ++i_;
                continue;
            }
            if (++i_ >= s_.size()) return failed(JsonProblem::syntax);
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t cp = 0;
                if (!hex4(cp)) return false;
                // A low surrogate with no high one before it is no character and has no valid
                // UTF-8 form.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return failed(JsonProblem::not_utf8);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    char32_t low = 0;
                    if (s_.substr(i_, 2) != "\\u") return failed(JsonProblem::not_utf8);
                    i_ += 2;
                    if (!hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return failed(JsonProblem::not_utf8);
                    // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600, written as the four bytes F0 9F 98 80.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    out += static_cast<char>(0xF0 | (cp >> 18));
                    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    append_utf8(out, cp);
                }
                break;
            }
            // The cursor is already past the unknown letter; stepping back makes the fault point
            // at it.
            default: --i_; return failed(JsonProblem::syntax);
            }
        }
    }

    bool read_array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::array;
        ++i_;
        skip_blanks();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return true;
        }
        while (true) {
            // The item is created first and filled in place. The reference stays good because the
            // nested read grows only the item's own vectors. After a comma the loop demands
            // another value, so "[1,]" is refused.
            out.items.emplace_back();
            if (!read_value(out.items.back(), depth)) return false;
            skip_blanks();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') {
                ++i_;
                return true;
            }
            return failed(JsonProblem::syntax);
        }
    }

    bool read_object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::object;
        ++i_;
        skip_blanks();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return true;
        }
        while (true) {
            skip_blanks();
            // Also reached after a comma, which is why a trailing comma before the closing brace
            // is a fault.
            if (i_ >= s_.size() || s_[i_] != '"') return failed(JsonProblem::syntax);
            std::string key;
            if (!read_string(key)) return false;
            skip_blanks();
            if (i_ >= s_.size() || s_[i_] != ':') return failed(JsonProblem::syntax);
            ++i_;
            // A repeated key is kept as a further member, so writing the value again loses
            // nothing.
            out.members.push_back(JsonMember{std::move(key), JsonValue{}});
            if (!read_value(out.members.back().second, depth)) return false;
            skip_blanks();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') {
                ++i_;
                return true;
            }
            return failed(JsonProblem::syntax);
        }
    }
};

// True for an array itself as well. Only members need searching, since a value with items is an
// array and has been answered already.
bool holds_array(const JsonValue& v) {
    if (v.kind == JsonValue::Kind::array) return true;
    for (const auto& [k, m] : v.members)
        if (holds_array(m)) return true;
    return false;
}

// An array may hold flat objects and still fit on one line, but not another array at any depth:
// [{"a": 1}, 2] does, [[1]] does not.
bool one_line(const JsonValue& v) {
    if (v.kind == JsonValue::Kind::object) return !holds_array(v);
    if (v.kind != JsonValue::Kind::array) return true;
    for (const JsonValue& item : v.items)
        if (item.kind == JsonValue::Kind::array || holds_array(item)) return false;
    return true;
}

void write(const JsonValue& v, std::string& out, int indent, bool inline_all) {
    switch (v.kind) {
    case JsonValue::Kind::null: out += "null"; return;
    case JsonValue::Kind::boolean: out += v.boolean ? "true" : "false"; return;
    case JsonValue::Kind::number: out += v.text; return;
    case JsonValue::Kind::string: out += json_quoted(v.text); return;
    default: break;
    }
    const bool array = v.kind == JsonValue::Kind::array;
    const std::size_t n = array ? v.items.size() : v.members.size();
    // At indent 0 the outermost container is spread over lines even when it is simple. Once one is
    // flat, the flag is passed down so that nothing inside it breaks the line: {"a": {"b": 1}}
    // puts the inner object on one line, indented by two.
    const bool flat = inline_all || (indent > 0 && one_line(v));
    out += array ? '[' : '{';
    // Leaves before any line break is written, so an empty container is [] or {} even at the top.
    if (n == 0) {
        out += array ? ']' : '}';
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0) out += flat ? ", " : ",";
        if (!flat) out += "\n" + pad;
        if (!array) {
            out += json_quoted(v.members[k].first);
            out += ": ";
        }
        write(array ? v.items[k] : v.members[k].second, out, indent + 2, flat);
    }
    if (!flat) out += "\n" + std::string(static_cast<std::size_t>(indent), ' ');
    out += array ? ']' : '}';
}

}  // namespace

// Tested before a Reader touches the text, so there is no position to report and line and column
// are 0.
Result<JsonValue, JsonFault> parse_json(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) return Error<JsonFault>{JsonFault{JsonProblem::too_large, 0, 0}, ""};
    return Reader(text, limits).document();
}

std::string json_quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (b < 0x20 || b == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string write_json(const JsonValue& value) {
    std::string out;
    write(value, out, 0, false);
    return out + "\n";
}

}  // namespace kaltis
