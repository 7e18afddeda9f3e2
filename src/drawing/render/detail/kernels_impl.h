// The pixel kernels, written once over a vector width and compiled once per instruction set:
// kernels_<set>.cpp defines HB_KERNEL_NAMESPACE, HB_FLOAT_LANES and HB_DOUBLE_LANES and includes
// this file. Everything here has internal linkage except the entry points at the bottom. With
// HB_KERNEL_PORTABLE defined the file uses GCC's vector extensions alone (no x86 intrinsics, no
// inline assembly), so it compiles for any target.
//
// A tile is one run of at most kTileWidth pixels of a row. It is composited in floating point,
// premultiplied, in planar arrays (one per channel) and rounded to 8 bits once at the end, so the
// result is the exact composite of the whole tree quantised once, not a chain of 8-bit roundings.

#include "drawing/render/detail/kernel_plan.h"

#ifndef HB_KERNEL_PORTABLE
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>

namespace hb::render::detail::HB_KERNEL_NAMESPACE {
namespace {

template <typename E, int N>
struct VectorOf {
    typedef E type __attribute__((vector_size(sizeof(E) * N)));
};

// Lane operations for a vector of N elements of type E (N = 1 is a plain scalar).
template <typename E, int N>
struct Lanes {
    using Value = typename VectorOf<E, N>::type;
    using Integers = typename VectorOf<std::int32_t, N>::type;
    using Words = typename VectorOf<std::uint32_t, N>::type;

    static Value load(const E *from)
    {
        Value value;
        std::memcpy(&value, from, sizeof value);
        return value;
    }
    static void store(E *to, Value value) { std::memcpy(to, &value, sizeof value); }
    static Value splat(E scalar) { return Value{} + scalar; }
    static Value iota()
    {
        Value value{};
        for (int lane = 0; lane < N; ++lane)
            value[lane] = static_cast<E>(lane);
        return value;
    }
    // The instructions themselves: a plain comparison and select costs two. Both return b when a
    // lane holds NaN, as `a < b ? a : b` does. (AVX-512 uses the zero-masked forms with a full mask:
    // GCC 12 warns about the plain ones' undefined pass-through operand.) The portable kernels use
    // the plain forms, which the compiler maps to the target's own instructions.
    static Value min(Value a, Value b)
    {
#ifndef HB_KERNEL_PORTABLE
        if constexpr (sizeof(E) == 4 && N == 4)
            return _mm_min_ps(a, b);
        else if constexpr (sizeof(E) == 8 && N == 2)
            return _mm_min_pd(a, b);
#ifdef __AVX__
        else if constexpr (sizeof(E) == 4 && N == 8)
            return _mm256_min_ps(a, b);
        else if constexpr (sizeof(E) == 8 && N == 4)
            return _mm256_min_pd(a, b);
#endif
#ifdef __AVX512F__
        else if constexpr (sizeof(E) == 4 && N == 16)
            return _mm512_maskz_min_ps(static_cast<__mmask16>(0xFFFF), a, b);
        else if constexpr (sizeof(E) == 8 && N == 8)
            return _mm512_maskz_min_pd(static_cast<__mmask8>(0xFF), a, b);
#endif
        else
            return a < b ? a : b;
#else
        return a < b ? a : b;
#endif
    }
    static Value max(Value a, Value b)
    {
#ifndef HB_KERNEL_PORTABLE
        if constexpr (sizeof(E) == 4 && N == 4)
            return _mm_max_ps(a, b);
        else if constexpr (sizeof(E) == 8 && N == 2)
            return _mm_max_pd(a, b);
#ifdef __AVX__
        else if constexpr (sizeof(E) == 4 && N == 8)
            return _mm256_max_ps(a, b);
        else if constexpr (sizeof(E) == 8 && N == 4)
            return _mm256_max_pd(a, b);
#endif
#ifdef __AVX512F__
        else if constexpr (sizeof(E) == 4 && N == 16)
            return _mm512_maskz_max_ps(static_cast<__mmask16>(0xFFFF), a, b);
        else if constexpr (sizeof(E) == 8 && N == 8)
            return _mm512_maskz_max_pd(static_cast<__mmask8>(0xFF), a, b);
#endif
        else
            return a > b ? a : b;
#else
        return a > b ? a : b;
#endif
    }
    static Value sqrt(Value value)
    {
#ifndef HB_KERNEL_PORTABLE
        if constexpr (sizeof(E) == 4 && N == 4)
            return _mm_sqrt_ps(value);
#ifdef __AVX__
        else if constexpr (sizeof(E) == 4 && N == 8)
            return _mm256_sqrt_ps(value);
        else if constexpr (sizeof(E) == 8 && N == 4)
            return _mm256_sqrt_pd(value);
#endif
#ifdef __AVX512F__
        // The zero-masked forms: GCC 12 warns about the plain ones' undefined pass-through operand.
        else if constexpr (sizeof(E) == 4 && N == 16)
            return _mm512_maskz_sqrt_ps(static_cast<__mmask16>(0xFFFF), value);
        else if constexpr (sizeof(E) == 8 && N == 8)
            return _mm512_maskz_sqrt_pd(static_cast<__mmask8>(0xFF), value);
#endif
        else if constexpr (sizeof(E) == 8 && N == 2)
            return _mm_sqrt_pd(value);
        else {
            static_assert(sizeof(E) == 0, "no square root for this vector width");
            return value;
        }
#else
        // Lane by lane; the compiler turns the loop into the target's vector square root. Zeroed
        // first: GCC 12 reads each lane write as a read of the whole vector ("may be used
        // uninitialized" in release builds); the zeroing is optimised away.
        Value result{};
        for (int lane = 0; lane < N; ++lane) {
            if constexpr (sizeof(E) == 8)
                result[lane] = __builtin_sqrt(value[lane]);
            else
                result[lane] = __builtin_sqrtf(value[lane]);
        }
        return result;
#endif
    }
    // Four channels in 0..255 (already clamped) to little-endian RGBA words, rounding half up.
    static Words pack(Value red, Value green, Value blue, Value alpha)
    {
        const Words r = __builtin_convertvector(__builtin_convertvector(red + E(0.5), Integers), Words);
        const Words g = __builtin_convertvector(__builtin_convertvector(green + E(0.5), Integers), Words);
        const Words b = __builtin_convertvector(__builtin_convertvector(blue + E(0.5), Integers), Words);
        const Words a = __builtin_convertvector(__builtin_convertvector(alpha + E(0.5), Integers), Words);
        return r | (g << 8) | (b << 16) | (a << 24);
    }
    // Red, green, blue already biased by a half, in 0..255.5; alpha 255.
    static Words packTruncated(Value red, Value green, Value blue)
    {
        const Words r = __builtin_convertvector(__builtin_convertvector(red, Integers), Words);
        const Words g = __builtin_convertvector(__builtin_convertvector(green, Integers), Words);
        const Words b = __builtin_convertvector(__builtin_convertvector(blue, Integers), Words);
        return r | (g << 8) | (b << 16) | 0xFF000000u;
    }
};

template <typename E>
struct Lanes<E, 1> {
    using Value = E;
    using Words = std::uint32_t;

