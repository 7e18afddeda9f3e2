// The files as other software sees them: the chunk layout read by hand, checksums by zlib, pixels
// by the system's libpng, and libpng's own files (other filters, many IDAT chunks) read by us.
#include "png_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <set>
#include <string>

namespace hb::png {
namespace {

using testing::Opacity;
using testing::TestImage;

std::uint32_t bigEndian32(const std::uint8_t* in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a file into chunks, checking each CRC with zlib rather than with the code under test.
std::vector<Chunk> readChunks(const std::vector<std::uint8_t>& file)
{
    std::vector<Chunk> chunks;
    std::size_t offset = 8;
    while (offset + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(&file[offset]);
        const std::uint8_t* type = &file[offset + 4];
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
    const std::vector<std::uint8_t>& file = encoded.value();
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

    const std::vector<std::uint8_t>& header = chunks[0].data;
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

struct LibpngImage {
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> straightRgba;
};

LibpngImage readWithLibpng(const std::vector<std::uint8_t>& file)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    LibpngImage result;
    if (png_image_begin_read_from_memory(&reader, file.data(), file.size()) == 0) {
        result.error = reader.message;
        return result;
    }
    reader.format = PNG_FORMAT_RGBA;
    result.width = static_cast<int>(reader.width);
    result.height = static_cast<int>(reader.height);
    result.straightRgba.resize(PNG_IMAGE_SIZE(reader));
    if (png_image_finish_read(&reader, nullptr, result.straightRgba.data(), 0, nullptr) == 0) {
        result.error = reader.message;
    }
    return result;
}

TEST(PngFormat, LibpngReadsTheSamePixels)
{
    const struct {
        const char* name;
        TestImage image;
    } cases[] = {
        {"translucent gradient", testing::gradientImage(83, 41, Opacity::translucent)},
        {"padded one column", testing::gradientImage(1, 17, Opacity::translucent, 4)},
        {"noise", testing::noiseImage(256, 300, 99)},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        const auto encoded = encode(image.view());
        ASSERT_TRUE(encoded);
        const auto ours = decode(encoded.value());
        ASSERT_TRUE(ours);
        const LibpngImage theirs = readWithLibpng(encoded.value());
        ASSERT_EQ(theirs.error, "");
        EXPECT_EQ(theirs.width, image.width);
        EXPECT_EQ(theirs.height, image.height);
        EXPECT_EQ(theirs.straightRgba, ours.value().pixels);
    }
}

std::vector<std::uint8_t> writeWithLibpng(const DecodedImage& image)
{
    png_image writer{};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_get_memory_size(writer, size, 0, image.pixels.data(), 0, nullptr), 0);
    std::vector<std::uint8_t> file(size);
    EXPECT_NE(png_image_write_to_memory(&writer, file.data(), &size, 0, image.pixels.data(), 0, nullptr), 0)
        << writer.message;
    file.resize(size);
    return file;
}

// The filter type byte of every row, read with zlib.
std::set<int> filterTypesUsed(const std::vector<std::uint8_t>& file, int width, int height)
{
    std::vector<std::uint8_t> compressed;
    for (const Chunk& chunk : readChunks(file)) {
        if (chunk.type == "IDAT") {
            compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered(rowBytes * static_cast<std::size_t>(height));
    uLongf length = filtered.size();
    EXPECT_EQ(uncompress(filtered.data(), &length, compressed.data(), compressed.size()), Z_OK);
    std::set<int> types;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        types.insert(filtered[row * rowBytes]);
    }
    return types;
}

TEST(PngFormat, ReadsFilesWrittenByLibpng)
{
    // Gradient rows over noise rows, so that libpng's adaptive choice uses several filter types.
    DecodedImage straight;
    straight.width = 97;
    straight.height = 160;
    const TestImage gradient = testing::gradientImage(97, 80, Opacity::opaque);
    const TestImage noise = testing::noiseImage(97, 80, 5);
    for (const TestImage* part : {&gradient, &noise}) {
        straight.pixels.insert(straight.pixels.end(), part->pixels.begin(), part->pixels.end());
    }
    const std::vector<std::uint8_t> file = writeWithLibpng(straight);
    ASSERT_GE(filterTypesUsed(file, straight.width, straight.height).size(), 3u);

    const auto decoded = decode(file);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded.value().width, straight.width);
    EXPECT_EQ(decoded.value().height, straight.height);
    EXPECT_EQ(decoded.value().pixels, straight.pixels);
}

}  // namespace
}  // namespace hb::png
