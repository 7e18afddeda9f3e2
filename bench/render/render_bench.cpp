// Our renderer against the 2D engines an app would use, in one run: Qt's raster engine as an app
// calls it (fills spread over Qt's pool) and kept on one thread, Cairo, and the memory floor
// (memset into one reused buffer, into rotating buffers that have left the cache, and with
// streaming stores). Each contender is timed doing only the work every side must do: Qt without
// the clear an opaque entry does not need (the clearing column is kept for information), one-thread
// Qt inside one long-lived pool task. Ends with a table of medians, the targets with their measured
// ratios, met or missed, the AVX-512 kernels against AVX2, what the row shortcuts save, and the
// save path (draw, PNG, write) against Qt drawing and QImage::save, and small images at pixel ratio 1
// (one thread, all cores back to back, all cores after idle: where sharing a call starts to pay).
// Writes the four scenes at 600 × 600 as PNG files to /tmp/render-scenes/ for a look.

#include "catalogs/webgradients/gradients.h"
#include "drawing/png/png.h"
#include "drawing/render/detail/thread_pool.h"
#include "drawing/render/renderer.h"
#include "save_png.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <emmintrin.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <latch>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using hb::Gradients;
using hb::graphics::BlendMode;
using hb::graphics::GradientLayer;
using hb::graphics::GradientLayerType;
using hb::graphics::Layer;
using hb::graphics::Size;

// Qt and Cairo multiply layer bounds by this factor themselves, while our renderer receives it as
// an argument, so all three draw on the same pixel grid: a 200-point tree becomes 600 × 600 pixels
// and a 600-point tree 1800 × 1800.
constexpr double kScale = 3.0;  // the points sizes below are 200 and 600: 600 and 1800 pixels

// A short label that forms the middle part of every per-scene benchmark name, plus the catalog
// index handed to Gradients::allCases().
struct Scene {
    const char *name;
    std::size_t index;
};
// Every per-scene benchmark, start-up check and table row loops over these four. The labels make
// names such as "ours-1T/S3/1800", and printTable looks rows up by the same labels, so renaming
// one here renames its rows everywhere.
constexpr Scene kScenes[] = {{"S1", 1}, {"S2", 71}, {"S3", 26}, {"S4", 70}};

// Sets the root's frame, and each direct sublayer's frame, to a square `points` wide at origin 0;
// deeper sublayers keep the frames the catalog gives them. Most benchmarks call it once, before
// their timing loop; oursSave and qtSave call it inside the loop so that building the tree is part
// of the timed save.
std::shared_ptr<Layer> sizedTree(std::size_t index, double points)
{
    auto root = Gradients::allCases()[index].layer();
    const Size size{points, points};
    root->setFrame({{0, 0}, size});
    for (const auto &sublayer : root->sublayers())
        sublayer->setFrame({{0, 0}, size});
    return root;
}

// Stops clipped to 0..1 for engines that ignore stops outside it: colours at 0 and 1 interpolated.
struct PeerStop {
    // The stop's place along the gradient after clipping, from 0 to 1.
    double position;
    // Red, green, blue and alpha in that order, as the layer's colour gives them; they are passed
    // unchanged to QColor::fromRgbF and to Cairo's colour stops.
    double rgba[4];
};

// Pairs each colour with a position, sorts the stops, then rebuilds the list as the exact colour
// at 0, every stop strictly inside 0..1, and the exact colour at 1. Example: A at -0.5 and B at
// 0.5 give the midpoint of A and B at 0, then B at 0.5, then B at 1. Two colours without locations
// give A at 0 and B at 1, because the end stops are replaced by themselves.
std::vector<PeerStop> peerStops(const GradientLayer &layer)
{
    const auto &colours = layer.colors();
    std::vector<PeerStop> stops;
    // With no colours there are no stops to clip, and firstStop and lastStop would otherwise stay
    // zeroed.
    if (colours.empty())
        return stops;
    const auto &locations = layer.locations();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Even spacing is i / (n - 1): three colours sit at 0, 0.5 and 1. A single colour sits at
        // 0.
        const double even = colours.size() == 1 ? 0.0 : double(i) / double(colours.size() - 1);
        // Locations are used only when present and exactly as many as the colours. Otherwise every
        // stop falls back to even spacing, not only the missing ones.
        const double at = locations && locations->size() == colours.size() ? (*locations)[i] : even;
        stops.push_back({at, {colours[i].red(), colours[i].green(), colours[i].blue(), colours[i].alpha()}});
    }
    // A stable sort keeps stops that share a position in their given order, so a hard edge keeps
    // its two colours in sequence.
    std::stable_sort(stops.begin(), stops.end(), [](auto &a, auto &b) { return a.position < b.position; });
    // Copied out in a loop: GCC 12 warns about front() on a vector it cannot prove non-empty.
    PeerStop firstStop{};
    PeerStop lastStop{};
    bool isFirst = true;
    for (const auto &stop : stops) {
        if (isFirst)
            firstStop = stop;
        isFirst = false;
        lastStop = stop;
    }
    // Colour of the gradient at t. Before the first stop or after the last, the end colour holds.
    // In between, all four channels are interpolated linearly between the pair that brackets t. A
    // pair at the same position never matches, because t >= p and t < p cannot both hold, so f
    // never divides by zero.
    const auto colourAt = [&](double t) {
        PeerStop result{t, {}};
        if (t <= firstStop.position) {
            std::copy(firstStop.rgba, firstStop.rgba + 4, result.rgba);
            return result;
        }
        if (t >= lastStop.position) {
            std::copy(lastStop.rgba, lastStop.rgba + 4, result.rgba);
            return result;
        }
        // The loop has no break, but the half-open intervals [p_k, p_k+1) do not overlap, so at
        // most one pair writes the result.
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            if (t >= stops[k].position && t < stops[k + 1].position) {
                const double f = (t - stops[k].position) / (stops[k + 1].position - stops[k].position);
                for (int c = 0; c < 4; ++c)
                    result.rgba[c] = stops[k].rgba[c] + f * (stops[k + 1].rgba[c] - stops[k].rgba[c]);
            }
        }
        return result;
    };
    // The stop at 0 is computed rather than copied, so a stop lying before 0 still shapes the
    // colour where the peer's gradient starts.
    std::vector<PeerStop> clipped{colourAt(0.0)};
    for (const auto &stop : stops) {
        // Stops at exactly 0 or 1 are left out here, because colourAt supplies those two ends.
        // Keeping them as well would put two stops at one position.
        if (stop.position > 0.0 && stop.position < 1.0)
            clipped.push_back(stop);
    }
    // When several stops sit at 1 or beyond, colourAt(1) takes the last stop in sorted order.
    clipped.push_back(colourAt(1.0));
    return clipped;
}

// ---- Qt, as an app would call it --------------------------------------------------------------

