/*
 * Checks the layer renderer against an exact reference evaluation and against itself. Helpers
 * build gradient layers and size trees. expectExact evaluates the expected image once, then
 * renders the tree on every supported instruction set, with row shortcuts and without them.
 * matchesExactly judges each result within 1/255 and writes PAM images when it fails. Further
 * tests require identical bytes across thread counts, concurrent calls, row shortcuts and caller
 * buffers with odd offsets and strides, and they pin down pixel-size rounding, the ImageContext
 * lifecycle and Image resizing.
 */
#include "drawing/render/image_context.h"
#include "drawing/render/renderer.h"

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "render_reference/reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace hb::render {

// Failures name pixels as "r g b a".
void PrintTo(const Pixel &pixel, std::ostream *out)
{
    *out << int(pixel.red) << " " << int(pixel.green) << " " << int(pixel.blue) << " " << int(pixel.alpha);
}

namespace {

using graphics::BlendFilter;
using graphics::BlendMode;
using graphics::Color;
using graphics::GradientLayer;
using graphics::GradientLayerType;
using graphics::Layer;
using graphics::Point;
using graphics::Rect;
using graphics::Size;
using testing::Exact;
using testing::ExactImage;

// Non-square on purpose, and odd, so that some pixel centres fall exactly on a centre line.
constexpr Size kSmall{37.0, 23.0};

// The defaults give an axial gradient from the top centre (0.5, 0) to the bottom centre (0.5, 1)
// in the layer's unit coordinates. A nullopt location list is passed through as it is, so the
// renderer's own rule for absent locations applies.
std::shared_ptr<GradientLayer> makeGradient(std::vector<Color> colours, std::optional<std::vector<double>> locations,
                                            Point start = {0.5, 0.0}, Point end = {0.5, 1.0},
                                            GradientLayerType type = GradientLayerType::axial)
{
    auto layer = GradientLayer::make();
    layer->setType(type);
    layer->setColors(std::move(colours));
    layer->setLocations(std::move(locations));
    layer->setStartPoint(start);
    layer->setEndPoint(end);
    return layer;
}

Color rgb(int hex, double alpha = 1.0)
{
    return Color::rgb(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

// As the app's views size a tree: the root and each direct sublayer get the whole area.
void sizeTree(Layer &root, Size size)
{
    // Only the root and its direct sublayers are resized; deeper layers keep the frame they had,
    // so a test that needs another frame sets it after this call.
    root.setFrame({{0.0, 0.0}, size});
    for (const auto &sublayer : root.sublayers())
        sublayer->setFrame({{0.0, 0.0}, size});
}

// Writes a PAM (P7) file of four-channel bytes into the test's temporary folder, overwriting any
// file of the same name. The bytes go out as given, with no check that the stream opened or that
// rgba holds width × height × 4 bytes.
std::filesystem::path writePam(const std::string &name, int width, int height, const std::vector<std::uint8_t> &rgba)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / (name + ".pam");
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << width << "\nHEIGHT " << height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    out.write(reinterpret_cast<const char *>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    return path;
}

// The cast to unsigned char keeps std::isalnum defined for bytes above 127. Every other character
// becomes '-', so "a b/c" becomes "a-b-c" and the name can serve as a file name.
std::string safeName(std::string name)
{
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    }
    return name;
}

// Builds the starting image for the reference evaluation: all zero for a transparent backdrop,
// zero colour with alpha 1 for opaque black, and for an existing backdrop the image's own bytes
// scaled from 0..255 to 0..1.
ExactImage backdropFor(const Image &image, Backdrop backdrop)
{
    // Only the image's dimensions are used unless the backdrop is existing.
    ExactImage exact{image.width(), image.height(), {}};
    exact.pixels.assign(static_cast<std::size_t>(image.width() * image.height()),
                        Exact{0.0, 0.0, 0.0, backdrop == Backdrop::opaqueBlack ? 1.0 : 0.0});
    if (backdrop == Backdrop::existing) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const auto p = image.pixel(x, y);
                exact.at(x, y) = {p.red / 255.0, p.green / 255.0, p.blue / 255.0, p.alpha / 255.0};
            }
        }
    }
    return exact;
}

// Every pixel a valid premultiplied value (no channel above its alpha) and every channel within
// 1/255 of the exact value. On failure the rendered, expected
// and difference images are written to the test's temporary folder and named in the message.
::testing::AssertionResult matchesExactly(const Image &rendered, const ExactImage &expected, const std::string &name)
{
    // worst holds the largest deviation over all channels, in 0..255 units. Because the comparison
    // is strict, the first pixel to reach that deviation is the one reported.
    double worst = 0.0;
    int worstX = 0;
    int worstY = 0;
    std::vector<std::uint8_t> expectedBytes;
    std::vector<std::uint8_t> differenceBytes;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const auto p = rendered.pixel(x, y);
            const std::array<std::uint8_t, 4> got{p.red, p.green, p.blue, p.alpha};
            // The premultiplied check runs before any tolerance and returns at the first offending
            // pixel, without writing images.
            if (p.red > p.alpha || p.green > p.alpha || p.blue > p.alpha) {
                return ::testing::AssertionFailure()
                       << name << ": pixel (" << x << ", " << y << ") is " << int(p.red) << "," << int(p.green) << ","
                       << int(p.blue) << "," << int(p.alpha) << ", a channel above its alpha";
            }
            for (std::size_t c = 0; c < 4; ++c) {
                // The expected value is scaled to 0..255 and compared unrounded, so a byte of 128
                // against an exact 127.5 deviates by 0.5.
                const double exact = expected.at(x, y)[c] * 255.0;
                const double deviation = std::abs(got[c] - exact);
                if (deviation > worst) {
                    worst = deviation;
                    worstX = x;
                    worstY = y;
                }
                // The expected image is clamped and rounded only for viewing; an out-of-range
                // exact value still counts in full towards the deviation.
                expectedBytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(exact, 0.0, 255.0))));
                // The difference image magnifies each deviation by 64, so one unit shows as 64 and
                // four or more units saturate at 255. Its alpha is forced to 255 so the file is
                // opaque.
                differenceBytes.push_back(c == 3 ? 255 : static_cast<std::uint8_t>(std::min(255.0, deviation * 64.0)));
            }
        }
    }
    // A deviation of exactly one unit still passes; anything above it fails.
    if (worst <= 1.0)
        return ::testing::AssertionSuccess();
    const std::string base = safeName(name);
    // The rendered bytes are copied so that writePam takes the same vector type as the expected
    // and difference images.
    const std::vector<std::uint8_t> renderedBytes(rendered.bytes().begin(), rendered.bytes().end());
    const auto renderedPath = writePam(base + "-rendered", rendered.width(), rendered.height(), renderedBytes);
    const auto expectedPath = writePam(base + "-expected", rendered.width(), rendered.height(), expectedBytes);
    const auto differencePath = writePam(base + "-difference", rendered.width(), rendered.height(), differenceBytes);
    // The message repeats the worst pixel with both its rendered and exact values, ahead of the
    // three file paths.
    const auto p = rendered.pixel(worstX, worstY);
    const auto &e = expected.at(worstX, worstY);
    return ::testing::AssertionFailure() << name << ": off by " << worst << "/255 at (" << worstX << ", " << worstY
                                         << "): rendered " << int(p.red) << "," << int(p.green) << "," << int(p.blue)
                                         << "," << int(p.alpha) << " exact " << e[0] * 255 << "," << e[1] * 255 << ","
                                         << e[2] * 255 << "," << e[3] * 255 << "\n  rendered " << renderedPath
                                         << "\n  expected " << expectedPath << "\n  difference " << differencePath;
}

