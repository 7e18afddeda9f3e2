// AVX2 with FMA; chosen at run time when the processor has them. The compile options of this file are set in CMakeLists.txt.
#define HB_KERNEL_NAMESPACE avx2
#define HB_FLOAT_LANES 8
#define HB_DOUBLE_LANES 4
#include "drawing/render/detail/kernels_impl.h"