QPainter::CompositionMode qtMode(const Layer &layer)
{
    // A layer without background filters is drawn with SourceOver. Otherwise only the first
    // filter's mode counts.
    if (layer.backgroundFilters().empty())
        return QPainter::CompositionMode_SourceOver;
    // Each BlendMode maps to Qt's composition mode of the same name.
    switch (layer.backgroundFilters().front().mode) {
    case BlendMode::multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::softLight:
        return QPainter::CompositionMode_SoftLight;
    case BlendMode::colorBurn:
        return QPainter::CompositionMode_ColorBurn;
    }
    // Reached for any mode value the switch does not list; such a layer then blends with plain
    // SourceOver.
    return QPainter::CompositionMode_SourceOver;
}

// Draws one layer and, recursively, its sublayers, in painter order: background colour, then
// gradient, then children, each compositing over what came before. The offset carries the parents'
// placement. A sublayer whose frame origin is (10, 20) and whose bounds origin is (0, 0), under an
// offset of 0, is drawn at offset (10, 20), that is at 30 × 60 pixels.
void qtDrawLayer(QPainter &painter, const Layer &layer, double offsetX, double offsetY)
{
    const auto &b = layer.bounds();
    const QRectF rect((b.origin.x + offsetX) * kScale, (b.origin.y + offsetY) * kScale, b.size.width * kScale,
                      b.size.height * kScale);
    if (const auto &background = layer.backgroundColor()) {
        // The mode is set on every call because the painter keeps whatever mode the previous
        // layer's gradient fill left behind.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect, QColor::fromRgbF(float(background->red()), float(background->green()),
                                                float(background->blue()), float(background->alpha())));
    }
    if (const auto *gradient = layer.asGradientLayer(); gradient && !gradient->colors().empty()) {
        // The stops come from peerStops, so Qt only ever receives positions within 0..1.
        QGradientStops stops;
        for (const auto &stop : peerStops(*gradient)) {
            stops.append({stop.position, QColor::fromRgbF(float(stop.rgba[0]), float(stop.rgba[1]), float(stop.rgba[2]),
                                                          float(stop.rgba[3]))});
        }
        const auto s = gradient->startPoint();
        const auto e = gradient->endPoint();
        QBrush brush;
        if (gradient->type() == GradientLayerType::radial) {
            // The gradient is a unit circle at the origin, placed by the brush transform. Its
            // centre is the start point as a fraction of the rect, and its x and y radii are the
            // start-to-end distances along each axis. Example: start (0.5, 0.5) and end (1, 1) on
            // a 600-pixel rect give a circle of radius 300 centred in the rect.
            QRadialGradient radial(QPointF(0, 0), 1.0);
            radial.setStops(stops);
            brush = QBrush(radial);
            // The 1e-9 floor keeps both scale factors above zero when start and end share an x or
            // a y, so the brush transform stays invertible.
            const double rx = std::max(std::abs(e.x - s.x), 1e-9);
            const double ry = std::max(std::abs(e.y - s.y), 1e-9);
            brush.setTransform(QTransform::fromTranslate(rect.x() + s.x * rect.width(), rect.y() + s.y * rect.height())
                                   .scale(rx * rect.width(), ry * rect.height()));
        } else {
            // The gradient is defined in the layer's unit square, and the brush transform maps
            // that square onto the rect: start (0, 0) and end (1, 1) run from corner to corner.
            QLinearGradient linear(QPointF(s.x, s.y), QPointF(e.x, e.y));
            linear.setStops(stops);
            brush = QBrush(linear);
            brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()).scale(rect.width(), rect.height()));
        }
        // Only the gradient fill uses the layer's blend mode; the background fill above and each
        // child set their own mode.
        painter.setCompositionMode(qtMode(*gradient));
        painter.fillRect(rect, brush);
    }
    for (const auto &sublayer : layer.sublayers()) {
        // Content at the sublayer's bounds origin appears at its frame origin, so the offset grows
        // by frame origin minus bounds origin.
        qtDrawLayer(painter, *sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                    offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y);
    }
}

// A QImage starts uninitialised, so an app clears it before painting layers that may be
// translucent. For an opaque entry the clear changes no pixel (checked at start-up for every scene),
// so the targets compare against Qt without it; the clearing column is kept for information.
void qtDraw(QImage &image, const Layer &root, bool clear)
{
    // Without the clear, whatever the image held before shows through any pixel the tree leaves
    // uncovered or translucent.
    if (clear)
        image.fill(Qt::transparent);
    // The painter ends when it is destroyed at the return, so the drawing is complete once qtDraw
    // returns.
    QPainter painter(&image);
    qtDrawLayer(painter, root, 0.0, 0.0);
}

// Qt 6.4's raster engine spreads large fills over QThreadPool::globalInstance(), except when it is
// already running on one of that pool's threads: drawing from inside a pool task keeps it on one.
// The whole timing loop runs inside one such task, so no thread is started, woken or joined while
// the clock runs (waitForDone() would also tear the pool's threads down). Google Benchmark's timer
// reads the clock of the thread that runs the loop, so its CPU column stays meaningful.
template <typename Function>
void insideOneQtPoolTask(Function function)
{
    // The calling thread blocks until the task has run. The task captures `function` and
    // `finished` by reference, and wait() keeps this frame alive until count_down has been called.
    std::latch finished(1);
    // start() queues the lambda on one of the global pool's threads; the benchmark loop runs
    // entirely on that thread.
    QThreadPool::globalInstance()->start([&] {
        function();
        finished.count_down();
    });
    finished.wait();
}

// ---- Cairo ------------------------------------------------------------------------------------

cairo_operator_t cairoOperator(const Layer &layer)
{
    // Cairo's counterpart of qtMode: with no background filter the layer uses OVER, otherwise the
    // first filter's mode.
    if (layer.backgroundFilters().empty())
        return CAIRO_OPERATOR_OVER;
    // Each BlendMode maps to the Cairo operator of the same name.
    switch (layer.backgroundFilters().front().mode) {
    case BlendMode::multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::softLight:
        return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::colorBurn:
        return CAIRO_OPERATOR_COLOR_BURN;
    }
    // Reached for any mode value the switch does not list; the layer then uses OVER.
    return CAIRO_OPERATOR_OVER;
}