    static Value load(const E *from) { return *from; }
    static void store(E *to, Value value) { *to = value; }
    static Value splat(E scalar) { return scalar; }
    static Value iota() { return E(0); }
    static Value min(Value a, Value b) { return a < b ? a : b; }
    static Value max(Value a, Value b) { return a > b ? a : b; }
    static Value sqrt(Value value)
    {
        if constexpr (sizeof(E) == 8)
            return __builtin_sqrt(value);
        else
            return __builtin_sqrtf(value);
    }
    static Words pack(Value red, Value green, Value blue, Value alpha)
    {
        const auto byte = [](Value v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v + E(0.5))); };
        return byte(red) | (byte(green) << 8) | (byte(blue) << 16) | (byte(alpha) << 24);
    }
    static Words packTruncated(Value red, Value green, Value blue)
    {
        const auto byte = [](Value v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); };
        return byte(red) | (byte(green) << 8) | (byte(blue) << 16) | 0xFF000000u;
    }
};

// Runs this long are filled with the string store.
constexpr std::size_t kStringStoreBytes = 32768;

template <typename E, int N>
struct Kernel {
    using L = Lanes<E, N>;
    using V = typename L::Value;
    static_assert(kTileWidth % N == 0, "tiles hold whole vectors");

    struct Tile {
        alignas(64) E accumulated[4][kTileWidth];  // premultiplied red, green, blue, alpha
    };

    static V clamp01(V value) { return L::min(L::max(value, L::splat(E(0))), L::splat(E(1))); }

