// AVX-512 (F, BW, DQ, VL); chosen at run time when the processor has them. The compile options of this file are set in CMakeLists.txt.
#define HB_KERNEL_NAMESPACE avx512
#define HB_FLOAT_LANES 16
#define HB_DOUBLE_LANES 8
#include "drawing/render/detail/kernels_impl.h"
