/*
 * Reads the webgradients stylesheet and the uiGradients JSON with small hand-written scanners, so
 * the tests get each collection's own values without going through the catalog code.
 * parseStylesheet finds each numbered comment and takes the rule body after it. parsePlainGradient
 * takes the one gradient function out of such a body and turns its stop colours into upper-case
 * "#RRGGBB" through splitArguments and stopColor. parseUIGradientsColors walks every "colors" list
 * of the JSON and keeps each text exactly as written. Every parser throws std::runtime_error on
 * input it does not expect rather than guessing.
 */
#include "collection_sources.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace hb::test {
namespace {

// The casts to unsigned char keep the <cctype> calls defined for bytes above 0x7F, which are
// negative in a signed char.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Returns a view into the same buffer, so the source text must outlive the result; all-space input
// gives an empty view.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Upper-cases byte by byte on a copy, so that "#fad0c4" and "#FAD0C4" compare equal.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The stylesheet's colour of one colour stop ("#fad0c4 99%" or "black 100%"), or empty when the
// argument is not a colour stop (a direction such as "to top" or "45deg", or a radial shape).
std::string stopColor(std::string_view argument)
{
    // The CSS named colours that the collection uses.
    static const std::map<std::string, std::string, std::less<>> keywords{
        {"black", "#000000"}, {"white", "#FFFFFF"}, {"lightgrey", "#D3D3D3"}};
    // The token ends at the first space, tab or newline; when there is none, find_first_of gives
    // npos and std::min clamps it to the whole argument.
    std::string_view token = argument.substr(0, std::min(argument.find_first_of(" \t\n"), argument.size()));
    // A '#' token must be all hex digits, otherwise it throws rather than counting as a non-stop.
    if (!token.empty() && token.front() == '#') {
        std::string_view digits = token.substr(1);
        for (char c : digits) {
            if (!isHexDigit(c)) {
                throw std::runtime_error("not a hex colour: " + std::string(token));
            }
        }
        // A three-digit form doubles each digit: "#fa0" becomes "#FFAA00".
        if (digits.size() == 3) {
            return "#" + upper(std::string{digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]});
        }
        if (digits.size() == 6) {
            return "#" + upper(digits);
        }
        // Any other digit count, such as four or eight digits with alpha, throws.
        throw std::runtime_error("not a hex colour: " + std::string(token));
    }
    // The std::less<> comparator lets find take the string_view directly; unknown words such as
    // "to" or "circle" fall through to the empty result.
    if (auto keyword = keywords.find(token); keyword != keywords.end()) {
        return keyword->second;
    }
    // Empty tells parsePlainGradient that the argument is not a colour stop.
    return {};
}

