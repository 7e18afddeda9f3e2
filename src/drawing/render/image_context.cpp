#include "drawing/render/image_context.h"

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
    if (cleared_) return image_;
    // Nothing drawn yet: the cleared context, which is never written until the first drawing.
    Image blank(image_.width(), image_.height());
    if (opacity_ == ContextOpacity::opaque) {
        auto* bytes = blank.data();
        for (std::size_t index = 3; index < blank.byteCount(); index += 4) bytes[index] = 255;
    }
    return blank;
}

void ImageContext::end()
{
    image_ = Image();
    active_ = false;
    cleared_ = false;
}

}  // namespace hb::render
