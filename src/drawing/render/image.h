#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace hb::render {

// One pixel of an Image: premultiplied red, green, blue and alpha, 0 to 255 each.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    friend constexpr bool operator==(const Pixel &, const Pixel &) = default;
};

// A writable window onto pixel memory that someone else owns: premultiplied RGBA, 8 bits per
// channel in the byte order R, G, B, A, rows top to bottom `stride` bytes apart.
struct ImageView {
    std::uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;

    std::uint8_t *row(int y) const { return pixels + static_cast<std::size_t>(y) * stride; }
};

// An image the renderer draws into: premultiplied RGBA in sRGB, 8 bits per channel, rows packed
// (stride = 4 × width). An Image can be reused: `resize` keeps the allocation when it is large
// enough, so a caller that draws repeatedly does not pay for touching fresh memory each time.
class Image {
public:
    // An empty image (0 × 0).
    Image() = default;
    // A transparent black image; negative sizes count as 0.
    Image(int width, int height);

    Image(const Image &other);
    Image &operator=(const Image &other);
    Image(Image &&other) noexcept;
    Image &operator=(Image &&other) noexcept;
    ~Image() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::size_t stride() const { return static_cast<std::size_t>(m_width) * 4; }
    std::size_t byteCount() const { return stride() * static_cast<std::size_t>(m_height); }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    std::uint8_t *data() { return m_storage.get(); }
    const std::uint8_t *data() const { return m_storage.get(); }
    std::span<std::uint8_t> bytes() { return {m_storage.get(), byteCount()}; }
    std::span<const std::uint8_t> bytes() const { return {m_storage.get(), byteCount()}; }

    // x and y must lie inside the image.
    Pixel pixel(int x, int y) const;

    ImageView view() { return {m_storage.get(), m_width, m_height, stride()}; }

    // Gives the image a new size. The pixels are left undefined (the renderer writes every one);
    // memory is only allocated when the current allocation is too small.
    void resize(int width, int height);

    friend bool operator==(const Image &left, const Image &right);

private:
    int m_width = 0;
    int m_height = 0;
    std::size_t m_capacity = 0;
    std::unique_ptr<std::uint8_t[]> m_storage;
};

}  // namespace hb::render
