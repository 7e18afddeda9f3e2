#pragma once

#include <optional>
#include <string_view>

namespace hb::graphics {

// The separable blend modes of W3C Compositing and Blending Level 1 that the catalogs use.
enum class BlendMode { multiply, screen, overlay, lighten, softLight, colorBurn };

// A background filter that composites a layer onto what lies beneath it with a blend mode.
struct BlendFilter {
    BlendMode mode = BlendMode::multiply;

    // The name the filter was made by, e.g. "CIScreenBlendMode".
    std::string_view name() const;

    friend constexpr bool operator==(const BlendFilter &, const BlendFilter &) = default;
};

// Makes a filter by its platform name: "CIMultiplyBlendMode", "CIScreenBlendMode",
// "CILightenBlendMode", "CISoftLightBlendMode", "CIOverlayBlendMode" or "CIColorBurnBlendMode".
// Any other name (letter case counts) gives no filter.
std::optional<BlendFilter> makeBlendFilter(std::string_view name);

}  // namespace hb::graphics
