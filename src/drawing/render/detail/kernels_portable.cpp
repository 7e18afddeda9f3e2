// Any processor: GCC's vector extensions alone, in 128-bit vectors (SSE2 on x86-64, NEON on 64-bit
// ARM). The only kernels on targets other than x86-64; on x86-64 a test runs every exactness test
// through them.
#define HB_KERNEL_NAMESPACE portable
#define HB_KERNEL_PORTABLE
#define HB_FLOAT_LANES 4
#define HB_DOUBLE_LANES 2
#include "drawing/render/detail/kernels_impl.h"