std::string setName(InstructionSet set)
{
    // Used in variant names and failure messages; an enumerator not listed here shows as "?".
    switch (set) {
    case InstructionSet::automatic:
        return "automatic";
    case InstructionSet::portable:
        return "portable";
    case InstructionSet::sse2:
        return "sse2";
    case InstructionSet::avx2:
        return "avx2";
    case InstructionSet::avx512:
        return "avx512";
    }
    return "?";
}

// A named set of render options; the name goes into failure messages and PAM file names.
struct RenderVariant {
    std::string name;
    RenderOptions options;
};

// Every instruction-set path this processor runs (the portable kernels included, on any
// processor), one thread each, with the row shortcuts and without them: a shortcut that changed a
// pixel would show as a difference from the exact evaluation on one side only.
std::vector<RenderVariant> renderVariants()
{
    // Two variants per instruction set, named for example "avx2" and "avx2-no-shortcuts". The
    // backdrop is left at its default here, and expectExact sets it.
    std::vector<RenderVariant> variants;
    for (const auto set : supportedInstructionSets()) {
        for (const bool shortcuts : {true, false}) {
            // One thread keeps threading out of these comparisons; the RenderThreads tests check
            // thread counts separately.
            variants.push_back({setName(set) + (shortcuts ? "" : "-no-shortcuts"),
                                {.threadCount = 1, .instructionSet = set, .rowShortcuts = shortcuts}});
        }
    }
    return variants;
}

// Renders on every vector path this processor has and compares each with the exact evaluation.
void expectExact(const Layer &root, Size size, double scale, const std::string &name,
                 Backdrop backdrop = Backdrop::transparent)
{
    // A size the pixel-size rule rejects fails here, and the fatal assertion returns from
    // expectExact before anything is rendered.
    const auto pixelSize = pixelSizeFor(size, scale);
    ASSERT_TRUE(pixelSize);
    // The reference runs once per call, on a blank image of the rendered dimensions, and every
    // variant is compared with that same result.
    Image blank(pixelSize->width, pixelSize->height);
    const ExactImage expected = testing::evaluate(root, scale, backdropFor(blank, backdrop));
    for (auto variant : renderVariants()) {
        // Each variant starts from the backdrop the reference started from; otherwise the
        // comparison would measure the backdrop rather than the drawing.
        variant.options.backdrop = backdrop;
        Image image;
        ASSERT_TRUE(render(root, size, scale, image, variant.options));
        // The name carries the scale and the variant, for instance
        // "top-two-colours-scale2-sse2-no-shortcuts". safeName leaves that unchanged, since it
        // holds only letters, digits and hyphens.
        EXPECT_TRUE(matchesExactly(image, expected, name + "-scale" + std::to_string(int(scale)) + "-" + variant.name));
    }
}

// The builder is called afresh for each scale, so frames a test changes on one tree do not carry
// over to the next.
struct Case {
    std::string name;
    std::function<std::shared_ptr<Layer>()> build;
};

const Color kRed = Color::rgb(1, 0, 0);
const Color kGreen = Color::rgb(0, 1, 0);
const Color kBlue = Color::rgb(0, 0, 1);

