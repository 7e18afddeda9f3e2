#pragma once

#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace hb::view {

class FrameTicker;

// A widget that shows a tree of layers. Its backing layer is made by the class: each subclass that
// wants another kind of layer declares its own static `layerClass()` and hands it to the protected
// constructor. The backing layer's bounds follow the widget's size; `layoutSubviews` runs on every
// resize and whenever the backing tree gains or loses layers, before the next drawing.
//
// Painting renders the tree (with running animations applied) at the paint device's pixel ratio
// into pixels that the view keeps. They are rendered again only when a layer of the tree, the tree's
// shape, the size or the pixel ratio has changed, or an animation has moved on; any other repaint,
// such as after a move, draws the kept pixels as they are.
//
// Code that changes the tree should call `setNeedsDisplay()` afterwards so that the change reaches
// the screen and any animation added starts running on Qt's animation timer.
class View : public QWidget {
    Q_OBJECT

public:
    // A view with a zero frame.
    explicit View(QWidget *parent = nullptr);
    // A view placed at `frame` (points, in the parent's coordinates).
    explicit View(const graphics::Rect &frame, QWidget *parent = nullptr);
    ~View() override;

    // A plain layer.
    static std::shared_ptr<graphics::Layer> layerClass();

    graphics::Layer &layer() const { return *m_layer; }

    // The view's own coordinate space: origin (0, 0), the widget's size in points.
    graphics::Rect bounds() const;

    // Places sublayers and child widgets for the current bounds. The base does nothing.
    virtual void layoutSubviews();
    // Asks for layoutSubviews before the next drawing.
    void setNeedsLayout();
    // Runs layoutSubviews now when it has been asked for, or the tree's shape has changed since the
    // last layout.
    void layoutIfNeeded();

    // Schedules a repaint, and starts the frame clock when the tree has animations to run.
    void setNeedsDisplay();

    // A new tree as it would be drawn now: the model with running animations applied.
    std::shared_ptr<graphics::Layer> presentationLayer() const;

    // How many times the tree has been rendered into the kept pixels.
    std::uint64_t renderCount() const { return m_renderCount; }
    // The kept pixels, with their pixel ratio; null before the first drawing.
    const QImage &keptPixels() const { return m_kept; }

protected:
    View(std::shared_ptr<graphics::Layer> layer, QWidget *parent);
    View(std::shared_ptr<graphics::Layer> layer, const graphics::Rect &frame, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class FrameTicker;

    // One frame of the animation clock: ends animations whose time is up and repaints.
    void advanceAnimations();
    // Starts or stops the frame clock to match the animations in the tree.
    void syncAnimationClock();
    double progressOf(const graphics::Layer::RunningAnimation &running) const;
    void syncBoundsToSize();
    bool treeShapeChanged() const;
    void rememberTreeShape();
    void renderIfNeeded(double pixelRatio);

    std::shared_ptr<graphics::Layer> m_layer;
    FrameTicker *m_ticker = nullptr;
    // Seconds on the frame clock at which each running animation began, by identity.
    std::map<std::uint64_t, double> m_beginTimes;
    double m_clockSeconds = 0.0;

    bool m_needsLayout = true;
    std::vector<std::weak_ptr<graphics::Layer>> m_laidOutShape;

    // What the kept pixels show: the revisions of the tree in drawing order, the pixel ratio, and
    // the clock time when animations were running.
    std::vector<std::uint64_t> m_renderedRevisions;
    double m_renderedPixelRatio = 0.0;
    double m_renderedClock = -1.0;
    QImage m_kept;
    std::uint64_t m_renderCount = 0;
};

}  // namespace hb::view
