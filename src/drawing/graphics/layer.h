#pragma once

#include "basic_animation.h"
#include "blend_filter.h"
#include "color.h"
#include "geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hb::graphics {

class GradientLayer;

// A node of a layer tree. Trees are shared-ownership nodes: whoever builds a tree hands out the
// root, and a layer lives as long as someone holds it. A new layer has empty frame and bounds; the
// code that shows or renders a tree sizes it.
class Layer {
public:
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer &) = delete;
    Layer &operator=(const Layer &) = delete;

    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    // Geometry. The frame is in the parent's coordinate space; the bounds are the layer's own. As on
    // the drawing platform, setting one keeps the size of the other in step.
    const Rect &frame() const { return m_frame; }
    const Rect &bounds() const { return m_bounds; }
    void setFrame(const Rect &frame);
    void setBounds(const Rect &bounds);

    // Drawn first, under everything else of the layer; absent draws nothing.
    const std::optional<Color> &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color)
    {
        m_backgroundColor = color;
        touch();
    }

    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque)
    {
        m_opaque = opaque;
        touch();
    }

    // Filters that composite this layer's own content onto what lies beneath it. An empty list means
    // normal source-over.
    const std::vector<BlendFilter> &backgroundFilters() const { return m_backgroundFilters; }
    void setBackgroundFilters(std::vector<BlendFilter> filters)
    {
        m_backgroundFilters = std::move(filters);
        touch();
    }

    // Sublayers in drawing order (the first is drawn first, the last on top).
    const std::vector<std::shared_ptr<Layer>> &sublayers() const { return m_sublayers; }
    void addSublayer(std::shared_ptr<Layer> layer);
    // Puts replacement where `old` stood. Returns false, and changes nothing, when `old` is not a
    // direct sublayer.
    bool replaceSublayer(const Layer &old, std::shared_ptr<Layer> replacement);
    void removeAllSublayers()
    {
        m_sublayers.clear();
        touch();
    }

    // Animations of this layer's properties by key, in the order added. Adding one under a key that
    // is in use replaces (and so ends) the earlier one. Inside an open Transaction the animation
    // joins it, and the transaction's completion waits for it to end. Whoever shows the tree
    // advances the animations (see finishAnimation); the layer's own properties keep their model
    // values throughout.
    struct RunningAnimation {
        std::string key;
        BasicAnimation animation;
        std::uint64_t identity = 0;  // unique in the process, for whoever times it
        bool finished = false;
        std::shared_ptr<detail::CompletionGroup> transaction;
    };
    void addAnimation(BasicAnimation animation, const std::string &key);
    const BasicAnimation *animationForKey(const std::string &key) const;
    std::vector<std::string> animationKeys() const;
    const std::vector<RunningAnimation> &animations() const { return m_animations; }
    // Ends the animation under the key (its transaction counts it as done); no key, no change.
    void removeAnimation(const std::string &key);
    // The animation of that identity has run its time: it ends, and it is removed when it asks to be.
    void finishAnimation(std::uint64_t identity);
    bool hasAnimations() const { return !m_animations.empty(); }

    // Changes with every change of a property, a sublayer or an animation of this layer (not of its
    // sublayers). No two layers of a process ever show the same revision, so a layer made where an
    // old one was freed still reads as changed to whoever kept the old revision.
    std::uint64_t revision() const { return m_revision; }

    // The gradient part of this layer, or null for a plain layer.
    virtual const GradientLayer *asGradientLayer() const { return nullptr; }
    virtual GradientLayer *asGradientLayer() { return nullptr; }

protected:
    void touch();

private:
    Rect m_frame;
    Rect m_bounds;
    std::optional<Color> m_backgroundColor;
    bool m_opaque = false;
    std::vector<BlendFilter> m_backgroundFilters;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    std::vector<RunningAnimation> m_animations;
    std::uint64_t m_revision = nextRevision();

    static std::uint64_t nextRevision();
};

enum class GradientLayerType { axial, radial, conic };

// A layer that draws a gradient over its bounds. Geometry is in the layer's unit space: (0, 0) is
// the top-left corner of its bounds and (1, 1) the bottom-right.
class GradientLayer final : public Layer {
public:
    static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }

    GradientLayerType type() const { return m_type; }
    void setType(GradientLayerType type)
    {
        m_type = type;
        touch();
    }

    const std::vector<Color> &colors() const { return m_colors; }
    void setColors(std::vector<Color> colors)
    {
        m_colors = std::move(colors);
        touch();
    }

    // One position per colour along the gradient, taken as given (unsorted, repeated or beyond 1);
    // absent spaces the colours evenly.
    const std::optional<std::vector<double>> &locations() const { return m_locations; }
    void setLocations(std::optional<std::vector<double>> locations)
    {
        m_locations = std::move(locations);
        touch();
    }

    // Where the first and the last colour lie. The defaults run from the middle of the top edge to
    // the middle of the bottom edge: a vertical gradient unless a caller turns it.
    Point startPoint() const { return m_startPoint; }
    Point endPoint() const { return m_endPoint; }
    void setStartPoint(Point point)
    {
        m_startPoint = point;
        touch();
    }
    void setEndPoint(Point point)
    {
        m_endPoint = point;
        touch();
    }

    const GradientLayer *asGradientLayer() const override { return this; }
    GradientLayer *asGradientLayer() override { return this; }

private:
    GradientLayerType m_type = GradientLayerType::axial;
    std::vector<Color> m_colors;
    std::optional<std::vector<double>> m_locations;
    Point m_startPoint{0.5, 0.0};
    Point m_endPoint{0.5, 1.0};
};

}  // namespace hb::graphics
