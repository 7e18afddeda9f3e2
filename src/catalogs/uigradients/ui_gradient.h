#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/graphics/color.h"

namespace hb {

// One entry of the uiGradients catalog: a closed list of 382 named gradients of 2 to 6 colours.
//
// A value is a 16-bit case index; its raw value (the index) is the entry's identity wherever an
// entry is stored or reported outside the catalog, so the order of the cases is fixed for good.
// Everything here is stateless apart from the shared list of all cases, and may run on any thread.
class UIGradient {
public:
    // Catalog order. Identifiers are the name's ASCII letters with the first one lower-cased
    // ("Noon to Dusk" is noontoDusk, "Black Rosé" is blackRos).
    enum Case : std::uint16_t {
#include "catalogs/uigradients/ui_gradient_cases.inc"
    };

    // The number of cases. Where an optional entry is packed into 16 bits, this value means none.
    static constexpr std::uint16_t count = 382;

    // Implicit, so that a case reads as an entry wherever one is expected.
    constexpr UIGradient(Case value) : m_value(value) {}

    // One entry's record, built anew on every request and owned by the caller.
    struct Data {
        std::string name;  // English display name, UTF-8, unique in the catalog
        std::vector<graphics::Color> colors;  // 2 to 6 colours; the first at the gradient's start
    };

    struct Metadata {
        // More of the entry's colours are light than not (a tie is not).
        bool isPredominantlyLight = false;
    };

    // 0 to 381 give the entry with that index; anything else, negative values included, gives none.
    static std::optional<UIGradient> fromRawValue(std::int64_t rawValue);

    // All entries in catalog order; element i has raw value i. Made once on first use (safe when
    // first uses race) and shared for the rest of the process.
    static const std::vector<UIGradient> &allCases();

    constexpr std::int64_t rawValue() const { return static_cast<std::int64_t>(m_value); }

    // Parses the entry's colour texts again on every call; nothing is cached.
    Data data() const;

    // Computed from a fresh data() on every call.
    Metadata metadata() const;

    friend constexpr bool operator==(UIGradient, UIGradient) = default;

private:
    Case m_value;
};

static_assert(sizeof(UIGradient) == sizeof(std::uint16_t), "a UIGradient is a 16-bit case index");

}  // namespace hb

// Hashes the case index alone, so equal entries hash equally in any container.
template <>
struct std::hash<hb::UIGradient> {
    std::size_t operator()(hb::UIGradient gradient) const noexcept
    {
        return std::hash<std::int64_t>{}(gradient.rawValue());
    }
};