    // The colour ramp at t: first + sum of clamped fractions × deltas (unpremultiplied).
    static void ramp(const KernelOp &op, V t, V colour[4])
    {
        constexpr bool single = sizeof(E) == 4;
        for (int channel = 0; channel < 4; ++channel) {
            colour[channel] =
                L::splat(single ? static_cast<E>(op.firstSingle[channel]) : static_cast<E>(op.first[channel]));
        }
        for (int index = 0; index < op.segmentCount; ++index) {
            const KernelSegment &segment = op.segments[index];
            const E location = single ? static_cast<E>(segment.locationSingle) : static_cast<E>(segment.location);
            V fraction;
            if (segment.hard) {
                fraction = t >= location ? L::splat(E(1)) : L::splat(E(0));
            } else if constexpr (single) {
                fraction = clamp01(t * segment.inverseLengthSingle + segment.offsetSingle);
            } else {
                fraction = clamp01((t - location) * static_cast<E>(segment.inverseLength));
            }
            for (int channel = 0; channel < 4; ++channel) {
                const E delta =
                    single ? static_cast<E>(segment.deltaSingle[channel]) : static_cast<E>(segment.delta[channel]);
                colour[channel] += fraction * delta;
            }
        }
        const E lastLocation = single ? static_cast<E>(op.lastLocationSingle) : static_cast<E>(op.lastLocation);
        const auto past = t >= lastLocation;
        for (int channel = 0; channel < 4; ++channel) {
            const V last = L::splat(single ? static_cast<E>(op.lastSingle[channel]) : static_cast<E>(op.last[channel]));
            colour[channel] = past ? last : colour[channel];
        }
    }

    // An opaque ramp's red, green and blue at t, as bytes (single precision): the same sum scaled
    // by 255 and biased by a half, so that truncation rounds it. The sum is a convex combination of
    // clamped stops, so it leaves 0.5..255.5 by rounding only, which truncation absorbs.
    static typename L::Words rampBytes(const KernelOp &op, V t)
    {
        V colour[3];
        for (int channel = 0; channel < 3; ++channel)
            colour[channel] = L::splat(op.firstBytes[channel]);
        for (int index = 0; index < op.segmentCount; ++index) {
            const KernelSegment &segment = op.segments[index];
            const V fraction = segment.hard ? (t >= segment.locationSingle ? L::splat(E(1)) : L::splat(E(0)))
                                            : clamp01(t * segment.inverseLengthSingle + segment.offsetSingle);
            for (int channel = 0; channel < 3; ++channel)
                colour[channel] += fraction * segment.deltaBytes[channel];
        }
        return L::packTruncated(colour[0], colour[1], colour[2]);
    }

    static V blend(Composite mode, V backdrop, V source)
    {
        const V one = L::splat(E(1));
        const V half = L::splat(E(0.5));
        switch (mode) {
        case Composite::multiply:
            return backdrop * source;
        case Composite::screen:
            return backdrop + source - backdrop * source;
        case Composite::overlay: {
            // Hard light with the operands swapped.
            const V doubled = backdrop + backdrop;
            const V low = source * doubled;
            const V raised = doubled - one;
            const V high = source + raised - source * raised;
            return backdrop <= half ? low : high;
        }
        case Composite::lighten:
            return L::max(backdrop, source);
        case Composite::softLight: {
            const V low = backdrop - (one - (source + source)) * backdrop * (one - backdrop);
            const V polynomial = ((E(16) * backdrop - E(12)) * backdrop + E(4)) * backdrop;
            const V d = backdrop <= L::splat(E(0.25)) ? polynomial : L::sqrt(backdrop);
            const V high = backdrop + ((source + source) - one) * (d - backdrop);
            return source <= half ? low : high;
        }
        case Composite::colorBurn: {
            const V safeSource = source > E(0) ? source : one;
            const V burnt = one - L::min(one, (one - backdrop) / safeSource);
            const V result = source > E(0) ? burnt : L::splat(E(0));
            return backdrop >= one ? one : result;
        }
        case Composite::sourceOver:
            break;
        }
        return source;
    }