std::vector<Case> cornerCases()
{
    std::vector<Case> cases;
    // Captures cases by reference, and the lambda is used only while cornerCases runs.
    const auto add = [&](std::string name, std::function<std::shared_ptr<Layer>()> build) {
        cases.push_back({std::move(name), std::move(build)});
    };
    add("top-two-colours", [] { return makeGradient({rgb(0xA18CD1), rgb(0xFBC2EB)}, std::vector{0.0, 1.0}); });
    add("right-three-colours", [] {
        return makeGradient({kRed, kGreen, kBlue}, std::vector{0.0, 0.3, 1.0}, {0, 0.5}, {1, 0.5});
    });
    add("diagonal-nine-colours", [] {
        return makeGradient({kRed, kGreen, kBlue, kRed, Color::white(), Color::black(), kGreen, rgb(0x123456), kBlue},
                            std::vector{0.0, 0.12, 0.25, 0.37, 0.5, 0.62, 0.75, 0.87, 1.0}, {0.9, 0.2}, {0.1, 0.8});
    });
    add("locations-absent", [] {
        return makeGradient({kRed, kGreen, kBlue, Color::white()}, std::nullopt, {0, 0}, {1, 1});
    });
    // An empty list, a list shorter than the colours, a NaN entry, unsorted entries and entries
    // outside 0..1 all still render. Their pixels come from the exact evaluation, so each rule is
    // fixed by agreement between renderer and reference rather than written out here.
    add("locations-empty-list", [] { return makeGradient({kRed, kBlue}, std::vector<double>{}); });
    add("locations-count-mismatch", [] { return makeGradient({kRed, kGreen, kBlue}, std::vector{0.0, 1.0}); });
    add("locations-not-finite", [] {
        return makeGradient({kRed, kGreen, kBlue}, std::vector{0.0, std::numeric_limits<double>::quiet_NaN(), 1.0});
    });
    add("locations-unsorted", [] {
        return makeGradient({kRed, kGreen, kBlue}, std::vector{0.8, 0.2, 0.5}, {0, 0}, {1, 0.3});
    });
    add("locations-beyond-one", [] {
        return makeGradient({rgb(0x323232), rgb(0x3F3F3F), rgb(0xFFFFFF)}, std::vector{0.0, 0.4, 1.5});
    });
    add("locations-negative", [] { return makeGradient({kRed, kGreen}, std::vector{-0.5, 0.5}, {0, 0.5}, {1, 0.5}); });
    // Row 11 of 23 has its centre exactly on the edge at 0.5: it takes the later colour.
    add("hard-edge-on-pixel-centre", [] {
        return makeGradient({kRed, kGreen, kBlue, Color::white()}, std::vector{0.0, 0.5, 0.5, 1.0});
    });
    add("hard-edge-diagonal", [] {
        return makeGradient({kRed, kGreen, kBlue}, std::vector{0.3, 0.3, 0.3}, {0, 0}, {1, 1});
    });
    add("repeated-three-at-end", [] {
        return makeGradient({rgb(0x0C3483), rgb(0xA2B6DF), rgb(0x6B8CCE), rgb(0xA2B6DF)},
                            std::vector{0.0, 1.0, 1.0, 1.0});
    });
    // A gap whose inverse overflows is a hard edge: the centre pixel, at t = 0 exactly, takes the
    // later colour.
    add("gap-below-inverse-of-largest-double", [] {
        // 5e-324 is the smallest positive double, so 1 / gap exceeds the largest double. At scale
        // 1 the start point is the centre of pixel (18, 11): 18.5 / 37 × 37 = 18.5 and 11.5 / 23 ×
        // 23 = 11.5.
        return makeGradient({kRed, kBlue}, std::vector{0.0, 5e-324}, {18.5 / 37, 11.5 / 23}, {1, 1},
                            GradientLayerType::radial);
    });
    // Two stops 1e-7 apart across the full width make one piece with a slope of ten million per
    // unit of t.
    add("steep-piece", [] { return makeGradient({kRed, kBlue}, std::vector{0.5, 0.5 + 1e-7}, {0, 0}, {1, 0}); });
    // A single colour with a single location; the layer is expected to fill with that colour at
    // alpha 0.6.
    add("one-colour-fills", [] { return makeGradient({rgb(0x336699, 0.6)}, std::vector{0.3}); });
    add("empty-colours-draw-nothing", [] {
        // There are no colours, so only the background colour is expected to show.
        auto layer = makeGradient({}, std::nullopt);
        layer->setBackgroundColor(rgb(0x102030, 0.5));
        return layer;
    });
    // Start and end coincide, so the axial direction has zero length.
    add("start-equals-end", [] { return makeGradient({kRed, kGreen, kBlue}, std::nullopt, {0.3, 0.3}, {0.3, 0.3}); });
    add("radial-centred", [] {
        return makeGradient({rgb(0x16D9E3), rgb(0x30C7EC), rgb(0x46AEF7)}, std::vector{0.0, 0.47, 1.0}, {0.5, 0.5},
                            {1.5, 1.5}, GradientLayerType::radial);
    });
    add("radial-elliptic-off-centre", [] {
        return makeGradient({kRed, Color::white(), kBlue}, std::vector{0.1, 0.4, 0.9}, {0.2, 0.7}, {0.5, 0.2},
                            GradientLayerType::radial);
    });
    // Zero horizontal radius: the centre column (x = 0.5 falls on pixel 18 of 37) runs the gradient
    // down, every other column shows the last colour.
    add("radial-zero-radius-x", [] {
        // Locations 0.0 and 1.2 put the last colour's stop beyond the radius.
        return makeGradient({kRed, kGreen}, std::vector{0.0, 1.2}, {0.5, 0.0}, {0.5, 1.0}, GradientLayerType::radial);
    });
    add("radial-zero-radius-y", [] {
        // Start and end share y = 0.5, so the vertical radius is zero.
        return makeGradient({kRed, kGreen}, std::nullopt, {0.3, 0.5}, {0.9, 0.5}, GradientLayerType::radial);
    });
    add("radial-both-radii-zero", [] {
        // Start and end are the same point, so both radii are zero.
        return makeGradient({kRed, kGreen}, std::nullopt, {0.5, 0.5}, {0.5, 0.5}, GradientLayerType::radial);
    });
    add("conic-draws-background-only", [] {
        // A conic layer with stops set; the case name records that only its grey background shows.
        auto layer = makeGradient({kRed, kGreen}, std::nullopt, {0.5, 0.5}, {1, 0.5}, GradientLayerType::conic);
        layer->setBackgroundColor(rgb(0x808080));
        return layer;
    });
    add("translucent-unpremultiplied-interpolation", [] {
        // The last colour is red at alpha 0. Under unpremultiplied interpolation the colour
        // channels keep red towards that end, where premultiplied interpolation would fade them to
        // black.
        return makeGradient({Color::rgb(1, 1, 1, 0.05), Color::rgb(0, 0, 0, 0.9), Color::rgb(1, 0, 0, 0)}, std::nullopt,
                            {0, 0}, {1, 1});
    });
    add("grayscale-and-out-of-range-components", [] {
        // Components outside 0..1, including alpha 2.0, next to a grayscale colour; whatever
        // limits the renderer applies must match the reference.
        return makeGradient({Color::grayscale(0.25, 0.8), Color::rgb(1.5, -0.2, 0.5, 2.0)}, std::nullopt, {0, 1},
                            {1, 0});
    });
    add("background-then-gradient-then-sublayers", [] {
        // A plain root with a background and two translucent gradient sublayers checks the drawing
        // order the case name gives.
        auto root = Layer::make();
        root->setBackgroundColor(rgb(0xDCD9D4));
        root->addSublayer(makeGradient({Color::rgb(1, 1, 1, 0.4), Color::rgb(0, 0, 0, 0.4)}, std::nullopt));
        root->addSublayer(makeGradient({rgb(0xFF0000, 0.3), rgb(0x0000FF, 0.7)}, std::nullopt, {0, 0.5}, {1, 0.5}));
        return root;
    });
    add("zero-size-sublayer-draws-nothing", [] {
        auto root = makeGradient({kRed, kBlue}, std::nullopt);
        // The test loop gives this sublayer a zero-width frame after sizing, so its green
        // background must not appear.
        auto empty = makeGradient({kGreen}, std::nullopt);
        empty->setBackgroundColor(kGreen);
        root->addSublayer(empty);
        return root;
    });
    add("geometry-not-finite", [] {
        auto root = makeGradient({kRed, kBlue}, std::nullopt);
        // The test loop gives this layer a NaN origin.
        auto lost = Layer::make();  // skipped with everything under it
        lost->setBackgroundColor(kGreen);
        lost->addSublayer(makeGradient({kGreen}, std::nullopt));
        // An infinite start point: the case expects no gradient here, leaving only the translucent
        // white background.
        auto noGradient =
            makeGradient({kGreen, kRed}, std::nullopt, {std::numeric_limits<double>::infinity(), 0}, {1, 1});
        noGradient->setBackgroundColor(Color::rgb(1, 1, 1, 0.3));
        // Both points are finite, but their distance of 2e200, squared, exceeds the largest
        // double.
        auto overflowing = makeGradient({kGreen, kRed}, std::nullopt, {-1e200, 0}, {1e200, 0});
        // |end − start|² overflows though each radius is finite: no gradient, as for an axial layer.
        auto overflowingRadial =
            makeGradient({kGreen, kRed}, std::nullopt, {0.5, 0.5}, {1e200, 0.5}, GradientLayerType::radial);
        overflowingRadial->setBackgroundColor(Color::rgb(0, 0, 1, 0.2));
        root->addSublayer(lost);
        root->addSublayer(noGradient);
        root->addSublayer(overflowing);
        root->addSublayer(overflowingRadial);
        return root;
    });
    return cases;
}

