/*
 * Renders a layer tree into an RGBA pixel buffer with kernels chosen by instruction set. render
 * builds a Plan and sorts the rows into those drawn, those filled with one colour, those copied
 * from the row above or an earlier equal row, and those copied from their mirror row. It then
 * draws and fills in parallel chunks, and afterwards copies in parallel. The thread count grows
 * with the pixel count, and the sharing of rows between threads does not change the result.
 */
#include "platform/render/renderer.h"

#include "platform/render/detail/kernels.h"
#include "platform/render/detail/plan.h"
#include "platform/render/detail/thread_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace hb::render {
namespace {

using detail::Plan;
using detail::TileFunction;

// The tolerance is relative: a side counts as whole when it is within 1e-9 times max(1, pixels) of
// a whole number.
constexpr double kWholeNumberTolerance = 1e-9;
constexpr int kLargestSide = 65535;
// 2^28 pixels at four bytes each is 1 GiB of pixels.
constexpr long long kLargestPixelCount = 1LL << 28;
// Below this many pixels the threads cost more than they save.
constexpr long long kPixelsPerThread = 1 << 16;

bool processorHas(InstructionSet set)
{
    switch (set) {
    case InstructionSet::automatic:
    case InstructionSet::sse2:
        return true;
    case InstructionSet::avx2:
        // The AVX2 path also needs FMA.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case InstructionSet::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }
    // Reached only for a value outside the enum.
    return false;
}

InstructionSet resolve(InstructionSet set)
{
    // An explicit choice is used as given. Only automatic looks at the processor, preferring
    // AVX-512, then AVX2, then SSE2.
    if (set != InstructionSet::automatic) return set;
    if (processorHas(InstructionSet::avx512)) return InstructionSet::avx512;
    if (processorHas(InstructionSet::avx2)) return InstructionSet::avx2;
    return InstructionSet::sse2;
}

detail::FillFunction fillFunctionFor(InstructionSet set)
{
    switch (resolve(set)) {
    case InstructionSet::avx512: return detail::avx512::fillFunction();
    case InstructionSet::avx2: return detail::avx2::fillFunction();
    case InstructionSet::automatic:
    case InstructionSet::sse2: break;
    }
    return detail::sse2::fillFunction();
}

TileFunction tileFunctionFor(InstructionSet set)
{
    switch (resolve(set)) {
    case InstructionSet::avx512: return detail::avx512::tileFunction();
    case InstructionSet::avx2: return detail::avx2::tileFunction();
    case InstructionSet::automatic:
    case InstructionSet::sse2: break;
    }
    return detail::sse2::tileFunction();
}

detail::Backdrop kernelBackdrop(Backdrop backdrop)
{
    switch (backdrop) {
    case Backdrop::transparent: return detail::Backdrop::transparent;
    case Backdrop::opaqueBlack: return detail::Backdrop::opaqueBlack;
    case Backdrop::existing: return detail::Backdrop::existing;
    }
    return detail::Backdrop::transparent;
}

// Draws a row, or only its left half and mirrors it when the row is symmetric.
void drawRow(const Plan& plan, TileFunction tile, int row, std::uint8_t* out, int width)
{
    const bool mirrored = plan.isRowSymmetric(row);
    // With width 7, columns 0 to 3 are drawn and 0, 1, 2 are copied to 6, 5, 4, so column 3 is the
    // drawn centre. With width 8, columns 0 to 3 are drawn and copied to 7 down to 4.
    const int drawnWidth = mirrored ? (width + 1) / 2 : width;
    for (int column = 0; column < drawnWidth; column += detail::kTileWidth) {
        // Each call draws columns from column up to the given end and writes them starting at that
        // column's first byte.
        tile(plan.kernelPlan(), row, column, std::min(drawnWidth, column + detail::kTileWidth),
             out + static_cast<std::size_t>(column) * 4);
    }
    if (mirrored) {
        for (int column = 0; column < width / 2; ++column) {
            std::memcpy(out + static_cast<std::size_t>(width - 1 - column) * 4, out + static_cast<std::size_t>(column) * 4, 4);
        }
    }
}

// The colour of every row that is one colour throughout. Such rows vary only down the image, so
// the plan turned on its side gives them all as one row, drawn by the vector kernels. Radial
// layers (uniform across only in degenerate cases) are left to the exact one-pixel kernel.
std::vector<std::uint32_t> uniformRowColours(const Plan& plan, TileFunction tile, TileFunction exact,
                                             const std::vector<std::uint8_t>& uniform)
{
    const auto& plain = plan.kernelPlan();
    const int height = plain.height;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(height));
    const bool anyRadial = std::any_of(plan.ops().begin(), plan.ops().end(),
                                       [](const detail::KernelOp& op) { return op.kind == detail::OpKind::radial; });
    if (anyRadial) {
        for (int row = 0; row < height; ++row) {
            if (uniform[static_cast<std::size_t>(row)]) {
                // For each uniform row, the exact kernel draws one pixel, at column 0, and that
                // pixel is the row's colour.
                exact(plain, row, 0, 1, reinterpret_cast<std::uint8_t*>(&colours[static_cast<std::size_t>(row)]));
            }
        }
        return colours;
    }
    // Each op's x and y fields are swapped, so row 0 of the turned plan runs down column 0 of the
    // original: column c of it is the pixel at row c. Colours are computed for every row but read
    // only for uniform ones.
    std::vector<detail::KernelOp> turned = plan.ops();
    for (auto& op : turned) {
        std::swap(op.left, op.top);
        std::swap(op.width, op.height);
        std::swap(op.columnBegin, op.rowBegin);
        std::swap(op.columnEnd, op.rowEnd);
        std::swap(op.startX, op.startY);
        std::swap(op.deltaX, op.deltaY);
    }
    // The width and height are swapped too: the side plan is as wide as the image is tall.
    const detail::KernelPlan side{turned.data(), static_cast<int>(turned.size()), height, plain.width, plain.backdrop};
    auto* bytes = reinterpret_cast<std::uint8_t*>(colours.data());
    for (int column = 0; column < height; column += detail::kTileWidth) {
        tile(side, 0, column, std::min(height, column + detail::kTileWidth), bytes + static_cast<std::size_t>(column) * 4);
    }
    return colours;
}

}  // namespace

