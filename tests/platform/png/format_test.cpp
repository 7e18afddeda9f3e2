// The files as other software sees them: the chunk layout read by hand, checksums by zlib, pixels
// by the system's libpng, and libpng's own files (other filters, many IDAT chunks) read by us.
#include "platform/png/encoder_p.h"
#include "png_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <set>
#include <string>

namespace hb::png {
namespace {

using testing::decode;
using testing::DecodedImage;
using testing::Opacity;
using testing::TestImage;

std::uint32_t bigEndian32(const std::uint8_t* in)
{
    // Each byte is widened to 32 bits before shifting, so the top byte never shifts into an int's
    // sign bit; bytes 00 00 02 BC give 700.
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

// A chunk without its framing: the four-character type and the data bytes, with the length and CRC
// fields dropped once checked.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a file into chunks, checking each CRC with zlib rather than with the code under test.
std::vector<Chunk> readChunks(const std::vector<std::uint8_t>& file)
{
    std::vector<Chunk> chunks;
    // Chunks start after the 8-byte PNG signature.
    std::size_t offset = 8;
    // Every chunk takes at least 12 bytes (4 length, 4 type, 4 CRC, with the data between type and
    // CRC); a tail shorter than that ends the loop and is caught by the check after it.
    while (offset + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(&file[offset]);
        const std::uint8_t* type = &file[offset + 4];
        // The declared data length, together with the 12 framing bytes, has to fit in what is left
        // of the file.
        EXPECT_LE(offset + 12 + length, file.size());
        // The PNG CRC covers the type and the data but not the length field, so it starts at the
        // type bytes.
        const uLong crc = crc32(0, type, 4 + length);
        EXPECT_EQ(crc, bigEndian32(type + 4 + length)) << "CRC of chunk " << chunks.size();
        chunks.push_back({std::string(type, type + 4), std::vector<std::uint8_t>(type + 4, type + 4 + length)});
        offset += 12 + length;
    }
    // The chunks must use up the file exactly, with no stray bytes left after IEND.
    EXPECT_EQ(offset, file.size()) << "bytes after the last whole chunk";
    return chunks;
}

TEST(PngFormat, ChunkLayout)
{
    // A 700 by 513 image of noise compresses poorly, so the encoded stream is large enough to be
    // split over several IDAT chunks, which the chunk count check below relies on.
    const TestImage image = testing::noiseImage(700, 513, 7);
    const auto encoded = encode(image.view());
    ASSERT_TRUE(encoded);
    const std::vector<std::uint8_t>& file = encoded.value();
    const std::uint8_t expectedSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The standard PNG signature: byte 0x89, "PNG", CR LF, the byte 0x1A, then LF.
    ASSERT_TRUE(std::equal(expectedSignature, expectedSignature + 8, file.begin()));

    const std::vector<Chunk> chunks = readChunks(file);
    // Five chunks means IHDR, sRGB, at least two IDAT chunks and IEND.
    ASSERT_GE(chunks.size(), 5u) << "noise this large needs more than one IDAT chunk";
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "sRGB");
    // Stops one short of the end, so that every chunk between sRGB and IEND is checked as IDAT.
    for (std::size_t i = 2; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT") << "chunk " << i;
    }
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());

    const std::vector<std::uint8_t>& header = chunks[0].data;
    // IHDR is 13 bytes: width and height as big-endian 32-bit values, then one byte each for bit
    // depth, colour type, compression, filter method and interlace.
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian32(&header[0]), 700u);
    EXPECT_EQ(bigEndian32(&header[4]), 513u);
    EXPECT_EQ(header[8], 8) << "bit depth";
    EXPECT_EQ(header[9], 6) << "colour type RGBA";
    EXPECT_EQ(header[10], 0) << "compression method";
    EXPECT_EQ(header[11], 0) << "filter method";
    EXPECT_EQ(header[12], 0) << "interlace method";
    // The sRGB chunk holds one byte, the rendering intent.
    EXPECT_EQ(chunks[1].data, std::vector<std::uint8_t>{0}) << "rendering intent perceptual";
}

