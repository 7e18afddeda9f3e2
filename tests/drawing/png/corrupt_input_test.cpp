// Damaged and hand-made files: each must give an error of the right kind, never a crash or a
// picture made of garbage.
#include "png_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace hb::png {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::decode;
using testing::DecodeErrorKind;

// Writes the most significant byte first, as PNG lengths and CRCs are stored. For example, 13
// becomes 00 00 00 0D.
void putBigEndian32(std::uint8_t* out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        *out++ = static_cast<std::uint8_t>(value >> shift);
    }
}

// One chunk with a correct CRC, so that the checks after the CRC are reached. The bytes are sized
// once and filled in place: GCC 12 misreads a vector grown by push_back and then insert as written
// past its end (-Wstringop-overflow).
Bytes chunk(const std::string& type, const Bytes& data)
{
    // The layout is a 4-byte length, the type, the data and a 4-byte CRC, so an empty IEND is 12
    // bytes.
    Bytes out(4 + type.size() + data.size() + 4);
    putBigEndian32(out.data(), static_cast<std::uint32_t>(data.size()));
    const auto typeStart = out.begin() + 4;
    std::copy(type.begin(), type.end(), typeStart);
    std::copy(data.begin(), data.end(), typeStart + static_cast<std::ptrdiff_t>(type.size()));
    // The CRC covers the type and the data but not the length field, so it starts 4 bytes in.
    const uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(type.size() + data.size()));
    putBigEndian32(out.data() + out.size() - 4, static_cast<std::uint32_t>(crc));
    return out;
}

// Builds the 13 IHDR bytes: width, height, bit depth, colour type, compression 0, filter 0 and
// interlace. The defaults describe 8-bit RGBA (colour type 6) that is not interlaced.
Bytes header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colorType = 6,
             std::uint8_t interlace = 0)
{
    Bytes data{0, 0, 0, 0, 0, 0, 0, 0, depth, colorType, 0, 0, interlace};
    putBigEndian32(data.data(), width);
    putBigEndian32(data.data() + 4, height);
    return chunk("IHDR", data);
}

// Compressed scanlines of a width x rows image, every row with the given filter byte.
Bytes imageData(std::size_t width, std::size_t rows, std::uint8_t filter = 0)
{
    // Each row is one filter byte followed by width * 4 bytes of the value row * 7. For example,
    // width 3 with 2 rows gives 2 * 13 = 26 bytes before compression.
    Bytes filtered;
    for (std::size_t row = 0; row < rows; ++row) {
        filtered.push_back(filter);
        filtered.insert(filtered.end(), width * 4, static_cast<std::uint8_t>(row * 7));
    }
    // compressBound gives the worst-case output size, and the buffer is then cut to the length
    // compress reports.
    Bytes compressed(compressBound(filtered.size()));
    uLongf length = compressed.size();
    EXPECT_EQ(compress(compressed.data(), &length, filtered.data(), filtered.size()), Z_OK);
    compressed.resize(length);
    return compressed;
}

Bytes file(std::initializer_list<Bytes> chunks)
{
    // The fixed 8-byte PNG signature comes before every chunk.
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& part : chunks) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

const Bytes end = chunk("IEND", {});
// An ancillary chunk with keyword "a", a zero separator and the text "b". Decoders may skip it.
const Bytes text = chunk("tEXt", {'a', 0, 'b'});