    template <Composite Mode>
    static void composite(const V colour[4], V sourceAlpha, E *accumulated[4], int index)
    {
        const V remaining = L::splat(E(1)) - sourceAlpha;
        V backdrop[4];
        for (int channel = 0; channel < 4; ++channel)
            backdrop[channel] = L::load(accumulated[channel] + index);
        if constexpr (Mode == Composite::sourceOver) {
            for (int channel = 0; channel < 3; ++channel) {
                L::store(accumulated[channel] + index, colour[channel] * sourceAlpha + backdrop[channel] * remaining);
            }
        } else {
            const V backdropAlpha = backdrop[3];
            const V divisor = backdropAlpha > E(0) ? backdropAlpha : L::splat(E(1));
            for (int channel = 0; channel < 3; ++channel) {
                const V unpremultiplied = clamp01(backdrop[channel] / divisor);
                const V source = clamp01(colour[channel]);
                const V mixed = (E(1) - backdropAlpha) * source + backdropAlpha * blend(Mode, unpremultiplied, source);
                L::store(accumulated[channel] + index, sourceAlpha * mixed + remaining * backdrop[channel]);
            }
        }
        L::store(accumulated[3] + index, sourceAlpha + backdrop[3] * remaining);
    }

    // Where an operation's result goes: composited onto the tile's accumulators, written into them
    // as the first drawing over a cleared backdrop, or (the only drawing over a cleared backdrop)
    // rounded and stored to the output at once.
    enum class Target { accumulate, initialise, output };

    template <OpKind Kind, Composite Mode, Target To, bool FullCoverage>
    static void drawOp(const KernelOp &op, int row, int tileBegin, int spanBegin, int spanEnd, E backdropAlpha,
                       Tile &tile, const TileOutput &out)
    {
        E *accumulated[4] = {tile.accumulated[0], tile.accumulated[1], tile.accumulated[2], tile.accumulated[3]};
        constexpr bool exact = sizeof(E) == 8;
        // The row reaches the pixels through these terms alone (rows with equal terms are copied).
        const RowTerms terms = rowTerms(op, row, exact);
        const E rowCoverage = static_cast<E>(terms.coverage);
        const E left = static_cast<E>(op.left);
        const E right = static_cast<E>(op.right);
        const V lanes = L::iota();

        // Per-row constants of the gradient.
        E axialBase = 0;
        E axialStep = 0;
        E rowTerm = 0;
        if constexpr (Kind == OpKind::axial) {
            if (op.lengthSquared > 0.0) {
                axialBase = static_cast<E>(terms.gradient);
                axialStep = static_cast<E>(axialColumnStep(op));
            }
        } else if constexpr (Kind == OpKind::radial) {
            rowTerm = static_cast<E>(terms.gradient);
        }

        const int first = ((spanBegin - tileBegin) / N) * N;
        const int last = spanEnd - tileBegin;
        for (int index = first; index < last; index += N) {
            const V column = lanes + static_cast<E>(tileBegin + index);

            V colour[4];
            if constexpr (Kind == OpKind::solid) {
                for (int channel = 0; channel < 4; ++channel) {
                    colour[channel] = L::splat(sizeof(E) == 4 ? static_cast<E>(op.firstSingle[channel])
                                                              : static_cast<E>(op.first[channel]));
                }
            } else {
                V t;
                if constexpr (Kind == OpKind::axial) {
                    if (!(op.lengthSquared > 0.0)) {
                        t = L::splat(__builtin_inf());
                    } else if constexpr (exact) {
                        // The definition itself, so that hard edges fall where a plain evaluation puts them.
                        const V u = ((column + E(0.5)) / static_cast<E>(op.scale) - static_cast<E>(op.unitLeft)) /
                                    static_cast<E>(op.unitWidth);
                        t = ((u - static_cast<E>(op.startX)) * static_cast<E>(op.deltaX) + axialBase) /
                            static_cast<E>(op.lengthSquared);
                    } else {
                        t = column * axialStep + axialBase;
                    }
                } else {
                    V columnTerm;
                    if constexpr (exact) {
                        columnTerm = L::load(op.columnTerms + tileBegin + index);
                    } else {
                        columnTerm = L::load(op.columnTermsSingle + tileBegin + index);
                    }
                    t = L::sqrt(columnTerm + rowTerm);
                }
                if constexpr (To == Target::output && FullCoverage && !exact) {
                    if (op.opaque) {
                        // Opaque throughout and nothing beneath: the ramp's colour is the pixel.
                        storeWords(rampBytes(op, t), out, tileBegin, index, last);
                        continue;
                    }
                }
                ramp(op, t, colour);
            }

            if constexpr (To == Target::output && FullCoverage) {
                if (op.opaque) {
                    // Opaque throughout and nothing beneath: the colour is the pixel. The ramp is
                    // a convex combination of clamped stops, so it leaves 0..1 by rounding only,
                    // which the conversion below absorbs.
                    const V scale = L::splat(E(255));
                    const auto words = L::pack(colour[0] * scale, colour[1] * scale, colour[2] * scale, scale);
                    storeWords(words, out, tileBegin, index, last);
                    continue;
                }
            }

            V alpha = clamp01(colour[3]);
            if constexpr (!FullCoverage) {
                const V share = L::min(column + E(1), L::splat(right)) - L::max(column, L::splat(left));
                alpha = alpha * (clamp01(share) * rowCoverage);
            }

            if constexpr (To == Target::accumulate) {
                composite<Mode>(colour, alpha, accumulated, index);
            } else {
                V result[4];
                for (int channel = 0; channel < 3; ++channel)
                    result[channel] = colour[channel] * alpha;
                result[3] = alpha + backdropAlpha * (E(1) - alpha);
                if constexpr (To == Target::initialise) {
                    for (int channel = 0; channel < 4; ++channel)
                        L::store(accumulated[channel] + index, result[channel]);
                } else {
                    storePixels(result, out, tileBegin, index, last);
                }
            }
        }
    }

