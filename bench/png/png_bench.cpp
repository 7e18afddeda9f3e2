// PNG encoding of 1800x1800 gradients: our encoder (zlib in parallel strips) at several levels, on
// all cores and on one thread, against QImage::save at its defaults, libpng (zlib 1 and 6 with the
// Up filter, zlib 6 with adaptive filters) and libdeflate over the whole image on one thread.
// Every encoder starts from the same premultiplied pixels and includes unpremultiplying in its time.
//
// Two kinds of scene: gradients made here (QImage::save gets the very same pixels), and catalog
// entries drawn by our renderer, where QImage::save gets what Qt's QPainter draws for the entry, as
// an app built on Qt would save, and also our pixels. Before the timed rows, every webgradients
// entry at 600x600 is encoded once by each and the file sizes summed.
//
//   png_bench [--benchmark_filter=...]     prints Google Benchmark's rows, then a summary table.
#include "catalogs/webgradients/gradients.h"
#include "drawing/png/encoder_p.h"
#include "drawing/png/png.h"
#include "drawing/png/unpremultiply_p.h"
#include "drawing/render/renderer.h"
#include "qt_peer.h"
#include "save_png.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int imageSide = 1800;

struct Image {
    int width = imageSide;
    int height = imageSide;
    std::vector<std::uint8_t> pixels;  // premultiplied RGBA, packed rows

    hb::png::PremultipliedRgbaView view() const { return {pixels.data(), width, height, std::ptrdiff_t{width} * 4}; }
};

