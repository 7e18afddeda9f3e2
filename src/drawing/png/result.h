#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace hb::png {

enum class ErrorKind {
    // The image handed to the encoder cannot be stored as PNG (an empty image).
    invalidImage,
    // The image would need more memory than this module allows itself.
    tooLarge,
    // The compressor gave up; with a correct output bound this does not happen.
    compressionFailed,
    // Creating, writing or renaming a file failed.
    fileSystem,
};

struct Error {
    ErrorKind kind = ErrorKind::invalidImage;
    // A sentence for logs and toasts, in English.
    std::string message;
};

// Either a value or an error. Reading the side that is not there is a programmer error.
template <typename Value, typename ErrorType = Error>
class Result {
public:
    Result(Value value) : m_state(std::move(value)) {}
    Result(ErrorType error) : m_state(std::move(error)) {}

    bool hasValue() const { return std::holds_alternative<Value>(m_state); }
    explicit operator bool() const { return hasValue(); }

    const Value &value() const &
    {
        assert(hasValue() && "Result::value() called on an error");
        return std::get<Value>(m_state);
    }
    Value &&value() &&
    {
        assert(hasValue() && "Result::value() called on an error");
        return std::get<Value>(std::move(m_state));
    }
    const ErrorType &error() const
    {
        assert(!hasValue() && "Result::error() called on a value");
        return std::get<ErrorType>(m_state);
    }

private:
    std::variant<Value, ErrorType> m_state;
};

}  // namespace hb::png