// The arguments of a function call, split at the commas outside nested parentheses.
std::vector<std::string_view> splitArguments(std::string_view arguments)
{
    std::vector<std::string_view> parts;
    // depth counts open parentheses, so the commas inside "rgba(0,0,0,0.5)" do not split the
    // argument.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == '(') {
            ++depth;
        } else if (arguments[i] == ')') {
            --depth;
        } else if (arguments[i] == ',' && depth == 0) {
            parts.push_back(trimmed(arguments.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The text after the last comma is always pushed, so an empty argument list still gives one
    // empty part.
    parts.push_back(trimmed(arguments.substr(start)));
    return parts;
}

}  // namespace

std::string readFile(const std::filesystem::path &path)
{
    // Binary mode hands the bytes over unchanged, with no newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::vector<StylesheetEntry> parseStylesheet(const std::string &text)
{
    std::vector<StylesheetEntry> entries;
    std::size_t position = 0;
    // Each pass takes the next comment; position moves past it, and past any rule body taken, so
    // the scan goes forward through the file.
    while ((position = text.find("/*", position)) != std::string::npos) {
        const std::size_t commentEnd = text.find("*/", position);
        if (commentEnd == std::string::npos) {
            throw std::runtime_error("unclosed comment");
        }
        const std::string_view comment(text.data() + position + 2, commentEnd - position - 2);
        position = commentEnd + 2;
        // Only comments that start with three digits mark an entry; every other comment is
        // skipped.
        if (comment.size() < 3 || !std::isdigit(static_cast<unsigned char>(comment[0])) ||
            !std::isdigit(static_cast<unsigned char>(comment[1])) ||
            !std::isdigit(static_cast<unsigned char>(comment[2]))) {
            continue;
        }
        // The body runs from the next '{' to the first '}' after it.
        const std::size_t open = text.find('{', position);
        // When open is npos, find from npos also gives npos, so the one check below covers both.
        const std::size_t close = text.find('}', open);
        if (open == std::string::npos || close == std::string::npos) {
            throw std::runtime_error("entry " + std::string(comment) + " has no rule body");
        }
        entries.push_back({std::stoi(std::string(comment.substr(0, 3))), text.substr(open + 1, close - open - 1)});
        position = close + 1;
    }
    return entries;
}

StylesheetGradient parsePlainGradient(const std::string &body)
{
    static constexpr std::string_view property = "background-image:";
    const std::size_t start = body.find(property);
    if (start == std::string::npos) {
        throw std::runtime_error("no background-image in: " + body);
    }
    std::string_view value(body);
    value = value.substr(start + property.size());
    // The value stops at the first ';', or runs to the body's end when there is none, and is
    // trimmed.
    value = trimmed(value.substr(0, value.find(';')));

    StylesheetGradient gradient;
    // Only the two prefixes "linear-gradient(" and "radial-gradient(" are accepted; anything else
    // leaves function empty.
    for (std::string_view function : {"linear", "radial"}) {
        if (value.starts_with(std::string(function) + "-gradient(")) {
            gradient.function = function;
        }
    }
    if (gradient.function.empty()) {
        throw std::runtime_error("not a linear or radial gradient: " + std::string(value));
    }
    // argumentsStart is just past the function's '(', which the prefix check guarantees.
    const std::size_t argumentsStart = value.find('(') + 1;
    int depth = 1;
    std::size_t argumentsEnd = argumentsStart;
    // The loop stops one past the parenthesis that closes the function: for "linear-gradient(a,
    // rgba(1,2,3,4))" it steps over the inner pair and ends after the last ')'.
    for (; argumentsEnd < value.size() && depth > 0; ++argumentsEnd) {
        depth += value[argumentsEnd] == '(' ? 1 : (value[argumentsEnd] == ')' ? -1 : 0);
    }
    // Any text left after the closing parenthesis, such as a second gradient after a comma, or a
    // missing close, throws.
    if (depth != 0 || !trimmed(value.substr(argumentsEnd)).empty()) {
        throw std::runtime_error("more than one gradient, or an unclosed one: " + std::string(value));
    }
    // The length leaves out the closing parenthesis, which sits at argumentsEnd - 1.
    const auto arguments = splitArguments(value.substr(argumentsStart, argumentsEnd - 1 - argumentsStart));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string color = stopColor(arguments[i]);
        if (color.empty()) {
            // Only the first argument may be something other than a colour stop.
            if (i == 0) {
                continue;  // the direction or the radial shape
            }
            throw std::runtime_error("not a colour stop: " + std::string(arguments[i]));
        }
        gradient.colors.push_back(std::move(color));
    }
    return gradient;
}

std::vector<std::vector<std::string>> parseUIGradientsColors(const std::string &text)
{
    // The key includes its quotes, so that a "colors" inside a name's text is not taken for the
    // key.
    static constexpr std::string_view key = "\"colors\"";
    std::vector<std::vector<std::string>> entries;
    std::size_t position = 0;
    auto skipSpace = [&] {
        while (position < text.size() && isSpace(text[position])) {
            ++position;
        }
    };
    auto expect = [&](char c) {
        skipSpace();
        if (position >= text.size() || text[position] != c) {
            throw std::runtime_error(std::string("expected '") + c + "' at offset " + std::to_string(position));
        }
        ++position;
    };
    // Each match starts a new entry; the scan goes on after that list's closing bracket.
    while ((position = text.find(key, position)) != std::string::npos) {
        position += key.size();
        expect(':');
        expect('[');
        std::vector<std::string> colors;
        for (;;) {
            skipSpace();
            // A ']' right away ends the list, so "[]" gives an empty entry.
            if (position < text.size() && text[position] == ']') {
                ++position;
                break;
            }
            // Every text after the first must be preceded by a comma.
            if (!colors.empty()) {
                expect(',');
                skipSpace();
            }
            expect('"');
            // The text ends at the next quote; a backslash in it throws because escapes are not
            // decoded.
            const std::size_t end = text.find('"', position);
            if (end == std::string::npos) {
                throw std::runtime_error("unclosed colour text");
            }
            std::string color = text.substr(position, end - position);
            if (color.find('\\') != std::string::npos) {
                throw std::runtime_error("escaped colour text: " + color);
            }
            colors.push_back(std::move(color));
            position = end + 1;
        }
        entries.push_back(std::move(colors));
    }
    return entries;
}

}  // namespace hb::test
