#pragma once

#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"
#include "drawing/render/image.h"
#include "drawing/render/renderer.h"

#include <optional>

namespace hb::render {

enum class ContextOpacity { withAlpha, opaque };

// An image context: begin with a size in points, an opacity and a scale; draw layers
// into it; take the image; end. An opaque context starts opaque black and keeps alpha 255; one
// with alpha starts transparent.
//
// There is no current context when the size or scale gives no pixel size (see pixelSizeFor): zero
// or negative sides, a scale that is not positive and finite, or an image too large. Drawing then
// does nothing and taking the image gives nothing.
class ImageContext {
public:
    ImageContext(graphics::Size size, ContextOpacity opacity, double scale, RenderOptions options = {});

    bool hasCurrentContext() const { return m_active; }
    double scale() const { return m_scale; }

    // Draws the tree over what the context holds (the first draw over the cleared context).
    void draw(const graphics::Layer &layer);

    // A copy of the image drawn so far; nothing without a current context.
    std::optional<Image> takeImage() const;

    // Releases the pixels; there is no current context afterwards.
    void end();

private:
    Image m_image;
    ContextOpacity m_opacity;
    double m_scale;
    RenderOptions m_options;
    bool m_active = false;
    bool m_cleared = false;  // whether a drawing has written every pixel
};

}  // namespace hb::render
