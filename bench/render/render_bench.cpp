// Our renderer against the 2D engines an app would use, in one run: Qt's raster engine as an app
// calls it and kept on one thread, Cairo, and the memory floor (memset of the same buffer; and with
// streaming stores, which bypass the cache, for comparison). Ends
// with a table of medians and the ratios the renderer is held to, and the save path (draw, PNG,
// write) against Qt drawing and QImage::save. Writes the four scenes at 600 × 600 as PNG files to
// /tmp/render-scenes/ for a look.

#include "catalogs/webgradients/gradients.h"
#include "platform/png/png.h"
#include "platform/render/detail/thread_pool.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <emmintrin.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using hb::Gradients;
using hb::graphics::BlendMode;
using hb::graphics::GradientLayer;
using hb::graphics::GradientLayerType;
using hb::graphics::Layer;
using hb::graphics::Size;

constexpr double kScale = 3.0;  // the points sizes below are 200 and 600: 600 and 1800 pixels

struct Scene {
    const char* name;
    std::size_t index;
};
constexpr Scene kScenes[] = {{"S1", 1}, {"S2", 71}, {"S3", 26}, {"S4", 70}};

std::shared_ptr<Layer> sizedTree(std::size_t index, double points)
{
    auto root = Gradients::allCases()[index].layer();
    const Size size{points, points};
    root->setFrame({{0, 0}, size});
    for (const auto& sublayer : root->sublayers()) sublayer->setFrame({{0, 0}, size});
    return root;
}

// Stops clipped to 0..1 for engines that ignore stops outside it: colours at 0 and 1 interpolated.
struct PeerStop {
    double position;
    double rgba[4];
};

std::vector<PeerStop> peerStops(const GradientLayer& layer)
{
    const auto& colours = layer.colors();
    std::vector<PeerStop> stops;
    if (colours.empty()) return stops;
    const auto& locations = layer.locations();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double even = colours.size() == 1 ? 0.0 : double(i) / double(colours.size() - 1);
        const double at = locations && locations->size() == colours.size() ? (*locations)[i] : even;
        stops.push_back({at, {colours[i].red(), colours[i].green(), colours[i].blue(), colours[i].alpha()}});
    }
    std::stable_sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.position < b.position; });
    // Copied out in a loop: GCC 12 warns about front() on a vector it cannot prove non-empty.
    PeerStop firstStop{};
    PeerStop lastStop{};
    bool isFirst = true;
    for (const auto& stop : stops) {
        if (isFirst) firstStop = stop;
        isFirst = false;
        lastStop = stop;
    }
    const auto colourAt = [&](double t) {
        PeerStop result{t, {}};
        if (t <= firstStop.position) { std::copy(firstStop.rgba, firstStop.rgba + 4, result.rgba); return result; }
        if (t >= lastStop.position) { std::copy(lastStop.rgba, lastStop.rgba + 4, result.rgba); return result; }
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            if (t >= stops[k].position && t < stops[k + 1].position) {
                const double f = (t - stops[k].position) / (stops[k + 1].position - stops[k].position);
                for (int c = 0; c < 4; ++c) result.rgba[c] = stops[k].rgba[c] + f * (stops[k + 1].rgba[c] - stops[k].rgba[c]);
            }
        }
        return result;
    };
    std::vector<PeerStop> clipped{colourAt(0.0)};
    for (const auto& stop : stops) {
        if (stop.position > 0.0 && stop.position < 1.0) clipped.push_back(stop);
    }
    clipped.push_back(colourAt(1.0));
    return clipped;
}

// ---- Qt, as an app would call it --------------------------------------------------------------

QPainter::CompositionMode qtMode(const Layer& layer)
{
    if (layer.backgroundFilters().empty()) return QPainter::CompositionMode_SourceOver;
    switch (layer.backgroundFilters().front().mode) {
    case BlendMode::multiply: return QPainter::CompositionMode_Multiply;
    case BlendMode::screen: return QPainter::CompositionMode_Screen;
    case BlendMode::overlay: return QPainter::CompositionMode_Overlay;
    case BlendMode::lighten: return QPainter::CompositionMode_Lighten;
    case BlendMode::softLight: return QPainter::CompositionMode_SoftLight;
    case BlendMode::colorBurn: return QPainter::CompositionMode_ColorBurn;
    }
    return QPainter::CompositionMode_SourceOver;
}