// Result of reading a file through libpng's simplified API; error is libpng's message, left empty
// when both read steps succeed, and straightRgba holds 8-bit RGBA rows packed without padding.
struct LibpngImage {
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> straightRgba;
};

LibpngImage readWithLibpng(const std::vector<std::uint8_t>& file)
{
    // The simplified API needs a zeroed png_image with its version set before the header is read.
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    LibpngImage result;
    if (png_image_begin_read_from_memory(&reader, file.data(), file.size()) == 0) {
        result.error = reader.message;
        return result;
    }
    // The output format is set only after the header is read; libpng then converts whatever the
    // file holds to 8-bit RGBA.
    reader.format = PNG_FORMAT_RGBA;
    result.width = static_cast<int>(reader.width);
    result.height = static_cast<int>(reader.height);
    // PNG_IMAGE_SIZE derives the buffer size from the width, height and the format just set.
    result.straightRgba.resize(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 asks libpng for tightly packed rows, width times 4 bytes for RGBA.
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
        // libpng is compared with our own decoder rather than with the source image, so the two
        // readers must agree byte for byte on the same file.
        const auto ours = decode(encoded.value());
        ASSERT_TRUE(ours);
        const LibpngImage theirs = readWithLibpng(encoded.value());
        // An empty message means both libpng steps succeeded.
        ASSERT_EQ(theirs.error, "");
        EXPECT_EQ(theirs.width, image.width);
        EXPECT_EQ(theirs.height, image.height);
        EXPECT_EQ(theirs.straightRgba, ours.value().pixels);
    }
}

// Encodes straight RGBA with libpng's simplified API in two passes: the first only computes the
// size needed, the second writes into a buffer of that size, and the final resize trims it to the
// bytes actually written.
std::vector<std::uint8_t> writeWithLibpng(const DecodedImage& image)
{
    png_image writer{};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The size macro takes the png_image by name and sets size in place; flags 0, row stride 0
    // (packed rows) and no colour map.
    EXPECT_NE(png_image_write_get_memory_size(writer, size, 0, image.pixels.data(), 0, nullptr), 0);
    std::vector<std::uint8_t> file(size);
    EXPECT_NE(png_image_write_to_memory(&writer, file.data(), &size, 0, image.pixels.data(), 0, nullptr), 0)
        << writer.message;
    file.resize(size);
    return file;
}

// The filter type byte of every row, read with zlib.
std::vector<int> rowFilterTypes(const std::vector<std::uint8_t>& file, int width, int height)
{
    // One zlib stream runs across all IDAT chunks regardless of chunk boundaries, so their data is
    // joined before inflating.
    std::vector<std::uint8_t> compressed;
    for (const Chunk& chunk : readChunks(file)) {
        if (chunk.type == "IDAT") {
            compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
        }
    }
    // Without interlacing, each filtered row is one filter-type byte followed by width times 4
    // bytes of 8-bit RGBA; a width of 97 gives 389 bytes per row.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered(rowBytes * static_cast<std::size_t>(height));
    // uncompress takes the buffer capacity in length and fails rather than overrun if the stream
    // inflates to more than that.
    uLongf length = filtered.size();
    EXPECT_EQ(uncompress(filtered.data(), &length, compressed.data(), compressed.size()), Z_OK);
    std::vector<int> types;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        // The first byte of each row is its filter type, 0 to 4.
        types.push_back(filtered[row * rowBytes]);
    }
    return types;
}

// The distinct filter types in a file, so a test can count how many kinds libpng's adaptive choice
// used.
std::set<int> filterTypesUsed(const std::vector<std::uint8_t>& file, int width, int height)
{
    const std::vector<int> types = rowFilterTypes(file, width, height);
    return {types.begin(), types.end()};
}

