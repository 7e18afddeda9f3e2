/*
 * Decodes a PNG held in memory into packed 8-bit RGBA. It reads only non-interlaced 8-bit RGBA
 * images and refuses anything else with a DecodeError of kind corruptData, unsupportedFormat or
 * tooLarge. decodeOrThrow walks the chunks after the signature, checking each length, type and
 * CRC, with a stage machine that requires IHDR first, consecutive IDAT chunks, and an empty IEND
 * with nothing after it. The IDAT bytes are joined and inflated with libdeflate into a buffer of
 * exactly the filtered size, and unfilter then undoes the per-row filters. decode turns allocation
 * failure into a tooLarge error.
 */
#include "png_decoder/png_decoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace hb::png::testing {
namespace {

// The container's constants, written out here rather than shared with the encoder, so that a wrong
// constant there cannot be agreed with here.
constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t maximumChunkLength = 0x7FFF'FFFFu;  // lengths are 31-bit
constexpr std::uint32_t ihdrLength = 13;
constexpr std::uint8_t bitDepth8 = 8;
constexpr std::uint8_t colorTypeRgba = 6;
constexpr std::size_t bytesPerPixel = 4;
constexpr std::array<std::uint8_t, 4> chunkIhdr{'I', 'H', 'D', 'R'};
constexpr std::array<std::uint8_t, 4> chunkIdat{'I', 'D', 'A', 'T'};
constexpr std::array<std::uint8_t, 4> chunkIend{'I', 'E', 'N', 'D'};
enum class FilterType : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

// Reads four bytes as a big-endian unsigned 32-bit value, the byte order PNG uses for lengths,
// sizes and CRCs; for example, 00 00 00 0D gives 13.
std::uint32_t loadBigEndian32(const std::uint8_t* in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) |
           std::uint32_t{in[3]};
}


// 2^28 pixels is 1 GiB of RGBA: far beyond any picture this app makes, small enough that a hostile
// header cannot make the decoder ask for absurd memory.
constexpr std::uint64_t maximumPixelCount = std::uint64_t{1} << 28;

// Deflate cannot expand data by more than about 1032:1 (a 258-byte match in two bits), so a stream
// shorter than this share of the image cannot be right; checked before allocating the image.
constexpr std::uint64_t maximumDeflateRatio = 1032;

// Lets unique_ptr release a libdeflate decompressor through the library's own free function.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

DecodeError corrupt(std::string message) { return DecodeError{DecodeErrorKind::corruptData, std::move(message)}; }