void qtDrawLayer(QPainter& painter, const Layer& layer, double offsetX, double offsetY)
{
    const auto& b = layer.bounds();
    const QRectF rect((b.origin.x + offsetX) * kScale, (b.origin.y + offsetY) * kScale, b.size.width * kScale,
                      b.size.height * kScale);
    if (const auto& background = layer.backgroundColor()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect, QColor::fromRgbF(float(background->red()), float(background->green()),
                                                float(background->blue()), float(background->alpha())));
    }
    if (const auto* gradient = layer.asGradientLayer(); gradient && !gradient->colors().empty()) {
        QGradientStops stops;
        for (const auto& stop : peerStops(*gradient)) {
            stops.append({stop.position, QColor::fromRgbF(float(stop.rgba[0]), float(stop.rgba[1]), float(stop.rgba[2]),
                                                          float(stop.rgba[3]))});
        }
        const auto s = gradient->startPoint();
        const auto e = gradient->endPoint();
        QBrush brush;
        if (gradient->type() == GradientLayerType::radial) {
            QRadialGradient radial(QPointF(0, 0), 1.0);
            radial.setStops(stops);
            brush = QBrush(radial);
            const double rx = std::max(std::abs(e.x - s.x), 1e-9);
            const double ry = std::max(std::abs(e.y - s.y), 1e-9);
            brush.setTransform(QTransform::fromTranslate(rect.x() + s.x * rect.width(), rect.y() + s.y * rect.height())
                                   .scale(rx * rect.width(), ry * rect.height()));
        } else {
            QLinearGradient linear(QPointF(s.x, s.y), QPointF(e.x, e.y));
            linear.setStops(stops);
            brush = QBrush(linear);
            brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()).scale(rect.width(), rect.height()));
        }
        painter.setCompositionMode(qtMode(*gradient));
        painter.fillRect(rect, brush);
    }
    for (const auto& sublayer : layer.sublayers()) {
        qtDrawLayer(painter, *sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                    offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y);
    }
}

// A QImage starts uninitialised, so an app clears it before painting layers that may be
// translucent; `clear` false leaves that out, to show what the clear itself costs Qt.
void qtDraw(QImage& image, const Layer& root, bool clear = true)
{
    if (clear) image.fill(Qt::transparent);
    QPainter painter(&image);
    qtDrawLayer(painter, root, 0.0, 0.0);
}

// Qt 6.4's raster engine spreads large fills over QThreadPool::globalInstance(), except when it is
// already running on one of that pool's threads: drawing from inside a pool task keeps it on one.
template <typename Function>
void onOneQtThread(Function function)
{
    QThreadPool::globalInstance()->start(function);
    QThreadPool::globalInstance()->waitForDone();
}

// ---- Cairo ------------------------------------------------------------------------------------

cairo_operator_t cairoOperator(const Layer& layer)
{
    if (layer.backgroundFilters().empty()) return CAIRO_OPERATOR_OVER;
    switch (layer.backgroundFilters().front().mode) {
    case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::softLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::colorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    }
    return CAIRO_OPERATOR_OVER;
}

void cairoDrawLayer(cairo_t* cr, const Layer& layer, double offsetX, double offsetY)
{
    const auto& b = layer.bounds();
    const double x = (b.origin.x + offsetX) * kScale;
    const double y = (b.origin.y + offsetY) * kScale;
    const double w = b.size.width * kScale;
    const double h = b.size.height * kScale;
    if (const auto& background = layer.backgroundColor()) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, background->red(), background->green(), background->blue(), background->alpha());
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    if (const auto* gradient = layer.asGradientLayer(); gradient && !gradient->colors().empty()) {
        const auto s = gradient->startPoint();
        const auto e = gradient->endPoint();
        cairo_pattern_t* pattern;
        cairo_matrix_t matrix;
        if (gradient->type() == GradientLayerType::radial) {
            pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            const double rx = std::max(std::abs(e.x - s.x), 1e-9);
            const double ry = std::max(std::abs(e.y - s.y), 1e-9);
            // The pattern matrix maps user space to pattern space: the inverse of placing the unit circle.
            cairo_matrix_init_scale(&matrix, 1.0 / (rx * w), 1.0 / (ry * h));
            cairo_matrix_translate(&matrix, -(x + s.x * w), -(y + s.y * h));
        } else {
            pattern = cairo_pattern_create_linear(s.x, s.y, e.x, e.y);
            cairo_matrix_init_scale(&matrix, 1.0 / w, 1.0 / h);
            cairo_matrix_translate(&matrix, -x, -y);
        }
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        for (const auto& stop : peerStops(*gradient)) {
            cairo_pattern_add_color_stop_rgba(pattern, stop.position, stop.rgba[0], stop.rgba[1], stop.rgba[2], stop.rgba[3]);
        }
        cairo_set_operator(cr, cairoOperator(*gradient));
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    for (const auto& sublayer : layer.sublayers()) {
        cairoDrawLayer(cr, *sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                       offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y);
    }
}