// Each case is built and sized twice, once per scale. The two frame overrides are keyed by case
// name, so renaming either case would silently drop its override.
TEST(RenderExactness, CornerCasesMatchTheExactEvaluation)
{
    for (const auto &testCase : cornerCases()) {
        for (const double scale : {1.0, 2.0}) {
            auto root = testCase.build();
            sizeTree(*root, kSmall);
            if (testCase.name == "zero-size-sublayer-draws-nothing")
                root->sublayers()[0]->setFrame({{3, 3}, {0, 5}});
            if (testCase.name == "geometry-not-finite") {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                root->sublayers()[0]->setFrame({{nan, 2}, {10, 10}});
                // The child gets a finite frame, so only its parent's NaN origin can account for
                // it being skipped.
                root->sublayers()[0]->sublayers()[0]->setFrame({{0, 0}, {10, 10}});
            }
            expectExact(*root, kSmall, scale, testCase.name);
        }
    }
}

// Inputs found by fuzzing, each with the pixels the rules give. Every row is also checked against
// the exact evaluation on every path, so a mend cannot trade one wrong pixel for another.
TEST(RenderExactness, FoundFaultsDrawWhatTheRulesGive)
{
    // Each row carries its own view size and scale. Only the listed pixels are checked exactly
    // here; the rest are left to the exact evaluation.
    struct Row {
        std::string name;
        std::string reason;
        std::function<std::shared_ptr<Layer>()> build;
        Size size;
        double scale;
        std::vector<std::pair<std::pair<int, int>, Pixel>> expected;  // (x, y) and its pixel
    };
    // Lists every pixel of a width × height image in row order, all with the same expected value.
    const auto everyPixel = [](int width, int height, Pixel pixel) {
        std::vector<std::pair<std::pair<int, int>, Pixel>> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.push_back({{x, y}, pixel});
        }
        return pixels;
    };
    const Pixel red{255, 0, 0, 255};
    const Pixel blue{0, 0, 255, 255};
    const std::vector<Row> rows{
        {"edge-beyond-largest-double",
         "the left edge overflows in device pixels while the right edge is finite: every pixel is covered",
         [] {
             auto layer = Layer::make();
             // The bounds span x from -1e308 to 0.5e308. At scale 2 the left edge becomes -2e308,
             // beyond the largest double, while the right edge stays finite. A 10 × 10 view at
             // scale 2 gives the 20 × 20 pixels listed.
             layer->setBounds({{-1e308, 0}, {1.5e308, 10}});
             layer->setBackgroundColor(kRed);
             return layer;
         },
         {10, 10},
         2.0,
         everyPixel(20, 20, red)},
        {"past-last-stop-translucent",
         "past the last stop the colour is the last colour itself, not the first plus rounded deltas",
         [] {
             // In this 1 × 4 view the default top-to-bottom axis puts row 3's centre at t = 3.5 /
             // 4 = 0.875, past the last stop at 0.3, so its colour is opaque white. The layer is
             // 0.5 wide, so 255 × 0.5 = 127.5, rounded to 128 in every channel.
             auto layer =
                 makeGradient({Color::rgb(4 / 255.0, 42 / 255.0, 251 / 255.0, 206 / 255.0),
                               Color::rgb(194 / 255.0, 135 / 255.0, 230 / 255.0, 136 / 255.0),
                               Color::rgb(40 / 255.0, 206 / 255.0, 224 / 255.0, 193 / 255.0), Color::rgb(1, 1, 1, 1)},
                              std::vector{0.0, 0.1, 0.2, 0.3});
             layer->setBounds({{0, 0}, {0.5, 4}});
             return layer;
         },
         {1, 4},
         1.0,
         {{{0, 3}, Pixel{128, 128, 128, 128}}}},
        {"start-equals-end-far-stop",
         "t is infinite, past a stop at 1e50 that single precision cannot hold: the last colour",
         [] {
             // Start equals end, so t is infinite, and the expected pixels are the last colour,
             // opaque blue.
             auto layer = makeGradient({kRed, kBlue}, std::vector{0.0, 1e50}, {0.3, 0.3}, {0.3, 0.3});
             layer->setBounds({{0, 0}, {4, 3}});
             return layer;
         },
         {4, 3},
         1.0,
         everyPixel(4, 3, blue)},
        {"start-equals-end-far-hard-edge",
         "the last colour past a far hard edge, never a channel above alpha",
         [] {
             // The last colour is blue at alpha 0.5, so premultiplied it is 0.5 × 255 = 127.5 in
             // blue and alpha, rounded to 128.
             auto layer = makeGradient({Color::rgb(0, 0, 1, 0.5), Color::rgb(0, 0, 0, 0.5), Color::rgb(0, 0, 1, 0.5)},
                                       std::vector{0.0, 1e50, 1e50}, {0.3, 0.3}, {0.3, 0.3});
             layer->setBounds({{0, 0}, {4, 3}});
             return layer;
         },
         {4, 3},
         1.0,
         everyPixel(4, 3, Pixel{0, 0, 128, 128})},
        {"axial-tiny-length",
         "t is about 1e144 on every row: one rule, the last colour, for the first row as for the rest",
         [] {
             // The axis is 1e-144 long, so t at a row centre y is about y × 1e144.
             auto layer = makeGradient({kRed, kBlue}, std::nullopt, {0, 0}, {0, 1e-144});
             layer->setBounds({{0, 0}, {3, 4}});
             return layer;
         },
         {3, 4},
         1.0,
         everyPixel(3, 4, blue)},
        {"radial-centre-beyond-largest-double-in-pixels",
         "the centre and radius overflow in device pixels, not in the layer's unit space",
         [] {
             // The layer is 1 unit wide in a 2-pixel view, so pixel 1 stays transparent. With
             // bounds 1e308 high, the start y of 4 puts the centre near 4e308 device pixels.
             auto layer = makeGradient({kRed, kBlue}, std::nullopt, {0.5, 4}, {1.5, 7.5}, GradientLayerType::radial);
             layer->setBounds({{0, 0}, {1, 1e308}});
             return layer;
         },
         {2, 1},
         1.0,
         {{{0, 0}, blue}, {{1, 0}, Pixel{0, 0, 0, 0}}}},
        {"radial-radius-underflows-in-pixels",
         "a radius of 5e-324 is not zero, though it is in device pixels; off the zero-radius row: the last colour",
         [] {
             // The bounds are half a unit square, a quarter of the single pixel's area. The last
             // colour, opaque blue, at that coverage gives 255 × 0.25 = 63.75, rounded to 64.
             auto layer = makeGradient({kRed, kBlue}, std::nullopt, {0, 4}, {5e-324, 4}, GradientLayerType::radial);
             layer->setBounds({{0.5, 0.5}, {0.5, 0.5}});
             return layer;
         },
         {1, 1},
         1.0,
         {{{0, 0}, Pixel{0, 0, 64, 64}}}},
    };
    for (const auto &row : rows) {
        // The trace adds the row's name and reason to every failure inside this iteration.
        SCOPED_TRACE(row.name + ": " + row.reason);
        const auto root = row.build();
        for (const auto &variant : renderVariants()) {
            Image image;
            ASSERT_TRUE(render(*root, row.size, row.scale, image, variant.options));
            // Each listed pixel must match exactly, byte for byte, on every variant.
            for (const auto &[at, pixel] : row.expected) {
                EXPECT_EQ(image.pixel(at.first, at.second), pixel)
                    << variant.name << " at (" << at.first << ", " << at.second << ")";
            }
        }
        // The same row is then held to the exact evaluation on every path, so the hand-written
        // pixels and the reference cannot drift apart.
        expectExact(*root, row.size, row.scale, row.name);
    }
}

