#include "drawing/render/image_context.h"

namespace hb::render {

ImageContext::ImageContext(graphics::Size size, ContextOpacity opacity, double scale, RenderOptions options)
    : m_opacity(opacity), m_scale(scale), m_options(options)
{
    if (const auto pixelSize = pixelSizeFor(size, scale)) {
        m_image.resize(pixelSize->width, pixelSize->height);
        m_active = true;
    }
}

void ImageContext::draw(const graphics::Layer &layer)
{
    if (!m_active)
        return;
    RenderOptions options = m_options;
    if (m_cleared) {
        options.backdrop = Backdrop::existing;
    } else {
        // The first drawing writes every pixel over the cleared backdrop, so the clear itself is
        // never written.
        options.backdrop = m_opacity == ContextOpacity::opaque ? Backdrop::opaqueBlack : Backdrop::transparent;
        m_cleared = true;
    }
    render(layer, m_scale, m_image.view(), options);
}

std::optional<Image> ImageContext::takeImage() const
{
    if (!m_active)
        return std::nullopt;
    if (m_cleared)
        return m_image;
    // Nothing drawn yet: the cleared context, which is never written until the first drawing.
    Image blank(m_image.width(), m_image.height());
    if (m_opacity == ContextOpacity::opaque) {
        auto *bytes = blank.data();
        for (std::size_t index = 3; index < blank.byteCount(); index += 4)
            bytes[index] = 255;
    }
    return blank;
}

void ImageContext::end()
{
    m_image = Image();
    m_active = false;
    m_cleared = false;
}

}  // namespace hb::render
