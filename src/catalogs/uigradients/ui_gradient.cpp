#include "catalogs/uigradients/ui_gradient.h"

#include <cstddef>

#include "catalogs/uigradients/color_parser_p.h"
#include "catalogs/uigradients/light_test_p.h"
#include "catalogs/uigradients/ui_gradient_table_p.h"

namespace hb {
namespace {

using uigradients::catalogEntries;

// The raw value is both the enumerator's value and the row index: a table out of step with the
// enumeration must not build.
constexpr bool rowsFollowCatalogOrder()
{
    for (std::size_t index = 0; index < catalogEntries.size(); ++index) {
        if (static_cast<std::size_t>(catalogEntries[index].gradient) != index) {
            return false;
        }
    }
    return true;
}
static_assert(rowsFollowCatalogOrder(), "row i of the catalog table must be the case with raw value i");

constexpr std::size_t countColorTexts()
{
    std::size_t total = 0;
    for (const auto &entry : catalogEntries) {
        total += entry.colorCount;
    }
    return total;
}
static_assert(countColorTexts() == uigradients::catalogColorTextCount);

}  // namespace

namespace uigradients {

// Components are read the way Core Graphics hands them out, in model order, and summed in this
// order in double precision; exactly 0.5 counts as light.
bool isLightColor(const graphics::Color &color)
{
    if (color.numberOfComponents() < 3) {
        return false;
    }
    const double brightness =
        (color.component(0) * 299.0 + color.component(1) * 587.0 + color.component(2) * 114.0) / 1000.0;
    return brightness >= 0.5;
}

}  // namespace uigradients

std::optional<UIGradient> UIGradient::fromRawValue(std::int64_t rawValue)
{
    if (rawValue < 0 || rawValue >= count) {
        return std::nullopt;
    }
    return UIGradient(static_cast<Case>(rawValue));
}

const std::vector<UIGradient> &UIGradient::allCases()
{
    // A function-local static is initialised exactly once even when first calls race.
    static const std::vector<UIGradient> cases = [] {
        std::vector<UIGradient> all;
        all.reserve(count);
        for (const auto &entry : catalogEntries) {
            all.emplace_back(entry.gradient);
        }
        return all;
    }();
    return cases;
}

UIGradient::Data UIGradient::data() const
{
    const auto &entry = catalogEntries[m_value];
    Data record{std::string(entry.name), {}};
    record.colors.reserve(entry.colorCount);
    for (std::string_view text : entry.colorTexts()) {
        record.colors.push_back(ColorParser::colorFromHex(text));
    }
    return record;
}

UIGradient::Metadata UIGradient::metadata() const
{
    std::size_t light = 0;
    std::size_t notLight = 0;
    for (const auto &color : data().colors) {
        if (uigradients::isLightColor(color)) {
            ++light;
        } else {
            ++notLight;
        }
    }
    return Metadata{notLight < light};
}

}  // namespace hb
