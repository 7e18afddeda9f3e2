#include "platform/render/renderer.h"

#include "platform/render/detail/kernels.h"
#include "platform/render/detail/plan.h"
#include "platform/render/detail/thread_pool.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace hb::render {
namespace {

using detail::Plan;
using detail::TileFunction;

constexpr double kWholeNumberTolerance = 1e-9;
constexpr int kLargestSide = 65535;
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
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case InstructionSet::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }
    return false;
}

InstructionSet resolve(InstructionSet set)
{
    if (set != InstructionSet::automatic) return set;
    if (processorHas(InstructionSet::avx512)) return InstructionSet::avx512;
    if (processorHas(InstructionSet::avx2)) return InstructionSet::avx2;
    return InstructionSet::sse2;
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

// Fills a row with one 4-byte pixel (SSE2 is part of every x86-64 processor).
void fillRow(std::uint8_t* row, int width, std::uint32_t pixel)
{
    const __m128i pattern = _mm_set1_epi32(static_cast<int>(pixel));
    int index = 0;
    for (; index + 16 <= width; index += 16) {
        auto* to = reinterpret_cast<__m128i*>(row + static_cast<std::size_t>(index) * 4);
        _mm_storeu_si128(to, pattern);
        _mm_storeu_si128(to + 1, pattern);
        _mm_storeu_si128(to + 2, pattern);
        _mm_storeu_si128(to + 3, pattern);
    }
    for (; index < width; ++index) std::memcpy(row + static_cast<std::size_t>(index) * 4, &pixel, 4);
}

void drawRow(const Plan& plan, TileFunction tile, int row, std::uint8_t* out, int width)
{
    for (int column = 0; column < width; column += detail::kTileWidth) {
        tile(plan.kernelPlan(), row, column, std::min(width, column + detail::kTileWidth),
             out + static_cast<std::size_t>(column) * 4);
    }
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
    if (!(scale > 0.0) || !std::isfinite(scale)) return std::nullopt;
    const auto side = [scale](double points) -> std::optional<int> {
        const double pixels = points * scale;
        if (!(pixels > 0.0) || !std::isfinite(pixels)) return std::nullopt;
        const double nearest = std::round(pixels);
        const double whole = std::abs(pixels - nearest) <= kWholeNumberTolerance * std::max(1.0, pixels)
                                 ? nearest
                                 : std::ceil(pixels);
        if (whole < 1.0 || whole > kLargestSide) return std::nullopt;
        return static_cast<int>(whole);
    };
    const auto width = side(size.width);
    const auto height = side(size.height);
    if (!width || !height) return std::nullopt;
    if (static_cast<long long>(*width) * *height > kLargestPixelCount) return std::nullopt;
    return PixelSize{*width, *height};
}

void render(const graphics::Layer& root, double scale, ImageView target, const RenderOptions& options)
{
    if (target.width <= 0 || target.height <= 0 || target.pixels == nullptr) return;
    const Plan plan(root, scale, target.width, target.height, kernelBackdrop(options.backdrop));
    const TileFunction tile = tileFunctionFor(options.instructionSet);
    const TileFunction exact = detail::sse2::exactTileFunction();
    const int height = target.height;
    const int width = target.width;

    // Rows whose pixels are all one colour are filled; rows that repeat an earlier row (a gradient
    // that varies only across, or a mirror image about a centre) are copied. Both give exactly the
    // bytes drawing them would, so the result does not depend on how the rows are shared out.
    enum class RowWork : std::uint8_t { draw, fill, copy };
    std::vector<RowWork> work(static_cast<std::size_t>(height), RowWork::draw);
    std::vector<int> source(static_cast<std::size_t>(height));
    std::iota(source.begin(), source.end(), 0);
    if (options.backdrop != Backdrop::existing) {
        std::map<std::vector<double>, int> firstWithKey;
        std::vector<double> key;
        for (int row = 0; row < height; ++row) {
            const auto index = static_cast<std::size_t>(row);
            if (plan.isRowUniform(row)) {
                work[index] = RowWork::fill;
                continue;
            }
            plan.rowKey(row, key);
            const auto [position, inserted] = firstWithKey.try_emplace(key, row);
            if (!inserted) {
                work[index] = RowWork::copy;
                source[index] = position->second;
            }
        }
    }

    std::vector<int> drawn;
    std::vector<int> copied;
    for (int row = 0; row < height; ++row) {
        (work[static_cast<std::size_t>(row)] == RowWork::copy ? copied : drawn).push_back(row);
    }

    const long long pixels = static_cast<long long>(width) * height;
    const int wanted = options.threadCount > 0 ? options.threadCount : detail::hardwareThreadCount();
    const int threads = static_cast<int>(std::clamp<long long>(pixels / kPixelsPerThread, 1, wanted));
    const auto chunks = [threads](std::size_t rows) {
        return threads == 1 ? 1 : static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(threads) * 8));
    };
    const auto share = [](std::size_t rows, int chunkCount, int chunk) {
        const std::size_t begin = rows * static_cast<std::size_t>(chunk) / static_cast<std::size_t>(chunkCount);
        const std::size_t end = rows * static_cast<std::size_t>(chunk + 1) / static_cast<std::size_t>(chunkCount);
        return std::pair{begin, end};
    };

    const int drawChunks = chunks(drawn.size());
    detail::parallelFor(drawChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(drawn.size(), drawChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = drawn[position];
            std::uint8_t* out = target.row(row);
            if (work[static_cast<std::size_t>(row)] == RowWork::fill) {
                std::uint32_t pixel = 0;
                exact(plan.kernelPlan(), row, 0, 1, reinterpret_cast<std::uint8_t*>(&pixel));
                fillRow(out, width, pixel);
            } else {
                drawRow(plan, tile, row, out, width);
            }
        }
    });
    const int copyChunks = chunks(copied.size());
    detail::parallelFor(copyChunks, threads, [&](int chunk) {
        const auto [begin, end] = share(copied.size(), copyChunks, chunk);
        for (std::size_t position = begin; position < end; ++position) {
            const int row = copied[position];
            std::memcpy(target.row(row), target.row(source[static_cast<std::size_t>(row)]),
                        static_cast<std::size_t>(width) * 4);
        }
    });
}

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