    // Rounds premultiplied channels in 0..1 and stores the pixels [index, min(index + N, count)) of
    // the tile starting at column `tileBegin`, in every place the output asks for.
    __attribute__((always_inline)) static void storePixels(const V channels[4], const TileOutput &out, int tileBegin,
                                                           int index, int count)
    {
        const V scale = L::splat(E(255));
        V scaled[4];
        scaled[3] = L::min(L::max(channels[3] * scale, L::splat(E(0))), scale);
        // Premultiplied: no channel above alpha, which rounding in the composite could otherwise
        // give (rounding is monotonic, so the bound holds after it).
        for (int channel = 0; channel < 3; ++channel) {
            scaled[channel] = L::min(L::max(channels[channel] * scale, L::splat(E(0))), scaled[3]);
        }
        storeWords(L::pack(scaled[0], scaled[1], scaled[2], scaled[3]), out, tileBegin, index, count);
    }

    template <typename Words>
    __attribute__((always_inline)) static void storeWords(Words words, const TileOutput &out, int tileBegin, int index,
                                                          int count)
    {
        const int remaining = count - index;
        const int stored = remaining < N ? remaining : N;
        const int column = tileBegin + index;
        if (stored == N) {
            // The common case, with constant sizes so that every copy is a single vector store.
            store(out.row, column, words, out);
            if (out.copyRow != nullptr)
                store(out.copyRow, column, words, out);
            return;
        }
        std::uint8_t *const rows[2] = {out.row, out.copyRow};
        for (std::uint8_t *row : rows) {
            if (row == nullptr)
                continue;
            std::memcpy(row + column * 4, &words, static_cast<std::size_t>(stored) * 4);
            if (out.mirrorColumns) {
                // Lane N − 1 − k of the reversed vector holds pixel column + k, which belongs at
                // width − 1 − column − k.
                const auto reversed = reverse(words);
                const auto *lanes = reinterpret_cast<const std::uint8_t *>(&reversed);
                std::memcpy(row + (out.width - column - stored) * 4, lanes + (N - stored) * 4,
                            static_cast<std::size_t>(stored) * 4);
            }
        }
    }

    template <typename Words>
    __attribute__((always_inline)) static void store(std::uint8_t *row, int column, Words words, const TileOutput &out)
    {
        std::memcpy(row + column * 4, &words, sizeof words);
        if (out.mirrorColumns) {
            const auto reversed = reverse(words);
            std::memcpy(row + (out.width - column - N) * 4, &reversed, sizeof reversed);
        }
    }

    template <typename Words>
    static Words reverse(Words words)
    {
        if constexpr (N == 1) {
            return words;
        } else {
            // A lane loop rather than a compiler's shuffle builtin, which GCC and clang spell
            // differently; both turn this loop into one shuffle instruction.
            Words reversed{};
            for (int lane = 0; lane < N; ++lane)
                reversed[lane] = words[N - 1 - lane];
            return reversed;
        }
    }