TEST(RenderExactness, FramesOffsetsAndFractionalEdgesCoverTheirShare)
{
    auto root = Layer::make();
    root->setBounds({{2.0, -1.0}, kSmall});  // the root's bounds origin shifts its content
    root->setBackgroundColor(rgb(0x204060, 0.5));
    auto inner = makeGradient({kRed, kBlue}, std::nullopt, {0, 0}, {1, 1});
    // A fractional frame, so its edges cover parts of pixels at every scale.
    inner->setFrame({{5.25, 3.5}, {20.3, 9.7}});
    inner->setBackgroundColor(Color::rgb(1, 1, 1, 0.25));
    auto outside =
        makeGradient({kGreen, Color::rgb(0, 0, 0, 0)}, std::nullopt, {0.5, 0.5}, {1, 1}, GradientLayerType::radial);
    outside->setFrame({{30.6, 15.2}, {20, 20}});  // not clipped by its parent, cut by the image edge
    // This layer draws with a screen filter over what lies beneath it.
    outside->setBackgroundFilters({BlendFilter{BlendMode::screen}});
    auto shiftedBounds = makeGradient({kBlue, kGreen}, std::nullopt);
    shiftedBounds->setBounds({{4, 4}, {10, 6}});
    // Bounds origin (4, 4) shifts this layer's own content, while its frame places it partly
    // beyond the left edge at x = -3.5.
    shiftedBounds->setFrame({{-3.5, 12.1}, {10, 6}});
    root->addSublayer(inner);
    root->addSublayer(outside);
    root->addSublayer(shiftedBounds);
    // At scale 1.5 the 37 × 23 view gives 55.5 × 34.5, which rounds up to 56 × 35 pixels.
    for (const double scale : {1.0, 2.0, 1.5})
        expectExact(*root, kSmall, scale, "frames");
}

TEST(RenderExactness, OpaqueBackdropStartsBlack)
{
    // Translucent colours with a screen filter over an opaque black start; the reference begins
    // from alpha 1, so a render that started transparent would differ.
    auto root = makeGradient({Color::rgb(1, 0.5, 0, 0.3), Color::rgb(0, 0.5, 1, 0.8)}, std::nullopt);
    root->setBackgroundFilters({BlendFilter{BlendMode::screen}});
    sizeTree(*root, kSmall);
    expectExact(*root, kSmall, 2.0, "opaque", Backdrop::opaqueBlack);
}

// The blend functions themselves, against values worked out by hand from the W3C formulas.
TEST(RenderExactness, BlendFormulasGiveTheW3CValues)
{
    // Each row gives a blend mode, a backdrop channel, a source channel and the expected result,
    // all in 0..1.
    struct Row {
        BlendMode mode;
        double backdrop;
        double source;
        double expected;
    };
    // Worked values: screen 0.5, 0.5 gives 0.5 + 0.5 − 0.25 = 0.75. Overlay with backdrop 0.8
    // takes the screen branch, 0.2 + 0.6 − 0.2 × 0.6 = 0.68. Colour burn 0.6, 0.5 gives 1 − (1 −
    // 0.6) / 0.5 = 0.2. Soft light 0.16, 1.0 uses the polynomial for backdrops up to 0.25: ((16 ×
    // 0.16 − 12) × 0.16 + 4) × 0.16 = 0.398336.
    const Row rows[] = {
        {BlendMode::multiply, 0.5, 0.5, 0.25},  {BlendMode::multiply, 1.0, 0.3, 0.3},
        {BlendMode::screen, 0.5, 0.5, 0.75},    {BlendMode::screen, 0.0, 0.3, 0.3},
        {BlendMode::overlay, 0.25, 0.5, 0.25},  {BlendMode::overlay, 0.75, 0.5, 0.75},
        {BlendMode::overlay, 0.5, 1.0, 1.0},    {BlendMode::overlay, 0.8, 0.2, 0.68},
        {BlendMode::lighten, 0.2, 0.7, 0.7},    {BlendMode::lighten, 0.9, 0.7, 0.9},
        {BlendMode::softLight, 0.5, 0.5, 0.5},  {BlendMode::softLight, 0.5, 0.0, 0.25},
        {BlendMode::softLight, 0.25, 1.0, 0.5}, {BlendMode::softLight, 0.16, 1.0, 0.398336},
        {BlendMode::softLight, 0.64, 1.0, 0.8}, {BlendMode::softLight, 0.0, 0.75, 0.0},
        {BlendMode::colorBurn, 1.0, 0.0, 1.0},  {BlendMode::colorBurn, 0.9, 0.0, 0.0},
        {BlendMode::colorBurn, 0.6, 0.5, 0.2},  {BlendMode::colorBurn, 0.2, 0.5, 0.0},
        {BlendMode::colorBurn, 0.0, 1.0, 0.0},  {BlendMode::colorBurn, 0.75, 1.0, 0.75},
    };
    for (const auto &row : rows) {
        // blendChannel works on single channel values, so these rows need no rendering, and the
        // 1e-12 margin allows only rounding error.
        EXPECT_NEAR(testing::blendChannel(row.mode, row.backdrop, row.source), row.expected, 1e-12)
            << BlendFilter{row.mode}.name() << " " << row.backdrop << " " << row.source;
    }
}

