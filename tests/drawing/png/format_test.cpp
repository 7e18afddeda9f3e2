// The files as other software sees them: the chunk layout read by hand, checksums and row filters
// by zlib, pixels by the system's libpng.
#include "drawing/png/encoder_p.h"
#include "png_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace hb::png {
namespace {

using testing::decode;
using testing::Opacity;
using testing::TestImage;

std::uint32_t bigEndian32(const std::uint8_t *in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a file into chunks, checking each CRC with zlib rather than with the code under test.
std::vector<Chunk> readChunks(const std::vector<std::uint8_t> &file)
{
    std::vector<Chunk> chunks;
    std::size_t offset = 8;
    while (offset + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(&file[offset]);
        const std::uint8_t *type = &file[offset + 4];
        EXPECT_LE(offset + 12 + length, file.size());
        const uLong crc = crc32(0, type, 4 + length);
        EXPECT_EQ(crc, bigEndian32(type + 4 + length)) << "CRC of chunk " << chunks.size();
        chunks.push_back({std::string(type, type + 4), std::vector<std::uint8_t>(type + 4, type + 4 + length)});
        offset += 12 + length;
    }
    EXPECT_EQ(offset, file.size()) << "bytes after the last whole chunk";
    return chunks;
}

TEST(PngFormat, ChunkLayout)
{
    const TestImage image = testing::noiseImage(700, 513, 7);
    const auto encoded = encode(image.view());
    ASSERT_TRUE(encoded);
    const std::vector<std::uint8_t> &file = encoded.value();
    const std::uint8_t expectedSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(expectedSignature, expectedSignature + 8, file.begin()));

    const std::vector<Chunk> chunks = readChunks(file);
    ASSERT_GE(chunks.size(), 5u) << "noise this large needs more than one IDAT chunk";
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "sRGB");
    for (std::size_t i = 2; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT") << "chunk " << i;
    }
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());

    const std::vector<std::uint8_t> &header = chunks[0].data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian32(&header[0]), 700u);
    EXPECT_EQ(bigEndian32(&header[4]), 513u);
    EXPECT_EQ(header[8], 8) << "bit depth";
    EXPECT_EQ(header[9], 6) << "colour type RGBA";
    EXPECT_EQ(header[10], 0) << "compression method";
    EXPECT_EQ(header[11], 0) << "filter method";
    EXPECT_EQ(header[12], 0) << "interlace method";
    EXPECT_EQ(chunks[1].data, std::vector<std::uint8_t>{0}) << "rendering intent perceptual";
}

TEST(PngFormat, LibpngReadsTheDrawnPixels)
{
    const struct {
        const char *name;
        TestImage image;
    } cases[] = {
        {"translucent gradient", testing::gradientImage(83, 41, Opacity::translucent)},
        {"padded one column", testing::gradientImage(1, 17, Opacity::translucent, 4)},
        {"noise", testing::noiseImage(256, 300, 99)},
    };
    for (const auto &[name, image] : cases) {
        SCOPED_TRACE(name);
        const auto encoded = encode(image.view());
        ASSERT_TRUE(encoded);
        const auto decoded = decode(encoded.value());
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
    }
}