// ASCII letters only; a chunk type must be four of them.
bool isLetter(std::uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

std::string chunkName(const std::uint8_t* type) { return std::string(type, type + 4); }

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Checks a 13-byte IHDR and fills header, returning an error or std::nullopt. Structural faults
// come first: a zero or oversized dimension, or an unknown method, counts as corrupt data. A valid
// but other colour type, bit depth or interlace value of 1 counts as unsupported.
std::optional<DecodeError> readHeader(const std::uint8_t* data, std::uint32_t length, Header& header)
{
    if (length != ihdrLength) {
        return corrupt("the IHDR chunk has the wrong length");
    }
    header.width = loadBigEndian32(data);
    header.height = loadBigEndian32(data + 4);
    const std::uint8_t depth = data[8];
    const std::uint8_t colorType = data[9];
    const std::uint8_t compression = data[10];
    const std::uint8_t filterMethod = data[11];
    const std::uint8_t interlace = data[12];
    if (header.width == 0 || header.height == 0 || header.width > maximumChunkLength ||
        header.height > maximumChunkLength) {
        return corrupt("the image size in IHDR is out of range");
    }
    if (compression != 0 || filterMethod != 0 || interlace > 1) {
        return corrupt("IHDR names an unknown compression, filter or interlace method");
    }
    if (colorType != colorTypeRgba || depth != bitDepth8) {
        return DecodeError{DecodeErrorKind::unsupportedFormat, "only 8-bit RGBA PNG files are read; this one has colour type " +
                                                       std::to_string(colorType) + " at " + std::to_string(depth) +
                                                       " bits"};
    }
    if (interlace != 0) {
        return DecodeError{DecodeErrorKind::unsupportedFormat, "interlaced PNG files are not read"};
    }
    // The product is taken in 64 bits so that two 31-bit sides cannot overflow; for example, 16384
    // by 16384 is exactly 2^28 and passes, while one more row fails.
    if (std::uint64_t{header.width} * header.height > maximumPixelCount) {
        return DecodeError{DecodeErrorKind::tooLarge, "the image has more pixels than this reader allows"};
    }
    return std::nullopt;
}

// Picks whichever of left, above and upper-left lies closest to left + above - upperLeft, with
// ties going to left, then to above. For example, left 10, above 20 and upper-left 15 give an
// estimate of 15 and distances of 5, 5 and 0, so upper-left is picked.
std::uint8_t paethPredictor(int left, int above, int upperLeft)
{
    const int estimate = left + above - upperLeft;
    const int distanceLeft = std::abs(estimate - left);
    const int distanceAbove = std::abs(estimate - above);
    const int distanceUpperLeft = std::abs(estimate - upperLeft);
    if (distanceLeft <= distanceAbove && distanceLeft <= distanceUpperLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(distanceAbove <= distanceUpperLeft ? above : upperLeft);
}

// Reverses the per-row filters into packed RGBA. The row above the first is all zeros.
std::optional<DecodeError> unfilter(const std::uint8_t* filtered, std::size_t width, std::size_t height,
                              std::uint8_t* pixels)
{
    // Each filtered row is one filter byte followed by rowBytes bytes, so input rows are rowBytes
    // + 1 apart while output rows are rowBytes apart.
    const std::size_t rowBytes = width * bytesPerPixel;
    const std::vector<std::uint8_t> zeroRow(rowBytes, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = filtered + y * (rowBytes + 1);
        const std::uint8_t filter = *in++;
        std::uint8_t* out = pixels + y * rowBytes;
        // The row above is read from output that has already been unfiltered, so rows must be done
        // top to bottom.
        const std::uint8_t* above = y == 0 ? zeroRow.data() : out - rowBytes;
        switch (filter) {
        case static_cast<std::uint8_t>(FilterType::none):
            std::copy(in, in + rowBytes, out);
            break;
        case static_cast<std::uint8_t>(FilterType::sub):
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The left neighbour is the same channel of the previous pixel, four bytes back,
                // or zero for the first pixel. The sum wraps modulo 256 through the cast.
                const std::uint8_t left = i < bytesPerPixel ? 0 : out[i - bytesPerPixel];
                out[i] = static_cast<std::uint8_t>(in[i] + left);
            }
            break;
        case static_cast<std::uint8_t>(FilterType::up):
            for (std::size_t i = 0; i < rowBytes; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + above[i]);
            }
            break;
        case static_cast<std::uint8_t>(FilterType::average):
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The sum is taken in unsigned so that left + above can reach 510 before halving;
                // for example, 200 and 101 average to 150.
                const unsigned left = i < bytesPerPixel ? 0u : out[i - bytesPerPixel];
                out[i] = static_cast<std::uint8_t>(in[i] + (left + above[i]) / 2u);
            }
            break;
        case static_cast<std::uint8_t>(FilterType::paeth):
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const int left = i < bytesPerPixel ? 0 : out[i - bytesPerPixel];
                const int upperLeft = i < bytesPerPixel ? 0 : above[i - bytesPerPixel];
                out[i] = static_cast<std::uint8_t>(in[i] + paethPredictor(left, above[i], upperLeft));
            }
            break;
        // Any filter byte above 4 stops the decode, with the row number in the message.
        default:
            return corrupt("row " + std::to_string(y) + " has unknown filter type " + std::to_string(filter));
        }
    }
    return std::nullopt;
}

