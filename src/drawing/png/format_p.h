#pragma once

// Byte-level pieces of the PNG container the encoder writes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace hb::png::detail {

inline constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Chunk lengths are 31-bit: the top bit of the 4-byte length must be clear.
inline constexpr std::uint32_t maximumChunkLength = 0x7FFF'FFFFu;

inline constexpr std::size_t ihdrLength = 13;
inline constexpr std::uint8_t bitDepth8 = 8;
inline constexpr std::uint8_t colorTypeRgba = 6;
inline constexpr std::size_t bytesPerPixel = 4;

// sRGB rendering intent "perceptual".
inline constexpr std::uint8_t renderingIntentPerceptual = 0;

// The encoder uses None and Up only (see encoder.cpp).
enum class FilterType : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

using ChunkType = std::array<std::uint8_t, 4>;
inline constexpr ChunkType chunkIhdr{'I', 'H', 'D', 'R'};
inline constexpr ChunkType chunkSrgb{'s', 'R', 'G', 'B'};
inline constexpr ChunkType chunkIdat{'I', 'D', 'A', 'T'};
inline constexpr ChunkType chunkIend{'I', 'E', 'N', 'D'};

inline void storeBigEndian32(std::uint8_t *out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

}  // namespace hb::png::detail
