#pragma once
// A small JSON reader and writer for the exchange formats of the authoring
// tool. The reader takes outside input: it checks UTF-8, bounds the size and
// the nesting depth, and says where the text goes wrong; it never throws.
// Numbers are kept as written and read as integers where one is wanted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace kaltis {

struct JsonMember;

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    std::string text;  // a string's UTF-8 text, or a number as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order written

    static JsonValue string_value(std::string s);
    static JsonValue integer_value(long long n);
    static JsonValue array_value();
    static JsonValue object_value();

    bool is_null() const { return kind == Kind::null; }
    bool is_string() const { return kind == Kind::string; }
    bool is_number() const { return kind == Kind::number; }
    bool is_array() const { return kind == Kind::array; }
    bool is_object() const { return kind == Kind::object; }

    // The member of that name (the first, should a key repeat); nothing when
    // this is no object or has none.
    const JsonValue* find(std::string_view key) const;
    // A number without fraction or exponent within +-(2^53); nothing else.
    std::optional<long long> integer() const;

    // Appends a member or an item and gives it back.
    JsonValue& add(std::string key, JsonValue value);
    JsonValue& push(JsonValue value);
};

// A member of an object: its key and value (named like a pair's).
struct JsonMember {
    std::string first;
    JsonValue second;
};

struct JsonLimits {
    std::size_t max_bytes = 64u << 20;
    int max_depth = 32;
};

enum class JsonProblem {
    none,
    too_large,  // more bytes than the limit
    too_deep,   // arrays and objects nested deeper than the limit
    not_utf8,
    syntax,
};

struct JsonFault {
    JsonProblem problem = JsonProblem::none;
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    bool operator==(const JsonFault&) const = default;
};

Result<JsonValue, JsonFault> parse_json(std::string_view text, const JsonLimits& limits = {});

// The value as JSON text: objects and arrays one member a line, indented by
// two blanks, except those that hold no array, which stay on one line.
// Strings are written as UTF-8 with only the escapes JSON needs.
std::string write_json(const JsonValue& value);

// One JSON string literal, quotes included.
std::string json_quoted(std::string_view utf8);

}  // namespace kaltis
