/*
 * Hand-builds the layer trees for the catalog entries that are not one linear gradient.
 * specialLayer picks a builder by the entry's index. Each builder makes a new tree on every call.
 * Most are a plain root, sometimes filled with a catalog background colour, whose sublayers are a
 * base gradient and translucent white-to-black overlays with named blend filters.
 */
#include "catalogs/webgradients/special_layers.h"

#include "catalogs/webgradients/gradient_layers.h"
#include "catalogs/webgradients/gradients_table.h"

#include <array>
#include <cassert>
#include <string_view>

namespace hb::gradients_detail {
namespace {

using graphics::BlendFilter;
using graphics::Color;
using graphics::Layer;
using graphics::Point;

// The overlays are translucent white and black over the entry's base colour. They are RGB colours,
// not the grayscale Color::white() and Color::black(), so the colour text reads them as #FFFFFF.. and
// #000000.. with an alpha.
Color white(double alpha) { return Color::rgb(1.0, 1.0, 1.0, alpha); }
// Pairs with white, so each overlay runs from white to black at a single alpha.
Color black(double alpha) { return Color::rgb(0.0, 0.0, 0.0, alpha); }

// A filter the graphics layer does not know yields no filter: the sublayer is still drawn, with
// normal source-over, as the platform does when it has no filter of that name.
std::optional<BlendFilter> filter(std::string_view name) { return graphics::makeBlendFilter(name); }

// A plain root filled with an opaque catalog colour, for entries whose overlays lie on a flat
// base.
std::shared_ptr<Layer> rootWithBackground(std::uint32_t rgb)
{
    auto root = Layer::make();
    root->setBackgroundColor(catalogColor(rgb));
    return root;
}

// The one radial entry is a single radial layer centred on the view. Its end point lies a full
// unit past the centre on both axes.
std::shared_ptr<Layer> ariellesSmileLayer()
{
    static constexpr std::array<std::uint32_t, 3> colors{0x16D9E3, 0x30C7EC, 0x46AEF7};
    static constexpr std::array<double, 3> locations{0, 0.47, 1};
    return radialGradientLayer(colors, locations, Point{0.5, 0.5}, Point{1.5, 1.5});
}

std::shared_ptr<Layer> coupDeGraceLayer()
{
    // Direction::bottom runs from (0.5, 0) to (0.5, 1), so the soft-light overlay is white at the
    // top edge and black at the bottom. Both overlays are faint, at 1% and 5% alpha.
    auto root = rootWithBackground(0xDCD9D4);
    root->addSublayer(radialGradientLayer({white(0.01), black(0.01)}, {0, 1}, filter("CIScreenBlendMode"),
                                          Point{0.5, 0}, Point{1.5, 2}));
    root->addSublayer(
        linearGradientLayer(Direction::bottom(), {white(0.05), black(0.05)}, {0, 1}, filter("CISoftLightBlendMode")));
    return root;
}

std::shared_ptr<Layer> loonCrestLayer()
{
    // The radial overlay's locations {0, 1.2} reach the layer unchanged, because the builders
    // never clamp.
    auto root = rootWithBackground(0x989898);
    root->addSublayer(
        linearGradientLayer(Direction::bottom(), {white(0.15), black(0.15)}, {0, 1}, filter("CIMultiplyBlendMode")));
    root->addSublayer(radialGradientLayer({white(0.4), black(0.4)}, {0, 1.2}, filter("CIMultiplyBlendMode"),
                                          Point{0.5, 0}, Point{0.5, 1}));
    return root;
}

std::shared_ptr<Layer> aboveCloudsLayer()
{
    static constexpr std::array<std::uint32_t, 2> baseColors{0xBDBBBE, 0x9D9EA3};
    static constexpr std::array<double, 2> baseLocations{0, 1};
    // This root has no background colour. Direction::left runs from (1, 0.5) to (0, 0.5), so
    // 0xBDBBBE lies at the right edge. The first radial adds a near-white 0xFEFEFE stop at 0.01,
    // just after its white one.
    auto root = Layer::make();
    root->addSublayer(linearGradientLayer(Direction::left(), baseColors, baseLocations));
    root->addSublayer(radialGradientLayer({white(0.25), catalogColor(0xFEFEFE, 0.25), black(0.25)}, {0, 0.01, 1},
                                          filter("CILightenBlendMode"), Point{0.88, 0}, Point{2.38, 1.5}));
    root->addSublayer(radialGradientLayer({white(0.3), black(0.3)}, {0, 1}, filter("CISoftLightBlendMode"),
                                          Point{0.5, 0}, Point{1.5, 1}));
    return root;
}

std::shared_ptr<Layer> sharpGlassLayer()
{
    // The one layered entry whose root is itself the gradient: its glass sheen blends onto its own
    // background colour.
    auto root =
        linearGradientLayer(Direction::degree(180), {white(0.5), black(0.5)}, {0, 1}, filter("CILightenBlendMode"));
    // Degree 180 gives a start of about (0, 0.5) and an end of about (1, 0.5), so white lies at
    // the left edge. The builder sets no background, so the colour is added here.
    root->setBackgroundColor(catalogColor(0xC9CCD3));
    return root;
}

std::shared_ptr<Layer> raccoonBackLayer()
{
    static constexpr std::array<std::uint32_t, 2> baseColors{0xBCC5CE, 0x929EAD};
    static constexpr std::array<double, 2> baseLocations{0, 1};
    auto root = Layer::make();
    // Like sharpGlass, the base runs left to right. The screen radial is centred on the top-left
    // corner, with its radius point at the bottom-right.
    root->addSublayer(linearGradientLayer(Direction::degree(180), baseColors, baseLocations));
    root->addSublayer(
        radialGradientLayer({white(0.3), black(0.3)}, {0, 1}, filter("CIScreenBlendMode"), Point{0, 0}, Point{1, 1}));
    return root;
}

std::shared_ptr<Layer> eleganceLayer()
{
    static constexpr std::array<std::uint32_t, 2> baseColors{0xEADFDF, 0xECE2DF};
    static constexpr std::array<double, 2> baseLocations{0.59, 1};
    auto root = Layer::make();
    // The base radial has no filter and starts its stops at 0.59. The overlay's centre (0.91,
    // 0.91) sits near the bottom-right corner.
    root->addSublayer(radialGradientLayer(baseColors, baseLocations, Point{0.73, 0.73}, Point{1.47, 1.47}));
    root->addSublayer(radialGradientLayer({white(0.1), black(0.1)}, {0.47, 1}, filter("CIScreenBlendMode"),
                                          Point{0.91, 0.91}, Point{2.37, 2.37}));
    return root;
}

std::shared_ptr<Layer> chemicAquaLayer()
{
    auto root = rootWithBackground(0xCDDCDC);
    // The screen radial is centred on the midpoint of the bottom edge. It is followed by an
    // overlay-blended linear gradient from top to bottom.
    root->addSublayer(radialGradientLayer({white(0.5), black(0.5)}, {0, 1}, filter("CIScreenBlendMode"), Point{0.5, 1},
                                          Point{1.3, 1.8}));
    root->addSublayer(
        linearGradientLayer(Direction::bottom(), {white(0.25), black(0.25)}, {0, 1}, filter("CIOverlayBlendMode")));
    return root;
}

std::shared_ptr<Layer> fullMetalLayer()
{
    static constexpr std::array<std::uint32_t, 3> baseColors{0xD5DEE7, 0xE8EBF2, 0xE2E7ED};
    static constexpr std::array<double, 3> baseLocations{0, 0.5, 1};
    auto root = Layer::make();
    root->addSublayer(linearGradientLayer(Direction::bottom(), baseColors, baseLocations));

    // A thin dark-light-dark band across the middle, set up directly rather than through a builder.
    auto band = graphics::GradientLayer::make();
    band->setStartPoint({0.5, 0});
    band->setEndPoint({0.5, 1});
    band->setColors({black(0.02), white(0.02), black(0.02)});
    // The band never goes through applyFilter, so its background filter list stays empty and it
    // draws source-over.
    band->setLocations(std::vector<double>{0.5, 0.61, 0.73});
    root->addSublayer(band);

    // At 33 degrees, cos is about 0.839 and sin about 0.545. That puts the start near (0.919,
    // 0.228) and the end near (0.081, 0.772), so the gradient runs from upper right to lower left.
    root->addSublayer(
        linearGradientLayer(Direction::degree(33), {white(0.2), black(0.2)}, {0, 1}, filter("CIColorBurnBlendMode")));
    return root;
}

std::shared_ptr<Layer> slickCarbonLayer()
{
    static constexpr std::array<std::uint32_t, 3> baseColors{0x323232, 0x3F3F3F, 0x1C1C1C};
    static constexpr std::array<double, 3> baseLocations{0, 0.4, 1.5};
    auto root = Layer::make();
    // The base's last location of 1.5 and the overlay's 1.25 are passed through as given.
    // Direction::top runs the overlay from the bottom edge up.
    root->addSublayer(linearGradientLayer(Direction::bottom(), baseColors, baseLocations));
    root->addSublayer(
        linearGradientLayer(Direction::top(), {white(0.4), black(0.25)}, {0, 1.25}, filter("CIMultiplyBlendMode")));
    return root;
}

std::shared_ptr<Layer> earlGrayLayer()
{
    auto root = rootWithBackground(0xE4E4E1);
    root->addSublayer(
        radialGradientLayer({white(0.03), black(0.03)}, {0, 1}, std::nullopt, Point{0.5, 0}, Point{1.5, 1}));
    root->addSublayer(linearGradientLayer(Direction::top(), {white(0.1), catalogColor(0x8F989D, 0.6)}, {0, 1},
                                          filter("CIMultiplyBlendMode")));
    return root;
}

}  // namespace

std::shared_ptr<graphics::Layer> specialLayer(Gradients entry)
{
    // index() is compared with the case values. Every linear entry falls through to default.
    switch (entry.index()) {
    case Gradients::ariellesSmile:
        return ariellesSmileLayer();
    case Gradients::coupDeGrace:
        return coupDeGraceLayer();
    case Gradients::loonCrest:
        return loonCrestLayer();
    case Gradients::aboveClouds:
        return aboveCloudsLayer();
    case Gradients::sharpGlass:
        return sharpGlassLayer();
    case Gradients::raccoonBack:
        return raccoonBackLayer();
    case Gradients::elegance:
        return eleganceLayer();
    case Gradients::chemicAqua:
        return chemicAquaLayer();
    case Gradients::fullMetal:
        return fullMetalLayer();
    case Gradients::slickCarbon:
        return slickCarbonLayer();
    case Gradients::earlGray:
        return earlGrayLayer();
    default:
        break;
    }
    // When assertions are compiled out, a linear entry gets an empty plain layer here instead of
    // stopping the program.
    assert(false && "specialLayer is only for the radial and layered entries");
    return Layer::make();
}

}  // namespace hb::gradients_detail