// Each mode drawn: a background colour (the backdrop) under a one-colour gradient (the source)
// with the filter, over a table of backdrops and sources including transparent and translucent
// ones and the formulas' branch points.
TEST(RenderExactness, BlendModesCompositeOntoWhatLiesBeneath)
{
    // The backdrops include black, white, a half-transparent colour and a fully transparent one.
    const std::vector<Color> backdrops{Color::rgb(0, 0, 0),
                                       Color::rgb(1, 1, 1),
                                       Color::rgb(0.25, 0.5, 0.75),
                                       Color::rgb(0.2, 0.9, 0.6, 0.5),
                                       Color::rgb(0.6, 0.1, 0.3, 0.0),
                                       rgb(0xDCD9D4),
                                       Color::rgb(0.26, 0.24, 0.51)};
    // The sources include fully transparent and quarter-alpha colours, and components 0.49 and
    // 0.51 on either side of 0.5.
    const std::vector<Color> sources{Color::rgb(0, 0, 0, 0.25),       Color::rgb(1, 1, 1, 0.25),
                                     Color::rgb(0.5, 0.5, 0.5),       Color::rgb(0.1, 0.7, 0.49, 0.6),
                                     Color::rgb(0.9, 0.3, 0.51, 1.0), Color::rgb(0.0, 1.0, 0.5, 0.0)};
    for (const BlendMode mode : {BlendMode::multiply, BlendMode::screen, BlendMode::overlay, BlendMode::lighten,
                                 BlendMode::softLight, BlendMode::colorBurn}) {
        for (std::size_t b = 0; b < backdrops.size(); ++b) {
            for (std::size_t s = 0; s < sources.size(); ++s) {
                // The layer's own background is the backdrop and its one-colour gradient the
                // source, blended by the mode. The 5 × 3 frame keeps the 42 images per mode cheap.
                auto root = makeGradient({sources[s]}, std::nullopt);
                root->setBackgroundColor(backdrops[b]);
                root->setBackgroundFilters({BlendFilter{mode}});
                root->setFrame({{0, 0}, {5, 3}});
                // Names look like "<mode>-b3-s5", built from the filter's name and the two table
                // indices.
                expectExact(*root, {5, 3}, 1.0,
                            std::string(BlendFilter{mode}.name()) + "-b" + std::to_string(b) + "-s" +
                                std::to_string(s));
            }
        }
        // A gradient source and gradient backdrop, so the formulas see many values per image.
        auto root = Layer::make();
        // The first sublayer is a horizontal black–white–blue gradient that acts as the backdrop.
        root->addSublayer(
            makeGradient({Color::black(), Color::white(), Color::rgb(0.2, 0.6, 1.0)}, std::nullopt, {0, 0}, {1, 0}));
        // The second is a vertical white-to-black source at alpha 0.9, and it carries the filter.
        auto top = makeGradient({Color::rgb(1, 1, 1, 0.9), Color::rgb(0, 0, 0, 0.9)}, std::nullopt);
        top->setBackgroundFilters({BlendFilter{mode}});
        root->addSublayer(top);
        sizeTree(*root, kSmall);
        expectExact(*root, kSmall, 2.0, std::string(BlendFilter{mode}.name()) + "-gradients");
    }
}

TEST(RenderExactness, EveryWebgradientsEntry)
{
    // Each catalogue entry supplies its own layer tree, sized to kSmall and rendered at scales 1
    // and 2.
    for (const auto entry : Gradients::allCases()) {
        auto root = entry.layer();
        sizeTree(*root, kSmall);
        for (const double scale : {1.0, 2.0})
            expectExact(*root, kSmall, scale, "webgradients-" + std::string(entry.name()));
    }
}

// The uiGradients entries as the app renders them: evenly spaced colours from top to bottom.
TEST(RenderExactness, EveryUIGradientsEntry)
{
    // Records the colour counts seen, so the final check fails if the catalogue no longer spans
    // exactly 2 to 6 colours.
    std::set<std::size_t> colourCounts;
    for (const auto entry : UIGradient::allCases()) {
        auto root = makeGradient(entry.data().colors, std::nullopt);
        colourCounts.insert(entry.data().colors.size());
        sizeTree(*root, kSmall);
        expectExact(*root, kSmall, 2.0, "uigradients-" + std::to_string(entry.rawValue()));
    }
    EXPECT_EQ(colourCounts, (std::set<std::size_t>{2, 3, 4, 5, 6}));
}

// Trees of 2 to 6 random translucent colours, random locations (often unsorted), geometry, blend
// modes and fractional frames.
std::shared_ptr<Layer> randomTree(std::mt19937 &random)
{
    // wide reaches half a unit beyond 0..1, giving points and locations outside the layer's unit
    // square.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> wide(-0.5, 1.5);
    std::uniform_int_distribution<int> colourCount(2, 6);
    std::uniform_int_distribution<int> layerCount(1, 3);
    auto root = Layer::make();
    // Half the trees get a random translucent background on the root.
    if (unit(random) < 0.5)
        root->setBackgroundColor(Color::rgb(unit(random), unit(random), unit(random), unit(random)));
    const int layers = layerCount(random);
    for (int index = 0; index < layers; ++index) {
        const int count = colourCount(random);
        std::vector<Color> colours;
        std::vector<double> locations;
        for (int c = 0; c < count; ++c) {
            colours.push_back(
                Color::rgb(unit(random), unit(random), unit(random), unit(random) < 0.3 ? 1.0 : unit(random)));
            // About 15% of locations are exactly 0.5, so repeated 0.5 entries give hard edges.
            locations.push_back(unit(random) < 0.15 ? 0.5 : wide(random));
        }
        const auto type = unit(random) < 0.5 ? GradientLayerType::axial : GradientLayerType::radial;
        // About one layer in five has no location list.
        auto layer = makeGradient(colours, unit(random) < 0.2 ? std::nullopt : std::optional(locations),
                                  {wide(random), wide(random)}, {wide(random), wide(random)}, type);
        if (unit(random) < 0.6) {
            const BlendMode modes[] = {BlendMode::multiply, BlendMode::screen,    BlendMode::overlay,
                                       BlendMode::lighten,  BlendMode::softLight, BlendMode::colorBurn};
            // The inline distribution picks one of the six modes with equal chance.
            layer->setBackgroundFilters({BlendFilter{modes[std::uniform_int_distribution<int>(0, 5)(random)]}});
        }
        if (unit(random) < 0.3) {
            // About three layers in ten get a random frame, with origin in [-5, 15), width in [10,
            // 40) and height in [5, 25); the rest fill the view.
            layer->setFrame({{wide(random) * 10, wide(random) * 10}, {10 + unit(random) * 30, 5 + unit(random) * 20}});
        } else {
            layer->setFrame({{0, 0}, kSmall});
        }
        root->addSublayer(layer);
    }
    // sizeTree is not called on these trees, so the sublayer frames chosen above stand.
    root->setFrame({{0, 0}, kSmall});
    return root;
}

TEST(RenderExactness, RandomTrees)
{
    // A fixed seed gives the same trees on each run with the same standard library. The
    // distributions' outputs are not fixed by the standard, so another library may produce other
    // trees.
    std::mt19937 random(20261212);
    for (int index = 0; index < 150; ++index) {
        const auto root = randomTree(random);
        // Even indices render at scale 1 and odd ones at scale 2.
        expectExact(*root, kSmall, index % 2 == 0 ? 1.0 : 2.0, "random-" + std::to_string(index));
    }
}

TEST(RenderExactness, DrawingOverExistingPixels)
{
    // One thread, an alpha channel and scale 2 give a 74 × 46 pixel context.
    ImageContext context(kSmall, ContextOpacity::withAlpha, 2.0, {.threadCount = 1});
    auto first = makeGradient({Color::rgb(1, 0, 0, 0.5), Color::rgb(0, 0, 1, 0.9)}, std::nullopt, {0, 0}, {1, 0});
    sizeTree(*first, kSmall);
    context.draw(*first);
    // takeImage gives a snapshot while the context stays current, so the second draw lands on top
    // of the first.
    const auto before = context.takeImage();
    ASSERT_TRUE(before);
    auto second = makeGradient({Color::rgb(1, 1, 1, 0.6), Color::rgb(0, 0, 0, 0.6)}, std::nullopt);
    second->setBackgroundFilters({BlendFilter{BlendMode::overlay}});
    sizeTree(*second, kSmall);
    context.draw(*second);
    const auto after = context.takeImage();
    ASSERT_TRUE(after);
    // The reference uses the snapshot taken before the second draw as an existing backdrop. This
    // path is checked once, with the context's options, not over every variant.
    EXPECT_TRUE(
        matchesExactly(*after, testing::evaluate(*second, 2.0, backdropFor(*before, Backdrop::existing)), "existing"));
}

