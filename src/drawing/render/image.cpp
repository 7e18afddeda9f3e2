/*
 * Keeps an image's pixels in one owned byte buffer, four bytes per pixel. Only resize allocates,
 * so the buffer can be larger than the pixels use; constructors and copy assignment resize first,
 * then zero or copy the used bytes. Moves hand the buffer over and leave the source 0 × 0.
 */
#include "image.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace hb::render {

Image::Image(int width, int height)
{
    resize(width, height);
    // A 0 × 0 image may have no storage at all, so the fill is skipped when there are no bytes.
    if (byteCount() > 0)
        std::memset(m_storage.get(), 0, byteCount());
}

Image::Image(const Image &other)
{
    resize(other.m_width, other.m_height);
    if (byteCount() > 0)
        std::memcpy(m_storage.get(), other.m_storage.get(), byteCount());
}

Image &Image::operator=(const Image &other)
{
    // Copying onto itself would memcpy a buffer onto itself.
    if (this != &other) {
        resize(other.m_width, other.m_height);
        if (byteCount() > 0)
            std::memcpy(m_storage.get(), other.m_storage.get(), byteCount());
    }
    return *this;
}

Image::Image(Image &&other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_storage(std::move(other.m_storage))
{
}

Image &Image::operator=(Image &&other) noexcept
{
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_storage = std::move(other.m_storage);
    return *this;
}

Pixel Image::pixel(int x, int y) const
{
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height && "pixel outside the image");
    // Rows are stride bytes apart: in a 3-pixel-wide image, (2, 1) starts at byte 12 + 8 = 20.
    const std::uint8_t *p = m_storage.get() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    const std::size_t needed = byteCount();
    // A smaller size keeps the larger buffer, so growing back up to m_capacity reallocates
    // nothing.
    if (needed > m_capacity) {
        // Default-initialised on purpose: zero-filling would touch every page once more.
        m_storage.reset(new std::uint8_t[needed]);
        m_capacity = needed;
    }
}

bool operator==(const Image &left, const Image &right)
{
    if (left.m_width != right.m_width || left.m_height != right.m_height)
        return false;
    // Only the used bytes are compared, so spare capacity never affects equality.
    return left.byteCount() == 0 || std::memcmp(left.m_storage.get(), right.m_storage.get(), left.byteCount()) == 0;
}

}  // namespace hb::render