// Every case must fail with the listed error kind and a non-empty message. In "grey", "RGB" and
// "16-bit", the data sizes do not fit the header, so the format check alone decides. In "2^32
// pixels", 65536 * 65536 = 2^32. In "row too long", each row holds 17 bytes where the header
// implies 13.
TEST(PngDecode, RejectsMalformedFiles)
{
    const struct {
        const char* name;
        Bytes file;
        DecodeErrorKind kind;
    } cases[] = {
        {"empty", {}, DecodeErrorKind::corruptData},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, DecodeErrorKind::corruptData},
        {"grey", file({header(3, 2, 8, 0), chunk("IDAT", imageData(1, 2)), end}), DecodeErrorKind::unsupportedFormat},
        {"RGB", file({header(3, 2, 8, 2), chunk("IDAT", imageData(1, 2)), end}), DecodeErrorKind::unsupportedFormat},
        {"16-bit", file({header(3, 2, 16), chunk("IDAT", imageData(6, 2)), end}), DecodeErrorKind::unsupportedFormat},
        {"interlaced", file({header(3, 2, 8, 6, 1), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::unsupportedFormat},
        {"unknown interlace", file({header(3, 2, 8, 6, 2), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::corruptData},
        {"zero width", file({header(0, 2), chunk("IDAT", imageData(0, 2)), end}), DecodeErrorKind::corruptData},
        {"2^32 pixels", file({header(65536, 65536), chunk("IDAT", imageData(3, 2)), end}), DecodeErrorKind::tooLarge},
        // A header promising 2^26 pixels over a few bytes must fail before 256 MiB are allocated.
        {"huge size, tiny data", file({header(8192, 8192), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::corruptData},
        {"no IHDR", file({chunk("IDAT", imageData(3, 2)), end}), DecodeErrorKind::corruptData},
        {"two IHDR", file({header(3, 2), header(3, 2), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::corruptData},
        {"no IDAT", file({header(3, 2), end}), DecodeErrorKind::corruptData},
        {"IDAT interrupted", file({header(3, 2), chunk("IDAT", imageData(3, 1)), text, chunk("IDAT", {}), end}),
         DecodeErrorKind::corruptData},
        {"rows missing", file({header(3, 2), chunk("IDAT", imageData(3, 1)), end}), DecodeErrorKind::corruptData},
        {"rows too many", file({header(3, 2), chunk("IDAT", imageData(3, 3)), end}), DecodeErrorKind::corruptData},
        {"row too long", file({header(3, 2), chunk("IDAT", imageData(4, 2)), end}), DecodeErrorKind::corruptData},
        {"filter type 5", file({header(3, 2), chunk("IDAT", imageData(3, 2, 5)), end}), DecodeErrorKind::corruptData},
        {"not zlib", file({header(3, 2), chunk("IDAT", Bytes(40, 0x55)), end}), DecodeErrorKind::corruptData},
        {"unknown critical chunk", file({header(3, 2), chunk("ABCD", {}), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::unsupportedFormat},
        {"chunk type not letters", file({header(3, 2), chunk("ab1d", {}), chunk("IDAT", imageData(3, 2)), end}),
         DecodeErrorKind::corruptData},
        {"no IEND", file({header(3, 2), chunk("IDAT", imageData(3, 2))}), DecodeErrorKind::corruptData},
        {"IEND not empty", file({header(3, 2), chunk("IDAT", imageData(3, 2)), chunk("IEND", {1})}),
         DecodeErrorKind::corruptData},
        {"bytes after IEND", file({header(3, 2), chunk("IDAT", imageData(3, 2)), end, Bytes{0}}),
         DecodeErrorKind::corruptData},
    };
    // SCOPED_TRACE adds the case name to any failure raised inside this iteration.
    for (const auto& [name, bytes, kind] : cases) {
        SCOPED_TRACE(name);
        const auto decoded = decode(bytes);
        // ASSERT stops before error() is read on a value that holds a result instead of an error.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, kind) << decoded.error().message;
        EXPECT_FALSE(decoded.error().message.empty());
    }
}

TEST(PngDecode, AcceptsWhatThePngFormatAllows)
{
    const Bytes data = imageData(3, 2, 2);
    // Cutting the compressed stream at byte 5 falls inside the zlib data, so the decoder has to
    // join all IDAT payloads, including the empty one, before inflating.
    const Bytes firstHalf(data.begin(), data.begin() + 5);
    const Bytes secondHalf(data.begin() + 5, data.end());
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"ancillary chunks around the data", file({header(3, 2), text, chunk("IDAT", data), text, end})},
        {"data split over chunks", file({header(3, 2), chunk("IDAT", firstHalf), chunk("IDAT", {}),
                                         chunk("IDAT", secondHalf), end})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto decoded = decode(bytes);
        ASSERT_TRUE(decoded) << decoded.error().message;
        // Each case is 3 pixels wide and 2 rows tall, matching the header and imageData(3, 2, 2).
        EXPECT_EQ(decoded.value().width, 3);
        // Rows hold 0 and 7 under the Up filter: the second row reads 0 + 7.
        EXPECT_EQ(decoded.value().pixels, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                                 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
    }
}

TEST(PngDecode, RejectsEveryTruncationAndBitFlip)
{
    // The file is encoded from a 5x4 translucent gradient and must itself decode before it is
    // damaged.
    const auto encoded = encode(testing::gradientImage(5, 4, testing::Opacity::translucent).view());
    ASSERT_TRUE(encoded);
    const Bytes& valid = encoded.value();
    ASSERT_TRUE(decode(valid));

    // Every prefix shorter than the whole file is tried, from 0 bytes up to the file missing only
    // its last byte. Each must be reported as corrupt data.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        const auto decoded = decode(std::span(valid.data(), length));
        ASSERT_FALSE(decoded) << "truncated to " << length << " bytes";
        EXPECT_EQ(decoded.error().kind, DecodeErrorKind::corruptData) << "truncated to " << length << " bytes";
    }
    // Each of the size * 8 single-bit flips is decoded separately from a fresh copy. Only failure
    // is required, not a particular kind.
    for (std::size_t bit = 0; bit < valid.size() * 8; ++bit) {
        Bytes damaged = valid;
        damaged[bit / 8] = static_cast<std::uint8_t>(damaged[bit / 8] ^ (1u << (bit % 8)));
        const auto decoded = decode(damaged);
        ASSERT_FALSE(decoded) << "bit " << bit << " flipped";
    }
}

}  // namespace
}  // namespace hb::png
