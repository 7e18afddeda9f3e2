#include "image.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace hb::render {

Image::Image(int width, int height)
{
    resize(width, height);
    if (byteCount() > 0) std::memset(storage_.get(), 0, byteCount());
}

Image::Image(const Image& other)
{
    resize(other.width_, other.height_);
    if (byteCount() > 0) std::memcpy(storage_.get(), other.storage_.get(), byteCount());
}

Image& Image::operator=(const Image& other)
{
    if (this != &other) {
        resize(other.width_, other.height_);
        if (byteCount() > 0) std::memcpy(storage_.get(), other.storage_.get(), byteCount());
    }
    return *this;
}

Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      storage_(std::move(other.storage_))
{
}

Image& Image::operator=(Image&& other) noexcept
{
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    storage_ = std::move(other.storage_);
    return *this;
}

Pixel Image::pixel(int x, int y) const
{
    assert(x >= 0 && x < width_ && y >= 0 && y < height_ && "pixel outside the image");
    const std::uint8_t* p = storage_.get() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t needed = byteCount();
    if (needed > capacity_) {
        // Default-initialised on purpose: zero-filling would touch every page once more.
        storage_.reset(new std::uint8_t[needed]);
        capacity_ = needed;
    }
}

bool operator==(const Image& left, const Image& right)
{
    if (left.width_ != right.width_ || left.height_ != right.height_) return false;
    return left.byteCount() == 0 ||
           std::memcmp(left.storage_.get(), right.storage_.get(), left.byteCount()) == 0;
}

}  // namespace hb::render
