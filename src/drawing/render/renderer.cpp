#include "drawing/render/renderer.h"

#include "drawing/render/detail/kernels.h"
#include "drawing/render/detail/plan.h"
#include "drawing/render/detail/thread_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

namespace hb::render {
namespace {

using detail::Plan;
using detail::TileFunction;

constexpr double kWholeNumberTolerance = 1e-9;
constexpr int kLargestSide = 65535;
constexpr long long kLargestPixelCount = 1LL << 28;
// Below this much work (about a pixel drawn each) a thread costs more than it saves: handing out a
// job to workers that are awake takes a few microseconds, about as long as drawing this much.
constexpr long long kWorkPerThread = 1 << 13;
// Images this large wake sleeping workers before the plan is made, so that they are up in time.
constexpr long long kWakeWorkersAt = 1 << 20;

bool processorHas(InstructionSet set)
{
    switch (set) {
    case InstructionSet::automatic:
    case InstructionSet::portable:
        return true;
#if defined(__x86_64__)
    case InstructionSet::sse2:
        return true;
    case InstructionSet::avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case InstructionSet::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
    case InstructionSet::sse2:
    case InstructionSet::avx2:
    case InstructionSet::avx512:
        return false;
#endif
    }
    return false;
}

InstructionSet resolve(InstructionSet set)
{
    if (set != InstructionSet::automatic)
        return set;
#if defined(__x86_64__)
    if (processorHas(InstructionSet::avx512))
        return InstructionSet::avx512;
    if (processorHas(InstructionSet::avx2))
        return InstructionSet::avx2;
    return InstructionSet::sse2;
#else
    return InstructionSet::portable;
#endif
}

// The kernels of one instruction set: rows of pixels, one exact pixel, runs of one colour.
struct Kernels {
    TileFunction tile;
    TileFunction exact;
    detail::FillFunction fill;
};

Kernels kernelsFor(InstructionSet set)
{
    switch (resolve(set)) {
#if defined(__x86_64__)
    case InstructionSet::avx512:
        return {detail::avx512::tileFunction(), detail::avx512::exactTileFunction(), detail::avx512::fillFunction()};
    case InstructionSet::avx2:
        return {detail::avx2::tileFunction(), detail::avx2::exactTileFunction(), detail::avx2::fillFunction()};
    case InstructionSet::sse2:
        return {detail::sse2::tileFunction(), detail::sse2::exactTileFunction(), detail::sse2::fillFunction()};
#endif
    default:
        break;
    }
    // Asked for a set this processor lacks, or for the portable kernels themselves.
    return {detail::portable::tileFunction(), detail::portable::exactTileFunction(), detail::portable::fillFunction()};
}

detail::Backdrop kernelBackdrop(Backdrop backdrop)
{
    switch (backdrop) {
    case Backdrop::transparent:
        return detail::Backdrop::transparent;
    case Backdrop::opaqueBlack:
        return detail::Backdrop::opaqueBlack;
    case Backdrop::existing:
        return detail::Backdrop::existing;
    }
    return detail::Backdrop::transparent;
}

// Draws a row, and its mirror row below the centre when that is a copy of it. A row symmetric
// about the vertical centre line (`mirrored`) draws only its left half; each pixel is stored on
// both sides.
void drawRow(const Plan &plan, const Kernels &kernels, int row, bool mirrored, const ImageView &target,
             std::uint8_t *copyRow)
{
    const int width = target.width;
    const int drawnWidth = mirrored ? (width + 1) / 2 : width;
    const detail::TileOutput output{target.row(row), copyRow, mirrored, width};
    for (int column = 0; column < drawnWidth; column += detail::kTileWidth) {
        kernels.tile(plan.kernelPlan(), row, column, std::min(drawnWidth, column + detail::kTileWidth), output);
    }
}

// The colour of every row that is one colour throughout. Such rows vary only down the image, so
// the plan turned on its side gives them all as one row, drawn by the vector kernels. Radial
// layers (uniform across only in degenerate cases) are left to the exact one-pixel kernel.
std::vector<std::uint32_t> uniformRowColours(const Plan &plan, TileFunction tile, TileFunction exact,
                                             const std::vector<std::uint8_t> &uniform)
{
    const auto &plain = plan.kernelPlan();
    const int height = plain.height;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(height));
    const bool anyRadial = std::any_of(plan.ops().begin(), plan.ops().end(),
                                       [](const detail::KernelOp &op) { return op.kind == detail::OpKind::radial; });
    if (anyRadial) {
        for (int row = 0; row < height; ++row) {
            if (uniform[static_cast<std::size_t>(row)]) {
                const detail::TileOutput output{
                    reinterpret_cast<std::uint8_t *>(&colours[static_cast<std::size_t>(row)]), nullptr, false, 1};
                exact(plain, row, 0, 1, output);
            }
        }
        return colours;
    }
    std::vector<detail::KernelOp> turned = plan.ops();
    for (auto &op : turned) {
        std::swap(op.left, op.top);
        std::swap(op.right, op.bottom);
        std::swap(op.unitLeft, op.unitTop);
        std::swap(op.unitWidth, op.unitHeight);
        std::swap(op.columnBegin, op.rowBegin);
        std::swap(op.columnEnd, op.rowEnd);
        std::swap(op.startX, op.startY);
        std::swap(op.deltaX, op.deltaY);
    }
    const detail::KernelPlan side{turned.data(), static_cast<int>(turned.size()), height, plain.width, plain.backdrop};
    const detail::TileOutput output{reinterpret_cast<std::uint8_t *>(colours.data()), nullptr, false, height};
    for (int column = 0; column < height; column += detail::kTileWidth) {
        tile(side, 0, column, std::min(height, column + detail::kTileWidth), output);
    }
    return colours;
}

// Fills `row` with `colour`, together with the rows below it for as long as `continues(next row)`
// holds; answers how many rows were filled. Neighbouring rows often round to the same colour; in a
// packed image they are one run of memory and take one fill.
template <typename Continues>
int fillRun(const Kernels &kernels, const ImageView &target, int row, std::uint32_t colour, Continues continues)
{
    const bool packed = target.stride == static_cast<std::size_t>(target.width) * 4;
    int rows = 1;
    while (packed && continues(row + rows))
        ++rows;
    kernels.fill(target.row(row), target.width * rows, colour);
    return rows;
}

// Fills rows [begin, end), all of them one colour across.
void fillRows(const Kernels &kernels, const ImageView &target, const std::uint32_t *colours, int begin, int end)
{
    for (int row = begin; row < end;) {
        row += fillRun(kernels, target, row, colours[row],
                       [&](int next) { return next < end && colours[next] == colours[row]; });
    }
}

int threadsFor(long long work, const RenderOptions &options)
{
    const int wanted = options.threadCount > 0 ? options.threadCount : detail::hardwareThreadCount();
    return static_cast<int>(std::clamp<long long>(work / kWorkPerThread, 1, wanted));
}

}  // namespace

