#include "toolkit/view/view.h"

#include "drawing/render/renderer.h"
#include "toolkit/view/presentation.h"

#include <QAbstractAnimation>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <cstdint>
#include <set>

namespace hb::view {

// Qt's animation timer, driving one view's animations once per display frame while it has any.
class FrameTicker final : public QAbstractAnimation {
public:
    explicit FrameTicker(View *view) : QAbstractAnimation(view), m_view(view) {}

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int milliseconds) override
    {
        m_view->m_clockSeconds = milliseconds / 1000.0;
        if (state() == QAbstractAnimation::Running)
            m_view->advanceAnimations();
    }

private:
    View *m_view;
};

namespace {

QRect toWidgetGeometry(const graphics::Rect &frame)
{
    const auto round = [](double value) { return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0; };
    return {round(frame.origin.x), round(frame.origin.y), std::max(0, round(frame.width())),
            std::max(0, round(frame.height()))};
}

// Every layer below the root, in drawing order, each before its sublayers.
void collectSublayers(const std::shared_ptr<graphics::Layer> &layer, std::vector<std::shared_ptr<graphics::Layer>> &out)
{
    for (const std::shared_ptr<graphics::Layer> &sublayer : layer->sublayers()) {
        out.push_back(sublayer);
        collectSublayers(sublayer, out);
    }
}

std::vector<std::shared_ptr<graphics::Layer>> wholeTree(const std::shared_ptr<graphics::Layer> &root)
{
    std::vector<std::shared_ptr<graphics::Layer>> layers{root};
    collectSublayers(root, layers);
    return layers;
}

// Turns the renderer's premultiplied R, G, B, A bytes into the window's premultiplied ARGB32 in
// place, on little-endian machines where ARGB32 lies in memory as B, G, R, A. QImage::convertTo
// makes a new image on every call instead, and touching that fresh memory costs more than the swap:
// a first paint of 24 views of 200 points at 2× took about a quarter longer with it.
[[maybe_unused]] void swapRedAndBlue(const render::ImageView &pixels)
{
    for (int y = 0; y < pixels.height; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(pixels.row(y));
        for (int x = 0; x < pixels.width; ++x) {
            // R, G, B, A read as 0xAABBGGRR; ARGB32 is 0xAARRGGBB.
            const std::uint32_t pixel = row[x];
            row[x] = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
        }
    }
}

bool isRunning(const graphics::Layer::RunningAnimation &running) { return !running.finished; }

}  // namespace

View::View(QWidget *parent) : View(layerClass(), parent) {}

View::View(const graphics::Rect &frame, QWidget *parent) : View(layerClass(), frame, parent) {}

View::View(std::shared_ptr<graphics::Layer> layer, QWidget *parent) : View(std::move(layer), graphics::Rect{}, parent)
{
}

View::View(std::shared_ptr<graphics::Layer> layer, const graphics::Rect &frame, QWidget *parent)
    : QWidget(parent), m_layer(layer ? std::move(layer) : graphics::Layer::make()), m_ticker(new FrameTicker(this))
{
    // Qt gives new widgets a size of its own; a view starts at its frame, zero when none is given.
    setGeometry(toWidgetGeometry(frame));
    syncBoundsToSize();
}

View::~View() = default;

std::shared_ptr<graphics::Layer> View::layerClass() { return graphics::Layer::make(); }

graphics::Rect View::bounds() const
{
    return {{0.0, 0.0}, {static_cast<double>(width()), static_cast<double>(height())}};
}

void View::layoutSubviews() {}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    update();
}

void View::layoutIfNeeded()
{
    syncBoundsToSize();
    if (!m_needsLayout && !treeShapeChanged())
        return;
    m_needsLayout = false;
    layoutSubviews();
    rememberTreeShape();
}

void View::syncBoundsToSize()
{
    const graphics::Rect wanted = bounds();
    if (m_layer->bounds().size == wanted.size)
        return;
    graphics::Rect resized = m_layer->bounds();
    resized.size = wanted.size;
    m_layer->setBounds(resized);
    m_needsLayout = true;
}

bool View::treeShapeChanged() const
{
    std::vector<std::shared_ptr<graphics::Layer>> layers;
    collectSublayers(m_layer, layers);
    if (layers.size() != m_laidOutShape.size())
        return true;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // A layer freed since the last layout never matches, even if a new one took its address.
        if (m_laidOutShape[i].lock() != layers[i])
            return true;
    }
    return false;
}

void View::rememberTreeShape()
{
    std::vector<std::shared_ptr<graphics::Layer>> layers;
    collectSublayers(m_layer, layers);
    m_laidOutShape.assign(layers.begin(), layers.end());
}

