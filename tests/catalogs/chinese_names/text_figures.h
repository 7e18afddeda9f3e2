#pragma once

#include <cstddef>
#include <string_view>

namespace hb::test {

// Characters as a reader counts them: Unicode code points of a UTF-8 text. Every byte that is not
// a continuation byte (10xxxxxx) starts one.
inline std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) {
            ++count;
        }
    }
    return count;
}

// Whether the text is well-formed UTF-8 (no stray continuation bytes, no truncated sequences,
// no overlong two-byte forms), so a table row cannot carry a mangled character unnoticed.
inline bool isWellFormedUtf8(std::string_view text)
{
    std::size_t pending = 0;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (pending > 0) {
            if ((byte & 0xC0u) != 0x80u) {
                return false;
            }
            --pending;
        } else if (byte < 0x80u) {
            continue;
        } else if (byte >= 0xC2u && byte <= 0xDFu) {
            pending = 1;
        } else if (byte >= 0xE0u && byte <= 0xEFu) {
            pending = 2;
        } else if (byte >= 0xF0u && byte <= 0xF4u) {
            pending = 3;
        } else {
            return false;
        }
    }
    return pending == 0;
}

inline bool hasLatinLetter(std::string_view text)
{
    for (const char character : text) {
        if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')) {
            return true;
        }
    }
    return false;
}

inline bool hasLatinLetterOrDigit(std::string_view text)
{
    for (const char character : text) {
        if (character >= '0' && character <= '9') {
            return true;
        }
    }
    return hasLatinLetter(text);
}

inline bool hasNonAsciiCharacter(std::string_view text)
{
    for (const char character : text) {
        if (static_cast<unsigned char>(character) >= 0x80u) {
            return true;
        }
    }
    return false;
}

}  // namespace hb::test
