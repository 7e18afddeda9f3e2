// PNG encoding of 1800x1800 gradients: our encoder (zlib in parallel strips) at several levels, on
// all cores and on one thread, against QImage::save at its defaults, libpng (zlib 1 and 6 with the
// Up filter, zlib 6 with adaptive filters) and libdeflate over the whole image on one thread.
// Every encoder starts from the same premultiplied pixels and includes unpremultiplying in its time.
//
//   png_bench [--benchmark_filter=...]     prints Google Benchmark's rows, then a summary table.
#include "platform/png/encoder_p.h"
#include "platform/png/png.h"
#include "platform/png/unpremultiply_p.h"

#include <QBuffer>
#include <libdeflate.h>
#include <QImage>
#include <benchmark/benchmark.h>
#include <png.h>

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

std::uint8_t quantise(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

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
            std::uint8_t* out = &image.pixels[(std::size_t(y) * imageSide + std::size_t(x)) * 4];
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
            std::uint8_t* out = &image.pixels[(std::size_t(y) * imageSide + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                const double base = stops[segment][c] + (stops[segment + 1][c] - stops[segment][c]) * local;
                out[c] = quantise(base * falloff);
            }
            out[3] = 255;
        }
    }
    return image;
}

struct Scene {
    std::string name;
    Image image;
    QImage qimage;  // the same pixels as an app holds them after drawing with QPainter
};

QImage toQImage(const Image& image)
{
    QImage result(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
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
    auto* sink = static_cast<MemorySink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

void flushSink(png_structp) {}

// libpng reports errors with longjmp, so the frame that calls setjmp holds no C++ objects.
bool writeWithLibpng(png_structp png, png_infop info, const Image& image, int zlibLevel, int filters,
                     MemorySink* sink, std::uint8_t* row)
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

std::vector<std::uint8_t> encodeWithLibpng(const Image& image, int zlibLevel, int filters)
{
    MemorySink sink;
    std::vector<std::uint8_t> row(std::size_t(image.width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = writeWithLibpng(png, info, image, zlibLevel, filters, &sink, row.data());
    png_destroy_write_struct(&png, &info);
    return written ? std::move(sink.bytes) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> saveWithQImage(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The alternative we measured against: unpremultiply and Up-filter the whole image into one buffer,
// one libdeflate call. The file is the zlib stream plus the 57 bytes of signature and chunks.
std::vector<std::uint8_t> encodeWithLibdeflate(const Image& image, int level)
{
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    const std::size_t filteredSize = (rowBytes + 1) * std::size_t(image.height);
    const auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    std::vector<std::uint8_t> previous(rowBytes);
    std::vector<std::uint8_t> current(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        hb::png::detail::unpremultiplyRow(&image.pixels[std::size_t(y) * rowBytes], current.data(),
                                          std::size_t(image.width));
        std::uint8_t* out = &filtered[std::size_t(y) * (rowBytes + 1)];
        out[0] = y == 0 ? 0 : 2;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            out[1 + i] = std::uint8_t(current[i] - (y == 0 ? 0 : previous[i]));
        }
        std::swap(previous, current);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredSize);
    const auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t size = libdeflate_zlib_compress(compressor, filtered.get(), filteredSize, compressed.get(), bound);
    libdeflate_free_compressor(compressor);
    return std::vector<std::uint8_t>(compressed.get(), compressed.get() + size + 57);
}

void run(benchmark::State& state, const std::function<std::vector<std::uint8_t>()>& encodeOnce)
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
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                const auto kb = run.counters.find("KB");
                rows_.push_back({run.run_name.function_name, run.GetAdjustedRealTime(),
                                 kb == run.counters.end() ? 0.0 : double(kb->second)});
            }
        }
    }

    void printSummary() const
    {
        std::map<std::string, const Row*> qimageRow;
        for (const Row& row : rows_) {
            if (row.name.find("QImage::save") != std::string::npos) {
                qimageRow[row.name.substr(0, row.name.find('/'))] = &row;
            }
        }
        std::printf("\n%-44s %10s %10s %11s %11s\n", "scene / encoder (1800x1800)", "median ms", "KB",
                    "time/QImage", "size/QImage");
        for (const Row& row : rows_) {
            const auto peer = qimageRow.find(row.name.substr(0, row.name.find('/')));
            const double timeRatio = peer == qimageRow.end() ? 0.0 : row.milliseconds / peer->second->milliseconds;
            const double sizeRatio = peer == qimageRow.end() ? 0.0 : row.kilobytes / peer->second->kilobytes;
            std::printf("%-44s %10.1f %10.1f %11.2f %11.2f\n", row.name.c_str(), row.milliseconds, row.kilobytes,
                        timeRatio, sizeRatio);
        }
    }

private:
    struct Row {
        std::string name;
        double milliseconds;
        double kilobytes;
    };
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Scene> scenes;
    scenes.push_back({"diagonal", diagonalGradient(), {}});
    scenes.push_back({"layered", layeredGradient(), {}});
    for (Scene& scene : scenes) {
        scene.qimage = toQImage(scene.image);
    }
    const std::filesystem::path folder =
        std::filesystem::current_path() / ("png-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    for (const Scene& scene : scenes) {
        const Image& image = scene.image;
        const auto add = [&](const std::string& encoder, std::function<std::vector<std::uint8_t>()> encodeOnce) {
            benchmark::RegisterBenchmark((scene.name + "/" + encoder).c_str(),
                                         [encodeOnce](benchmark::State& state) { run(state, encodeOnce); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(4)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        };
        add("QImage::save default", [&scene] { return saveWithQImage(scene.qimage); });
        add("libpng zlib 1 Up", [&image] { return encodeWithLibpng(image, 1, PNG_FILTER_UP); });
        add("libpng zlib 6 Up", [&image] { return encodeWithLibpng(image, 6, PNG_FILTER_UP); });
        add("libpng zlib 6 adaptive", [&image] { return encodeWithLibpng(image, 6, PNG_ALL_FILTERS); });
        for (int level : {1, 3, 4, 5, 6}) {
            for (const auto threads : {hb::png::detail::Threads::allCores, hb::png::detail::Threads::callerOnly}) {
                const bool isDefault = level == hb::png::detail::defaultCompressionLevel &&
                                       threads == hb::png::detail::Threads::allCores;
                const std::string name =
                    "ours zlib " + std::to_string(level) +
                    (threads == hb::png::detail::Threads::allCores ? " all cores" : " one thread") +
                    (isDefault ? " (default)" : "");
                add(name, [&image, level, threads] {
                    return hb::png::detail::encodeWith(image.view(), {level, threads}).value();
                });
            }
        }
        for (int level : {4, 6}) {
            add("libdeflate " + std::to_string(level) + " whole image, one thread",
                [&image, level] { return encodeWithLibdeflate(image, level); });
        }
        // The whole save: encode, write a new file, flush it to the disk, rename.
        add("ours writeFile (with fsync)", [&image, &folder] {
            const std::filesystem::path path = folder / "picture.png";
            if (auto error = hb::png::writeFile(path, image.view())) {
                std::fprintf(stderr, "%s\n", error->message.c_str());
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