std::uint8_t quantise(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// A two-colour gradient at 135 degrees, like most catalog entries.
Image diagonalGradient()
{
    Image image;
    image.pixels.resize(std::size_t{imageSide} * imageSide * 4);
    const double from[3] = {0xfc / 255.0, 0xcb / 255.0, 0x90 / 255.0};
    const double to[3] = {0xd5 / 255.0, 0x7e / 255.0, 0xeb / 255.0};
    for (int y = 0; y < imageSide; ++y) {
        for (int x = 0; x < imageSide; ++x) {
            const double t = ((x + 0.5) + (y + 0.5)) / (2.0 * imageSide);
            std::uint8_t *out = &image.pixels[(std::size_t(y) * imageSide + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = quantise(from[c] + (to[c] - from[c]) * t);
            }
            out[3] = 255;
        }
    }
    return image;
}

// A vertical three-stop gradient multiplied by an elliptical falloff: the look of a blended
// multi-layer entry, with colour changing in both directions.
Image layeredGradient()
{
    Image image;
    image.pixels.resize(std::size_t{imageSide} * imageSide * 4);
    const double stops[3][3] = {{0.29, 0.56, 0.89}, {0.96, 0.75, 0.82}, {0.99, 0.95, 0.78}};
    for (int y = 0; y < imageSide; ++y) {
        const double v = (y + 0.5) / imageSide;
        const int segment = v < 0.5 ? 0 : 1;
        const double local = v < 0.5 ? v * 2.0 : (v - 0.5) * 2.0;
        for (int x = 0; x < imageSide; ++x) {
            const double dx = ((x + 0.5) / imageSide - 0.3) / 0.8;
            const double dy = (v - 0.2) / 0.6;
            const double falloff = 0.55 + 0.45 * std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            std::uint8_t *out = &image.pixels[(std::size_t(y) * imageSide + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                const double base = stops[segment][c] + (stops[segment + 1][c] - stops[segment][c]) * local;
                out[c] = quantise(base * falloff);
            }
            out[3] = 255;
        }
    }
    return image;
}

// ---- catalog entries, drawn by our renderer and by QPainter ----------------------------------

using hb::bench::qtDrawLayer;
using hb::graphics::GradientLayer;
using hb::graphics::Layer;

std::shared_ptr<Layer> sizedTree(std::size_t index, int pixels)
{
    auto root = hb::Gradients::allCases()[index].layer();
    const hb::graphics::Size size{pixels / 3.0, pixels / 3.0};
    root->setFrame({{0, 0}, size});
    for (const auto &sublayer : root->sublayers()) {
        sublayer->setFrame({{0, 0}, size});
    }
    return root;
}

Image drawnByUs(const Layer &root, int pixels)
{
    hb::render::Image drawn;
    hb::render::render(root, {pixels / 3.0, pixels / 3.0}, 3.0, drawn);
    Image image{pixels, pixels, {}};
    image.pixels.assign(drawn.data(), drawn.data() + drawn.byteCount());
    return image;
}

QImage drawnByQt(const Layer &root, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    qtDrawLayer(painter, root, QRectF(0, 0, pixels, pixels));
    return image;
}

struct Scene {
    std::string name;
    Image image;
    QImage qimage;  // what QImage::save is given: the same pixels, or Qt's drawing of the entry
    bool drawnByQt = false;
    QImage ourPixelsForQt;  // for entries drawn by Qt, our drawing in a QImage, converted before timing
};

QImage toQImage(const Image &image)
{
    QImage result(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t *p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
            line[x] = qRgba(p[0], p[1], p[2], p[3]);
        }
    }
    return result;
}

struct MemorySink {
    std::vector<std::uint8_t> bytes;
};

void appendToSink(png_structp png, png_bytep data, png_size_t length)
{
    auto *sink = static_cast<MemorySink *>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

void flushSink(png_structp) {}

// libpng reports errors with longjmp, so the frame that calls setjmp holds no C++ objects.
bool writeWithLibpng(png_structp png, png_infop info, const Image &image, int zlibLevel, int filters, MemorySink *sink,
                     std::uint8_t *row)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, sink, appendToSink, flushSink);
    png_set_compression_level(png, zlibLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        hb::png::detail::unpremultiplyRow(&image.pixels[std::size_t(y) * rowBytes], row, std::size_t(image.width));
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> encodeWithLibpng(const Image &image, int zlibLevel, int filters)
{
    MemorySink sink;
    std::vector<std::uint8_t> row(std::size_t(image.width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = writeWithLibpng(png, info, image, zlibLevel, filters, &sink, row.data());
    png_destroy_write_struct(&png, &info);
    return written ? std::move(sink.bytes) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> saveWithQImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The alternative we measured against: unpremultiply and Up-filter the whole image into one buffer,
// one libdeflate call. The file is the zlib stream plus the 57 bytes of signature and chunks.
std::vector<std::uint8_t> encodeWithLibdeflate(const Image &image, int level)
{
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    const std::size_t filteredSize = (rowBytes + 1) * std::size_t(image.height);
    const auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    std::vector<std::uint8_t> previous(rowBytes);
    std::vector<std::uint8_t> current(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        hb::png::detail::unpremultiplyRow(&image.pixels[std::size_t(y) * rowBytes], current.data(),
                                          std::size_t(image.width));
        std::uint8_t *out = &filtered[std::size_t(y) * (rowBytes + 1)];
        out[0] = y == 0 ? 0 : 2;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            out[1 + i] = std::uint8_t(current[i] - (y == 0 ? 0 : previous[i]));
        }
        std::swap(previous, current);
    }
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(level);
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredSize);
    const auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t size =
        libdeflate_zlib_compress(compressor, filtered.get(), filteredSize, compressed.get(), bound);
    libdeflate_free_compressor(compressor);
    return std::vector<std::uint8_t>(compressed.get(), compressed.get() + size + 57);
}

void run(benchmark::State &state, const std::function<std::vector<std::uint8_t>()> &encodeOnce)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = encodeOnce();
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["KB"] = double(size) / 1000.0;
}

// Collects the medians for the closing table while the console shows the usual rows.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name == "median") {
                const auto kb = run.counters.find("KB");
                m_rows.push_back({run.run_name.function_name, run.GetAdjustedRealTime(),
                                  kb == run.counters.end() ? 0.0 : double(kb->second)});
            }
        }
    }

    void printSummary() const
    {
        std::map<std::string, const Row *> qimageRow;
        for (const Row &row : m_rows) {
            if (row.name.ends_with("/QImage::save default")) {
                qimageRow[row.name.substr(0, row.name.find('/'))] = &row;
            }
        }
        std::printf("\n%-58s %10s %10s %11s %11s\n", "scene / encoder (1800x1800)", "median ms", "KB", "time/QImage",
                    "size/QImage");
        for (const Row &row : m_rows) {
            const auto peer = qimageRow.find(row.name.substr(0, row.name.find('/')));
            const double timeRatio = peer == qimageRow.end() ? 0.0 : row.milliseconds / peer->second->milliseconds;
            const double sizeRatio = peer == qimageRow.end() ? 0.0 : row.kilobytes / peer->second->kilobytes;
            std::printf("%-58s %10.1f %10.1f %11.2f %11.2f\n", row.name.c_str(), row.milliseconds, row.kilobytes,
                        timeRatio, sizeRatio);
        }
    }

private:
    struct Row {
        std::string name;
        double milliseconds;
        double kilobytes;
    };
    std::vector<Row> m_rows;
};