void View::setNeedsDisplay()
{
    syncAnimationClock();
    update();
}

void View::syncAnimationClock()
{
    std::set<std::uint64_t> running;
    for (const auto &layer : wholeTree(m_layer)) {
        for (const auto &animation : layer->animations()) {
            if (isRunning(animation))
                running.insert(animation.identity);
        }
    }
    std::erase_if(m_beginTimes, [&running](const auto &entry) { return !running.contains(entry.first); });
    if (running.empty()) {
        if (m_ticker->state() != QAbstractAnimation::Stopped)
            m_ticker->stop();
        m_clockSeconds = 0.0;
        return;
    }
    if (m_ticker->state() != QAbstractAnimation::Running) {
        // A fresh clock: every animation still waiting begins at its zero.
        m_beginTimes.clear();
        m_clockSeconds = 0.0;
        for (const std::uint64_t identity : running)
            m_beginTimes.emplace(identity, 0.0);
        m_ticker->start();
        return;
    }
    // Animations added since the last frame begin at the clock's current time.
    for (const std::uint64_t identity : running)
        m_beginTimes.try_emplace(identity, m_clockSeconds);
}

double View::progressOf(const graphics::Layer::RunningAnimation &running) const
{
    const auto begin = m_beginTimes.find(running.identity);
    if (begin == m_beginTimes.end())
        return 0.0;
    const double duration = running.animation.duration;
    if (!(duration > 0.0) || !std::isfinite(duration))
        return 1.0;
    return (m_clockSeconds - begin->second) / duration;
}

void View::advanceAnimations()
{
    syncAnimationClock();
    std::vector<std::pair<std::shared_ptr<graphics::Layer>, std::uint64_t>> ended;
    for (const auto &layer : wholeTree(m_layer)) {
        for (const auto &animation : layer->animations()) {
            if (isRunning(animation) && progressOf(animation) >= 1.0)
                ended.emplace_back(layer, animation.identity);
        }
    }
    // Ending runs transaction completions, which may change the tree: the layers are held meanwhile.
    for (const auto &[layer, identity] : ended) {
        m_beginTimes.erase(identity);
        layer->finishAnimation(identity);
    }
    syncAnimationClock();
    update();
}

std::shared_ptr<graphics::Layer> View::presentationLayer() const
{
    return presentationTree(*m_layer,
                            [this](const graphics::Layer::RunningAnimation &running) { return progressOf(running); });
}

void View::renderIfNeeded(double pixelRatio)
{
    layoutIfNeeded();
    syncAnimationClock();
    std::vector<std::uint64_t> revisions;
    bool animating = false;
    for (const auto &layer : wholeTree(m_layer)) {
        revisions.push_back(layer->revision());
        for (const auto &animation : layer->animations())
            animating = animating || isRunning(animation);
    }
    const double clock = animating ? m_clockSeconds : -1.0;
    if (revisions == m_renderedRevisions && pixelRatio == m_renderedPixelRatio && clock == m_renderedClock)
        return;
    m_renderedRevisions = std::move(revisions);
    m_renderedPixelRatio = pixelRatio;
    m_renderedClock = clock;

    const std::optional<render::PixelSize> pixels = render::pixelSizeFor(m_layer->bounds().size, pixelRatio);
    if (!pixels) {
        m_kept = QImage();
        return;
    }
    // The pixels are rendered in the renderer's byte order and turned in place into the order the
    // window's backing store uses, so that every later repaint is a plain copy.
    if (m_kept.width() != pixels->width || m_kept.height() != pixels->height) {
        m_kept = QImage(pixels->width, pixels->height, QImage::Format_RGBA8888_Premultiplied);
    } else {
        m_kept.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    const render::ImageView target{m_kept.bits(), m_kept.width(), m_kept.height(),
                                   static_cast<std::size_t>(m_kept.bytesPerLine())};
    if (animating) {
        render::render(*presentationLayer(), pixelRatio, target);
    } else {
        render::render(*m_layer, pixelRatio, target);
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    swapRedAndBlue(target);
    m_kept.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
#else
    m_kept.convertTo(QImage::Format_ARGB32_Premultiplied);
#endif
    m_kept.setDevicePixelRatio(pixelRatio);
    ++m_renderCount;
}

void View::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // The device actually painted on: the window's backing store, or the image of a grab.
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const double pixelRatio = device ? device->devicePixelRatioF() : devicePixelRatioF();
    renderIfNeeded(pixelRatio);
    if (!m_kept.isNull())
        painter.drawImage(QPointF(0.0, 0.0), m_kept);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_needsLayout = true;
    layoutIfNeeded();
}

}  // namespace hb::view
