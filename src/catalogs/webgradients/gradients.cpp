/*
 * Maps catalog entries to raw values, names and layer trees. One constant list of every case backs
 * both raw-value lookup and allCases. Names and linear trees are read from the compiled-in row at
 * the entry's index, and every other row goes to the special-layer builders.
 */
#include "catalogs/webgradients/gradients.h"

#include "catalogs/webgradients/gradient_layers.h"
#include "catalogs/webgradients/gradients_table.h"
#include "catalogs/webgradients/special_layers.h"

#include <utility>

namespace hb {
namespace {

// Expands 0 to count - 1 into one entry per case, so the list follows the enum's order.
template <std::size_t... indices>
constexpr std::array<Gradients, sizeof...(indices)> makeAllCases(std::index_sequence<indices...>)
{
    return {Gradients(static_cast<Gradients::Case>(indices))...};
}

// Constant-initialised, so concurrent first readers never race on it.
constinit const std::array<Gradients, Gradients::count> allCasesList =
    makeAllCases(std::make_index_sequence<Gradients::count>{});

}  // namespace

std::optional<Gradients> Gradients::fromRawValue(long long rawValue)
{
    // Raw values are index + 1: 1 gives index 0, count gives the last entry, and 0 or a negative
    // value gives no value.
    if (rawValue < 1 || rawValue > static_cast<long long>(count))
        return std::nullopt;
    return allCasesList[static_cast<std::size_t>(rawValue - 1)];
}

const std::array<Gradients, Gradients::count> &Gradients::allCases() { return allCasesList; }

std::string_view Gradients::name() const { return gradients_detail::catalogRows[index()].name; }

std::shared_ptr<graphics::Layer> Gradients::layer() const
{
    const gradients_detail::CatalogRow &row = gradients_detail::catalogRows[index()];
    if (row.kind == gradients_detail::EntryKind::linear) {
        return linearGradientLayer(row.direction, row.colors(), row.locations());
    }
    return gradients_detail::specialLayer(*this);
}

}  // namespace hb