    template <OpKind Kind, Target To, bool FullCoverage>
    static void drawOpMode(const KernelOp &op, int row, int tileBegin, int spanBegin, int spanEnd, E backdropAlpha,
                           Tile &tile, const TileOutput &out)
    {
#define HB_DRAW(mode)                                                                                                  \
    return drawOp<Kind, mode, To, FullCoverage>(op, row, tileBegin, spanBegin, spanEnd, backdropAlpha, tile, out)
        if constexpr (To != Target::accumulate) {
            HB_DRAW(Composite::sourceOver);
        } else {
            switch (op.composite) {
            case Composite::sourceOver:
                HB_DRAW(Composite::sourceOver);
            case Composite::multiply:
                HB_DRAW(Composite::multiply);
            case Composite::screen:
                HB_DRAW(Composite::screen);
            case Composite::overlay:
                HB_DRAW(Composite::overlay);
            case Composite::lighten:
                HB_DRAW(Composite::lighten);
            case Composite::softLight:
                HB_DRAW(Composite::softLight);
            case Composite::colorBurn:
                HB_DRAW(Composite::colorBurn);
            }
        }
#undef HB_DRAW
    }

    template <Target To, bool FullCoverage>
    static void drawOpAny(const KernelOp &op, int row, int tileBegin, int spanBegin, int spanEnd, E backdropAlpha,
                          Tile &tile, const TileOutput &out)
    {
        switch (op.kind) {
        case OpKind::solid:
            return drawOpMode<OpKind::solid, To, FullCoverage>(op, row, tileBegin, spanBegin, spanEnd, backdropAlpha,
                                                               tile, out);
        case OpKind::axial:
            return drawOpMode<OpKind::axial, To, FullCoverage>(op, row, tileBegin, spanBegin, spanEnd, backdropAlpha,
                                                               tile, out);
        case OpKind::radial:
            return drawOpMode<OpKind::radial, To, FullCoverage>(op, row, tileBegin, spanBegin, spanEnd, backdropAlpha,
                                                                tile, out);
        }
    }

    static bool touches(const KernelOp &op, int row, int columnBegin, int columnEnd)
    {
        return row >= op.rowBegin && row < op.rowEnd && op.columnBegin < columnEnd && op.columnEnd > columnBegin;
    }

    static bool coversFully(const KernelOp &op, int row, int spanBegin, int spanEnd)
    {
        return op.left <= spanBegin && op.right >= spanEnd && op.top <= row && op.bottom >= row + 1;
    }

    static void drawTile(const KernelPlan &plan, int row, int columnBegin, int columnEnd, const TileOutput &out)
    {
        const int count = columnEnd - columnBegin;
        const int padded = (count + N - 1) / N * N;
        const E backdropAlpha = plan.backdrop == Backdrop::opaqueBlack ? E(1) : E(0);

        int firstOp = -1;
        int lastOp = -1;
        for (int index = 0; index < plan.opCount; ++index) {
            if (!touches(plan.ops[index], row, columnBegin, columnEnd))
                continue;
            if (firstOp < 0)
                firstOp = index;
            lastOp = index;
        }

        Tile tile;
        int nextOp = firstOp < 0 ? plan.opCount : firstOp;
        bool initialised = false;
        if (firstOp >= 0 && plan.backdrop != Backdrop::existing) {
            const KernelOp &op = plan.ops[firstOp];
            if (op.composite == Composite::sourceOver && coversFully(op, row, columnBegin, columnEnd)) {
                if (firstOp == lastOp) {
                    drawOpAny<Target::output, true>(op, row, columnBegin, columnBegin, columnEnd, backdropAlpha, tile,
                                                    out);
                    return;
                }
                drawOpAny<Target::initialise, true>(op, row, columnBegin, columnBegin, columnEnd, backdropAlpha, tile,
                                                    out);
                nextOp = firstOp + 1;
                initialised = true;
            }
        }
        if (!initialised) {
            if (plan.backdrop == Backdrop::existing) {
                for (int index = 0; index < padded; ++index) {
                    for (int channel = 0; channel < 4; ++channel) {
                        tile.accumulated[channel][index] =
                            index < count ? static_cast<E>(out.row[(columnBegin + index) * 4 + channel]) / E(255)
                                          : E(0);
                    }
                }
            } else {
                for (int index = 0; index < padded; index += N) {
                    for (int channel = 0; channel < 3; ++channel)
                        L::store(tile.accumulated[channel] + index, L::splat(E(0)));
                    L::store(tile.accumulated[3] + index, L::splat(backdropAlpha));
                }
            }
        }

        for (int opIndex = nextOp; opIndex <= lastOp; ++opIndex) {
            const KernelOp &op = plan.ops[opIndex];
            if (!touches(op, row, columnBegin, columnEnd))
                continue;
            const int spanBegin = op.columnBegin > columnBegin ? op.columnBegin : columnBegin;
            const int spanEnd = op.columnEnd < columnEnd ? op.columnEnd : columnEnd;
            // Vectors start at the tile's first pixel, so only an operation over the whole tile can
            // skip the coverage that keeps lanes outside its span untouched.
            if (spanBegin == columnBegin && spanEnd == columnEnd && coversFully(op, row, spanBegin, spanEnd)) {
                drawOpAny<Target::accumulate, true>(op, row, columnBegin, spanBegin, spanEnd, backdropAlpha, tile, out);
            } else {
                drawOpAny<Target::accumulate, false>(op, row, columnBegin, spanBegin, spanEnd, backdropAlpha, tile,
                                                     out);
            }
        }

        for (int index = 0; index < padded; index += N) {
            V channels[4];
            for (int channel = 0; channel < 4; ++channel)
                channels[channel] = L::load(tile.accumulated[channel] + index);
            storePixels(channels, out, columnBegin, index, count);
        }
    }