TEST(PngFormat, ReadsFilesWrittenByLibpng)
{
    // Gradient rows over noise rows, so that libpng's adaptive choice uses several filter types.
    DecodedImage straight;
    // 97 by 160: 80 gradient rows followed by 80 noise rows; appending the two pixel buffers works
    // because both are 97 pixels wide with packed rows.
    straight.width = 97;
    straight.height = 160;
    const TestImage gradient = testing::gradientImage(97, 80, Opacity::opaque);
    const TestImage noise = testing::noiseImage(97, 80, 5);
    for (const TestImage* part : {&gradient, &noise}) {
        straight.pixels.insert(straight.pixels.end(), part->pixels.begin(), part->pixels.end());
    }
    const std::vector<std::uint8_t> file = writeWithLibpng(straight);
    // Without several filter types in the file, the decode below would test only one
    // reconstruction path.
    ASSERT_GE(filterTypesUsed(file, straight.width, straight.height).size(), 3u);

    const auto decoded = decode(file);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded.value().width, straight.width);
    EXPECT_EQ(decoded.value().height, straight.height);
    EXPECT_EQ(decoded.value().pixels, straight.pixels);
}

// Filter type bytes as stored at the start of each row, not libpng's PNG_FILTER_* mask flags.
constexpr int filterNone = 0;
constexpr int filterUp = 2;

// libpng's low-level writer with one filter type forced on every row. libpng reports errors with
// longjmp, so the frame that calls setjmp holds no C++ objects.
bool writeRowsWithLibpng(png_structp png, png_infop info, const DecodedImage& image, int filter,
                         std::vector<std::uint8_t>* file)
{
    // setjmp returns nonzero when libpng's error handler jumps back here; the write has failed by
    // then.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // A lambda with no captures converts to the C callback; it appends each block libpng emits to
    // the vector passed as the io pointer, and no flush callback is needed.
    png_set_write_fn(
        png, file,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    // png_set_filter takes a mask of allowed filters; a single flag leaves libpng no choice for
    // the rows.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    // 8-bit RGBA without interlacing, so each row passed below is width times 4 bytes.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Row y starts y times width times 4 bytes into the packed pixels.
        png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4);
    }
    // Writes the IEND chunk, with no extra info struct.
    png_write_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> writeWithOneFilter(const DecodedImage& image, int filter)
{
    std::vector<std::uint8_t> file;
    // Null error functions keep libpng's default handling, which jumps to png_jmpbuf on error;
    // that buffer is set in writeRowsWithLibpng.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = writeRowsWithLibpng(png, info, image, filter, &file);
    // Runs after writeRowsWithLibpng has returned, whether or not it succeeded, so the structures
    // are freed on both paths.
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written);
    return file;
}

TEST(PngFormat, ReadsEveryFilterType)
{
    // Noise under a gradient: in the noise the Paeth predictor picks each of its three neighbours,
    // and Average and Paeth overflow a byte.
    DecodedImage straight;
    // 67 by 40: 20 translucent gradient rows over 20 noise rows, joined the same way as the
    // libpng-written test.
    straight.width = 67;
    straight.height = 40;
    const TestImage gradient = testing::gradientImage(67, 20, Opacity::translucent);
    const TestImage noise = testing::noiseImage(67, 20, 11);
    for (const TestImage* part : {&gradient, &noise}) {
        straight.pixels.insert(straight.pixels.end(), part->pixels.begin(), part->pixels.end());
    }
    const struct {
        const char* name;
        int libpngFilter;
        int type;
    } filters[] = {{"None", PNG_FILTER_NONE, 0},   {"Sub", PNG_FILTER_SUB, 1},     {"Up", PNG_FILTER_UP, 2},
                   {"Average", PNG_FILTER_AVG, 3}, {"Paeth", PNG_FILTER_PAETH, 4}};
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.name);
        const std::vector<std::uint8_t> file = writeWithOneFilter(straight, filter.libpngFilter);
        const std::vector<int> types = rowFilterTypes(file, straight.width, straight.height);
        // libpng may store the first row differently (there is no row above it).
        ASSERT_EQ(std::set<int>(types.begin() + 1, types.end()), std::set<int>{filter.type});

        const auto decoded = decode(file);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value().pixels, straight.pixels);
    }
}

// Rows of three kinds, by block of rows: a colour per column (every row the same, and every pixel
// unlike its neighbours), a colour per row, and noise.
enum class RowKind { perColumn, perRow, noise };