Result<DecodedImage, DecodeError> decodeOrThrow(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < signature.size() || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        return corrupt("the data does not start with the PNG signature");
    }

    // The stage tracks where the walk is: before IHDR, after it, inside the IDAT run, or past that
    // run once another chunk followed it. An IDAT seen in afterData is refused.
    enum class Stage { expectHeader, beforeData, inData, afterData };
    Stage stage = Stage::expectHeader;
    Header header;
    std::vector<std::uint8_t> compressed;
    bool sawEnd = false;

    std::size_t offset = signature.size();
    while (offset < bytes.size()) {
        const std::size_t remaining = bytes.size() - offset;
        // Every chunk carries 12 bytes besides its data: 4 for the length, 4 for the type and 4
        // for the CRC.
        if (remaining < 12) {
            return corrupt("the file ends inside a chunk header");
        }
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t length = loadBigEndian32(chunk);
        const std::uint8_t* type = chunk + 4;
        const std::uint8_t* data = chunk + 8;
        if (length > maximumChunkLength) {
            return corrupt("a chunk length is out of range");
        }
        // Subtracting from remaining, rather than adding to offset, keeps a huge length from
        // overflowing the comparison.
        if (remaining - 12 < length) {
            return corrupt("the file ends inside the " + chunkName(type) + " chunk");
        }
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) {
            return corrupt("a chunk type is not four letters");
        }
        // The CRC covers the type and the data but not the length field.
        std::uint32_t crc = libdeflate_crc32(0, type, 4);
        crc = libdeflate_crc32(crc, data, length);
        if (crc != loadBigEndian32(data + length)) {
            return corrupt("the CRC of the " + chunkName(type) + " chunk does not match");
        }
        // The offset moves past the chunk before its type is acted on, so the IEND break leaves
        // the offset at the end of IEND for the trailing-data check.
        offset += 12 + std::size_t{length};

        const bool isHeader = std::equal(type, type + 4, chunkIhdr.begin());
        const bool isData = std::equal(type, type + 4, chunkIdat.begin());
        const bool isEnd = std::equal(type, type + 4, chunkIend.begin());
        if (stage == Stage::expectHeader) {
            if (!isHeader) {
                return corrupt("the first chunk is not IHDR");
            }
            if (auto error = readHeader(data, length, header)) {
                return *error;
            }
            stage = Stage::beforeData;
        } else if (isHeader) {
            return corrupt("the file has more than one IHDR chunk");
        } else if (isData) {
            if (stage == Stage::afterData) {
                return corrupt("the IDAT chunks are not consecutive");
            }
            compressed.insert(compressed.end(), data, data + length);
            stage = Stage::inData;
        } else if (isEnd) {
            if (length != 0) {
                return corrupt("the IEND chunk is not empty");
            }
            sawEnd = true;
            break;
        } else {
            if (stage == Stage::inData) {
                stage = Stage::afterData;
            }
            // Bit 5 of the first letter (lower case) marks an ancillary chunk, safe to skip. PLTE
            // is only a suggested palette for an RGBA image.
            const bool ancillary = (type[0] & 0x20) != 0;
            if (!ancillary && chunkName(type) != "PLTE") {
                return DecodeError{DecodeErrorKind::unsupportedFormat, "unknown critical chunk " + chunkName(type)};
            }
        }
    }
    if (!sawEnd) {
        return corrupt("the file ends before its IEND chunk");
    }
    if (offset != bytes.size()) {
        return corrupt("there is data after the IEND chunk");
    }
    // Only inData or afterData show that at least one IDAT chunk was seen.
    if (stage != Stage::inData && stage != Stage::afterData) {
        return corrupt("the file has no IDAT chunk");
    }

    const std::size_t width = header.width;
    const std::size_t height = header.height;
    // Each row holds one filter byte plus four bytes per pixel; for example, a 2 by 3 image gives
    // 3 * (1 + 8) = 27 bytes.
    const std::size_t filteredSize = height * (1 + width * bytesPerPixel);
    // Refuses, before any large allocation, a stream too short for deflate to expand to this size;
    // for example, 1,032,000 filtered bytes need at least 1000 compressed bytes.
    if (filteredSize / maximumDeflateRatio > compressed.size()) {
        return corrupt("the compressed data is too short for the image size");
    }

    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        return DecodeError{DecodeErrorKind::tooLarge, "not enough memory to set up the decompressor"};
    }
    // The buffer is left uninitialised; the produced check below confirms that the inflate wrote
    // every byte.
    const auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), compressed.size(), filtered.get(),
                                      filteredSize, &consumed, &produced);
    // The output buffer is exactly filteredSize, so a stream holding more than that comes back as
    // insufficient space.
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
        return corrupt("the compressed data holds more than the image size");
    }
    if (result != LIBDEFLATE_SUCCESS) {
        return corrupt("the compressed image data is damaged");
    }
    if (produced != filteredSize) {
        return corrupt("the compressed data holds less than the image size");
    }
    // Bytes left in IDAT after the end of the zlib stream are refused too.
    if (consumed != compressed.size()) {
        return corrupt("there is data after the end of the compressed stream");
    }

    DecodedImage image;
    // The casts fit in int, since readHeader capped the pixel count at 2^28, which also bounds
    // each side.
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.pixels.resize(width * height * bytesPerPixel);
    if (auto error = unfilter(filtered.get(), width, height, image.pixels.data())) {
        return *error;
    }
    return image;
}

}  // namespace

// The public entry point: any std::bad_alloc from the vectors or buffers becomes a tooLarge error
// instead of escaping.
Result<DecodedImage, DecodeError> decode(std::span<const std::uint8_t> bytes)
{
    try {
        return decodeOrThrow(bytes);
    } catch (const std::bad_alloc&) {
        return DecodeError{DecodeErrorKind::tooLarge, "not enough memory to decode the image"};
    }
}

}  // namespace hb::png::testing
