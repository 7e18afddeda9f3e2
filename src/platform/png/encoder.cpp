#include "platform/png/encoder_p.h"
#include "platform/png/format_p.h"
#include "platform/png/unpremultiply_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace hb::png {
namespace detail {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

void appendChunk(std::vector<std::uint8_t>& out, const ChunkType& type, const std::uint8_t* data,
                 std::size_t length)
{
    assert(length <= maximumChunkLength && "PNG chunk too long");
    std::uint8_t word[4];
    storeBigEndian32(word, static_cast<std::uint32_t>(length));
    out.insert(out.end(), word, word + 4);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + length);
    // The CRC covers the chunk type and data, not the length. libdeflate_crc32 treats a null buffer
    // as "start a new checksum" and returns 0, so an empty chunk must not pass one.
    std::uint32_t crc = libdeflate_crc32(0, type.data(), type.size());
    if (length > 0) {
        crc = libdeflate_crc32(crc, data, length);
    }
    storeBigEndian32(word, crc);
    out.insert(out.end(), word, word + 4);
}

// The filtered scanlines: each row is a filter-type byte and the row's straight RGBA bytes minus
// those of the row above ("Up"; the first row has nothing above and is stored as is). Up is the
// filter that suits gradients: rows change slowly, so the differences are small and repetitive,
// and unlike Paeth or adaptive choice it costs one subtraction per byte.
void filterRows(const PremultipliedRgbaView& image, std::uint8_t* filtered)
{
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t rowBytes = width * bytesPerPixel;
    std::vector<std::uint8_t> previous(rowBytes);
    std::vector<std::uint8_t> current(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        unpremultiplyRow(image.pixels + y * image.stride, current.data(), width);
        std::uint8_t* out = filtered + static_cast<std::size_t>(y) * (rowBytes + 1);
        if (y == 0) {
            out[0] = static_cast<std::uint8_t>(FilterType::none);
            std::copy(current.begin(), current.end(), out + 1);
        } else {
            out[0] = static_cast<std::uint8_t>(FilterType::up);
            for (std::size_t i = 0; i < rowBytes; ++i) {
                out[1 + i] = static_cast<std::uint8_t>(current[i] - previous[i]);
            }
        }
        std::swap(previous, current);
    }
}

Result<std::vector<std::uint8_t>> encodeOrThrow(const PremultipliedRgbaView& image, int compressionLevel)
{
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t rowBytes = 1 + width * bytesPerPixel;
    if (rowBytes > SIZE_MAX / height) {
        return Error{ErrorKind::tooLarge, "the image is too large to encode"};
    }
    const std::size_t filteredSize = rowBytes * height;

    // Neither buffer is zero-filled first: the scanlines are written in full, and of the compressed
    // buffer only the output is touched, so the pages beyond it are never faulted in.
    const auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    filterRows(image, filtered.get());

    const Compressor compressor(libdeflate_alloc_compressor(compressionLevel));
    if (!compressor) {
        return Error{ErrorKind::compressionFailed, "could not set up the compressor"};
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    const auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t compressedSize =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, compressed.get(), bound);
    if (compressedSize == 0) {
        return Error{ErrorKind::compressionFailed, "the compressor did not fit its own output bound"};
    }

    const std::size_t chunkOverhead = 12;
    const std::size_t idatCount = (compressedSize + idatChunkLength - 1) / idatChunkLength;
    std::vector<std::uint8_t> out;
    out.reserve(signature.size() + (chunkOverhead + ihdrLength) + (chunkOverhead + 1) +
                compressedSize + idatCount * chunkOverhead + chunkOverhead);
    out.insert(out.end(), signature.begin(), signature.end());

    std::uint8_t header[ihdrLength];
    storeBigEndian32(header, static_cast<std::uint32_t>(image.width));
    storeBigEndian32(header + 4, static_cast<std::uint32_t>(image.height));
    header[8] = bitDepth8;
    header[9] = colorTypeRgba;
    header[10] = 0;  // compression method: deflate
    header[11] = 0;  // filter method: adaptive, five filter types
    header[12] = 0;  // no interlace
    appendChunk(out, chunkIhdr, header, ihdrLength);

    // The renderer's colours are sRGB; saying so keeps viewers from guessing another space.
    appendChunk(out, chunkSrgb, &renderingIntentPerceptual, 1);

    for (std::size_t offset = 0; offset < compressedSize; offset += idatChunkLength) {
        appendChunk(out, chunkIdat, compressed.get() + offset, std::min(idatChunkLength, compressedSize - offset));
    }
    appendChunk(out, chunkIend, nullptr, 0);
    return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> encodeAtLevel(const PremultipliedRgbaView& image, int compressionLevel)
{
    assert(image.width >= 0 && image.height >= 0 && "image size must not be negative");
    if (image.width == 0 || image.height == 0) {
        return Error{ErrorKind::invalidImage, "a PNG image needs at least one pixel"};
    }
    assert(image.pixels != nullptr && "a non-empty image needs pixels");
    assert(image.stride >= std::ptrdiff_t{image.width} * 4 && "stride must hold a row of RGBA pixels");
    try {
        return encodeOrThrow(image, compressionLevel);
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::tooLarge, "not enough memory to encode a " + std::to_string(image.width) + "x" +
                                              std::to_string(image.height) + " image"};
    }
}

}  // namespace detail

Result<std::vector<std::uint8_t>> encode(const PremultipliedRgbaView& image)
{
    return detail::encodeAtLevel(image, detail::defaultCompressionLevel);
}

}  // namespace hb::png
