// The card's save path, timed as a person sees it from the tap to the picture on disk: a fresh layer
// tree drawn into an image context at the screen's scale, then the photo library's change request
// on its worker thread (PNG encode, write to a temporary file, fsync, rename to a new name). Against
// it, in the same run: Qt's QPainter drawing the same tree into a QImage and QImage::save writing it
// straight to the file, and QImage::save into a QSaveFile (write, fsync, rename: the same safety).
//
// Each side starts from the entry (the tree is built inside the timed loop on both sides) and ends
// when the file is complete; removing the files between iterations is not timed. Card of 600
// points at a screen scale of 2: 1200 × 1200 pixels.
//
//   save_bench [--benchmark_filter=...]     prints Google Benchmark's rows, then a summary table.
#include "browser/gradient_views/render_layer.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "drawing/render/image_context.h"
#include "platform/photos/photo_library.h"
#include "qt_peer.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr double kItemWidth = 600.0;
constexpr double kScale = 2.0;
constexpr int kPixels = 1200;

struct Scene {
    const char *name;
    std::size_t index;  // webgradients index, or uiGradients raw value
    bool uiGradients = false;
};
// A plain two-colour entry, a layered one (a gradient with blended overlays), and a uiGradients
// entry's render layer.
constexpr Scene kScenes[] = {
    {"warmFlame (plain)", 0}, {"aboveClouds (layered)", 70}, {"uiGradients Sunset", 200, true}};

using hb::bench::qtDrawLayer;
using hb::graphics::GradientLayer;
using hb::graphics::Layer;

// The layer a card saves: the webgradients entry's tree, or the uiGradients entry's render layer.
std::shared_ptr<Layer> sizedTree(const Scene &scene)
{
    std::shared_ptr<Layer> root =
        scene.uiGradients ? std::shared_ptr<Layer>(
                                hb::renderLayer(*hb::UIGradient::fromRawValue(static_cast<std::int64_t>(scene.index))))
                          : hb::Gradients::allCases()[scene.index].layer();
    const hb::graphics::Rect square{{0, 0}, {kItemWidth, kItemWidth}};
    root->setFrame(square);
    for (const auto &sublayer : root->sublayers())
        sublayer->setFrame(square);
    return root;
}

// As a Qt app would draw the card's image: a transparent image of the card's pixels, painted.
QImage qtDraw(const Scene &scene)
{
    const auto tree = sizedTree(scene);
    QImage image(kPixels, kPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    qtDrawLayer(painter, *tree, QRectF(0, 0, kPixels, kPixels));
    painter.end();
    return image;
}

// ---- the two save paths ------------------------------------------------------------------------

std::map<std::string, qint64> fileSizes;

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += file.size();
    return total;
}

void clearFolder(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// The card: the tree drawn into an image context (with alpha, as no catalog layer is opaque),
// then one change request of the photo library, waited for as the card waits for its answer.
void oursSave(benchmark::State &state, const Scene &scene, const std::string &name)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Pictures/Huebloom"));
    hb::photos::PhotoLibrary library({folder, root.filePath(QStringLiteral("authorization")), nullptr, nullptr});
    std::mutex mutex;
    std::condition_variable answered;
    for (auto _ : state) {
        std::optional<hb::render::Image> image;
        {
            const auto tree = sizedTree(scene);
            hb::render::ImageContext context(tree->bounds().size, hb::render::ContextOpacity::withAlpha, kScale);
            context.draw(*tree);
            image = context.takeImage();
            context.end();
        }
        bool done = false;
        bool saved = false;
        library.performChanges(
            [&image](hb::photos::ChangeRequest &request) {
                request.creationRequestForAssetFromImage(std::move(*image));
            },
            [&](bool success, std::optional<hb::photos::Error>) {
                const std::lock_guard lock(mutex);
                saved = success;
                done = true;
                answered.notify_one();
            });
        std::unique_lock lock(mutex);
        answered.wait(lock, [&done] { return done; });
        if (!saved)
            state.SkipWithError("the change failed");
        lock.unlock();
        state.PauseTiming();
        fileSizes[name] = folderBytes(folder);
        clearFolder(folder);
        state.ResumeTiming();
    }
}

// The drawing alone, on each side, to show where a save's time goes.
void oursDrawOnly(benchmark::State &state, const Scene &scene)
{
    for (auto _ : state) {
        const auto tree = sizedTree(scene);
        hb::render::ImageContext context(tree->bounds().size, hb::render::ContextOpacity::withAlpha, kScale);
        context.draw(*tree);
        std::optional<hb::render::Image> image = context.takeImage();
        context.end();
        benchmark::DoNotOptimize(image->data());
    }
}

void qtDrawOnly(benchmark::State &state, const Scene &scene)
{
    for (auto _ : state) {
        const QImage image = qtDraw(scene);
        benchmark::DoNotOptimize(image.constBits());
    }
}

enum class QtWrite { direct, saveFile };

void qtSave(benchmark::State &state, const Scene &scene, QtWrite write, const std::string &name)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("picture.png"));
    for (auto _ : state) {
        const QImage image = qtDraw(scene);
        bool saved = false;
        if (write == QtWrite::direct) {
            saved = image.save(path, "PNG");
        } else {
            QSaveFile file(path);
            saved = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
        }
        if (!saved)
            state.SkipWithError("QImage::save failed");
        state.PauseTiming();
        fileSizes[name] = QFileInfo(path).size();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void printSummary() const
    {
        std::printf("\n%-62s %10s %9s %12s\n", "scene / save path (600 pt at scale 2, 1200x1200)", "median ms", "KB",
                    "time / ours");
        for (const Scene &scene : kScenes) {
            const std::string prefix = std::string(scene.name) + "/";
            const auto ours = m_medians.find(prefix + "ours");
            for (const char *path : {"ours", "Qt QImage::save", "Qt QImage::save to QSaveFile", "ours, drawing only",
                                     "Qt, drawing only"}) {
                const std::string key = prefix + path;
                const auto found = m_medians.find(key);
                if (found == m_medians.end())
                    continue;
                const auto size = fileSizes.find(key);
                std::printf("%-62s %10.1f %9.1f %12.2f\n", key.c_str(), found->second,
                            size == fileSizes.end() ? 0.0 : double(size->second) / 1000.0,
                            ours == m_medians.end() ? 0.0 : found->second / ours->second);
            }
        }
    }

private:
    std::map<std::string, double> m_medians;
};

}  // namespace

int main(int argc, char **argv)
{
    for (const Scene &scene : kScenes) {
        const std::string prefix = std::string(scene.name) + "/";
        const auto add = [](const std::string &name, auto function) {
            benchmark::RegisterBenchmark(name.c_str(), function)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5)
                ->Repetitions(7)
                ->ReportAggregatesOnly(false);
        };
        add(prefix + "ours",
            [&scene = scene, name = prefix + "ours"](benchmark::State &state) { oursSave(state, scene, name); });
        add(prefix + "Qt QImage::save", [&scene = scene, name = prefix + "Qt QImage::save"](benchmark::State &state) {
            qtSave(state, scene, QtWrite::direct, name);
        });
        add(prefix + "Qt QImage::save to QSaveFile",
            [&scene = scene, name = prefix + "Qt QImage::save to QSaveFile"](benchmark::State &state) {
                qtSave(state, scene, QtWrite::saveFile, name);
            });
        add(prefix + "ours, drawing only", [&scene = scene](benchmark::State &state) { oursDrawOnly(state, scene); });
        add(prefix + "Qt, drawing only", [&scene = scene](benchmark::State &state) { qtDrawOnly(state, scene); });
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