bool isSupported(InstructionSet set) { return processorHas(set); }

std::vector<InstructionSet> supportedInstructionSets()
{
    std::vector<InstructionSet> sets;
    for (const auto set : {InstructionSet::sse2, InstructionSet::avx2, InstructionSet::avx512}) {
        if (processorHas(set)) sets.push_back(set);
    }
    return sets;
}

std::optional<PixelSize> pixelSizeFor(graphics::Size size, double scale)
{
    // Written as !(scale > 0.0) so that NaN is rejected too.
    if (!(scale > 0.0) || !std::isfinite(scale)) return std::nullopt;
    const auto side = [scale](double points) -> std::optional<int> {
        const double pixels = points * scale;
        if (!(pixels > 0.0) || !std::isfinite(pixels)) return std::nullopt;
        const double nearest = std::round(pixels);
        // For example, 1.1 points at scale 10 gives 11.000000000000002 and becomes 11 rather than
        // 12, while 10.25 at scale 2 gives 20.5 and becomes 21.
        const double whole = std::abs(pixels - nearest) <= kWholeNumberTolerance * std::max(1.0, pixels)
                                 ? nearest
                                 : std::ceil(pixels);
        if (whole < 1.0 || whole > kLargestSide) return std::nullopt;
        return static_cast<int>(whole);
    };
    const auto width = side(size.width);
    const auto height = side(size.height);
    if (!width || !height) return std::nullopt;
    // The product is taken in long long because two sides of 65535 overflow int.
    if (static_cast<long long>(*width) * *height > kLargestPixelCount) return std::nullopt;
    return PixelSize{*width, *height};
}

