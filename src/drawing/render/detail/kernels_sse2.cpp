// Baseline x86-64: SSE2 only. The compile options of this file are set in CMakeLists.txt.
#define HB_KERNEL_NAMESPACE sse2
#define HB_FLOAT_LANES 4
#define HB_DOUBLE_LANES 2
#include "drawing/render/detail/kernels_impl.h"
