#include "drawing/png/encoder_p.h"
#include "drawing/png/format_p.h"
#include "drawing/png/unpremultiply_p.h"
#include "drawing/render/detail/thread_pool.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// Why zlib in strips rather than one libdeflate call: measured on 1800x1800 gradients (bench/png),
// libdeflate level 6 over the whole image took 35-65 ms on one core and, on a diagonal gradient,
// wrote files twice the size of zlib level 6. Split into strips compressed in parallel (each primed
// with the 32 KiB of data before it, so matches across the strip border are not lost), zlib runs
// on all cores. This is how pigz splits gzip. Level 8 rather than 6: on rows filtered as below, its
// longer matches make the catalog's files a tenth smaller and the renderer's scenes up to a third,
// for 10-30% more time.
//
// zlib is the only compression library the module links: libdeflate has neither a preset dictionary
// nor a sync flush, so it cannot make strips that join into one stream. zlib's Adler-32 and CRC-32
// are slower than libdeflate's (about 5 ms of one core's time for an 1800x1800 image, against a
// compression time of 40-100 ms), which does not pay for a second library.
//
// The stream is one zlib stream: a header, the raw deflate output of every strip in order (each but
// the last ends with a sync flush, an empty stored block that brings it to a byte boundary, so they
// join byte by byte), and the Adler-32 of all the data, combined from the strips' own.
namespace hb::png {
namespace detail {
namespace {

constexpr std::size_t deflateWindowBytes = 32768;

// The number of runs of equal pixels in a row of 4-byte pixels.
std::size_t runCount(const std::uint8_t *row, std::size_t pixelCount)
{
    std::size_t runs = 1;
    for (std::size_t i = 1; i < pixelCount; ++i) {
        std::uint32_t left = 0;
        std::uint32_t pixel = 0;
        std::memcpy(&left, row + (i - 1) * 4, 4);
        std::memcpy(&pixel, row + i * 4, 4);
        runs += left != pixel ? 1 : 0;
    }
    return runs;
}

void appendChunk(std::vector<std::uint8_t> &out, const ChunkType &type, const std::uint8_t *data, std::size_t length)
{
    assert(length <= maximumChunkLength && "PNG chunk too long");
    std::uint8_t word[4];
    storeBigEndian32(word, static_cast<std::uint32_t>(length));
    out.insert(out.end(), word, word + 4);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + length);
    // The CRC covers the chunk type and data, not the length. zlib's crc32 treats a null buffer as
    // "start a new checksum" and returns 0, so an empty chunk must not pass one.
    uLong crc = crc32(0, type.data(), static_cast<uInt>(type.size()));
    if (length > 0) {
        crc = crc32_z(crc, data, length);
    }
    storeBigEndian32(word, static_cast<std::uint32_t>(crc));
    out.insert(out.end(), word, word + 4);
}

struct StripLayout {
    std::size_t filteredRowBytes = 0;  // filter byte + straight RGBA row
    int rowsPerStrip = 0;
    int stripCount = 0;
    int dictionaryRows = 0;  // rows before a strip that hold its 32 KiB dictionary
};

StripLayout stripLayout(const PremultipliedRgbaView &image)
{
    StripLayout layout;
    layout.filteredRowBytes = 1 + static_cast<std::size_t>(image.width) * bytesPerPixel;
    const std::size_t rows = std::max<std::size_t>(1, targetStripBytes / layout.filteredRowBytes);
    layout.rowsPerStrip = static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(image.height)));
    layout.stripCount = (image.height + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
    layout.dictionaryRows =
        static_cast<int>((deflateWindowBytes + layout.filteredRowBytes - 1) / layout.filteredRowBytes);
    return layout;
}

struct CompressedStrip {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;
    std::size_t dataLength = 0;
    bool done = false;
};

// One thread's compressor and buffers, reused for every strip it takes.
class StripCompressor {
public:
    StripCompressor(const PremultipliedRgbaView &image, const StripLayout &layout, const EncoderSettings &settings)
        : m_image(image), m_layout(layout)
    {
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bytesPerPixel;
        m_previousRow.resize(rowBytes);
        m_currentRow.resize(rowBytes);
        const auto maximumRows = static_cast<std::size_t>(layout.dictionaryRows + layout.rowsPerStrip);
        m_filtered = std::make_unique_for_overwrite<std::uint8_t[]>(maximumRows * layout.filteredRowBytes);
        // Raw deflate (negative window bits): the zlib header and checksum are written once for all.
        m_ready = deflateInit2(&m_stream, settings.compressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (m_ready) {
            const auto stripBytes =
                static_cast<uLong>(static_cast<std::size_t>(layout.rowsPerStrip) * layout.filteredRowBytes);
            // deflateBound covers a finished stream; a sync flush adds at most an empty stored block.
            m_outputCapacity = deflateBound(&m_stream, stripBytes) + 16;
            m_output = std::make_unique_for_overwrite<std::uint8_t[]>(m_outputCapacity);
        }
    }
    StripCompressor(const StripCompressor &) = delete;
    StripCompressor &operator=(const StripCompressor &) = delete;
    ~StripCompressor()
    {
        if (m_ready) {
            deflateEnd(&m_stream);
        }
    }

    bool ready() const { return m_ready; }

    void compress(int strip, CompressedStrip &result)
    {
        const int firstRow = strip * m_layout.rowsPerStrip;
        const int endRow = std::min(m_image.height, firstRow + m_layout.rowsPerStrip);
        const int dictionaryRows = std::min(firstRow, m_layout.dictionaryRows);
        filterRows(firstRow - dictionaryRows, endRow);

        const std::size_t dictionaryBytes =
            std::min(deflateWindowBytes, static_cast<std::size_t>(dictionaryRows) * m_layout.filteredRowBytes);
        std::uint8_t *data = m_filtered.get() + static_cast<std::size_t>(dictionaryRows) * m_layout.filteredRowBytes;
        const std::size_t dataLength = static_cast<std::size_t>(endRow - firstRow) * m_layout.filteredRowBytes;
        const bool last = endRow == m_image.height;

        if (deflateReset(&m_stream) != Z_OK) {
            return;
        }
        if (dictionaryBytes > 0 &&
            deflateSetDictionary(&m_stream, data - dictionaryBytes, static_cast<uInt>(dictionaryBytes)) != Z_OK) {
            return;
        }
        m_stream.next_in = data;
        m_stream.avail_in = static_cast<uInt>(dataLength);
        m_stream.next_out = m_output.get();
        m_stream.avail_out = static_cast<uInt>(m_outputCapacity);
        const int status = deflate(&m_stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool complete = last ? status == Z_STREAM_END : (status == Z_OK && m_stream.avail_out > 0);
        if (!complete || m_stream.avail_in != 0) {
            return;
        }
        result.bytes.assign(m_output.get(), m_stream.next_out);
        result.adler = adler32_z(1, data, dataLength);
        result.dataLength = dataLength;
        result.done = true;
    }

private:
    // Writes the filtered rows [beginRow, endRow) to the start of the buffer: a filter type byte and
    // the row, either as it is ("None") or minus the row above ("Up"). The first row of the image
    // has nothing above and is stored as it is.
    //
    // The choice, row by row, follows what deflate pays for. Exactly drawn gradients change in
    // steps of one level at irregular places, so a row is runs of equal pixels, and deflate codes a
    // run as one match: the cost of a row is close to its number of runs. Differences break runs
    // (each step in this row or the one above starts a new one), so None is kept unless Up leaves
    // fewer than a quarter of the runs, as it does where rows repeat (gradients across the width).
    // The usual rule, the least sum of absolute differences over all five filters, picks Up or Paeth
    // for nearly every row; on every catalog entry at 600x600 it made the files 1.45 times larger
    // than this rule. Sub, Average and Paeth, scored by runs in the same way, never won a row of the
    // catalog, so they are not tried.
    void filterRows(int beginRow, int endRow)
    {
        const auto width = static_cast<std::size_t>(m_image.width);
        if (beginRow > 0) {
            unpremultiplyRow(rowPixels(beginRow - 1), m_previousRow.data(), width);
        }
        std::uint8_t *out = m_filtered.get();
        for (int y = beginRow; y < endRow; ++y, out += m_layout.filteredRowBytes) {
            unpremultiplyRow(rowPixels(y), m_currentRow.data(), width);
            // Locals, not members: out may alias anything, which would stop the compiler from
            // vectorising loops that reread the vectors' sizes.
            const std::uint8_t *current = m_currentRow.data();
            const std::uint8_t *previous = m_previousRow.data();
            const std::size_t count = m_currentRow.size();
            bool up = false;
            if (y > 0) {
                for (std::size_t i = 0; i < count; ++i) {
                    out[1 + i] = static_cast<std::uint8_t>(current[i] - previous[i]);
                }
                up = std::size_t{4} * runCount(out + 1, width) < runCount(current, width);
            }
            out[0] = static_cast<std::uint8_t>(up ? FilterType::up : FilterType::none);
            if (!up) {
                std::copy(current, current + count, out + 1);
            }
            std::swap(m_previousRow, m_currentRow);
        }
    }

    const std::uint8_t *rowPixels(int y) const { return m_image.pixels + y * m_image.stride; }

    const PremultipliedRgbaView &m_image;
    const StripLayout &m_layout;
    std::vector<std::uint8_t> m_previousRow;
    std::vector<std::uint8_t> m_currentRow;
    std::unique_ptr<std::uint8_t[]> m_filtered;
    z_stream m_stream{};
    bool m_ready = false;
    std::size_t m_outputCapacity = 0;
    std::unique_ptr<std::uint8_t[]> m_output;
};

// Compresses every strip, on up to `threadCount` threads including the caller. Strips that could
// not be compressed (out of memory) are left with done == false.
void compressStrips(const PremultipliedRgbaView &image, const StripLayout &layout, const EncoderSettings &settings,
                    unsigned threadCount, std::vector<CompressedStrip> &strips)
{
    std::atomic<int> nextStrip{0};
    const auto work = [&]() noexcept {
        if (nextStrip.load() >= layout.stripCount) {
            return;  // a participant that came late: the others took every strip
        }
        try {
            StripCompressor compressor(image, layout, settings);
            if (!compressor.ready()) {
                return;
            }
            for (int strip = nextStrip.fetch_add(1); strip < layout.stripCount; strip = nextStrip.fetch_add(1)) {
                compressor.compress(strip, strips[static_cast<std::size_t>(strip)]);
            }
        } catch (const std::bad_alloc &) {
            // The strips this thread did not finish stay not done and fail the encode.
        }
    };
    // Each participant of the renderer's pool takes strips until none is left; the pool's threads
    // are made once per process, not on every call.
    render::detail::parallelFor(static_cast<int>(threadCount), static_cast<int>(threadCount), [&](int) { work(); });
}

unsigned threadCountFor(Threads threads, int stripCount)
{
    unsigned count = 1;
    if (threads == Threads::allCores) {
        count = static_cast<unsigned>(render::detail::hardwareThreadCount());
    }
    return std::min(count, static_cast<unsigned>(stripCount));
}

std::uint8_t zlibLevelFlag(int level)
{
    // FLEVEL: informative only (0 fastest ... 3 maximum), as zlib itself sets it.
    if (level < 2) {
        return 0;
    }
    if (level < 6) {
        return 1;
    }
    return level == 6 ? 2 : 3;
}

Result<std::vector<std::uint8_t>> encodeOrThrow(const PremultipliedRgbaView &image, const EncoderSettings &settings)
{
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t rowBytes = 1 + width * bytesPerPixel;
    // A row must fit in one of zlib's 32-bit buffer lengths (a strip is at least one row).
    if (rowBytes > SIZE_MAX / height || rowBytes > (std::size_t{1} << 30)) {
        return Error{ErrorKind::tooLarge, "the image is too large to encode"};
    }

    const StripLayout layout = stripLayout(image);
    std::vector<CompressedStrip> strips(static_cast<std::size_t>(layout.stripCount));
    compressStrips(image, layout, settings, threadCountFor(settings.threads, layout.stripCount), strips);

    std::vector<std::uint8_t> stream;
    std::size_t streamLength = 2 + 4;
    for (const CompressedStrip &strip : strips) {
        if (!strip.done) {
            return Error{ErrorKind::compressionFailed, "the image data could not be compressed"};
        }
        streamLength += strip.bytes.size();
    }
    stream.reserve(streamLength);
    const std::uint8_t method = 0x78;  // deflate with a 32 KiB window
    auto flags = static_cast<std::uint8_t>(zlibLevelFlag(settings.compressionLevel) << 6);
    flags = static_cast<std::uint8_t>(flags + 31 - (method * 256 + flags) % 31);
    stream.push_back(method);
    stream.push_back(flags);
    uLong adler = 1;
    for (const CompressedStrip &strip : strips) {
        stream.insert(stream.end(), strip.bytes.begin(), strip.bytes.end());
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.dataLength));
    }
    std::uint8_t word[4];
    storeBigEndian32(word, static_cast<std::uint32_t>(adler));
    stream.insert(stream.end(), word, word + 4);

