#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The likes-list text: a list of catalog raw values kept in the store as the text of a JSON array.
namespace hb::app {

// Order and repeats are kept exactly; what goes in is the card's business.
using LikesList = std::vector<std::int64_t>;

// Compact JSON with no whitespace: {} gives "[]", {3, 1} gives "[3,1]". An encoding failure
// (none is possible for integers) would give "[]".
QString likesListText(const LikesList &list);

// Strict decoding, as a JSON array of integers: "[ 3, 1 ]" gives {3, 1}; a whole number written
// as a real ("[3.0]", "[3e2]") is an integer too, when a double holds it exactly, so a list
// another JSON writer stored that way still reads. No value for text that is not JSON, a value that is not an array, an element
// that is not exactly a whole number within 64 bits (3.7, 123456789012345678.9,
// -9223372036854775809, 9007199254740993.0, "3", null, true, an object, an array), trailing text,
// or a truncated array.
std::optional<LikesList> likesListFromText(const QString &text);

}  // namespace hb::app