// Builds one image from blocks of rows and appends each row's kind to kinds; the height is the sum
// of the blocks' row counts.
TestImage rowsOfKinds(int width, const std::vector<std::pair<RowKind, int>>& blocks, std::vector<RowKind>& kinds)
{
    int height = 0;
    for (const auto& block : blocks) {
        height += block.second;
    }
    TestImage image = testing::blankImage(width, height);
    // One noise image covers the whole height, and each noise row copies the noise row with the
    // same y.
    const TestImage noise = testing::noiseImage(width, height, 3);
    int y = 0;
    for (const auto& [kind, rows] : blocks) {
        // y carries on from the previous block, so the blocks stack in order.
        for (int end = y + rows; y < end; ++y) {
            kinds.push_back(kind);
            for (int x = 0; x < width; ++x) {
                std::uint8_t* out = image.pixel(x, y);
                // perColumn colours by x, so all rows of the block are the same; perRow colours by
                // y, so each row is one colour. For along = 10: red 70, green 225, blue 2; the
                // casts wrap red past 255.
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
std::vector<int> expectedFilters(const std::vector<RowKind>& kinds)
{
    std::vector<int> types;
    for (std::size_t y = 0; y < kinds.size(); ++y) {
        // Only a perColumn row under another perColumn row repeats; perRow rows differ from the
        // row above because their colour follows y. In the "blocks" case, row 3 (first perColumn,
        // under perRow) expects None and rows 4 to 6 expect Up.
        const bool repeats = y > 0 && kinds[y] == RowKind::perColumn && kinds[y - 1] == RowKind::perColumn;
        types.push_back(repeats ? filterUp : filterNone);
    }
    return types;
}

TEST(PngEncode, ChoosesUpWhereRowsRepeatAndNoneElsewhere)
{
    const struct {
        const char* name;
        std::vector<std::pair<RowKind, int>> blocks;
    } cases[] = {
        {"colour per column", {{RowKind::perColumn, 12}}},
        // Up would leave one run per row too, but not fewer than None's.
        {"colour per row", {{RowKind::perRow, 12}}},
        {"noise", {{RowKind::noise, 12}}},
        {"blocks",
         {{RowKind::perRow, 3}, {RowKind::perColumn, 4}, {RowKind::noise, 2}, {RowKind::perColumn, 3},
          {RowKind::perRow, 2}}},
    };
    for (const auto& [name, blocks] : cases) {
        SCOPED_TRACE(name);
        std::vector<RowKind> kinds;
        // A width of 90 for every case; kinds gets one entry per row of the image.
        const TestImage image = rowsOfKinds(90, blocks, kinds);
        const auto encoded = encode(image.view());
        ASSERT_TRUE(encoded);
        EXPECT_EQ(rowFilterTypes(encoded.value(), image.width, image.height), expectedFilters(kinds));
        const auto decoded = decode(encoded.value());
        ASSERT_TRUE(decoded) << decoded.error().message;
        // compareWithDrawn gives an empty string when the decoded pixels match the image.
        EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
    }
}

TEST(PngEncode, FilterChoiceIsTheSameOnAnyNumberOfThreads)
{
    // Blocks of 70 rows across five strips of 218 rows: choices change inside strips and at their
    // borders, where a strip filters the rows before it again for its dictionary.
    std::vector<std::pair<RowKind, int>> blocks;
    // 15 blocks of 70 rows make 1050 rows, cycling perColumn, noise, perRow.
    for (int i = 0; i < 15; ++i) {
        blocks.emplace_back(i % 3 == 0 ? RowKind::perColumn : i % 3 == 1 ? RowKind::noise : RowKind::perRow, 70);
    }
    std::vector<RowKind> kinds;
    const TestImage image = rowsOfKinds(300, blocks, kinds);
    const auto alone = detail::encodeWith(image.view(), {.threads = detail::Threads::callerOnly});
    const auto shared = detail::encodeWith(image.view(), {.threads = detail::Threads::allCores});
    ASSERT_TRUE(alone && shared);
    // The encoding using only the calling thread and the one using all cores must be
    // byte-identical, not merely decode to the same pixels.
    EXPECT_EQ(alone.value(), shared.value());
    EXPECT_EQ(rowFilterTypes(shared.value(), image.width, image.height), expectedFilters(kinds));
}

}  // namespace
}  // namespace hb::png
