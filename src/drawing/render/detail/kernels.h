/*
 * Declares the same three kernel entry points for each instruction set: the portable one, plus
 * SSE2, AVX2 and AVX-512 on x86-64, where one is chosen at run time.
 */
#pragma once

#include "drawing/render/detail/kernel_plan.h"

namespace hb::render::detail {

namespace portable {
TileFunction tileFunction();
// Returns a tile drawer working one pixel at a time in double precision, for rows that are one
// colour throughout.
TileFunction exactTileFunction();
FillFunction fillFunction();
}  // namespace portable

#if defined(__x86_64__)
namespace sse2 {
TileFunction tileFunction();
TileFunction exactTileFunction();
FillFunction fillFunction();
}  // namespace sse2
namespace avx2 {
TileFunction tileFunction();
TileFunction exactTileFunction();
FillFunction fillFunction();
}  // namespace avx2
namespace avx512 {
TileFunction tileFunction();
TileFunction exactTileFunction();
FillFunction fillFunction();
}  // namespace avx512
#endif

}  // namespace hb::render::detail