// The filter type byte of every row, read with zlib.
std::vector<int> rowFilterTypes(const std::vector<std::uint8_t> &file, int width, int height)
{
    std::vector<std::uint8_t> compressed;
    for (const Chunk &chunk : readChunks(file)) {
        if (chunk.type == "IDAT") {
            compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered(rowBytes * static_cast<std::size_t>(height));
    uLongf length = filtered.size();
    EXPECT_EQ(uncompress(filtered.data(), &length, compressed.data(), compressed.size()), Z_OK);
    std::vector<int> types;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        types.push_back(filtered[row * rowBytes]);
    }
    return types;
}

constexpr int filterNone = 0;
constexpr int filterUp = 2;

// Rows of three kinds, by block of rows: a colour per column (every row the same, and every pixel
// unlike its neighbours), a colour per row, and noise.
enum class RowKind { perColumn, perRow, noise };

TestImage rowsOfKinds(int width, const std::vector<std::pair<RowKind, int>> &blocks, std::vector<RowKind> &kinds)
{
    int height = 0;
    for (const auto &block : blocks) {
        height += block.second;
    }
    TestImage image = testing::blankImage(width, height);
    const TestImage noise = testing::noiseImage(width, height, 3);
    int y = 0;
    for (const auto &[kind, rows] : blocks) {
        for (int end = y + rows; y < end; ++y) {
            kinds.push_back(kind);
            for (int x = 0; x < width; ++x) {
                std::uint8_t *out = image.pixel(x, y);
                const int along = kind == RowKind::perColumn ? x : y;
                out[0] = static_cast<std::uint8_t>(along * 7);
                out[1] = static_cast<std::uint8_t>(255 - along * 3);
                out[2] = static_cast<std::uint8_t>(along / 5);
                out[3] = 255;
                if (kind == RowKind::noise) {
                    std::copy(noise.pixel(x, y), noise.pixel(x, y) + 4, out);
                }
            }
        }
    }
    return image;
}

// Up only where the row repeats the one above (its differences are all zero, one run against the
// row's many); everywhere else, None. The first row has nothing above it.
std::vector<int> expectedFilters(const std::vector<RowKind> &kinds)
{
    std::vector<int> types;
    for (std::size_t y = 0; y < kinds.size(); ++y) {
        const bool repeats = y > 0 && kinds[y] == RowKind::perColumn && kinds[y - 1] == RowKind::perColumn;
        types.push_back(repeats ? filterUp : filterNone);
    }
    return types;
}

TEST(PngEncode, ChoosesUpWhereRowsRepeatAndNoneElsewhere)
{
    const struct {
        const char *name;
        std::vector<std::pair<RowKind, int>> blocks;
    } cases[] = {
        {"colour per column", {{RowKind::perColumn, 12}}},
        // Up would leave one run per row too, but not fewer than None's.
        {"colour per row", {{RowKind::perRow, 12}}},
        {"noise", {{RowKind::noise, 12}}},
        {"blocks",
         {{RowKind::perRow, 3},
          {RowKind::perColumn, 4},
          {RowKind::noise, 2},
          {RowKind::perColumn, 3},
          {RowKind::perRow, 2}}},
    };
    for (const auto &[name, blocks] : cases) {
        SCOPED_TRACE(name);
        std::vector<RowKind> kinds;
        const TestImage image = rowsOfKinds(90, blocks, kinds);
        const auto encoded = encode(image.view());
        ASSERT_TRUE(encoded);
        EXPECT_EQ(rowFilterTypes(encoded.value(), image.width, image.height), expectedFilters(kinds));
        const auto decoded = decode(encoded.value());
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
    }
}

TEST(PngEncode, FilterChoiceIsTheSameOnAnyNumberOfThreads)
{
    // Blocks of 70 rows across five strips of 218 rows: choices change inside strips and at their
    // borders, where a strip filters the rows before it again for its dictionary.
    std::vector<std::pair<RowKind, int>> blocks;
    for (int i = 0; i < 15; ++i) {
        blocks.emplace_back(i % 3 == 0 ? RowKind::perColumn : i % 3 == 1 ? RowKind::noise : RowKind::perRow, 70);
    }
    std::vector<RowKind> kinds;
    const TestImage image = rowsOfKinds(300, blocks, kinds);
    const auto alone = detail::encodeWith(image.view(), {.threads = detail::Threads::callerOnly});
    const auto shared = detail::encodeWith(image.view(), {.threads = detail::Threads::allCores});
    ASSERT_TRUE(alone && shared);
    EXPECT_EQ(alone.value(), shared.value());
    EXPECT_EQ(rowFilterTypes(shared.value(), image.width, image.height), expectedFilters(kinds));
}

}  // namespace
}  // namespace hb::png
