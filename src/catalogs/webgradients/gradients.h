#pragma once

#include "catalogs/webgradients/gradients_cases.h"
#include "drawing/graphics/layer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace hb {

// One entry of the webgradients catalog: 180 payload-free cases in catalog order. Outside this
// module an entry is known by its raw value (index + 1, so 1 to 180): lists, stored likes and
// events use it.
class Gradients {
public:
    // The cases are generated from the collection (gradients_cases.h) and read as members of this
    // class: `Gradients::deepBlue`.
    using Case = gradients_detail::GradientsCase;
    using enum gradients_detail::GradientsCase;

    static constexpr std::size_t count = gradients_detail::gradientsCaseCount;

    // Implicit, so a case can stand wherever an entry is expected: `Gradients entry = Gradients::deepBlue`.
    constexpr Gradients(Case value) : m_value(value) {}

    // 1 to 180 give the entry at index rawValue - 1; anything else gives no value.
    static std::optional<Gradients> fromRawValue(long long rawValue);

    // Every entry in index order. One constant list, the same object on every call.
    static const std::array<Gradients, count> &allCases();

    constexpr std::size_t index() const { return static_cast<std::size_t>(m_value); }
    constexpr int rawValue() const { return static_cast<int>(m_value) + 1; }

    // The English display name: the case identifier cut into capitalised words ("Coup De Grace"),
    // except "NewLife", which the collection writes as one word.
    std::string_view name() const;

    // A new, unsized layer tree for this entry on every call: a gradient layer, or a plain root
    // whose direct sublayers are gradient layers. Nothing is shared between calls, so the caller
    // may size and change what it gets.
    std::shared_ptr<graphics::Layer> layer() const;

    friend constexpr bool operator==(Gradients, Gradients) = default;

private:
    Case m_value;
};

}  // namespace hb

// Hashes an entry exactly as its raw value would hash, so a set of entries and a set of raw values
// spread the same way.
template <>
struct std::hash<hb::Gradients> {
    std::size_t operator()(hb::Gradients entry) const noexcept { return std::hash<int>{}(entry.rawValue()); }
};
