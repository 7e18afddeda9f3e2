#include "drawing/render/detail/kernels.h"
#include "drawing/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace hb::render::detail {
namespace {

FillFunction fillFor(InstructionSet set)
{
    switch (set) {
#if defined(__x86_64__)
    case InstructionSet::avx512:
        return avx512::fillFunction();
    case InstructionSet::avx2:
        return avx2::fillFunction();
    case InstructionSet::sse2:
        return sse2::fillFunction();
#endif
    default:
        break;
    }
    return portable::fillFunction();
}

// Runs of every length class (shorter than two vectors, whole and ragged vectors, either side of
// the switch to the string store) at every byte offset: each pixel holds its four bytes in order
// and nothing outside the run is touched.
TEST(RenderFill, EveryLengthAndOffsetWritesExactlyTheRun)
{
    constexpr std::uint32_t kPixel = 0x44332211;  // bytes 11 22 33 44 in memory
    constexpr std::uint8_t kGuard = 0xEE;
    for (const auto set : supportedInstructionSets()) {
        const FillFunction fill = fillFor(set);
        for (const int width : {1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 100, 8191, 8192, 8193, 20001}) {
            for (const std::size_t offset : {0u, 1u, 2u, 3u, 4u, 60u}) {
                const std::size_t bytes = static_cast<std::size_t>(width) * 4;
                std::vector<std::uint8_t> buffer(offset + bytes + 128, kGuard);
                fill(buffer.data() + offset, width, kPixel);
                for (std::size_t index = 0; index < buffer.size(); ++index) {
                    const bool inside = index >= offset && index < offset + bytes;
                    const std::uint8_t expected =
                        inside ? static_cast<std::uint8_t>(0x11 * (1 + (index - offset) % 4)) : kGuard;
                    ASSERT_EQ(buffer[index], expected) << "set " << static_cast<int>(set) << " width " << width
                                                       << " offset " << offset << " byte " << index;
                }
            }
        }
    }
}

}  // namespace
}  // namespace hb::render::detail
