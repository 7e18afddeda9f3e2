/*
 * Declares, for each of the SSE2, AVX2 and AVX-512 builds, functions returning that build's tile
 * kernel, its exact tile kernel and its row-fill function.
 */
#pragma once

#include "platform/render/detail/kernel_plan.h"

namespace hb::render::detail {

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

}  // namespace hb::render::detail