void render(const graphics::Layer& root, double scale, ImageView target, const RenderOptions& options)
{
    // An empty target, or one with no pixels, is left untouched.
    if (target.width <= 0 || target.height <= 0 || target.pixels == nullptr) return;
    const Plan plan(root, scale, target.width, target.height, kernelBackdrop(options.backdrop));
    const TileFunction tile = tileFunctionFor(options.instructionSet);
    // The exact kernel is always the SSE2 one, whatever instruction set is chosen.
    const TileFunction exact = detail::sse2::exactTileFunction();
    const detail::FillFunction fillRow = fillFunctionFor(options.instructionSet);
    const int height = target.height;
    const int width = target.width;

    // Rows whose pixels are all one colour are filled; rows that repeat an earlier row (a gradient
    // that varies only across, or a mirror image about a horizontal centre line) are copied. Both
    // give exactly the bytes drawing them would, so the result does not depend on how the rows are
    // shared out between threads.
    enum class RowWork : std::uint8_t { draw, fill, copyAbove, copyMirror };
    std::vector<RowWork> work(static_cast<std::size_t>(height), RowWork::draw);
    std::vector<int> source(static_cast<std::size_t>(height));
    std::iota(source.begin(), source.end(), 0);
    std::vector<std::uint8_t> uniform(static_cast<std::size_t>(height), 0);
    std::vector<std::uint32_t> uniformColours;
    // With an existing backdrop no row is filled or copied: every row is drawn.
    if (options.backdrop != Backdrop::existing) {
        const std::size_t keySize = plan.rowKeySize();
        // Each row has keySize doubles, filled only for rows that are not uniform. Equal keys
        // stand for rows that draw the same bytes.
        std::vector<double> keys(keySize * static_cast<std::size_t>(height));
        const auto keyOf = [&](int row) { return keys.data() + keySize * static_cast<std::size_t>(row); };
        const auto sameKeys = [&](int a, int b) { return std::equal(keyOf(a), keyOf(a) + keySize, keyOf(b)); };
        bool anyUniform = false;
        for (int row = 0; row < height; ++row) {
            if (plan.isRowUniform(row)) {
                work[static_cast<std::size_t>(row)] = RowWork::fill;
                uniform[static_cast<std::size_t>(row)] = 1;
                anyUniform = true;
            } else {
                plan.rowKey(row, keyOf(row));
            }
        }
        // When no row is uniform, uniformColours stays empty and is never indexed.
        if (anyUniform) uniformColours = uniformRowColours(plan, tile, exact, uniform);
        // Only the row above and the mirror row are looked at: that finds gradients that vary only
        // across and those symmetric about a horizontal centre line, at no real cost.
        for (int row = 0; row < height; ++row) {
            const auto index = static_cast<std::size_t>(row);
            if (work[index] == RowWork::fill) continue;
            const int mirror = height - 1 - row;
            const auto mirrorIndex = static_cast<std::size_t>(mirror);
            // Source chains to the first row of a run. If rows 0 to 3 have equal keys, rows 1, 2
            // and 3 all copy from row 0.
            if (row > 0 && work[index - 1] != RowWork::fill && sameKeys(row, row - 1)) {
                work[index] = RowWork::copyAbove;
                source[index] = source[index - 1];
            } else if (mirror < row && work[mirrorIndex] != RowWork::fill && sameKeys(row, mirror)) {
                // Copied by the thread that draws the mirror row, while it is still in its cache.
                work[index] = work[mirrorIndex] == RowWork::draw ? RowWork::copyMirror : RowWork::copyAbove;
                source[index] = source[mirrorIndex];
            }
        }
    }

    std::vector<int> drawn;
    std::vector<int> copied;
    for (int row = 0; row < height; ++row) {
        const RowWork kind = work[static_cast<std::size_t>(row)];
        // Filled rows go with the drawn ones. copyMirror rows are in neither list, because the
        // thread that draws their mirror writes them.
        if (kind == RowWork::draw || kind == RowWork::fill) drawn.push_back(row);
        if (kind == RowWork::copyAbove) copied.push_back(row);
    }

    const long long pixels = static_cast<long long>(width) * height;
    const int wanted = options.threadCount > 0 ? options.threadCount : detail::hardwareThreadCount();
    // At 1920x1080, 2,073,600 / 65536 gives 31, which is clamped to the number wanted. At 200x200
    // it gives 0, which becomes 1.
    const int threads = static_cast<int>(std::clamp<long long>(pixels / kPixelsPerThread, 1, wanted));
    const auto chunks = [threads](std::size_t rows) {
        // Up to four chunks per thread, so faster threads take more of them. With 8 threads and
        // 1000 rows there are 32 chunks.
        return threads == 1 ? 1 : static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(threads) * 4));
    };
    const auto share = [](std::size_t rows, int chunkCount, int chunk) {
        // With 10 rows and 3 chunks, the chunks are rows 0 to 2, 3 to 5 and 6 to 9.
        const std::size_t begin = rows * static_cast<std::size_t>(chunk) / static_cast<std::size_t>(chunkCount);
        const std::size_t end = rows * static_cast<std::size_t>(chunk + 1) / static_cast<std::size_t>(chunkCount);
        return std::pair{begin, end};
    };
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    const int drawChunks = chunks(drawn.size());
    // parallelFor returns only when every chunk is done, so the copy pass below reads rows that
    // are complete.
    detail::parallelFor(drawChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(drawn.size(), drawChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = drawn[position];
            const auto index = static_cast<std::size_t>(row);
            std::uint8_t* out = target.row(row);
            if (work[index] == RowWork::fill) {
                fillRow(out, width, uniformColours[index]);
                continue;
            }
            drawRow(plan, tile, row, out, width);
            const int mirror = height - 1 - row;
            // Only a mirror further down is copied here; a mirror above was copied when this row's
            // mirror was drawn.
            if (mirror > row && work[static_cast<std::size_t>(mirror)] == RowWork::copyMirror) {
                std::memcpy(target.row(mirror), out, rowBytes);
            }
        }
    });
    const int copyChunks = chunks(copied.size());
    // Every source is a row drawn in the first pass, never another copy, so the copies may run in
    // any order.
    detail::parallelFor(copyChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(copied.size(), copyChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = copied[position];
            std::memcpy(target.row(row), target.row(source[static_cast<std::size_t>(row)]), rowBytes);
        }
    });
}

// Sizes the image from points and scale and renders into it. When the size is rejected, the image
// is emptied and false is returned.
bool render(const graphics::Layer& root, graphics::Size size, double scale, Image& image,
            const RenderOptions& options)
{
    const auto pixelSize = pixelSizeFor(size, scale);
    if (!pixelSize) {
        image.resize(0, 0);
        return false;
    }
    image.resize(pixelSize->width, pixelSize->height);
    render(root, scale, image.view(), options);
    return true;
}

}  // namespace hb::render
