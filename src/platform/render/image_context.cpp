/*
 * An offscreen drawing surface. The constructor sizes an image from points and scale, and stays
 * inactive when pixelSizeFor rejects them. draw renders layers into the image and takeImage hands
 * it back. The clear to the backdrop is deferred: the first draw has the renderer write every
 * pixel over a cleared backdrop, and later draws go over existing pixels. takeImage clears only
 * when nothing was drawn, and end drops the pixels and deactivates the context.
 */
#include "platform/render/image_context.h"

#include <cstring>

namespace hb::render {

ImageContext::ImageContext(graphics::Size size, ContextOpacity opacity, double scale, RenderOptions options)
    : opacity_(opacity), scale_(scale), options_(options)
{
    if (const auto pixelSize = pixelSizeFor(size, scale)) {
        image_.resize(pixelSize->width, pixelSize->height);
        active_ = true;
    }
}

void ImageContext::draw(const graphics::Layer& layer)
{
    if (!active_) return;
    RenderOptions options = options_;
    if (cleared_) {
        options.backdrop = Backdrop::existing;
    } else {
        // The first drawing writes every pixel over the cleared backdrop, so the clear itself is
        // never written.
        options.backdrop = opacity_ == ContextOpacity::opaque ? Backdrop::opaqueBlack : Backdrop::transparent;
        cleared_ = true;
    }
    render(layer, scale_, image_.view(), options);
}

std::optional<Image> ImageContext::takeImage() const
{
    if (!active_) return std::nullopt;
    if (!cleared_) const_cast<ImageContext*>(this)->clear();
    return image_;
}

void ImageContext::end()
{
    image_ = Image();
    active_ = false;
    cleared_ = false;
}

void ImageContext::clear()
{
    auto* bytes = image_.data();
    for (std::size_t index = 0; index < image_.byteCount(); index += 4) {
        bytes[index] = 0;
        bytes[index + 1] = 0;
        bytes[index + 2] = 0;
        // Opaque contexts clear to opaque black, others to fully transparent black.
        bytes[index + 3] = opacity_ == ContextOpacity::opaque ? 255 : 0;
    }
    cleared_ = true;
}

}  // namespace hb::render