// Larger images are shared out over threads; the bytes must not depend on how many.
TEST(RenderThreads, OneThreadAndManyGiveIdenticalBytes)
{
    // Indices into the webgradients catalogue, followed by four random trees from seed 7.
    std::vector<std::shared_ptr<Layer>> trees;
    for (const int index : {1, 4, 26, 38, 39, 44, 70, 73, 104, 110, 118, 129, 134, 140, 179}) {
        trees.push_back(Gradients::allCases()[static_cast<std::size_t>(index)].layer());
    }
    std::mt19937 random(7);
    for (int index = 0; index < 4; ++index)
        trees.push_back(randomTree(random));
    // At scale 2 this is 642 × 398 pixels.
    const Size size{321.0, 199.0};
    for (const auto &tree : trees) {
        sizeTree(*tree, size);
        for (const auto set : supportedInstructionSets()) {
            Image single;
            Image many;
            // Both renders use the same instruction set and differ only in thread count; the
            // images must be equal, with no tolerance.
            ASSERT_TRUE(render(*tree, size, 2.0, single, {.threadCount = 1, .instructionSet = set}));
            ASSERT_TRUE(render(*tree, size, 2.0, many, {.threadCount = 8, .instructionSet = set}));
            EXPECT_TRUE(single == many) << setName(set);
        }
    }
}

// A row copied from the row above or from its mirror row, or drawn by halves, must be the bytes
// drawing it in full gives: the row-key rule that allows it is exact, not within a tolerance. Rows
// of one colour are exempt, as a filled row's colour is evaluated in a pass of its own (within
// 1/255 like every pixel, which the exactness tests check both ways, but not always the same byte).
TEST(RenderShortcuts, CopiedAndHalfDrawnRowsAreTheBytesDrawingGives)
{
    // Every webgradients entry and sixty random trees, plus the two trees built below.
    std::vector<std::pair<std::string, std::shared_ptr<Layer>>> trees;
    for (const auto entry : Gradients::allCases())
        trees.emplace_back(std::string(entry.name()), entry.layer());
    std::mt19937 random(11);
    for (int index = 0; index < 60; ++index)
        trees.emplace_back("random-" + std::to_string(index), randomTree(random));
    // Centred radial layers, mirror images about both centre lines, over a band of partly covered
    // rows: rows copied from their mirror row and drawn by halves next to rows that may not be.
    auto centred = makeGradient({kRed, Color::rgb(1, 1, 1, 0.5), kBlue}, std::nullopt, {0.5, 0.5}, {1, 1},
                                GradientLayerType::radial);
    auto band = makeGradient({kGreen, Color::rgb(0, 0, 0, 0.3)}, std::nullopt, {0.5, 0.5}, {0.9, 0.6},
                             GradientLayerType::radial);
    band->setBackgroundFilters({BlendFilter{BlendMode::overlay}});
    centred->addSublayer(band);
    trees.emplace_back("centred-radial-with-band", centred);
    // A gradient across in a frame with fractional top and bottom edges: its rows differ only in
    // how much of them the layer covers.
    auto across = Layer::make();
    across->setBackgroundColor(rgb(0x204060));
    across->addSublayer(makeGradient({kRed, Color::rgb(1, 1, 0, 0.6)}, std::nullopt, {0, 0.5}, {1, 0.5}));
    trees.emplace_back("across-in-fractional-frame", across);

    for (auto &[name, tree] : trees) {
        sizeTree(*tree, kSmall);
        if (name == "centred-radial-with-band")
            tree->sublayers()[0]->setFrame({{0, 6.25}, {kSmall.width, 10.5}});
        if (name == "across-in-fractional-frame")
            tree->sublayers()[0]->setFrame({{2.5, 3.25}, {30, 12.5}});
        for (const double scale : {1.0, 2.0}) {
            for (const auto set : supportedInstructionSets()) {
                Image shortcuts;
                Image drawn;
                // The first render keeps rowShortcuts at its default and the second turns them
                // off; every other option is the same.
                ASSERT_TRUE(render(*tree, kSmall, scale, shortcuts, {.threadCount = 1, .instructionSet = set}));
                ASSERT_TRUE(render(*tree, kSmall, scale, drawn,
                                   {.threadCount = 1, .instructionSet = set, .rowShortcuts = false}));
                for (int y = 0; y < drawn.height(); ++y) {
                    bool oneColour = true;
                    bool same = true;
                    for (int x = 0; x < drawn.width(); ++x) {
                        // A row counts as one colour when every pixel equals its first pixel in
                        // the shortcut image.
                        oneColour = oneColour && shortcuts.pixel(x, y) == shortcuts.pixel(0, y);
                        same = same && shortcuts.pixel(x, y) == drawn.pixel(x, y);
                    }
                    // Each row must be either of one colour or identical, byte for byte, to the
                    // fully drawn row.
                    EXPECT_TRUE(oneColour || same)
                        << name << " at scale " << scale << " on " << setName(set) << ": row " << y;
                }
            }
        }
    }
}

// A caller's buffer need not be aligned or packed: the same pixels land at any offset and stride,
// and the padding between rows is left alone.
TEST(RenderTarget, UnalignedBufferWithPaddedRows)
{
    // Catalogue entries, each drawn at 47 × 29 and scale 2, which is 94 × 58 pixels.
    for (const std::size_t index : {1u, 26u, 70u, 3u}) {
        auto tree = Gradients::allCases()[index].layer();
        const Size size{47.0, 29.0};
        sizeTree(*tree, size);
        Image packed;
        // The packed render is the reference for the buffer renders.
        ASSERT_TRUE(render(*tree, size, 2.0, packed));
        for (const std::size_t offset : {1u, 2u, 4u}) {
            // Adding 13 bytes makes the stride a non-multiple of four, so rows after the first
            // start misaligned even at offset 4: 376 + 13 = 389.
            const std::size_t stride = packed.stride() + 13;
            // The buffer is filled with 0xEE, so any byte written outside the pixel rows shows.
            std::vector<std::uint8_t> buffer(offset + stride * static_cast<std::size_t>(packed.height()), 0xEE);
            // This overload takes a pixel view of data, width, height and stride. Its result is
            // not checked; the bytes are.
            render(*tree, 2.0, {buffer.data() + offset, packed.width(), packed.height(), stride});
            for (int y = 0; y < packed.height(); ++y) {
                const std::uint8_t *row = buffer.data() + offset + stride * static_cast<std::size_t>(y);
                EXPECT_EQ(
                    std::memcmp(row, packed.data() + packed.stride() * static_cast<std::size_t>(y), packed.stride()), 0)
                    << "entry " << index << " offset " << offset << " row " << y;
                // The first and the last padding byte of each row must be untouched.
                EXPECT_EQ(row[packed.stride()], 0xEE);
                EXPECT_EQ(row[stride - 1], 0xEE);
            }
        }
    }
}

