/*
 * Checks the symbol catalogue. Names map to Symbol values and back, each icon paints only in the
 * tint it is given, and icons are reused per symbol and colour. render paints an icon into a
 * transparent 48-by-48 image. It counts the pixels with any alpha, and the opaque pixels whose
 * red, green or blue differs from the tint by more than 8.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "qt_test_support.h"
#include "toolkit/symbols/symbols.h"

namespace {

using hb::symbols::Symbol;

TEST(Symbols, NamesRoundTrip)
{
    const std::vector<std::string> names = {"gear",  "chevron.backward", "chevron.right",
                                            "heart", "heart.fill",       "square.and.arrow.down"};
    for (const std::string &name : names) {
        const auto symbol = hb::symbols::symbolNamed(name);
        ASSERT_TRUE(symbol.has_value()) << name;
        EXPECT_EQ(hb::symbols::symbolName(*symbol), name);
    }
    // Lookup is exact, so empty text, a name outside the catalogue and a different letter case all
    // fail.
    for (const char *unknown : {"", "gear.fill", "Heart", "chevron.left"}) {
        EXPECT_FALSE(hb::symbols::symbolNamed(unknown).has_value()) << unknown;
    }
}

struct Coverage {
    int painted = 0;  // pixels with any alpha
    int otherColour = 0;  // opaque pixels far from the tint
};

Coverage render(Symbol symbol, const QColor &tint)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        hb::symbols::symbolIcon(symbol, tint).paint(&painter, image.rect());
    }
    Coverage coverage;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++coverage.painted;
            // Only fully opaque pixels are compared with the tint. Antialiased edges with partial
            // alpha count as painted only.
            if (pixel.alpha() == 255 &&
                (std::abs(pixel.red() - tint.red()) > 8 || std::abs(pixel.green() - tint.green()) > 8 ||
                 std::abs(pixel.blue() - tint.blue()) > 8)) {
                ++coverage.otherColour;
            }
        }
    }
    return coverage;
}

TEST(Symbols, EveryIconDrawsInTheColourItIsGiven)
{
    hb::testing::application();
    const QColor tint(255, 45, 85);
    for (const Symbol symbol : {Symbol::gear, Symbol::chevronBackward, Symbol::chevronRight, Symbol::heart,
                                Symbol::heartFill, Symbol::squareAndArrowDown}) {
        const Coverage coverage = render(symbol, tint);
        EXPECT_GT(coverage.painted, 20) << hb::symbols::symbolName(symbol);
        // "currentColor" left in the text would come out black.
        EXPECT_EQ(coverage.otherColour, 0) << hb::symbols::symbolName(symbol);
        EXPECT_FALSE(hb::symbols::tintedSvg(symbol, tint).contains("currentColor"));
    }
    // The filled heart must cover more than twice as many pixels as the outline.
    EXPECT_GT(render(Symbol::heartFill, tint).painted, 2 * render(Symbol::heart, tint).painted)
        << "the filled heart is filled";
}

TEST(Symbols, IconsAreKeptPerColour)
{
    hb::testing::application();
    const QIcon first = hb::symbols::symbolIcon(Symbol::gear, QColor(0, 122, 255));
    // Equal cache keys mean the same icon is reused for the same symbol and colour. A different
    // colour or a different symbol yields another icon.
    EXPECT_EQ(hb::symbols::symbolIcon(Symbol::gear, QColor(0, 122, 255)).cacheKey(), first.cacheKey());
    EXPECT_NE(hb::symbols::symbolIcon(Symbol::gear, QColor(10, 132, 255)).cacheKey(), first.cacheKey());
    EXPECT_NE(hb::symbols::symbolIcon(Symbol::heart, QColor(0, 122, 255)).cacheKey(), first.cacheKey());
}

}  // namespace
