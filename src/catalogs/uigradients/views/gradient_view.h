#pragma once

#include "catalogs/uigradients/ui_gradient.h"
#include "drawing/graphics/color.h"
#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"
#include "toolkit/view/view.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hb {

// A view whose backing layer is a gradient layer. It keeps the colours, stops and direction in
// fields of its own and pushes every change of them to the layer at once; it can change its colours
// with a colour animation that reports its end. Main thread only.
class GradientView : public view::View {
public:
    // Both run setup() once the fields hold their starting values: this class's setup, since a
    // subclass's override cannot be reached from a constructor. A zero frame:
    explicit GradientView(QWidget *parent = nullptr);
    explicit GradientView(const graphics::Rect &frame, QWidget *parent = nullptr);

    // A gradient layer.
    static std::shared_ptr<graphics::Layer> layerClass();

    // The backing layer as a gradient layer; null only for a subclass that chose another class.
    graphics::GradientLayer *gradientLayer() const { return layer().asGradientLayer(); }

    // Absent colours or locations reach the layer as empty lists.
    virtual std::optional<std::vector<graphics::Color>> colors() const { return m_colors; }
    virtual void setColors(std::optional<std::vector<graphics::Color>> colors);
    // Absent: the colours are spaced evenly.
    virtual std::optional<std::vector<double>> locations() const { return m_locations; }
    virtual void setLocations(std::optional<std::vector<double>> locations);
    // Unit coordinates: (0, 0) is the top-left corner of the view, (1, 1) the bottom-right.
    virtual graphics::Point startPoint() const { return m_startPoint; }
    virtual void setStartPoint(graphics::Point point);
    virtual graphics::Point endPoint() const { return m_endPoint; }
    virtual void setEndPoint(graphics::Point point);

    // White to black, top to bottom; the locations are left to the layer (absent).
    virtual void setup();

    // Changes the colours, at once or by a linear colour animation of `duration` seconds under the
    // layer's key "colors" (replacing one still running). The two lists are first stretched to the
    // same length, so the old and the new look pair colour by colour, and the view ends on the new
    // look exactly: where the new list is the shorter one and stretching it would bend its look
    // (say three colours to four), it is kept as it is and the animation starts from the old look
    // read at its stops instead. Not animated, the completion runs before this returns; animated,
    // when the animation ends.
    virtual void setColors(std::vector<graphics::Color> colors, bool animated, double duration,
                           std::function<void()> completion);

    // The entry's colours over 1.0 second; its name is not used.
    void setGradient(UIGradient gradient, bool animated, std::function<void()> completion);

    // `list` as a list of `other`'s length when `other` is longer, so that two lists pair colour by
    // colour: it begins with the list's first colour and ends with its last, and each colour between
    // is what the list shows (evenly spaced, blended in unpremultiplied RGB) where that new stop lies.
    // The look is exactly the list's when its stops fall on new ones (two colours to any count, or
    // n to k(n - 1) + 1); otherwise it differs only between stops, since no evenly spaced list can
    // bend where the old one did. Absent when `list` is absent or empty; `list` itself when `other`
    // is absent or not longer.
    static std::optional<std::vector<graphics::Color>>
    stretchedColors(const std::optional<std::vector<graphics::Color>> &list,
                    const std::optional<std::vector<graphics::Color>> &other);

protected:
    // For a subclass that brings its own backing layer.
    GradientView(std::shared_ptr<graphics::Layer> layer, const graphics::Rect &frame, QWidget *parent);

private:
    void pushColors();
    void pushLocations();
    void pushStartPoint();
    void pushEndPoint();

    std::optional<std::vector<graphics::Color>> m_colors;
    std::optional<std::vector<double>> m_locations;
    graphics::Point m_startPoint{0.5, 0.0};
    graphics::Point m_endPoint{0.5, 1.0};
};

}  // namespace hb