bool isSupported(InstructionSet set) { return processorHas(set); }

std::vector<InstructionSet> supportedInstructionSets()
{
    std::vector<InstructionSet> sets;
    for (const auto set :
         {InstructionSet::portable, InstructionSet::sse2, InstructionSet::avx2, InstructionSet::avx512}) {
        if (processorHas(set))
            sets.push_back(set);
    }
    return sets;
}

std::optional<PixelSize> pixelSizeFor(graphics::Size size, double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        return std::nullopt;
    const auto side = [scale](double points) -> std::optional<int> {
        const double pixels = points * scale;
        if (!(pixels > 0.0) || !std::isfinite(pixels))
            return std::nullopt;
        const double nearest = std::round(pixels);
        const double whole =
            std::abs(pixels - nearest) <= kWholeNumberTolerance * std::max(1.0, pixels) ? nearest : std::ceil(pixels);
        if (whole < 1.0 || whole > kLargestSide)
            return std::nullopt;
        return static_cast<int>(whole);
    };
    const auto width = side(size.width);
    const auto height = side(size.height);
    if (!width || !height)
        return std::nullopt;
    if (static_cast<long long>(*width) * *height > kLargestPixelCount)
        return std::nullopt;
    return PixelSize{*width, *height};
}

void render(const graphics::Layer &root, double scale, ImageView target, const RenderOptions &options)
{
    if (target.width <= 0 || target.height <= 0 || target.pixels == nullptr)
        return;
    // Large images will most likely be shared out: let the workers wake while the plan is made.
    if (options.threadCount != 1 && static_cast<long long>(target.width) * target.height >= kWakeWorkersAt) {
        detail::wakeWorkers();
    }
    const Plan plan(root, scale, target.width, target.height, kernelBackdrop(options.backdrop));
    const Kernels kernels = kernelsFor(options.instructionSet);
    const TileFunction tile = kernels.tile;
    const TileFunction exact = kernels.exact;
    const int height = target.height;
    const int width = target.width;

    // Rows whose pixels are all one colour are filled; rows that repeat an earlier row (a gradient
    // that varies only across, or a mirror image about a horizontal centre line) are copied. Both
    // give exactly the bytes drawing them would, so the result does not depend on how the rows are
    // shared out between threads.
    enum class RowWork : std::uint8_t { draw, drawHalf, fill, copyAbove, copyMirror };
    std::vector<RowWork> workOf(static_cast<std::size_t>(height), RowWork::draw);
    std::vector<int> source(static_cast<std::size_t>(height));
    std::iota(source.begin(), source.end(), 0);
    const std::vector<std::uint8_t> uniform = plan.uniformRows();
    std::vector<std::uint32_t> uniformColours;
    if (options.rowShortcuts && options.backdrop != Backdrop::existing) {
        const bool anyUniform = std::find(uniform.begin(), uniform.end(), 1) != uniform.end();
        const bool allUniform = std::find(uniform.begin(), uniform.end(), 0) == uniform.end();
        if (allUniform) {
            // A gradient that varies only down the image: nothing to classify, every row is filled.
            const std::vector<std::uint32_t> colours = uniformRowColours(plan, tile, exact, uniform);
            const int threads = threadsFor(static_cast<long long>(height) * (width / 8), options);
            const int bands = threads == 1 ? 1 : std::min(height, threads * 4);
            detail::parallelFor(bands, threads, [&](int band) {
                fillRows(kernels, target, colours.data(),
                         static_cast<int>(static_cast<long long>(height) * band / bands),
                         static_cast<int>(static_cast<long long>(height) * (band + 1) / bands));
            });
            return;
        }
        const std::size_t keySize = plan.rowKeySize();
        const auto keys =
            std::make_unique_for_overwrite<double[]>(allUniform ? 0 : keySize * static_cast<std::size_t>(height));
        const auto keyOf = [&](int row) { return keys.get() + keySize * static_cast<std::size_t>(row); };
        const auto sameKeys = [&](int a, int b) { return std::equal(keyOf(a), keyOf(a) + keySize, keyOf(b)); };
        for (int row = 0; row < height; ++row) {
            if (uniform[static_cast<std::size_t>(row)]) {
                workOf[static_cast<std::size_t>(row)] = RowWork::fill;
            } else {
                plan.rowKey(row, keyOf(row));
            }
        }
        if (anyUniform)
            uniformColours = uniformRowColours(plan, tile, exact, uniform);
        // Only the row above and the mirror row are looked at: that finds gradients that vary only
        // across and those symmetric about a horizontal centre line, at no real cost.
        for (int row = 0; row < height; ++row) {
            const auto index = static_cast<std::size_t>(row);
            if (workOf[index] == RowWork::fill)
                continue;
            const int mirror = height - 1 - row;
            const auto mirrorIndex = static_cast<std::size_t>(mirror);
            if (row > 0 && workOf[index - 1] != RowWork::fill && sameKeys(row, row - 1)) {
                workOf[index] = RowWork::copyAbove;
                source[index] = source[index - 1];
            } else if (mirror < row && workOf[mirrorIndex] != RowWork::fill && sameKeys(row, mirror)) {
                // Written by the thread that draws the mirror row, as it draws it.
                workOf[index] = workOf[mirrorIndex] == RowWork::draw ? RowWork::copyMirror : RowWork::copyAbove;
                source[index] = source[mirrorIndex];
            }
        }
    }

    // Threads pay off only when there is enough work: filled and copied rows cost little more than
    // writing memory, drawn pixels several times that.
    std::vector<int> drawn;
    std::vector<int> copied;
    drawn.reserve(static_cast<std::size_t>(height));
    long long work = 0;
    for (int row = 0; row < height; ++row) {
        RowWork &kind = workOf[static_cast<std::size_t>(row)];
        if (kind == RowWork::draw && options.rowShortcuts && plan.isRowSymmetric(row))
            kind = RowWork::drawHalf;
        switch (kind) {
        case RowWork::draw:
            work += width;
            break;
        case RowWork::drawHalf:
            work += width / 2;
            break;
        case RowWork::fill:
        case RowWork::copyAbove:
            work += width / 8;
            break;
        case RowWork::copyMirror:
            break;
        }
        if (kind == RowWork::copyAbove) {
            copied.push_back(row);
        } else if (kind != RowWork::copyMirror) {
            drawn.push_back(row);
        }
    }
    const int threads = threadsFor(work, options);
    const auto chunks = [threads](std::size_t rows) {
        return threads == 1 ? 1 : static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(threads) * 4));
    };
    const auto share = [](std::size_t rows, int chunkCount, int chunk) {
        const std::size_t begin = rows * static_cast<std::size_t>(chunk) / static_cast<std::size_t>(chunkCount);
        const std::size_t end = rows * static_cast<std::size_t>(chunk + 1) / static_cast<std::size_t>(chunkCount);
        return std::pair{begin, end};
    };
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    const int drawChunks = chunks(drawn.size());
    detail::parallelFor(drawChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(drawn.size(), drawChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = drawn[position];
            const auto index = static_cast<std::size_t>(row);
            if (workOf[index] == RowWork::fill) {
                // The run goes on while the next rows of this chunk are the next rows of the image.
                const int rows = fillRun(kernels, target, row, uniformColours[index], [&](int next) {
                    const std::size_t ahead = position + static_cast<std::size_t>(next - row);
                    const auto nextIndex = static_cast<std::size_t>(next);
                    return ahead < end && drawn[ahead] == next && workOf[nextIndex] == RowWork::fill &&
                           uniformColours[nextIndex] == uniformColours[index];
                });
                position += static_cast<std::size_t>(rows - 1);
                continue;
            }
            const int mirror = height - 1 - row;
            const bool copiesToMirror = mirror > row && workOf[static_cast<std::size_t>(mirror)] == RowWork::copyMirror;
            drawRow(plan, kernels, row, workOf[index] == RowWork::drawHalf, target,
                    copiesToMirror ? target.row(mirror) : nullptr);
        }
    });
    const int copyChunks = chunks(copied.size());
    detail::parallelFor(copyChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(copied.size(), copyChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = copied[position];
            std::memcpy(target.row(row), target.row(source[static_cast<std::size_t>(row)]), rowBytes);
        }
    });
}

bool render(const graphics::Layer &root, graphics::Size size, double scale, Image &image, const RenderOptions &options)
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