// Every webgradients entry at 600x600, encoded once by each contender; prints the summed sizes and
// the summed encoding times (one pass, so the times are rough).
void catalogSummary()
{
    using Clock = std::chrono::steady_clock;
    struct Total {
        const char *name;
        double kilobytes = 0.0;
        double milliseconds = 0.0;
        std::size_t largerThanQt = 0;  // entries whose file is above 1.3 times QImage::save's of Qt's drawing
    };
    Total totals[] = {{"QImage::save, Qt's drawing"},
                      {"QImage::save, our pixels"},
                      {"ours zlib 6, None or Up per row"},
                      {"ours zlib 8, None or Up per row (default)"}};
    const auto timed = [](Total &total, auto encodeOnce) {
        const auto start = Clock::now();
        const std::size_t size = encodeOnce();
        total.milliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total.kilobytes += double(size) / 1000.0;
        return size;
    };
    constexpr int pixels = 600;
    for (std::size_t index = 0; index < hb::Gradients::count; ++index) {
        const auto tree = sizedTree(index, pixels);
        const Image ours = drawnByUs(*tree, pixels);
        const QImage qt = drawnByQt(*tree, pixels);
        const QImage oursForQt = toQImage(ours);
        const std::size_t qtSize = timed(totals[0], [&] { return saveWithQImage(qt).size(); });
        timed(totals[1], [&] { return saveWithQImage(oursForQt).size(); });
        const hb::png::detail::EncoderSettings settings[] = {{6, hb::png::detail::Threads::allCores}, {}};
        for (std::size_t k = 0; k < std::size(settings); ++k) {
            const std::size_t size = timed(
                totals[2 + k], [&] { return hb::png::detail::encodeWith(ours.view(), settings[k]).value().size(); });
            if (double(size) > 1.3 * double(qtSize))
                ++totals[2 + k].largerThanQt;
        }
    }
    std::printf("All %zu webgradients entries at %dx%d, each encoded once (our encoders on all cores)\n",
                hb::Gradients::count, pixels, pixels);
    std::printf("%-44s %10s %10s %11s %16s\n", "encoder", "total ms", "total KB", "size/QImage", "entries > 1.3x");
    for (const Total &total : totals) {
        std::printf("%-44s %10.1f %10.1f %11.2f %16zu\n", total.name, total.milliseconds, total.kilobytes,
                    total.kilobytes / totals[0].kilobytes, total.largerThanQt);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    catalogSummary();

    std::vector<Scene> scenes;
    scenes.push_back({"diagonal", diagonalGradient(), {}, false, {}});
    scenes.push_back({"layered", layeredGradient(), {}, false, {}});
    for (Scene &scene : scenes) {
        scene.qimage = toQImage(scene.image);
    }
    // The renderer benchmark's scenes.
    for (const auto &[name, index] : {std::pair{"S1 nightFade", 1}, std::pair{"S2 spikyNaga", 71},
                                      std::pair{"S3 radial (26)", 26}, std::pair{"S4 aboveClouds", 70}}) {
        const auto tree = sizedTree(std::size_t(index), imageSide);
        Image ours = drawnByUs(*tree, imageSide);
        QImage oursForQt = toQImage(ours);
        scenes.push_back({name, std::move(ours), drawnByQt(*tree, imageSide), true, std::move(oursForQt)});
    }
    const std::filesystem::path folder = std::filesystem::current_path() / ("png-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    using hb::png::detail::Threads;
    for (Scene &scene : scenes) {
        const Image &image = scene.image;
        const auto add = [&](const std::string &encoder, std::function<std::vector<std::uint8_t>()> encodeOnce) {
            benchmark::RegisterBenchmark((scene.name + "/" + encoder).c_str(),
                                         [encodeOnce](benchmark::State &state) { run(state, encodeOnce); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(4)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        };
        add("QImage::save default", [&scene] { return saveWithQImage(scene.qimage); });
        if (scene.drawnByQt) {
            // Our pixels through the same encoder: tells the drawing's share of a size difference. The
            // conversion to a QImage is made once, outside the timing.
            add("QImage::save default, our pixels", [&scene] { return saveWithQImage(scene.ourPixelsForQt); });
        } else {
            add("libpng zlib 1 Up", [&image] { return encodeWithLibpng(image, 1, PNG_FILTER_UP); });
            add("libpng zlib 6 Up", [&image] { return encodeWithLibpng(image, 6, PNG_FILTER_UP); });
            add("libpng zlib 6 adaptive", [&image] { return encodeWithLibpng(image, 6, PNG_ALL_FILTERS); });
            for (int level : {4, 6}) {
                add("libdeflate " + std::to_string(level) + " whole image, one thread",
                    [&image, level] { return encodeWithLibdeflate(image, level); });
            }
        }
        for (int level : {1, 4, 6, 7, 8, 9}) {
            for (const auto threads : {Threads::allCores, Threads::callerOnly}) {
                const bool isDefault =
                    level == hb::png::detail::defaultCompressionLevel && threads == Threads::allCores;
                if (threads == Threads::callerOnly && level != hb::png::detail::defaultCompressionLevel) {
                    continue;
                }
                const std::string name = "ours zlib " + std::to_string(level) +
                                         (threads == Threads::allCores ? " all cores" : " one thread") +
                                         (isDefault ? " (default)" : "");
                add(name, [&image, level, threads] {
                    return hb::png::detail::encodeWith(image.view(), {level, threads}).value();
                });
            }
        }
        // The whole save: encode, write a new file, flush it to the disk, rename.
        add("ours encode and publish (with fsync)", [&image, &folder] {
            const std::filesystem::path path = folder / "picture.png";
            if (!hb::bench::savePng(path, image.view())) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
            }
            return std::vector<std::uint8_t>(std::filesystem::file_size(path));
        });
    }

    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