    // Long runs take the string store, as memset does; it costs tens of cycles to start, which adds
    // up over the short runs of rows a gradient rounds to one colour, so those take vector stores
    // to whole, aligned vectors of memory (as fast; unaligned ones cost a third more).
    static void fillRow(std::uint8_t *row, int width, std::uint32_t pixel)
    {
        using Words = typename L::Words;
        constexpr std::size_t vectorBytes = sizeof(Words);
        const std::size_t bytes = static_cast<std::size_t>(width) * 4;
#ifndef HB_KERNEL_PORTABLE
        if (bytes >= kStringStoreBytes) {
            void *destination = row;
            auto count = static_cast<std::size_t>(width);
            asm volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(pixel) : "memory");
            return;
        }
#endif
        if (N == 1 || bytes < 2 * vectorBytes) {
            for (std::size_t offset = 0; offset < bytes; offset += 4)
                std::memcpy(row + offset, &pixel, 4);
            return;
        }
        const Words words = Words{} + pixel;
        std::memcpy(row, &words, vectorBytes);
        // The aligned part starts `skip` bytes in, which in a buffer that is not 4-byte aligned
        // falls inside a pixel: store the pixel's bytes turned to that phase.
        const std::size_t skip = vectorBytes - reinterpret_cast<std::uintptr_t>(row) % vectorBytes;
        const unsigned shift = 8 * static_cast<unsigned>(skip % 4);
        const std::uint32_t turned = shift == 0 ? pixel : (pixel >> shift) | (pixel << (32 - shift));
        const Words body = Words{} + turned;
        for (std::size_t offset = skip; offset + vectorBytes <= bytes; offset += vectorBytes) {
            std::memcpy(row + offset, &body, vectorBytes);
        }
        std::memcpy(row + bytes - vectorBytes, &words, vectorBytes);
    }
};

bool needsFullPrecision(const KernelPlan &plan, int row)
{
    for (int index = 0; index < plan.opCount; ++index) {
        const KernelOp &op = plan.ops[index];
        if (op.precision == Precision::full && row >= op.rowBegin && row < op.rowEnd)
            return true;
    }
    return false;
}

void drawTileVector(const KernelPlan &plan, int row, int columnBegin, int columnEnd, const TileOutput &out)
{
    if (needsFullPrecision(plan, row)) {
        Kernel<double, HB_DOUBLE_LANES>::drawTile(plan, row, columnBegin, columnEnd, out);
    } else {
        Kernel<float, HB_FLOAT_LANES>::drawTile(plan, row, columnBegin, columnEnd, out);
    }
}

}  // namespace

TileFunction tileFunction() { return &drawTileVector; }

}  // namespace hb::render::detail::HB_KERNEL_NAMESPACE

namespace hb::render::detail::HB_KERNEL_NAMESPACE {

// One pixel at a time in double precision: the colour of a row that is one colour throughout.
TileFunction exactTileFunction() { return &Kernel<double, 1>::drawTile; }

FillFunction fillFunction() { return &Kernel<float, HB_FLOAT_LANES>::fillRow; }

}  // namespace hb::render::detail::HB_KERNEL_NAMESPACE