// Places layers the same way qtDrawLayer does: bounds plus offset, times kScale, with background,
// then gradient, then children. This lets the two peers' pixels be compared against ours with the
// same geometry.
void cairoDrawLayer(cairo_t *cr, const Layer &layer, double offsetX, double offsetY)
{
    const auto &b = layer.bounds();
    const double x = (b.origin.x + offsetX) * kScale;
    const double y = (b.origin.y + offsetY) * kScale;
    const double w = b.size.width * kScale;
    const double h = b.size.height * kScale;
    if (const auto &background = layer.backgroundColor()) {
        // The operator lives in the cairo_t and would otherwise still be the previous layer's
        // blend operator.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, background->red(), background->green(), background->blue(), background->alpha());
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    if (const auto *gradient = layer.asGradientLayer(); gradient && !gradient->colors().empty()) {
        const auto s = gradient->startPoint();
        const auto e = gradient->endPoint();
        cairo_pattern_t *pattern;
        cairo_matrix_t matrix;
        if (gradient->type() == GradientLayerType::radial) {
            // A unit circle at the origin, with an inner radius of 0 at the same centre, so colour
            // runs outward from the centre to radius 1.
            pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            const double rx = std::max(std::abs(e.x - s.x), 1e-9);
            const double ry = std::max(std::abs(e.y - s.y), 1e-9);
            // The pattern matrix maps user space to pattern space: the inverse of placing the unit circle.
            cairo_matrix_init_scale(&matrix, 1.0 / (rx * w), 1.0 / (ry * h));
            // The translate is applied to points before the scale already in the matrix. The
            // ellipse's centre, at x + s.x * w, therefore maps to 0, and a point rx * w to its
            // right maps to 1.
            cairo_matrix_translate(&matrix, -(x + s.x * w), -(y + s.y * h));
        } else {
            // Start and end are in the unit square; the matrix maps user space onto it, x to (x' -
            // x) / w, the inverse of the brush transform Qt is given.
            pattern = cairo_pattern_create_linear(s.x, s.y, e.x, e.y);
            cairo_matrix_init_scale(&matrix, 1.0 / w, 1.0 / h);
            cairo_matrix_translate(&matrix, -x, -y);
        }
        cairo_pattern_set_matrix(pattern, &matrix);
        // PAD holds the end colours outside 0..1, which, together with peerStops' exact colours at
        // 0 and 1, matches how the other engines treat the gradient's ends.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        for (const auto &stop : peerStops(*gradient)) {
            cairo_pattern_add_color_stop_rgba(pattern, stop.position, stop.rgba[0], stop.rgba[1], stop.rgba[2],
                                              stop.rgba[3]);
        }
        // The operator applies to this fill and stays set until the next layer sets its own.
        cairo_set_operator(cr, cairoOperator(*gradient));
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        // cairo_set_source holds its own reference to the pattern, so releasing ours here frees it
        // once the context lets go.
        cairo_pattern_destroy(pattern);
    }
    for (const auto &sublayer : layer.sublayers()) {
        cairoDrawLayer(cr, *sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                       offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y);
    }
}

