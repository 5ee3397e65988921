#pragma once
// The core's one way of saying that something did not happen: a value, or an
// error code with its detail (the file or name it is about). The core never
// shows or logs an error; the app turns codes into the program's messages
// (app/files/messages.h) and logs what it keeps quiet.

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace kaltis {

template <typename Code>
struct Error {
    Code code{};
    std::string detail{};  // "" when the code says it all

    bool operator==(const Error&) const = default;
};

template <typename Code>
std::ostream& operator<<(std::ostream& out, const Error<Code>& error) {
    out << "error " << static_cast<int>(error.code);
    if (!error.detail.empty()) out << " (" << error.detail << ")";
    return out;
}

template <typename T, typename Code>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error<Code> error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Only when !ok().
    const Error<Code>& error() const { return error_; }

private:
    std::optional<T> value_;
    Error<Code> error_;
};

}  // namespace kaltis
