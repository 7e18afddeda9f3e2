#pragma once

#include "catalogs/webgradients/gradients.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace hb {

// The app's own Simplified Chinese names of both catalogs' entries. They are data of the app, kept
// apart from the catalog modules and from the interface string tables; whether and how a Chinese
// name is shown is the caller's decision.

// The Chinese name of a webgradients entry. Every entry has one, so this always answers.
std::string_view chineseName(Gradients gradient);

// English uiGradients name, exactly as UIGradient::Data::name writes it (UTF-8), to Chinese name.
// Keys and values view string literals, so they stay valid for the whole process.
using UIGradientsChineseNames = std::unordered_map<std::string_view, std::string_view>;

// The 382-entry dictionary of the uiGradients catalog. Built on first use, once, even when first
// uses race on several threads (they wait for the one build and all get this same object); it
// never changes afterwards, so reading it from any thread is safe.
const UIGradientsChineseNames &uiGradientsChineseNames();

// The Chinese name for an English uiGradients name: whole-text, case-sensitive, byte-for-byte
// comparison with no trimming. Any text that is not one of the catalog's names gives no value.
std::optional<std::string_view> uiGradientsChineseName(std::string_view englishName);

}  // namespace hb
