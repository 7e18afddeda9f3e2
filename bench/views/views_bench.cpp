// A window of 24 gradient views of 200 × 200 points (12 webgradients and 12 uiGradients entries,
// all plain axial gradients so that Qt can draw each one with a single QLinearGradient brush),
// painted at pixel ratios 1 and 2, against a widget of the same size whose paintEvent fills the
// same 24 rectangles with QLinearGradient brushes, in one run.
//
// Both sides are painted the way Qt paints a window: QWidget::render into one reused frame image of
// the window's pixel size and ratio (a backing store stand-in), on the offscreen platform.
// - views, first paint: every view's gradient layer has a property set to its own value first, so
//   its kept pixels are out of date and it renders again before the blit; nothing else is redone.
// - views, after a rebuild: every wrapper is updated first (a fresh tree, as a screen rebuild
//   does); for information, since the peer has no trees to build.
// - views, repaint: nothing changed since the last paint, so each view blits its kept pixels.
// - QPainter: fills the gradients on every paint; it keeps nothing, so it has one row for both.
// - breakdown: the renderer alone into 24 reused images, to show how much of a first paint is
//   rendering and how much the conversion to the window's pixel order and the blit.
// Run: QT_QPA_PLATFORM=offscreen views_bench (the program sets it when unset).

#include "browser/gradient_views/gradient_wrappers.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "drawing/render/renderer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using hb::Gradients;
using hb::UIGradient;
using hb::graphics::GradientLayer;
using hb::graphics::GradientLayerType;

constexpr int kSide = 200;
constexpr int kColumns = 6;
constexpr int kRows = 4;
constexpr int kViews = kColumns * kRows;
constexpr int kWebgradients = kViews / 2;

QRect cell(int i) { return {(i % kColumns) * kSide, (i / kColumns) * kSide, kSide, kSide}; }

// Webgradients entries whose tree is one axial gradient, in catalog order.
std::vector<Gradients> plainWebgradients()
{
    std::vector<Gradients> entries;
    for (const Gradients entry : Gradients::allCases()) {
        const auto tree = entry.layer();
        const GradientLayer *gradient = tree->asGradientLayer();
        if (gradient && tree->sublayers().empty() && gradient->type() == GradientLayerType::axial &&
            tree->backgroundFilters().empty()) {
            entries.push_back(entry);
        }
        if (static_cast<int>(entries.size()) == kWebgradients)
            break;
    }
    return entries;
}

// The same gradient as a brush over `rect`: the layer's unit-space points stretched to the rect,
// its colours at their locations (evenly spaced when absent), pad spread as the layer draws.
QLinearGradient brushFor(const GradientLayer &layer, const QRectF &rect)
{
    const auto at = [&rect](hb::graphics::Point p) {
        return QPointF(rect.left() + p.x * rect.width(), rect.top() + p.y * rect.height());
    };
    QLinearGradient brush(at(layer.startPoint()), at(layer.endPoint()));
    const auto &colors = layer.colors();
    const auto &locations = layer.locations();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const double even = colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1);
        const double position = locations && locations->size() == colors.size() ? (*locations)[i] : even;
        brush.setColorAt(std::clamp(position, 0.0, 1.0),
                         QColor::fromRgbF(static_cast<float>(colors[i].red()), static_cast<float>(colors[i].green()),
                                          static_cast<float>(colors[i].blue()), static_cast<float>(colors[i].alpha())));
    }
    return brush;
}

std::shared_ptr<GradientLayer> renderTreeOf(int i, const std::vector<Gradients> &web)
{
    if (i < kWebgradients)
        return std::dynamic_pointer_cast<GradientLayer>(web[static_cast<std::size_t>(i)].layer());
    auto layer = GradientLayer::make();
    layer->setColors(UIGradient::allCases()[static_cast<std::size_t>(i - kWebgradients)].data().colors);
    return layer;
}

class ViewsWindow : public QWidget {
public:
    ViewsWindow()
    {
        const std::vector<Gradients> web = plainWebgradients();
        for (int i = 0; i < kViews; ++i) {
            QWidget *view = nullptr;
            if (i < kWebgradients) {
                auto *wrapper = new hb::GGradientView(web[static_cast<std::size_t>(i)], this);
                webViews.push_back(wrapper);
                view = wrapper;
            } else {
                auto *wrapper =
                    new hb::RGradientView(UIGradient::allCases()[static_cast<std::size_t>(i - kWebgradients)], this);
                uiViews.push_back(wrapper);
                view = wrapper;
            }
            view->setGeometry(cell(i));
        }
        resize(kColumns * kSide, kRows * kSide);
    }