void cairoDraw(cairo_surface_t* surface, const Layer& root)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairoDrawLayer(cr, root, 0.0, 0.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// ---- benchmarks -------------------------------------------------------------------------------

int pixelsFor(double points) { return static_cast<int>(points * kScale); }

void oursScene(benchmark::State& state, std::size_t index, double points, int threads)
{
    const auto tree = sizedTree(index, points);
    hb::render::Image image;
    for (auto _ : state) {
        hb::render::render(*tree, {points, points}, kScale, image, {.threadCount = threads});
        benchmark::DoNotOptimize(image.data());
    }
}

void qtScene(benchmark::State& state, std::size_t index, double points, bool oneThread, bool clear = true)
{
    const auto tree = sizedTree(index, points);
    QImage image(pixelsFor(points), pixelsFor(points), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (auto _ : state) {
        if (oneThread) {
            onOneQtThread([&] { qtDraw(image, *tree, clear); });
        } else {
            qtDraw(image, *tree, clear);
        }
        benchmark::DoNotOptimize(image.bits());
    }
}

void cairoScene(benchmark::State& state, std::size_t index, double points)
{
    const auto tree = sizedTree(index, points);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(points), pixelsFor(points));
    for (auto _ : state) {
        cairoDraw(surface, *tree);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

void memsetBuffer(benchmark::State& state, double points, int threads)
{
    const auto side = static_cast<std::size_t>(pixelsFor(points));
    const std::size_t bytes = side * side * 4;
    std::vector<std::uint8_t> buffer(bytes, 1);
    const int chunks = threads == 1 ? 1 : threads * 8;
    for (auto _ : state) {
        hb::render::detail::parallelFor(chunks, threads, [&](int chunk) {
            const std::size_t begin = bytes * std::size_t(chunk) / std::size_t(chunks);
            const std::size_t end = bytes * std::size_t(chunk + 1) / std::size_t(chunks);
            std::memset(buffer.data() + begin, 0x5A, end - begin);
        });
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

// The same with streaming stores, which bypass the caches: what writing the image would cost if
// the image did not stay in the cache between repetitions (it does here: 13 MB fits in L3).
void streamingMemset(benchmark::State& state, double points, int threads)
{
    const auto side = static_cast<std::size_t>(pixelsFor(points));
    const std::size_t bytes = side * side * 4;
    const std::unique_ptr<void, decltype(&std::free)> storage(std::aligned_alloc(64, bytes), &std::free);
    auto* const buffer = static_cast<__m128i*>(storage.get());
    const std::size_t vectors = bytes / sizeof(__m128i);
    const int chunks = threads == 1 ? 1 : threads * 8;
    for (auto _ : state) {
        hb::render::detail::parallelFor(chunks, threads, [&](int chunk) {
            const std::size_t begin = vectors * std::size_t(chunk) / std::size_t(chunks);
            const std::size_t end = vectors * std::size_t(chunk + 1) / std::size_t(chunks);
            const __m128i value = _mm_set1_epi8(0x5A);
            for (std::size_t index = begin; index < end; ++index) _mm_stream_si128(&buffer[index], value);
            _mm_sfence();
        });
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
}

constexpr double kAllPoints = 600.0;

void oursAll(benchmark::State& state, int threads)
{
    std::vector<std::shared_ptr<Layer>> trees;
    for (std::size_t i = 0; i < Gradients::count; ++i) trees.push_back(sizedTree(i, kAllPoints));
    hb::render::Image image;
    for (auto _ : state) {
        for (const auto& tree : trees) {
            hb::render::render(*tree, {kAllPoints, kAllPoints}, kScale, image, {.threadCount = threads});
            benchmark::DoNotOptimize(image.data());
        }
    }
}

void qtAll(benchmark::State& state, bool oneThread)
{
    std::vector<std::shared_ptr<Layer>> trees;
    for (std::size_t i = 0; i < Gradients::count; ++i) trees.push_back(sizedTree(i, kAllPoints));
    QImage image(pixelsFor(kAllPoints), pixelsFor(kAllPoints), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto drawAll = [&] {
            for (const auto& tree : trees) qtDraw(image, *tree);
        };
        if (oneThread) onOneQtThread(drawAll); else drawAll();
        benchmark::DoNotOptimize(image.bits());
    }
}

void cairoAll(benchmark::State& state)
{
    std::vector<std::shared_ptr<Layer>> trees;
    for (std::size_t i = 0; i < Gradients::count; ++i) trees.push_back(sizedTree(i, kAllPoints));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(kAllPoints), pixelsFor(kAllPoints));
    for (auto _ : state) {
        for (const auto& tree : trees) cairoDraw(surface, *tree);
    }
    cairo_surface_destroy(surface);
}

const std::filesystem::path kOutput = "/tmp/render-bench";
std::map<std::string, std::uintmax_t> fileSizes;

// The app's save: a fresh tree and a fresh image every time, drawn, encoded and written.
void oursSave(benchmark::State& state)
{
    const auto path = kOutput / "s4-ours.png";
    for (auto _ : state) {
        const auto tree = sizedTree(70, 600.0);
        hb::render::Image image;
        hb::render::render(*tree, {600.0, 600.0}, kScale, image);
        const auto error = hb::png::writeFile(path, {image.data(), image.width(), image.height(),
                                                     static_cast<std::ptrdiff_t>(image.stride())});
        if (error) state.SkipWithError("PNG write failed");
    }
    fileSizes["ours"] = std::filesystem::file_size(path);
}

void qtSave(benchmark::State& state)
{
    const auto path = kOutput / "s4-qt.png";
    for (auto _ : state) {
        const auto tree = sizedTree(70, 600.0);
        QImage image(1800, 1800, QImage::Format_ARGB32_Premultiplied);
        qtDraw(image, *tree);
        if (!image.save(QString::fromStdString(path.string()))) state.SkipWithError("QImage::save failed");
    }
    fileSizes["qt"] = std::filesystem::file_size(path);

    // The same encoder on our pixels, to tell the encoder's share of a size difference from the
    // drawing's (Qt's gradients repeat colours from a lookup table, which compresses better).
    const auto tree = sizedTree(70, 600.0);
    hb::render::Image ours;
    hb::render::render(*tree, {600.0, 600.0}, kScale, ours);
    const QImage wrapped(ours.data(), ours.width(), ours.height(), static_cast<qsizetype>(ours.stride()),
                         QImage::Format_RGBA8888_Premultiplied);
    const auto oursByQt = kOutput / "s4-ours-saved-by-qt.png";
    wrapped.save(QString::fromStdString(oursByQt.string()));
    fileSizes["ours-by-qt"] = std::filesystem::file_size(oursByQt);
}

// ---- the table --------------------------------------------------------------------------------

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.aggregate_name == "median") {
                std::string name = run.run_name.function_name;
                medians[name] = run.GetAdjustedRealTime();  // in milliseconds, the unit every benchmark here uses
            }
        }
    }
    std::map<std::string, double> medians;  // milliseconds, by benchmark name
};

std::string key(const std::string& what, const std::string& scene, int pixels)
{
    return what + "/" + scene + "/" + std::to_string(pixels);
}

void registerBenchmarks()
{
    const auto setup = [](benchmark::internal::Benchmark* b, int repetitions) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1)->Repetitions(repetitions)->ReportAggregatesOnly(true);
    };
    for (const double points : {200.0, 600.0}) {
        const int pixels = pixelsFor(points);
        setup(benchmark::RegisterBenchmark(("memset-1/" + std::to_string(pixels)).c_str(),
                                           [=](benchmark::State& s) { memsetBuffer(s, points, 1); }), 9);
        setup(benchmark::RegisterBenchmark(("memset-all/" + std::to_string(pixels)).c_str(),
                                           [=](benchmark::State& s) { memsetBuffer(s, points, 0 + hb::render::detail::hardwareThreadCount()); }), 9);
        setup(benchmark::RegisterBenchmark(("memset-stream-1/" + std::to_string(pixels)).c_str(),
                                           [=](benchmark::State& s) { streamingMemset(s, points, 1); }), 5);
        setup(benchmark::RegisterBenchmark(("memset-stream-all/" + std::to_string(pixels)).c_str(),
                                           [=](benchmark::State& s) { streamingMemset(s, points, hb::render::detail::hardwareThreadCount()); }), 5);
        for (const auto& scene : kScenes) {
            const std::size_t index = scene.index;
            setup(benchmark::RegisterBenchmark(key("ours-1", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { oursScene(s, index, points, 1); }), 9);
            setup(benchmark::RegisterBenchmark(key("ours-all", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { oursScene(s, index, points, 0); }), 9);
            setup(benchmark::RegisterBenchmark(key("qt", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { qtScene(s, index, points, false); }), 9);
            setup(benchmark::RegisterBenchmark(key("qt-1", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { qtScene(s, index, points, true); }), 9);
            setup(benchmark::RegisterBenchmark(key("qt-noclear", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { qtScene(s, index, points, false, false); }), 9);
            setup(benchmark::RegisterBenchmark(key("cairo", scene.name, pixels).c_str(),
                                               [=](benchmark::State& s) { cairoScene(s, index, points); }), 5);
        }
    }
    setup(benchmark::RegisterBenchmark("ours-all/all180/1800", [](benchmark::State& s) { oursAll(s, 0); }), 5);
    setup(benchmark::RegisterBenchmark("ours-1/all180/1800", [](benchmark::State& s) { oursAll(s, 1); }), 3);
    setup(benchmark::RegisterBenchmark("qt/all180/1800", [](benchmark::State& s) { qtAll(s, false); }), 5);
    setup(benchmark::RegisterBenchmark("qt-1/all180/1800", [](benchmark::State& s) { qtAll(s, true); }), 3);
    setup(benchmark::RegisterBenchmark("cairo/all180/1800", [](benchmark::State& s) { cairoAll(s); }), 3);
    setup(benchmark::RegisterBenchmark("save-ours/S4/1800", oursSave), 7);
    setup(benchmark::RegisterBenchmark("save-qt/S4/1800", qtSave), 7);
}

// Largest channel difference between a peer's drawing and ours, at 600 × 600. Ours is within 1/255
// of the exact values, so this is the peer's error to within 1.
int largestDifference(const hb::render::Image& ours, const std::uint8_t* bgra, std::ptrdiff_t stride)
{
    int largest = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const auto p = ours.pixel(x, y);
            const std::uint8_t* q = bgra + y * stride + x * 4;
            largest = std::max({largest, std::abs(p.blue - q[0]), std::abs(p.green - q[1]), std::abs(p.red - q[2]),
                                std::abs(p.alpha - q[3])});
        }
    }
    return largest;
}

void writeScenesAndDifferences(std::map<std::string, std::pair<int, int>>& differences)
{
    std::filesystem::create_directories("/tmp/render-scenes");
    for (const auto& scene : kScenes) {
        const auto tree = sizedTree(scene.index, 200.0);
        hb::render::Image image;
        hb::render::render(*tree, {200.0, 200.0}, kScale, image);
        const std::string name = std::string(scene.name) + "-" + std::string(Gradients::allCases()[scene.index].name());
        hb::png::writeFile("/tmp/render-scenes/" + name + ".png",
                           {image.data(), image.width(), image.height(), static_cast<std::ptrdiff_t>(image.stride())});
        QImage qt(600, 600, QImage::Format_ARGB32_Premultiplied);
        qtDraw(qt, *tree);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600);
        cairoDraw(surface, *tree);
        differences[scene.name] = {largestDifference(image, qt.constBits(), qt.bytesPerLine()),
                                   largestDifference(image, cairo_image_surface_get_data(surface),
                                                     cairo_image_surface_get_stride(surface))};
        cairo_surface_destroy(surface);
    }
}

void printTable(const std::map<std::string, double>& m, const std::map<std::string, std::pair<int, int>>& differences)
{
    const auto get = [&](const std::string& k) {
        const auto found = m.find(k);
        return found == m.end() ? NAN : found->second;
    };
    std::printf("\nMedians in ms (threads: ours-all and memset-all use up to %d). qt and qt-1 clear the QImage first, as\n"
                "an app must before painting layers that may be translucent; qt-noclear leaves that out (as called).\n",
                hb::render::detail::hardwareThreadCount());
    std::printf("%-10s %8s %8s %8s %8s %10s %8s %9s %9s\n", "scene", "ours-1", "ours-all", "qt", "qt-1", "qt-noclear",
                "cairo", "memset-1", "memset-all");
    for (const int pixels : {600, 1800}) {
        for (const auto& scene : kScenes) {
            std::printf("%-3s %-6d %8.3f %8.3f %8.3f %8.3f %10.3f %8.3f %9.3f %9.3f\n", scene.name, pixels,
                        get(key("ours-1", scene.name, pixels)), get(key("ours-all", scene.name, pixels)),
                        get(key("qt", scene.name, pixels)), get(key("qt-1", scene.name, pixels)),
                        get(key("qt-noclear", scene.name, pixels)), get(key("cairo", scene.name, pixels)),
                        get("memset-1/" + std::to_string(pixels)), get("memset-all/" + std::to_string(pixels)));
        }
    }
    for (const int pixels : {600, 1800}) {
        std::printf("memset with streaming stores at %d: %.3f one thread, %.3f all cores\n", pixels,
                    get("memset-stream-1/" + std::to_string(pixels)), get("memset-stream-all/" + std::to_string(pixels)));
    }
    std::printf("%-10s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "all180", get("ours-1/all180/1800"), get("ours-all/all180/1800"),
                get("qt/all180/1800"), get("qt-1/all180/1800"), get("cairo/all180/1800"));

    const auto line = [](const std::string& what, double ratio, const char* target, bool met) {
        std::printf("  %-44s %7.2f  %-8s %s\n", what.c_str(), ratio, target, met ? "met" : "MISSED");
    };
    // The scene targets hold at both sizes.
    for (const int pixels : {600, 1800}) {
        std::printf("\nTargets at %d x %d (ratio, target, verdict)\n", pixels, pixels);
        const auto at = [&](const char* what, const char* scene) { return get(key(what, scene, pixels)); };
        const double memset1 = get("memset-1/" + std::to_string(pixels));
        const double memsetAll = get("memset-all/" + std::to_string(pixels));
        line("S1 ours-1 / memset-1", at("ours-1", "S1") / memset1, "<= 1.1", at("ours-1", "S1") / memset1 <= 1.1);
        for (const char* scene : {"S2", "S3"}) {
            const double r = at("qt-1", scene) / at("ours-1", scene);
            line(std::string(scene) + " qt-1 / ours-1", r, ">= 2", r >= 2.0);
        }
        line("S4 qt-1 / ours-1", at("qt-1", "S4") / at("ours-1", "S4"), ">= 4",
             at("qt-1", "S4") / at("ours-1", "S4") >= 4.0);
        for (const auto& scene : kScenes) {
            const double r = at("qt", scene.name) / at("ours-all", scene.name);
            const bool s4 = std::string(scene.name) == "S4";
            line(std::string(scene.name) + " qt / ours-all", r, s4 ? ">= 4" : ">= 2", r >= (s4 ? 4.0 : 2.0));
        }
        for (const char* scene : {"S1", "S2", "S3"}) {
            const double r = at("ours-all", scene) / memsetAll;
            line(std::string(scene) + " ours-all / memset-all", r, "<= 2", r <= 2.0);
        }
    }
    std::printf("\nAt 1800 x 1800\n");
    const double all = get("qt/all180/1800") / get("ours-all/all180/1800");
    line("all 180: qt / ours-all", all, ">= 3", all >= 3.0);
    const double save = get("save-qt/S4/1800") / get("save-ours/S4/1800");
    std::printf("\nSave path S4 1800 x 1800: ours %.2f ms, Qt + QImage::save %.2f ms\n", get("save-ours/S4/1800"),
                get("save-qt/S4/1800"));
    line("save: qt / ours", save, ">= 3", save >= 3.0);
    const double sizeRatio = double(fileSizes["ours"]) / double(fileSizes["qt"]);
    std::printf("  file sizes: ours %ju bytes, QImage::save %ju bytes (of our pixels: %ju bytes)\n", fileSizes["ours"],
                fileSizes["qt"], fileSizes["ours-by-qt"]);
    line("file size: ours / qt", sizeRatio, "<= 1.3", sizeRatio <= 1.3);
    std::printf("\nLargest channel difference from ours at 600 x 600 (ours is within 1 of exact)\n");
    for (const auto& [scene, pair] : differences) {
        std::printf("  %s: Qt %d/255, Cairo %d/255\n", scene.c_str(), pair.first, pair.second);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::create_directories(kOutput);
    std::map<std::string, std::pair<int, int>> differences;
    writeScenesAndDifferences(differences);
    registerBenchmarks();
    // Repetitions of different benchmarks are interleaved at random, so that a slow spell of a
    // shared machine does not land on one contender alone. A flag given on the command line wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments{argv[0], interleave.data()};
    for (int index = 1; index < argc; ++index) arguments.push_back(argv[index]);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter.medians, differences);
    benchmark::Shutdown();
    return 0;
}