// Two calls at once share the worker pool (one of them draws on its own thread): the pixels are
// the same as when each runs alone.
TEST(RenderThreads, ConcurrentCallsGiveTheSameBytes)
{
    // 600 × 400 pixels at scale 2.
    const Size size{300.0, 200.0};
    auto first = Gradients::allCases()[70].layer();
    auto second = Gradients::allCases()[26].layer();
    sizeTree(*first, size);
    sizeTree(*second, size);
    Image firstAlone;
    Image secondAlone;
    // Each tree rendered alone on one thread gives the reference bytes.
    ASSERT_TRUE(render(*first, size, 2.0, firstAlone, {.threadCount = 1}));
    ASSERT_TRUE(render(*second, size, 2.0, secondAlone, {.threadCount = 1}));
    // Five rounds vary how the two calls interleave.
    for (int round = 0; round < 5; ++round) {
        Image firstTogether;
        Image secondTogether;
        // The other call runs on a second thread while this one runs, and both ask for eight
        // threads.
        std::thread other([&] { render(*second, size, 2.0, secondTogether, {.threadCount = 8}); });
        render(*first, size, 2.0, firstTogether, {.threadCount = 8});
        other.join();
        EXPECT_TRUE(firstTogether == firstAlone);
        EXPECT_TRUE(secondTogether == secondAlone);
    }
}

TEST(RenderThreads, LargeImagesStayExact)
{
    // 450 × 390 pixels at scale 3.
    auto root = Gradients::allCases()[70].layer();  // aboveClouds: three layers, two blended
    const Size size{150.0, 130.0};
    sizeTree(*root, size);
    expectExact(*root, size, 3.0, "aboveClouds-large");
}

TEST(RenderSizes, PixelSizeRoundsUpAndRejectsWhatCannotBeDrawn)
{
    struct Row {
        Size size;
        double scale;
        std::optional<PixelSize> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Pixel sizes round up: 37.3 × 2 = 74.6 gives 75, and 0.2 gives 1. But 0.1 × 3 × 10 =
    // 3.0000000000000004 gives 3, so a round-off just above a whole number adds no pixel. Zero,
    // negative and non-finite sizes or scales, and the two large sizes, have no pixel size.
    const Row rows[] = {
        {{600, 600}, 3.0, PixelSize{1800, 1800}},
        {{37, 23}, 2.0, PixelSize{74, 46}},
        {{0.1 * 3, 10}, 10.0, PixelSize{3, 100}},  // 3.0000000000000004 counts as 3
        {{37.3, 1}, 2.0, PixelSize{75, 2}},
        {{0.2, 0.2}, 1.0, PixelSize{1, 1}},
        {{0, 10}, 1.0, std::nullopt},
        {{-5, 10}, 1.0, std::nullopt},
        {{10, 10}, 0.0, std::nullopt},
        {{10, 10}, -2.0, std::nullopt},
        {{10, 10}, nan, std::nullopt},
        {{nan, 10}, 1.0, std::nullopt},
        {{infinity, 10}, 1.0, std::nullopt},
        {{70000, 1}, 1.0, std::nullopt},
        {{20000, 20000}, 1.0, std::nullopt},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(pixelSizeFor(row.size, row.scale), row.expected)
            << row.size.width << "x" << row.size.height << "@" << row.scale;
    }
}

TEST(RenderImageContext, BeginDrawTakeEnd)
{
    // 4 × 3 at scale 3 makes a 12 × 9 context.
    auto tree = Gradients::allCases()[38].layer();  // deepBlue
    sizeTree(*tree, {4, 3});
    ImageContext context({4, 3}, ContextOpacity::withAlpha, 3.0);
    ASSERT_TRUE(context.hasCurrentContext());
    // Before any draw the context is fully transparent.
    const auto blank = context.takeImage();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 12);
    EXPECT_EQ(blank->height(), 9);
    EXPECT_EQ(blank->pixel(5, 5), (Pixel{0, 0, 0, 0}));
    context.draw(*tree);
    const auto drawn = context.takeImage();
    ASSERT_TRUE(drawn);
    Image direct;
    ASSERT_TRUE(render(*tree, {4, 3}, 3.0, direct));
    // Drawing into the context must give the same image as render with default options.
    EXPECT_TRUE(*drawn == direct);
    context.end();
    EXPECT_FALSE(context.hasCurrentContext());
    // Once the context has ended there is no image to take.
    EXPECT_FALSE(context.takeImage());
}

TEST(RenderImageContext, OpaqueContextStartsBlackAndStaysOpaque)
{
    ImageContext context({3, 3}, ContextOpacity::opaque, 1.0);
    // An opaque context starts as opaque black.
    EXPECT_EQ(context.takeImage()->pixel(1, 1), (Pixel{0, 0, 0, 255}));
    auto tree = makeGradient({Color::rgb(1, 1, 1, 0.5)}, std::nullopt);
    sizeTree(*tree, {3, 3});
    context.draw(*tree);
    // White at alpha 0.5 over black gives 255 × 0.5 = 127.5, rounded to 128, and alpha stays 255.
    EXPECT_EQ(context.takeImage()->pixel(1, 1), (Pixel{128, 128, 128, 255}));
}

TEST(RenderImageContext, NoContextForSizesOrScalesThatGiveNoPixels)
{
    auto tree = makeGradient({kRed}, std::nullopt);
    for (const auto &[size, scale] :
         std::vector<std::pair<Size, double>>{{{0, 0}, 1.0}, {{10, 0}, 2.0}, {{10, 10}, 0.0}}) {
        ImageContext context(size, ContextOpacity::withAlpha, scale);
        EXPECT_FALSE(context.hasCurrentContext());
        // draw and takeImage on such a context must do nothing and return nothing.
        context.draw(*tree);  // harmless
        EXPECT_FALSE(context.takeImage());
    }
    Image image(2, 2);
    // A failed render returns false and leaves the image empty, even though it held 2 × 2 pixels
    // before.
    EXPECT_FALSE(render(*tree, {0, 5}, 1.0, image));
    EXPECT_TRUE(image.isEmpty());
}

TEST(RenderImage, ResizeReusesTheAllocation)
{
    // 100 × 50 is 5000 pixels and 40 × 60 is 2400, so the smaller image fits the old allocation
    // and keeps its address.
    Image image(100, 50);
    const auto *memory = image.data();
    image.resize(40, 60);
    EXPECT_EQ(image.data(), memory);
    // The stride is the packed row length, 40 × 4 = 160 bytes.
    EXPECT_EQ(image.stride(), 160u);
    EXPECT_EQ(image.byteCount(), 40u * 60u * 4u);
    // Growing beyond the allocation must still work, and a copy of the image must compare equal to
    // it.
    image.resize(200, 200);
    EXPECT_EQ(image.width(), 200);
    Image copy = image;
    EXPECT_TRUE(copy == image);
}

}  // namespace
}  // namespace hb::render