    // Puts every view's kept pixels out of date without changing what it shows.
    void invalidateAll()
    {
        for (auto *view : webViews) {
            const auto &root = view->uiView().gradientLayer();
            root->setFrame(root->frame());
        }
        for (auto *view : uiViews)
            view->uiView().setStartPoint(view->uiView().startPoint());
    }

    // What a rebuild of the screen does to every wrapper.
    void updateAll()
    {
        for (auto *view : webViews)
            view->updateUIView();
        for (auto *view : uiViews)
            view->updateUIView();
    }

    std::vector<hb::GGradientView *> webViews;
    std::vector<hb::RGradientView *> uiViews;
};

// The peer: one widget that fills the 24 rectangles itself, as an app without our views would.
class PainterWindow : public QWidget {
public:
    PainterWindow()
    {
        const std::vector<Gradients> web = plainWebgradients();
        for (int i = 0; i < kViews; ++i)
            layers.push_back(renderTreeOf(i, web));
        resize(kColumns * kSide, kRows * kSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int i = 0; i < kViews; ++i) {
            const QRectF rect(cell(i));
            painter.fillRect(rect, brushFor(*layers[static_cast<std::size_t>(i)], rect));
        }
    }

private:
    std::vector<std::shared_ptr<GradientLayer>> layers;
};

QImage frameFor(const QWidget &window, double ratio)
{
    QImage frame(QSize(static_cast<int>(window.width() * ratio), static_cast<int>(window.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::white);
    return frame;
}

double ratioOf(const benchmark::State &state) { return static_cast<double>(state.range(0)); }

void setCounters(benchmark::State &state)
{
    const double ratio = ratioOf(state);
    state.counters["pixels"] = kColumns * kSide * ratio * kRows * kSide * ratio;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::uint64_t renderCount(const ViewsWindow &window)
{
    std::uint64_t renders = 0;
    for (auto *view : window.webViews)
        renders += view->uiView().renderCount();
    for (auto *view : window.uiViews)
        renders += view->uiView().renderCount();
    return renders;
}

void BM_Views_FirstPaint(benchmark::State &state)
{
    ViewsWindow window;
    QImage frame = frameFor(window, ratioOf(state));
    window.render(&frame);
    const std::uint64_t before = renderCount(window);
    for (auto _ : state) {
        window.invalidateAll();
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (renderCount(window) - before != static_cast<std::uint64_t>(state.iterations()) * kViews) {
        state.SkipWithError("not every view rendered");
    }
    setCounters(state);
}

void BM_Views_FirstPaintAfterRebuild(benchmark::State &state)
{
    ViewsWindow window;
    QImage frame = frameFor(window, ratioOf(state));
    window.render(&frame);
    for (auto _ : state) {
        window.updateAll();
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    setCounters(state);
}

void BM_Views_RepaintWithoutChange(benchmark::State &state)
{
    ViewsWindow window;
    QImage frame = frameFor(window, ratioOf(state));
    window.render(&frame);
    const std::uint64_t before = renderCount(window);
    for (auto _ : state) {
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (renderCount(window) != before)
        state.SkipWithError("a repaint without change rendered again");
    setCounters(state);
}

// For the breakdown: the renderer alone drawing the 24 gradients into 24 reused images, as the views
// do before they convert and blit. Not a contender.
void BM_Breakdown_RendererOnly(benchmark::State &state)
{
    const std::vector<Gradients> web = plainWebgradients();
    std::vector<std::shared_ptr<GradientLayer>> layers;
    std::vector<hb::render::Image> images(kViews);
    for (int i = 0; i < kViews; ++i) {
        layers.push_back(renderTreeOf(i, web));
        layers.back()->setFrame({{0, 0}, {kSide, kSide}});
    }
    for (auto _ : state) {
        for (int i = 0; i < kViews; ++i) {
            const auto index = static_cast<std::size_t>(i);
            hb::render::render(*layers[index], {kSide, kSide}, ratioOf(state), images[index]);
        }
        benchmark::DoNotOptimize(images.front().data());
    }
    setCounters(state);
}

void BM_QPainter_LinearGradientBrushes(benchmark::State &state)
{
    PainterWindow window;
    QImage frame = frameFor(window, ratioOf(state));
    window.render(&frame);
    for (auto _ : state) {
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    setCounters(state);
}

BENCHMARK(BM_Views_FirstPaint)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Views_FirstPaintAfterRebuild)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Views_RepaintWithoutChange)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Breakdown_RendererOnly)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPainter_LinearGradientBrushes)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
