#pragma once

#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"
#include "drawing/render/image.h"

#include <optional>
#include <vector>

namespace hb::render {

// The vector instructions the pixel kernels use. `automatic` picks the widest the processor has;
// naming one lets tests run every path on the same machine. `portable` is plain C++ with the
// compiler's vector extensions, no x86 instructions named: the only path on targets other than
// x86-64, where `automatic` means it.
enum class InstructionSet { automatic, portable, sse2, avx2, avx512 };

// Whether this processor can run the kernels of `set` (`automatic` and `portable` always can, and
// on x86-64 so can `sse2`).
bool isSupported(InstructionSet set);
// portable, and on x86-64 sse2 and every wider set the processor supports.
std::vector<InstructionSet> supportedInstructionSets();

// What lies under the tree: a transparent buffer, opaque black (an opaque image context), or the
// pixels already in the target (drawing into an image context that already holds a drawing).
enum class Backdrop { transparent, opaqueBlack, existing };

struct RenderOptions {
    // Threads that share the work of one call; 0 means one per processor core. The pixels are the
    // same whatever the count.
    int threadCount = 0;
    InstructionSet instructionSet = InstructionSet::automatic;
    Backdrop backdrop = Backdrop::transparent;
    // The row shortcuts: a row of one colour is filled, a row equal to the row above or to its
    // mirror row below the centre is copied, and a row symmetric left-right draws its left half and
    // stores each pixel on both sides. They apply only where the plan shows the row would come out
    // the same. Off, every pixel of every row is drawn by the tile kernels: for tests, which check
    // the rules both ways, and for measuring what the shortcuts save.
    bool rowShortcuts = true;
};

// The pixel size of an image of `size` points at `scale`: each side is size × scale rounded up,
// except that a product within 1e-9 of a whole number counts as that number (600 × 3 is 1800, not
// 1801 through rounding noise). No value when a side is not positive, the scale is not a positive
// finite number, or the image would have more than 2^28 pixels or a side above 65535.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PixelSize &, const PixelSize &) = default;
};
std::optional<PixelSize> pixelSizeFor(graphics::Size size, double scale);

// Draws the layer tree `root` into `target`, one device pixel being 1 / scale points, and writes
// every pixel of the target.
//
// The rules (tests/support/render_reference/reference.cpp evaluates them plainly, pixel by pixel):
// - The root is drawn in its own coordinate space: its bounds rectangle is where it appears (for a
//   root with bounds (0, 0, w, h), the whole image). A sublayer appears at its frame in its parent's
//   coordinate space; its content fills its bounds. Sublayers are not clipped to their parent.
// - A layer draws its background colour, then its gradient, then its sublayers in order. A layer
//   with an empty bounds size draws nothing of its own; its sublayers still draw. A layer whose
//   geometry is not finite draws nothing, and neither do its sublayers.
// - Pixels on a fractional edge of a layer are covered by their share of area. A layer at x, width
//   w (points) has its edges at x × scale and (x + w) × scale device pixels, each scaled on its own:
//   an edge beyond the largest double is infinite and covers everything on its side.
// - Gradients are evaluated at pixel centres in the layer's unit space (0, 0 top-left, 1, 1
//   bottom-right of its bounds): u = ((column + ½) / scale − x) / w, and likewise v. Axial: t is the
//   projection onto start → end; when start equals end t is taken as infinite, so the layer shows
//   its last colour (the same limit as a radial layer with zero radii). Radial: an ellipse centred
//   at the start point with radii |end − start| per axis; a zero radius gives t = 0 on the centre
//   line and infinity off it. Where |end − start|² overflows a double the layer draws no gradient
//   (either kind); its background and sublayers draw. Conic layers draw no gradient (the catalogs
//   never use them); their background and sublayers draw.
// - Stops: the locations as given, one per colour; when the list is absent, does not have one
//   location per colour, or holds a value that is not finite, the colours are spaced evenly from 0
//   to 1. The stops are sorted by location, keeping the given order among equal locations; equal
//   locations make a hard edge, and a pixel exactly at the edge takes the later colour; so does a
//   gap too small for its inverse to be a finite double (below 1 / DBL_MAX). Before the
//   first stop the first colour, from the last stop on the last colour; locations beyond 0..1 are
//   used as they are. Components are clamped to 0..1 and interpolated unpremultiplied. An empty
//   colour list draws no gradient; one colour fills the layer.
// - A layer with background filters composites its gradient onto everything drawn before it with
//   the blend mode of its first filter (W3C Compositing and Blending Level 1); otherwise source-over.
// - The whole tree is composited in floating point and rounded to nearest 8-bit values once, and
//   every pixel is within 1/255 of an exact double-precision evaluation of these rules. Every
//   pixel written is a valid premultiplied value: no channel above its alpha.
//
// `target` must have a positive size (an empty target draws nothing). Thread-safe for distinct
// targets; the call returns when every pixel is written.
void render(const graphics::Layer &root, double scale, ImageView target, const RenderOptions &options = {});

// The same into an image sized for `size` at `scale`, reusing its memory when it is large enough.
// Returns false, leaving the image empty, when pixelSizeFor gives no size.
bool render(const graphics::Layer &root, graphics::Size size, double scale, Image &image,
            const RenderOptions &options = {});

}  // namespace hb::render