// Paints CLEAR over the whole surface on every call, so each Cairo time includes a full clear;
// this is why its rows are named "cairo+clear". The flush lets the pixels be read afterwards
// through cairo_image_surface_get_data.
void cairoDraw(cairo_surface_t *surface, const Layer &root)
{
    cairo_t *cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairoDrawLayer(cr, root, 0.0, 0.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// ---- benchmarks -------------------------------------------------------------------------------

int pixelsFor(double points) { return static_cast<int>(points * kScale); }

// Memory for floors and draws that must not find their buffer in the cache, as a frame drawn into
// memory last written long ago does not: one region, twice the size of the last-level cache, shared
// by every benchmark, handed out in slots of the size a benchmark asks for, one after another
// across repetitions. The region is written once when made, so no page is first touched while the
// clock runs.
class RotatingMemory {
public:
    // A function-local static, built on its first call. main calls this before registering any
    // benchmark, so the allocation and the write of every byte happen before any clock runs.
    static RotatingMemory &instance()
    {
        static RotatingMemory memory;
        return memory;
    }

    // The next slot of `bytes` bytes (aligned to 4 KiB), after the one handed out last.
    std::uint8_t *next(std::size_t bytes)
    {
        // Rounds the request up to whole 4 KiB pages, so every slot of the 4096-aligned region is
        // itself aligned. Example: 1800 × 1800 × 4 = 12,960,000 bytes becomes 3165 pages,
        // 12,963,840 bytes.
        const std::size_t slotBytes = (bytes + 4095) / 4096 * 4096;
        // A slot that would run past the end restarts at offset 0. With the 256 MiB minimum, slots
        // of about 13 MB give 20 draws before a slot comes round again.
        if (m_cursor + slotBytes > m_bytes)
            m_cursor = 0;
        std::uint8_t *slot = m_region.get() + m_cursor;
        m_cursor += slotBytes;
        return slot;
    }

    // Size of the whole region, printed in the table's heading.
    std::size_t bytes() const { return m_bytes; }
    // Asks sysconf for the level-3 size, then the level-2 size, and takes the first positive
    // answer, since sysconf returns 0 or -1 when it does not know. If neither is known, it assumes
    // 32 MiB.
    static std::size_t lastLevelCacheBytes()
    {
        for (const int name : {_SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
            if (const long size = sysconf(name); size > 0)
                return static_cast<std::size_t>(size);
        }
        return std::size_t{32} << 20;
    }

private:
    // m_bytes is declared before m_region, so it is initialised first; m_region's allocation
    // depends on it. Swapping the two declarations would allocate with an unset size.
    RotatingMemory()
        : m_bytes(std::max(std::size_t{256} << 20, 2 * lastLevelCacheBytes())),
          m_region(static_cast<std::uint8_t *>(std::aligned_alloc(4096, m_bytes)), &std::free)
    {
        if (!m_region) {
            std::fprintf(stderr, "render_bench: cannot allocate %zu MiB of rotating buffers\n", m_bytes >> 20);
            std::exit(1);
        }
        // Writing every byte touches every page, so no page fault falls inside a timed iteration.
        std::memset(m_region.get(), 1, m_bytes);
    }

    // At least 256 MiB, and at least twice the last-level cache.
    std::size_t m_bytes;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> m_region;
    // Offset of the next slot. It is shared by every benchmark and carried across them, so one
    // benchmark's slots continue where the previous one's ended.
    std::size_t m_cursor = 0;
};

// Where a draw or a floor writes: one buffer reused by every iteration (it stays in the cache, and
// the pool gives each core the same band of it), or the next rotating slot (out of the cache).
enum class Target { reused, rotating };

// Callers pass 0 for the all-cores rows and 1 for the one-thread rows; the instruction set and the
// row shortcuts are varied only by the AVX2 rows and the "-draw" rows.
hb::render::RenderOptions options(int threads, hb::render::InstructionSet set = hb::render::InstructionSet::automatic,
                                  bool rowShortcuts = true)
{
    hb::render::RenderOptions result;
    result.threadCount = threads;
    result.instructionSet = set;
    result.rowShortcuts = rowShortcuts;
    return result;
}

void oursScene(benchmark::State &state, std::size_t index, double points, const hb::render::RenderOptions &settings,
               Target target)
{
    // The row then reports no median, so printTable's lookups yield NaN and a target built on it
    // counts as not run.
    if (!hb::render::isSupported(settings.instructionSet)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    const auto tree = sizedTree(index, points);
    const int side = pixelsFor(points);
    // Packed rows of 4 bytes per pixel, used both for the reused image and for the rotating slots.
    const std::size_t stride = std::size_t(side) * 4;
    hb::render::Image image(side, side);
    for (auto _ : state) {
        // The rotating target takes a new slot on every iteration, so each draw writes memory last
        // written about a whole region earlier.
        std::uint8_t *pixels =
            target == Target::reused ? image.data() : RotatingMemory::instance().next(stride * std::size_t(side));
        // Draws straight into the given pixels with the given options; the tree is the one built
        // before the loop.
        hb::render::render(*tree, kScale, {pixels, side, side, stride}, settings);
        // DoNotOptimize and ClobberMemory together keep the compiler from treating the drawn
        // pixels as unused.
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}

enum class QtThreads { one, all };

// The image is cleared once, before timing, so even the rows without a clear never start from
// uninitialised memory; the `clear` argument decides whether every timed draw clears again.
void qtScene(benchmark::State &state, std::size_t index, double points, QtThreads threads, bool clear)
{
    const auto tree = sizedTree(index, points);
    QImage image(pixelsFor(points), pixelsFor(points), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto loop = [&] {
        for (auto _ : state) {
            qtDraw(image, *tree, clear);
            benchmark::DoNotOptimize(image.bits());
        }
    };
    // On one thread the whole loop runs inside a single pool task, so Qt keeps its fills on that
    // thread. Otherwise the loop runs on the benchmark's thread and Qt spreads its fills over the
    // pool.
    if (threads == QtThreads::one)
        insideOneQtPoolTask(loop);
    else
        loop();
}

// One draw after 5 ms of idle, as the app draws one card at a time: the pool's workers (ours, and
// Qt's for its fills) have gone to sleep and must be woken. Only the draw is timed.
template <typename Draw>
void afterIdle(benchmark::State &state, Draw draw)
{
    using Clock = std::chrono::steady_clock;
    // The sleep happens outside the measured span. Only the draw reaches SetIterationTime, which
    // requires the benchmark to be registered with manual time, as add does when its last argument
    // is true.
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = Clock::now();
        draw();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// One render before the loop gives the image its size, so each timed draw starts from an image
// already at 1800 or 600 pixels.
void oursAfterIdle(benchmark::State &state, std::size_t index, double points)
{
    const auto tree = sizedTree(index, points);
    hb::render::Image image;
    // No options are passed, so these draws use the renderer's defaults, as the app's call would.
    hb::render::render(*tree, {points, points}, kScale, image);
    afterIdle(state, [&] {
        hb::render::render(*tree, {points, points}, kScale, image);
        benchmark::DoNotOptimize(image.data());
    });
}

// Cleared once when first drawn; the timed draws then skip the clear, matching qt-allT.
void qtAfterIdle(benchmark::State &state, std::size_t index, double points)
{
    const auto tree = sizedTree(index, points);
    QImage image(pixelsFor(points), pixelsFor(points), QImage::Format_ARGB32_Premultiplied);
    qtDraw(image, *tree, true);
    afterIdle(state, [&] {
        qtDraw(image, *tree, false);
        benchmark::DoNotOptimize(image.bits());
    });
}

// Small images at pixel ratio 1, as the catalog grid draws its cards (a 200-point card is 200 x 200
// pixels): where sharing one call over the pool starts to pay. `threads` as in RenderOptions.
void oursSmall(benchmark::State &state, std::size_t index, int side, int threads)
{
    // With a scale of 1, `side` points are `side` pixels: a 200-point card is 200 × 200.
    const auto tree = sizedTree(index, side);
    hb::render::Image image;
    const Size size{double(side), double(side)};
    // The same options as the timed calls, so the render before the loop also sizes the image for
    // them.
    hb::render::render(*tree, size, 1.0, image, options(threads));
    for (auto _ : state) {
        hb::render::render(*tree, size, 1.0, image, options(threads));
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}

void oursSmallAfterIdle(benchmark::State &state, std::size_t index, int side)
{
    const auto tree = sizedTree(index, side);
    hb::render::Image image;
    const Size size{double(side), double(side)};
    hb::render::render(*tree, size, 1.0, image);
    afterIdle(state, [&] {
        hb::render::render(*tree, size, 1.0, image);
        benchmark::DoNotOptimize(image.data());
    });
}

// Uses the one-thread Cairo path, with a full clear in every cairoDraw.
void cairoScene(benchmark::State &state, std::size_t index, double points)
{
    const auto tree = sizedTree(index, points);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(points), pixelsFor(points));
    for (auto _ : state) {
        cairoDraw(surface, *tree);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

// The floor: writing every byte of the image with memset, shared out over the renderer's own pool
// as the renderer shares its rows.
void memsetFloor(benchmark::State &state, double points, int threads, Target target)
{
    // 1800 pixels give 12,960,000 bytes and 600 give 1,440,000, the "13 MB" and "1.4 MB" in the
    // floors' heading.
    const auto side = static_cast<std::size_t>(pixelsFor(points));
    const std::size_t bytes = side * side * 4;
    std::vector<std::uint8_t> reused(bytes, 1);
    // One chunk on one thread; otherwise eight chunks per thread, so a slow thread leaves fewer
    // bytes behind. With 16 threads that is 128 chunks.
    const int chunks = threads == 1 ? 1 : threads * 8;
    for (auto _ : state) {
        std::uint8_t *buffer = target == Target::reused ? reused.data() : RotatingMemory::instance().next(bytes);
        hb::render::detail::parallelFor(chunks, threads, [&](int chunk) {
            // begin = bytes × chunk / chunks: neighbouring chunks share their boundary, so every
            // byte is written exactly once, and chunk sizes differ by at most one.
            const std::size_t begin = bytes * std::size_t(chunk) / std::size_t(chunks);
            const std::size_t end = bytes * std::size_t(chunk + 1) / std::size_t(chunks);
            std::memset(buffer + begin, 0x5A, end - begin);
        });
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
}

// The same with streaming stores, which bypass the caches, for comparison.
void streamingMemset(benchmark::State &state, double points, int threads)
{
    const auto side = static_cast<std::size_t>(pixelsFor(points));
    const std::size_t bytes = side * side * 4;
    // aligned_alloc needs the size to be a multiple of the alignment. That holds here: 1,440,000
    // and 12,960,000 are both multiples of 64, and 64 also covers the 16-byte alignment the
    // streaming store needs.
    const std::unique_ptr<void, decltype(&std::free)> storage(std::aligned_alloc(64, bytes), &std::free);
    auto *const buffer = static_cast<__m128i *>(storage.get());
    // Whole 16-byte vectors; both sizes above divide evenly, so no tail is left unwritten.
    const std::size_t vectors = bytes / sizeof(__m128i);
    const int chunks = threads == 1 ? 1 : threads * 8;
    for (auto _ : state) {
        hb::render::detail::parallelFor(chunks, threads, [&](int chunk) {
            const std::size_t begin = vectors * std::size_t(chunk) / std::size_t(chunks);
            const std::size_t end = vectors * std::size_t(chunk + 1) / std::size_t(chunks);
            const __m128i value = _mm_set1_epi8(0x5A);
            for (std::size_t index = begin; index < end; ++index)
                _mm_stream_si128(&buffer[index], value);
            // Streaming stores are weakly ordered; the fence makes each chunk's stores complete
            // before its task returns to the pool.
            _mm_sfence();
        });
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
}

// 600 points at kScale is 1800 pixels, the size in the "all180" row names.
constexpr double kAllPoints = 600.0;

// Builds every catalog entry's tree once, before any timing, so the all-entries rows time only
// drawing.
std::vector<std::shared_ptr<Layer>> allTrees()
{
    std::vector<std::shared_ptr<Layer>> trees;
    for (std::size_t i = 0; i < Gradients::count; ++i)
        trees.push_back(sizedTree(i, kAllPoints));
    return trees;
}

// One image is reused for every entry; each render gives it the entry's size, which is the same
// for all of them.
void oursAll(benchmark::State &state, int threads)
{
    const auto trees = allTrees();
    hb::render::Image image;
    for (auto _ : state) {
        for (const auto &tree : trees) {
            hb::render::render(*tree, {kAllPoints, kAllPoints}, kScale, image, options(threads));
            benchmark::DoNotOptimize(image.data());
        }
    }
}

// As qtScene, but each iteration draws every entry into the same image, one after another.
void qtAll(benchmark::State &state, QtThreads threads, bool clear)
{
    const auto trees = allTrees();
    QImage image(pixelsFor(kAllPoints), pixelsFor(kAllPoints), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto loop = [&] {
        for (auto _ : state) {
            for (const auto &tree : trees)
                qtDraw(image, *tree, clear);
            benchmark::DoNotOptimize(image.bits());
        }
    };
    if (threads == QtThreads::one)
        insideOneQtPoolTask(loop);
    else
        loop();
}

// Each entry goes through cairoDraw, so every entry pays a full clear.
void cairoAll(benchmark::State &state)
{
    const auto trees = allTrees();
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(kAllPoints), pixelsFor(kAllPoints));
    for (auto _ : state) {
        for (const auto &tree : trees)
            cairoDraw(surface, *tree);
    }
    cairo_surface_destroy(surface);
}

// Created by main before any save benchmark runs; the two save rows overwrite their own file on
// every iteration.
const std::filesystem::path kOutput = "/tmp/render-bench";
// Filled by oursSave and qtSave after their loops and read by printTable. operator[] yields 0 for
// a save row that did not run, so the file-size ratio becomes 0 / 0, NaN, and counts as not run.
std::map<std::string, std::uintmax_t> fileSizes;

// The app's save: a fresh tree and a fresh image every time, drawn, encoded and written.
void oursSave(benchmark::State &state)
{
    const auto path = kOutput / "s4-ours.png";
    for (auto _ : state) {
        // A fresh tree and image inside the loop, so catalog lookup, allocation, drawing, encoding
        // and writing are all timed together.
        const auto tree = sizedTree(70, 600.0);
        hb::render::Image image;
        hb::render::render(*tree, {600.0, 600.0}, kScale, image);
        // The view gives the image's own stride, in bytes, so padded rows would be handled too.
        if (!hb::bench::savePng(
                path, {image.data(), image.width(), image.height(), static_cast<std::ptrdiff_t>(image.stride())})) {
            state.SkipWithError("PNG write failed");
        }
    }
    // The size of the file written by the last iteration; every iteration writes the same picture.
    fileSizes["ours"] = std::filesystem::file_size(path);
}

// The same with Qt: S4 is opaque, so the fresh QImage is drawn without a clear.
void qtSave(benchmark::State &state)
{
    const auto path = kOutput / "s4-qt.png";
    for (auto _ : state) {
        const auto tree = sizedTree(70, 600.0);
        // 1800 = pixelsFor(600), the size oursSave draws at.
        QImage image(1800, 1800, QImage::Format_ARGB32_Premultiplied);
        // The clear is skipped because writeScenesAndChecks found S4 unchanged by it; the table
        // shows that check.
        qtDraw(image, *tree, false);
        // QImage::save picks the PNG format from the file name's ".png" suffix.
        if (!image.save(QString::fromStdString(path.string())))
            state.SkipWithError("QImage::save failed");
    }
    fileSizes["qt"] = std::filesystem::file_size(path);

    // The same encoder on our pixels, to tell the encoder's share of a size difference from the
    // drawing's (Qt's gradients repeat colours from a lookup table, which compresses better).
    const auto tree = sizedTree(70, 600.0);
    hb::render::Image ours;
    hb::render::render(*tree, {600.0, 600.0}, kScale, ours);
    // This QImage constructor wraps ours' bytes without copying, so `ours` must outlive `wrapped`;
    // both are locals of this function.
    const QImage wrapped(ours.data(), ours.width(), ours.height(), static_cast<qsizetype>(ours.stride()),
                         QImage::Format_RGBA8888_Premultiplied);
    const auto oursByQt = kOutput / "s4-ours-saved-by-qt.png";
    wrapped.save(QString::fromStdString(oursByQt.string()));
    fileSizes["ours-by-qt"] = std::filesystem::file_size(oursByQt);
}

// ---- the table --------------------------------------------------------------------------------

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // The console still prints every row. With ReportAggregatesOnly, each benchmark's runs arrive
    // as aggregates (mean, median and the rest), and only the median is kept.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            if (run.aggregate_name == "median") {
                // The name a benchmark was registered under, such as "ours-1T/S1/600", built by
                // the same key() and floorKey() that printTable uses to look it up.
                std::string name = run.run_name.function_name;
                medians[name] = run.GetAdjustedRealTime();  // in milliseconds, the unit every benchmark here uses
            }
        }
    }
    // A benchmark filtered out on the command line has no entry here.
    std::map<std::string, double> medians;  // milliseconds, by benchmark name
};

// Example: key("qt-allT", "S2", 1800) is "qt-allT/S2/1800".
std::string key(const std::string &what, const std::string &scene, int pixels)
{
    return what + "/" + scene + "/" + std::to_string(pixels);
}

// Example: floorKey("memset-1T", 600) is "memset-1T/600".
std::string floorKey(const std::string &what, int pixels) { return what + "/" + std::to_string(pixels); }

// The columns of the table, each named for what it times. "1T" is one thread, "allT" one per core.
struct Column {
    const char *name;
    const char *meaning;
};
// The table prints these columns in this order. Each name must be exactly the prefix that
// registerBenchmarks registers, or the column reads NaN.
constexpr Column kColumns[] = {
    {"ours-1T", "ours, one thread, into one reused image"},
    {"ours-1T-avx2", "the same on the AVX2 kernels"},
    {"ours-1T-rot", "ours, one thread, into rotating buffers that have left the cache"},
    {"ours-1T-draw", "ours, one thread, row shortcuts off (every pixel drawn), for information"},
    {"ours-allT", "ours, all cores, into one reused image"},
    {"ours-allT-avx2", "the same on the AVX2 kernels"},
    {"ours-allT-rot", "ours, all cores, into rotating buffers"},
    {"ours-idle", "ours, all cores, one draw after 5 ms idle (pays the pool's wake-up)"},
    {"qt-1T", "QPainter, one thread (inside one long-lived pool task), no clear"},
    {"qt-allT", "QPainter as called (Qt spreads fills over its pool), no clear"},
    {"qt-allT+clear", "the same after QImage::fill(transparent), for information"},
    {"qt-idle", "QPainter as called, no clear, one draw after 5 ms idle"},
    {"cairo+clear", "Cairo, one thread, after a clear, for information"},
};

// Printed in this order; the names must match the floorKey names registered for both sizes.
constexpr Column kFloors[] = {
    {"memset-1T", "memset, one thread, one reused buffer"},
    {"memset-1T-rot", "memset, one thread, rotating buffers that have left the cache"},
    {"memset-allT", "memset on all cores through the renderer's pool, one reused buffer"},
    {"memset-allT-rot", "the same into rotating buffers"},
    {"stream-1T", "streaming stores (no cache), one thread, for information"},
    {"stream-allT", "streaming stores, all cores, for information"},
};

// From 100 on, each side is about √2 times the one before, so the pixel count roughly doubles at
// each step: 100² is 10,000 and 141² is 19,881.
constexpr int kSmallSides[] = {64, 100, 141, 200, 283, 400};

// Registers every row in the order given. Random interleaving, switched on in main, runs their
// repetitions in a mixed order.
void registerBenchmarks()
{
    // Wall-clock time throughout; the rows after idle time only the draw, by hand.
    const auto add = [](const std::string &name, int repetitions, auto function, bool manualTime = false) {
        // Each repetition runs at least 0.1 s of iterations. With ReportAggregatesOnly, only the
        // aggregates reach the reporter.
        auto *b = benchmark::RegisterBenchmark(name.c_str(), function);
        b->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(repetitions)->ReportAggregatesOnly(true);
        // Manual time counts only what SetIterationTime reports; real time counts wall-clock time,
        // so work on pool threads is included.
        if (manualTime)
            b->UseManualTime();
        else
            b->UseRealTime();
    };
    using hb::render::InstructionSet;
    // The floors pass this count as their thread number; the renderer rows pass 0 for all cores.
    const int cores = hb::render::detail::hardwareThreadCount();
    for (const double points : {200.0, 600.0}) {
        const int pixels = pixelsFor(points);
        // Captured by value because the benchmarks run after registerBenchmarks has returned, when
        // `points` and this loop are gone.
        add(floorKey("memset-1T", pixels), 9, [=](benchmark::State &s) { memsetFloor(s, points, 1, Target::reused); });
        add(floorKey("memset-1T-rot", pixels), 9,
            [=](benchmark::State &s) { memsetFloor(s, points, 1, Target::rotating); });
        add(floorKey("memset-allT", pixels), 9,
            [=](benchmark::State &s) { memsetFloor(s, points, cores, Target::reused); });
        add(floorKey("memset-allT-rot", pixels), 9,
            [=](benchmark::State &s) { memsetFloor(s, points, cores, Target::rotating); });
        add(floorKey("stream-1T", pixels), 5, [=](benchmark::State &s) { streamingMemset(s, points, 1); });
        add(floorKey("stream-allT", pixels), 5, [=](benchmark::State &s) { streamingMemset(s, points, cores); });
        for (const auto &scene : kScenes) {
            const std::size_t index = scene.index;
            // This helper captures by reference but only runs during registration; the benchmark
            // it registers copies index, points and the option values.
            const auto ours = [&](const char *what, int threads, InstructionSet set, Target target, int repetitions,
                                  bool rowShortcuts = true) {
                add(key(what, scene.name, pixels), repetitions, [=](benchmark::State &s) {
                    oursScene(s, index, points, options(threads, set, rowShortcuts), target);
                });
            };
            ours("ours-1T", 1, InstructionSet::automatic, Target::reused, 9);
            ours("ours-1T-avx2", 1, InstructionSet::avx2, Target::reused, 9);
            ours("ours-1T-rot", 1, InstructionSet::automatic, Target::rotating, 9);
            ours("ours-1T-draw", 1, InstructionSet::automatic, Target::reused, 5, false);
            // 0 threads, the all-cores setting.
            ours("ours-allT", 0, InstructionSet::automatic, Target::reused, 9);
            ours("ours-allT-avx2", 0, InstructionSet::avx2, Target::reused, 9);
            ours("ours-allT-rot", 0, InstructionSet::automatic, Target::rotating, 9);
            // Passes true so the row is timed by afterIdle's SetIterationTime, leaving the 5 ms
            // sleep out.
            add(
                key("ours-idle", scene.name, pixels), 9, [=](benchmark::State &s) { oursAfterIdle(s, index, points); },
                true);
            add(key("qt-1T", scene.name, pixels), 9,
                [=](benchmark::State &s) { qtScene(s, index, points, QtThreads::one, false); });
            add(key("qt-allT", scene.name, pixels), 9,
                [=](benchmark::State &s) { qtScene(s, index, points, QtThreads::all, false); });
            add(key("qt-allT+clear", scene.name, pixels), 5,
                [=](benchmark::State &s) { qtScene(s, index, points, QtThreads::all, true); });
            add(
                key("qt-idle", scene.name, pixels), 9, [=](benchmark::State &s) { qtAfterIdle(s, index, points); },
                true);
            add(key("cairo+clear", scene.name, pixels), 5, [=](benchmark::State &s) { cairoScene(s, index, points); });
        }
    }
    for (const int side : kSmallSides) {
        for (const auto &scene : kScenes) {
            const std::size_t index = scene.index;
            add(key("small-1T", scene.name, side), 5, [=](benchmark::State &s) { oursSmall(s, index, side, 1); });
            add(key("small-allT", scene.name, side), 5, [=](benchmark::State &s) { oursSmall(s, index, side, 0); });
            // A fixed count: at 5 ms of idle per draw, a minimum time of draws would take minutes.
            auto *idle = benchmark::RegisterBenchmark(key("small-idle", scene.name, side).c_str(),
                                                      [=](benchmark::State &s) { oursSmallAfterIdle(s, index, side); });
            // 100 iterations × 3 repetitions × at least 5 ms of sleep is at least 1.5 s per row; 6
            // sides × 4 scenes make 24 rows, so at least 36 s in all.
            idle->Unit(benchmark::kMillisecond)
                ->Iterations(100)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->UseManualTime();
        }
    }
    // "all180" stands in the scene part of the name and 1800 in the pixel part; printTable reads
    // these rows by these exact strings.
    add("ours-allT/all180/1800", 5, [](benchmark::State &s) { oursAll(s, 0); });
    add("ours-1T/all180/1800", 3, [](benchmark::State &s) { oursAll(s, 1); });
    add("qt-allT/all180/1800", 5, [](benchmark::State &s) { qtAll(s, QtThreads::all, false); });
    add("qt-allT+clear/all180/1800", 3, [](benchmark::State &s) { qtAll(s, QtThreads::all, true); });
    add("qt-1T/all180/1800", 3, [](benchmark::State &s) { qtAll(s, QtThreads::one, false); });
    add("cairo+clear/all180/1800", 3, [](benchmark::State &s) { cairoAll(s); });
    // Registered directly: the tree is built inside the loop, so there is no index or size to
    // capture.
    add("save-ours/S4/1800", 7, oursSave);
    add("save-qt/S4/1800", 7, qtSave);
}

// Largest channel difference between a peer's drawing and ours, at 600 × 600. Ours is within 1/255
// of the exact values, so this is the peer's error to within 1.
int largestDifference(const hb::render::Image &ours, const std::uint8_t *bgra, std::ptrdiff_t stride)
{
    // Compares bytes in B, G, R, A order, the order in which Qt's ARGB32_Premultiplied pixels and
    // Cairo's ARGB32 words lie in memory on a little-endian processor.
    int largest = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const auto p = ours.pixel(x, y);
            // The stride is in bytes and may exceed width × 4, so rows are addressed through it.
            const std::uint8_t *q = bgra + y * stride + x * 4;
            largest = std::max({largest, std::abs(p.blue - q[0]), std::abs(p.green - q[1]), std::abs(p.red - q[2]),
                                std::abs(p.alpha - q[3])});
        }
    }
    return largest;
}

// Filled once per scene at start-up and printed at the end of the table; it does not affect any
// timing.
struct SceneChecks {
    int qtDifference = 0;
    int cairoDifference = 0;
    bool clearChangesNothing = false;  // Qt's drawing over a garbage-filled image equals its drawing after a clear
};

void writeScenesAndChecks(std::map<std::string, SceneChecks> &checks)
{
    // These files are only for looking at; nothing reads them back.
    std::filesystem::create_directories("/tmp/render-scenes");
    for (const auto &scene : kScenes) {
        // 200 points at kScale give 600 pixels, so the 600 × 600 Qt and Cairo images line up with
        // ours pixel for pixel.
        const auto tree = sizedTree(scene.index, 200.0);
        hb::render::Image image;
        hb::render::render(*tree, {200.0, 200.0}, kScale, image);
        const std::string name = std::string(scene.name) + "-" + std::string(Gradients::allCases()[scene.index].name());
        hb::bench::savePng("/tmp/render-scenes/" + name + ".png",
                           {image.data(), image.width(), image.height(), static_cast<std::ptrdiff_t>(image.stride())});
        QImage cleared(600, 600, QImage::Format_ARGB32_Premultiplied);
        qtDraw(cleared, *tree, true);
        QImage overGarbage(600, 600, QImage::Format_ARGB32_Premultiplied);
        // Any fill that is not transparent will do: if the tree covers every pixel opaquely,
        // drawing over it gives the same image as drawing after a clear.
        overGarbage.fill(qRgba(0x5A, 0x3C, 0x96, 0xC8));
        qtDraw(overGarbage, *tree, false);
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600);
        cairoDraw(surface, *tree);
        // The braces follow SceneChecks' field order: Qt's difference, Cairo's difference, then
        // whether the clear changes nothing.
        checks[scene.name] = {
            largestDifference(image, cleared.constBits(), cleared.bytesPerLine()),
            largestDifference(image, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface)),
            cleared == overGarbage};
        // cairoDraw's flush came before the pixels were read, and the surface is freed only after
        // the comparison.
        cairo_surface_destroy(surface);
    }
}

// Prints the medians table, the floors, the all-entries line, the targets with their verdicts, and
// the informational ratios. Every value comes through `get`, so a row that did not run shows as
// nan rather than stopping the table.
void printTable(const std::map<std::string, double> &m, const std::map<std::string, SceneChecks> &checks)
{
    // Missing keys give NaN, which carries through every ratio built on them.
    const auto get = [&](const std::string &k) {
        const auto found = m.find(k);
        return found == m.end() ? NAN : found->second;
    };
    const int cores = hb::render::detail::hardwareThreadCount();
    std::printf("\nMedians in ms. 1T: one thread; allT: up to %d threads. Rotating buffers: %zu MiB in all, twice the\n"
                "last-level cache (%zu MiB).\n",
                cores, RotatingMemory::instance().bytes() >> 20, RotatingMemory::lastLevelCacheBytes() >> 20);
    for (const auto &column : kColumns)
        std::printf("  %-15s %s\n", column.name, column.meaning);
    std::printf("%-8s", "scene");
    for (const auto &column : kColumns)
        std::printf(" %*s", std::max(8, int(std::strlen(column.name))), column.name);
    std::printf("\n");
    for (const int pixels : {600, 1800}) {
        for (const auto &scene : kScenes) {
            std::printf("%-3s %-4d", scene.name, pixels);
            for (const auto &column : kColumns) {
                std::printf(" %*.3f", std::max(8, int(std::strlen(column.name))),
                            get(key(column.name, scene.name, pixels)));
            }
            std::printf("\n");
        }
    }
    std::printf("\nFloors in ms (13 MB at 1800, 1.4 MB at 600)\n");
    for (const auto &floor : kFloors)
        std::printf("  %-15s %s\n", floor.name, floor.meaning);
    std::printf("%-8s", "size");
    for (const auto &floor : kFloors)
        std::printf(" %15s", floor.name);
    std::printf("\n");
    for (const int pixels : {600, 1800}) {
        std::printf("%-8d", pixels);
        for (const auto &floor : kFloors)
            std::printf(" %15.3f", get(floorKey(floor.name, pixels)));
        std::printf("\n");
    }
    std::printf("\nAll 180 webgradients entries at 1800 x 1800, ms: ours-allT %.1f, ours-1T %.1f, qt-allT %.1f, "
                "qt-allT+clear %.1f, qt-1T %.1f, cairo+clear %.1f\n",
                get("ours-allT/all180/1800"), get("ours-1T/all180/1800"), get("qt-allT/all180/1800"),
                get("qt-allT+clear/all180/1800"), get("qt-1T/all180/1800"), get("cairo+clear/all180/1800"));

    int met = 0;
    int missed = 0;
    int notRun = 0;
    // NaN is checked first: any comparison with NaN is false, so without this check a row that did
    // not run would print as MISSED.
    const auto line = [&](const std::string &what, double ratio, const char *target, bool isMet) {
        if (std::isnan(ratio)) {
            std::printf("  %-62s %7s  %-6s %s\n", what.c_str(), "-", target, "not run");
            ++notRun;
            return;
        }
        std::printf("  %-62s %7.2f  %-6s %s\n", what.c_str(), ratio, target, isMet ? "met" : "MISSED");
        ++(isMet ? met : missed);
    };
    // The target label keeps three characters of the limit: to_string(1.1) is "1.100000", printed
    // as "<= 1.1", and 2.0 as "<= 2.0".
    const auto atMost = [&](const std::string &what, double numerator, double denominator, double limit) {
        const double ratio = numerator / denominator;
        line(what, ratio, ("<= " + std::to_string(limit).substr(0, 3)).c_str(), ratio <= limit);
    };
    // The limit is printed as an integer: 3.0 shows as ">= 3".
    const auto atLeast = [&](const std::string &what, double numerator, double denominator, double limit) {
        const double ratio = numerator / denominator;
        line(what, ratio, (">= " + std::to_string(int(limit))).c_str(), ratio >= limit);
    };
    std::printf("\nTargets (ratio of medians, target, verdict); the scene targets hold at both sizes\n");
    for (const int pixels : {600, 1800}) {
        std::printf(" at %d x %d\n", pixels, pixels);
        const auto at = [&](const char *what, const char *scene) { return get(key(what, scene, pixels)); };
        const auto floor = [&](const char *what) { return get(floorKey(what, pixels)); };
        // For S1 and S2, one-thread drawing is held to within 10% of a plain memset of the same
        // bytes, once with both in the cache and once with both out of it.
        for (const char *scene : {"S1", "S2"}) {
            atMost(std::string(scene) + " one thread: ours-1T / memset-1T (both reused)", at("ours-1T", scene),
                   floor("memset-1T"), 1.1);
            atMost(std::string(scene) + " one thread: ours-1T-rot / memset-1T-rot (both rotating)",
                   at("ours-1T-rot", scene), floor("memset-1T-rot"), 1.1);
        }
        // For S3 and S4, Qt on one thread must take at least 2 or 4 times as long as ours, with
        // both our widest kernels and the AVX2 kernels.
        for (const auto &[scene, factor] : {std::pair{"S3", 2.0}, std::pair{"S4", 4.0}}) {
            atLeast(std::string(scene) + " one thread: qt-1T / ours-1T (widest kernels)", at("qt-1T", scene),
                    at("ours-1T", scene), factor);
            atLeast(std::string(scene) + " one thread: qt-1T / ours-1T-avx2", at("qt-1T", scene),
                    at("ours-1T-avx2", scene), factor);
        }
        // With all cores, Qt without the clear must take at least twice as long as ours for every
        // scene.
        for (const auto &scene : kScenes) {
            atLeast(std::string(scene.name) + " all cores: qt-allT / ours-allT (Qt without the clear)",
                    at("qt-allT", scene.name), at("ours-allT", scene.name), 2.0);
        }
        for (const char *scene : {"S1", "S2", "S3"}) {
            atMost(std::string(scene) + " all cores: ours-allT-rot / memset-allT-rot (both rotating)",
                   at("ours-allT-rot", scene), floor("memset-allT-rot"), 2.0);
        }
    }
    // These three targets exist only at 1800, the size the all-entries and save rows use.
    std::printf(" at 1800 x 1800\n");
    atLeast("all 180: qt-allT / ours-allT (Qt without the clear)", get("qt-allT/all180/1800"),
            get("ours-allT/all180/1800"), 3.0);
    atLeast("save S4: Qt draw + QImage::save / ours draw + savePng", get("save-qt/S4/1800"), get("save-ours/S4/1800"),
            3.0);
    // fileSizes holds byte counts as unsigned integers; they are converted to double so the ratio
    // is not an integer division.
    atMost("save S4: file size ours / QImage::save", double(fileSizes["ours"]), double(fileSizes["qt"]), 1.3);
    // Rows whose data is missing count toward "not run", not toward "missed".
    std::printf(" %d met, %d missed, %d not run\n", met, missed, notRun);

    // Ratios only, with no verdict; a missing row prints as nan.
    std::printf("\nFor information (not targets)\n");
    for (const int pixels : {600, 1800}) {
        const auto at = [&](const char *what, const char *scene) { return get(key(what, scene, pixels)); };
        const auto floor = [&](const char *what) { return get(floorKey(what, pixels)); };
        std::printf(" at %d x %d\n", pixels, pixels);
        for (const char *scene : {"S1", "S2", "S3"}) {
            std::printf("  %s ours-allT / memset-allT (both reused) %.2f; ours-allT / memset-allT-rot %.2f\n", scene,
                        at("ours-allT", scene) / floor("memset-allT"),
                        at("ours-allT", scene) / floor("memset-allT-rot"));
        }
        for (const auto &scene : kScenes) {
            std::printf("  %s after 5 ms idle: qt-idle / ours-idle %.2f; ours-idle / ours-allT %.2f; "
                        "qt-allT+clear / ours-allT %.2f\n",
                        scene.name, at("qt-idle", scene.name) / at("ours-idle", scene.name),
                        at("ours-idle", scene.name) / at("ours-allT", scene.name),
                        at("qt-allT+clear", scene.name) / at("ours-allT", scene.name));
        }
    }
    std::printf(" AVX-512 against AVX2 (time on AVX2 / time on the widest; above 1 means AVX-512 pays)\n");
    for (const int pixels : {600, 1800}) {
        for (const auto &scene : kScenes) {
            std::printf("  %s %4d  one thread %.2f  all cores %.2f\n", scene.name, pixels,
                        get(key("ours-1T-avx2", scene.name, pixels)) / get(key("ours-1T", scene.name, pixels)),
                        get(key("ours-allT-avx2", scene.name, pixels)) / get(key("ours-allT", scene.name, pixels)));
        }
    }
    std::printf(" Row shortcuts (time with them off / time with them on, one thread)\n");
    for (const int pixels : {600, 1800}) {
        for (const auto &scene : kScenes) {
            std::printf("  %s %4d  %.2f\n", scene.name, pixels,
                        get(key("ours-1T-draw", scene.name, pixels)) / get(key("ours-1T", scene.name, pixels)));
        }
    }
    std::printf(" Small images at pixel ratio 1, ms: one thread, all cores back to back, all cores after 5 ms idle\n"
                "  (the ratios are to one thread; below 1 means sharing the call pays)\n");
    for (const int side : kSmallSides) {
        for (const auto &scene : kScenes) {
            const double one = get(key("small-1T", scene.name, side));
            const double all = get(key("small-allT", scene.name, side));
            const double idle = get(key("small-idle", scene.name, side));
            std::printf("  %s %4d  1T %.4f  allT %.4f (%.2f)  idle %.4f (%.2f)\n", scene.name, side, one, all,
                        all / one, idle, idle / one);
        }
    }
    // Both times come from the all-cores rows, so the ratio shows what Qt's clear costs on top of
    // its drawing.
    std::printf(" all 180 qt-allT+clear / ours-allT %.2f (the clear's share of Qt's time)\n",
                get("qt-allT+clear/all180/1800") / get("ours-allT/all180/1800"));
    std::printf(" save S4 file sizes: ours %ju bytes, QImage::save %ju bytes (of our pixels: %ju bytes)\n",
                fileSizes["ours"], fileSizes["qt"], fileSizes["ours-by-qt"]);
    std::printf("\nAt 600 x 600: largest channel difference from ours (ours is within 1 of exact); does the clear\n"
                "change any pixel of Qt's drawing?\n");
    // The map is ordered by scene label, so S1 to S4 print in order.
    for (const auto &[scene, check] : checks) {
        std::printf("  %s: Qt %d/255, Cairo %d/255; clear changes a pixel: %s\n", scene.c_str(), check.qtDifference,
                    check.cairoDifference, check.clearChangesNothing ? "no" : "YES");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // The save benchmarks write here, and their file sizes are read after their loops.
    std::filesystem::create_directories(kOutput);
    std::map<std::string, SceneChecks> checks;
    // The scene PNGs and the checks are made once, before any benchmark runs.
    writeScenesAndChecks(checks);
    // The allocation and the write of at least 256 MiB land here.
    RotatingMemory::instance();  // made before timing starts
    registerBenchmarks();
    // Repetitions of different benchmarks are interleaved at random, so that a slow spell of a
    // shared machine does not land on one contender alone. A flag given on the command line wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // The flag goes right after the program name and before the user's flags. `interleave` is a
    // local whose buffer must stay alive while Initialize parses the arguments.
    std::vector<char *> arguments{argv[0], interleave.data()};
    for (int index = 1; index < argc; ++index)
        arguments.push_back(argv[index]);
    // Initialize takes the count by pointer and may shrink it as it removes the flags it
    // recognises.
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints after every benchmark has reported, so the reporter's medians are complete.
    printTable(reporter.medians, checks);
    benchmark::Shutdown();
    return 0;
}
