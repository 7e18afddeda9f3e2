#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Readers of the two collections' source files, written for the tests without the catalog code, so
// that a catalog table that drifted from its collection shows up as a difference.
namespace hb::test {

// One entry of the webgradients stylesheet: its number (the raw value) and its rule's body.
struct StylesheetEntry {
    int number = 0;
    std::string body;
};

// One gradient function of a plain stylesheet entry: "linear" or "radial" and its colours as
// "#RRGGBB", upper case, CSS keywords and three-digit forms written out.
struct StylesheetGradient {
    std::string function;
    std::vector<std::string> colors;
};

std::string readFile(const std::filesystem::path &path);

// Every "/*NNN Name*/ .class{...}" rule, in file order.
std::vector<StylesheetEntry> parseStylesheet(const std::string &text);

// The one gradient of a plain entry's "background-image". Throws std::runtime_error when the body
// holds anything else (a second gradient, an unknown colour keyword, rgba()).
StylesheetGradient parsePlainGradient(const std::string &body);

// The "colors" lists of the uiGradients JSON, entry by entry, each text exactly as written.
std::vector<std::vector<std::string>> parseUIGradientsColors(const std::string &text);

}  // namespace hb::test
