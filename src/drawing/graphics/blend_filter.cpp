/*
 * Maps blend modes to their platform filter names in both directions through one shared table.
 */
#include "blend_filter.h"

#include <array>
#include <utility>

namespace hb::graphics {
namespace {

constexpr std::array<std::pair<BlendMode, std::string_view>, 6> kFilterNames{{
    {BlendMode::multiply, "CIMultiplyBlendMode"},
    {BlendMode::screen, "CIScreenBlendMode"},
    {BlendMode::overlay, "CIOverlayBlendMode"},
    {BlendMode::lighten, "CILightenBlendMode"},
    {BlendMode::softLight, "CISoftLightBlendMode"},
    {BlendMode::colorBurn, "CIColorBurnBlendMode"},
}};

}  // namespace

std::string_view BlendFilter::name() const
{
    for (const auto &[filterMode, filterName] : kFilterNames) {
        if (filterMode == mode)
            return filterName;
    }
    // Only reached for a mode that has no row in the table.
    return {};
}

std::optional<BlendFilter> makeBlendFilter(std::string_view name)
{
    for (const auto &[mode, filterName] : kFilterNames) {
        // Exact character comparison, so letter case and surrounding spaces count.
        if (filterName == name)
            return BlendFilter{mode};
    }
    return std::nullopt;
}

}  // namespace hb::graphics