    const std::size_t chunkOverhead = 12;
    const std::size_t idatCount = (stream.size() + idatChunkLength - 1) / idatChunkLength;
    std::vector<std::uint8_t> out;
    out.reserve(signature.size() + (chunkOverhead + ihdrLength) + (chunkOverhead + 1) + stream.size() +
                idatCount * chunkOverhead + chunkOverhead);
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

    for (std::size_t offset = 0; offset < stream.size(); offset += idatChunkLength) {
        appendChunk(out, chunkIdat, stream.data() + offset, std::min(idatChunkLength, stream.size() - offset));
    }
    appendChunk(out, chunkIend, nullptr, 0);
    return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> encodeWith(const PremultipliedRgbaView &image, const EncoderSettings &settings)
{
    assert(image.width >= 0 && image.height >= 0 && "image size must not be negative");
    assert(settings.compressionLevel >= 1 && settings.compressionLevel <= 9 && "zlib levels are 1 to 9");
    if (image.width == 0 || image.height == 0) {
        return Error{ErrorKind::invalidImage, "a PNG image needs at least one pixel"};
    }
    assert(image.pixels != nullptr && "a non-empty image needs pixels");
    assert(image.stride >= std::ptrdiff_t{image.width} * 4 && "stride must hold a row of RGBA pixels");
    try {
        return encodeOrThrow(image, settings);
    } catch (const std::bad_alloc &) {
        return Error{ErrorKind::tooLarge, "not enough memory to encode a " + std::to_string(image.width) + "x" +
                                              std::to_string(image.height) + " image"};
    }
}

}  // namespace detail

Result<std::vector<std::uint8_t>> encode(const PremultipliedRgbaView &image) { return detail::encodeWith(image, {}); }

}  // namespace hb::png
