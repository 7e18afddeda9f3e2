#include "drawing/png/encoder_p.h"
#include "png_test_support.h"

#include <gtest/gtest.h>

namespace hb::png {
namespace {

using testing::decode;
using testing::Opacity;
using testing::TestImage;

TestImage uniformImage(int width, int height, std::array<std::uint8_t, 4> pixel)
{
    TestImage image = testing::blankImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy(pixel.begin(), pixel.end(), image.pixel(x, y));
        }
    }
    return image;
}

TEST(PngRoundTrip, DecodesToTheDrawnPixels)
{
    const struct {
        const char *name;
        TestImage image;
    } cases[] = {
        {"opaque gradient", testing::gradientImage(64, 48, Opacity::opaque)},
        {"translucent gradient, odd width", testing::gradientImage(61, 37, Opacity::translucent)},
        {"one pixel", uniformImage(1, 1, {10, 20, 30, 40})},
        {"one column", testing::gradientImage(1, 33, Opacity::translucent)},
        {"one row", testing::gradientImage(45, 1, Opacity::translucent)},
        {"padded rows", testing::gradientImage(7, 3, Opacity::translucent, 13)},
        {"all opaque", uniformImage(9, 5, {255, 0, 128, 255})},
        {"all transparent", uniformImage(9, 5, {0, 0, 0, 0})},
        // Compressed size above one IDAT chunk, so the stream is split over several.
        {"noise", testing::noiseImage(600, 600, 20261212)},
    };
    for (const auto &[name, image] : cases) {
        SCOPED_TRACE(name);
        const auto encoded = encode(image.view());
        ASSERT_TRUE(encoded) << encoded.error().message;
        const auto decoded = decode(encoded.value());
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
    }
}

// Every (channel, alpha) pair with channel <= alpha in one 256x256 image: x is the channel value
// (clamped to alpha), y the alpha. Green and blue carry other channels of the same alpha so that a
// mix-up between channels shows.
TestImage everyPremultipliedPair()
{
    TestImage image = testing::blankImage(256, 256);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int x = 0; x < 256; ++x) {
            const int channel = std::min(x, alpha);
            std::uint8_t *out = image.pixel(x, alpha);
            out[0] = static_cast<std::uint8_t>(channel);
            out[1] = static_cast<std::uint8_t>(alpha - channel);
            out[2] = static_cast<std::uint8_t>(channel / 2);
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

TEST(PngRoundTrip, EveryPremultipliedValueSurvives)
{
    const TestImage image = everyPremultipliedPair();
    const auto encoded = encode(image.view());
    ASSERT_TRUE(encoded) << encoded.error().message;
    const auto decoded = decode(encoded.value());
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");

    // Opaque pixels are stored as drawn, and transparent ones as 0,0,0,0.
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t *opaque = decoded.value().pixels.data() + (255 * 256 + x) * 4;
        EXPECT_EQ(opaque[0], x);
        EXPECT_EQ(opaque[1], 255 - x);
        EXPECT_EQ(opaque[3], 255);
    }
}

TEST(PngRoundTrip, TransparentPixelsAreStoredAsZero)
{
    // Colour under alpha 0 is meaningless (and not valid premultiplied); it must not reach the file.
    const TestImage image = uniformImage(4, 3, {200, 100, 50, 0});
    const auto encoded = encode(image.view());
    ASSERT_TRUE(encoded);
    const auto decoded = decode(encoded.value());
    ASSERT_TRUE(decoded);
    for (const std::uint8_t byte : decoded.value().pixels) {
        ASSERT_EQ(byte, 0);
    }
}

TEST(PngRoundTrip, RowPaddingDoesNotReachTheFile)
{
    const TestImage packed = testing::gradientImage(31, 9, Opacity::translucent);
    const TestImage padded = testing::gradientImage(31, 9, Opacity::translucent, 20);
    const auto fromPacked = encode(packed.view());
    const auto fromPadded = encode(padded.view());
    ASSERT_TRUE(fromPacked && fromPadded);
    EXPECT_EQ(fromPacked.value(), fromPadded.value());
}

TEST(PngEncode, SameFileOnAnyNumberOfThreads)
{
    // Tall enough for several strips, each compressed against the data of the one before: the
    // gradient's matches reach across strip borders, the noise has almost none.
    for (const TestImage &image :
         {testing::gradientImage(300, 1000, Opacity::translucent), testing::noiseImage(300, 1000, 31)}) {
        const auto alone = detail::encodeWith(image.view(), {.threads = detail::Threads::callerOnly});
        const auto shared = detail::encodeWith(image.view(), {.threads = detail::Threads::allCores});
        ASSERT_TRUE(alone && shared);
        EXPECT_EQ(alone.value(), shared.value());
        const auto decoded = decode(shared.value());
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
    }
}

TEST(PngEncode, RejectsAnEmptyImage)
{
    const std::uint8_t pixel[4] = {};
    for (const auto &[width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
        const auto encoded = encode({pixel, width, height, 20});
        ASSERT_FALSE(encoded);
        EXPECT_EQ(encoded.error().kind, ErrorKind::invalidImage);
    }
}

}  // namespace
}  // namespace hb::png
