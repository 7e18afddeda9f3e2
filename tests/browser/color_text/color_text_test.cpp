/*
 * Checks the catalog's colour texts against the collections' own files and against hand-built
 * layer trees. The plain webgradients entries are compared one by one with the gradients
 * parsePlainGradient reads from webgradients.css, taken in stylesheet order. The ten blended ones
 * are compared with texts written out here, and the set of blended numbers must match the table.
 * Every uiGradients entry is compared with expectedCode applied to its JSON texts. Parameterised
 * tree cases cover colorText and gradientLayers on layers built in the test: gradient and plain
 * roots, empty trees, colourless gradients, out-of-range colours and alpha pairs.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browser/color_text/color_text.h"
#include "collection_sources.h"

namespace {

using hb::Gradients;
using hb::UIGradient;
using hb::browser::colorText;
using hb::browser::gradientLayers;
using hb::browser::layerColors;
using hb::browser::layerTypeWord;
using hb::graphics::Color;
using hb::graphics::GradientLayer;
using hb::graphics::GradientLayerType;
using hb::graphics::Layer;

// Folder that holds webgradients.css and uigradients.json, taken from the
// HUEBLOOM_CATALOG_DATA_DIR macro.
const std::filesystem::path dataFolder = HUEBLOOM_CATALOG_DATA_DIR;
// The separator between colours, with a space on each side, as the expected texts write it.
const std::string arrow = " \u2192 ";

// Puts the separator before every code but the first; an empty list gives the empty text.
std::string joined(const std::vector<std::string> &codes, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        text += (i == 0 ? "" : std::string(separator)) + codes[i];
    }
    return text;
}

// The ten entries the stylesheet draws from several blended layers. The app's trees for them are
// drawn by hand, not from the stylesheet, so their texts are written out here: one line per
// gradient layer in the order the layers are added, translucent white (W) and black (K) with their
// alpha pairs (0.01 -> 03, 0.05 -> 0D, 0.1 -> 1A, 0.3 -> 4D, ...). The backgrounds are never listed.
struct LayeredEntry {
    // The catalog case the row describes.
    Gradients entry;
    // Its stylesheet number, checked against the case's rawValue() so that a row naming the wrong
    // case fails.
    int rawValue;
    // The expected text, one line per gradient layer.
    std::string text;
};

const std::vector<LayeredEntry> &layeredEntries()
{
    // Built once and shared by both webgradients tests.
    static const std::vector<LayeredEntry> entries{
        {Gradients::coupDeGrace, 40, "radial: #FFFFFF03 → #00000003\nlinear: #FFFFFF0D → #0000000D"},
        {Gradients::loonCrest, 45, "linear: #FFFFFF26 → #00000026\nradial: #FFFFFF66 → #00000066"},
        {Gradients::aboveClouds, 71,
         "linear: #BDBBBE → #9D9EA3\nradial: #FFFFFF40 → #FEFEFE40 → #00000040\nradial: #FFFFFF4D → #0000004D"},
        // The one layered entry whose root is itself the gradient: one line.
        {Gradients::sharpGlass, 74, "linear: #FFFFFF80 → #00000080"},
        {Gradients::raccoonBack, 105, "linear: #BCC5CE → #929EAD\nradial: #FFFFFF4D → #0000004D"},
        {Gradients::elegance, 111, "radial: #EADFDF → #ECE2DF\nradial: #FFFFFF1A → #0000001A"},
        {Gradients::chemicAqua, 119, "radial: #FFFFFF80 → #00000080\nlinear: #FFFFFF40 → #00000040"},
        {Gradients::fullMetal, 130,
         "linear: #D5DEE7 → #E8EBF2 → #E2E7ED\nlinear: #00000005 → #FFFFFF05 → #00000005\n"
         "linear: #FFFFFF33 → #00000033"},
        {Gradients::slickCarbon, 135, "linear: #323232 → #3F3F3F → #1C1C1C\nlinear: #FFFFFF66 → #00000040"},
        {Gradients::earlGray, 141, "radial: #FFFFFF08 → #00000008\nlinear: #FFFFFF1A → #8F989D99"},
    };
    return entries;
}

TEST(WebgradientsColorText, LayeredEntriesListEachGradientLayerWithAlphaPairs)
{
    for (const LayeredEntry &layered : layeredEntries()) {
        // ASSERT stops the test at the first row whose case and number disagree, before its text
        // is compared.
        ASSERT_EQ(layered.entry.rawValue(), layered.rawValue) << layered.text;
        EXPECT_EQ(colorText(layered.entry), layered.text) << "entry " << layered.rawValue;
    }
}

// Every other entry is one gradient of the stylesheet: its function and its stop colours, upper case.
TEST(WebgradientsColorText, PlainEntriesMatchTheCollectionsStylesheet)
{
    const auto stylesheet = hb::test::parseStylesheet(hb::test::readFile(dataFolder / "webgradients.css"));
    // One stylesheet entry per catalog case.
    ASSERT_EQ(stylesheet.size(), Gradients::count);

    std::set<int> layeredInStylesheet;
    for (std::size_t index = 0; index < stylesheet.size(); ++index) {
        const hb::test::StylesheetEntry &source = stylesheet[index];
        // Numbers must run 1, 2, 3, … so that index also picks the matching case from allCases().
        ASSERT_EQ(source.number, static_cast<int>(index) + 1) << "the stylesheet is in catalog order";
        // A blend mode marks a layered entry; only its number is kept, for the check against the
        // hand-written table.
        if (source.body.find("background-blend-mode") != std::string::npos) {
            layeredInStylesheet.insert(source.number);
            continue;
        }
        hb::test::StylesheetGradient gradient;
        // The assignment sits inside the assertion, so a body that does not parse ends the test
        // with its entry number.
        ASSERT_NO_THROW(gradient = hb::test::parsePlainGradient(source.body)) << "entry " << source.number;
        const std::string expected = gradient.function + ": " + joined(gradient.colors, arrow);
        EXPECT_EQ(colorText(Gradients::allCases()[index]), expected) << "entry " << source.number;
    }

    std::set<int> layeredInTable;
    for (const LayeredEntry &layered : layeredEntries()) {
        layeredInTable.insert(layered.rawValue);
    }
    EXPECT_EQ(layeredInStylesheet, layeredInTable) << "the hand-written table covers exactly the blended entries";
}

// What the catalog's colour parser makes of a collection text, as a hex code: six hex digits after
// an optional "#" are that colour; any other length is the parser's gray fallback (level 0.5).
std::string expectedCode(std::string_view text)
{
    // Only spaces and newlines are stripped, before the optional '#' is dropped.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    // Length alone picks the fallback: "#fff" leaves "fff", three characters, so it becomes
    // "#808080".
    if (text.size() != 6) {
        return "#808080";
    }
    std::string code = "#";
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
            // A non-hex six-character text records a failure but still gives its upper-cased code,
            // so the comparison goes on.
            ADD_FAILURE() << "the collection holds a colour text this test does not expect: " << text;
        }
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

TEST(UIGradientsColorText, EveryEntryMatchesTheCollectionsJson)
{
    const auto collection = hb::test::parseUIGradientsColors(hb::test::readFile(dataFolder / "uigradients.json"));
    // One JSON "colors" list per catalog case, in the same order.
    ASSERT_EQ(collection.size(), UIGradient::count);

    for (std::size_t index = 0; index < collection.size(); ++index) {
        std::vector<std::string> codes;
        for (const std::string &text : collection[index]) {
            codes.push_back(expectedCode(text));
        }
        // Every uiGradients entry is expected as a linear gradient.
        EXPECT_EQ(colorText(UIGradient::allCases()[index]), "linear: " + joined(codes, arrow)) << "entry " << index;
    }
}

TEST(UIGradientsColorText, IrregularTextsOfTheCollection)
{
    EXPECT_EQ(colorText(UIGradient::purple), "linear: #C84E89 → #F15F79") << "lower case is written upper case";
    // "#fff" gives the second code "#808080", as expectedCode traces it.
    EXPECT_EQ(colorText(UIGradient::sky), "linear: #076585 → #808080") << "\"#fff\" is the gray fallback";
    // Entry 364's texts carry no '#', yet each still gives its six-digit code.
    EXPECT_EQ(colorText(*UIGradient::fromRawValue(364)), "linear: #8BDEDA → #43ADD0 → #998EE0 → #E17DC2 → #EF9393")
        << "texts without \"#\"";
}

// Helper that builds a gradient layer of the given type and colours.
std::shared_ptr<GradientLayer> gradient(GradientLayerType type, std::vector<Color> colors)
{
    auto layer = GradientLayer::make();
    layer->setType(type);
    layer->setColors(std::move(colors));
    return layer;
}

// red and blue stand for "#FF0000" and "#0000FF" in the expected texts.
const Color red = Color::rgb(1, 0, 0);
const Color blue = Color::rgb(0, 0, 1);

struct TreeCase {
    // Printed by PrintTo, so a failing case shows this sentence instead of raw bytes.
    const char *what;
    std::function<std::shared_ptr<Layer>()> makeTree;
    std::string text;
    // How many layers gradientLayers must return for the tree.
    std::size_t listedLayers;
};

void PrintTo(const TreeCase &value, std::ostream *out) { *out << value.what; }

class LayerTreeColorText : public testing::TestWithParam<TreeCase> {};

TEST_P(LayerTreeColorText, ListsTheTreesGradientLayers)
{
    const TreeCase &given = GetParam();
    const std::shared_ptr<Layer> tree = given.makeTree();
    // The text must match as a whole, including line breaks and the empty text.
    EXPECT_EQ(colorText(*tree), given.text);
    // The layer count is checked on its own, because an empty text does not show how many layers
    // were found.
    EXPECT_EQ(gradientLayers(tree).size(), given.listedLayers);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayerTreeColorText,
    testing::Values(TreeCase{"a gradient root is the only line, whatever its sublayers",
                             [] {
                                 // The green background and the radial sublayer must not appear:
                                 // only the root's own line is expected.
                                 auto root = gradient(GradientLayerType::axial, {red, blue});
                                 root->setBackgroundColor(Color::rgb(0, 1, 0));
                                 root->addSublayer(gradient(GradientLayerType::radial, {blue}));
                                 return root;
                             },
                             "linear: #FF0000 → #0000FF", 1},
                    TreeCase{"a plain root lists its gradient sublayers in order and skips plain ones",
                             [] {
                                 auto root = Layer::make();
                                 root->setBackgroundColor(Color::rgb(0, 1, 0));
                                 root->addSublayer(gradient(GradientLayerType::radial, {blue, red}));
                                 // The plain sublayer in the middle adds no line, and the conic
                                 // one after it follows the radial one.
                                 root->addSublayer(Layer::make());
                                 root->addSublayer(gradient(GradientLayerType::conic, {red}));
                                 return root;
                             },
                             "radial: #0000FF → #FF0000\nconic: #FF0000", 2},
                    TreeCase{"a plain root without gradient layers gives the empty text",
                             [] {
                                 auto root = Layer::make();
                                 root->addSublayer(Layer::make());
                                 return root;
                             },
                             "", 0},
                    TreeCase{"a plain root without sublayers gives the empty text", [] { return Layer::make(); }, "",
                             0},
                    TreeCase{"a gradient without colours ends with the type's colon and space",
                             [] { return gradient(GradientLayerType::axial, {}); }, "linear: ", 1},
                    TreeCase{"an extended-range colour leaves its place empty between two arrows",
                             [] {
                                 // The 1.2 red channel is out of range, so the case expects an
                                 // empty place between the two arrows.
                                 return gradient(GradientLayerType::axial, {red, Color::rgb(1.2, 0, 0), blue});
                             },
                             "linear: #FF0000 →  → #0000FF", 1},
                    TreeCase{"alpha pairs exactly for colours below full opacity",
                             [] {
                                 // Alpha exactly 1.0 gets no pair, 0.999 already gets "FF", and
                                 // grayscale 1 at alpha 0.5 is expected as "#FFFFFF80".
                                 return gradient(
                                     GradientLayerType::axial,
                                     {Color::rgb(0, 0, 0, 1.0), Color::rgb(0, 0, 0, 0.999), Color::grayscale(1, 0.5)});
                             },
                             "linear: #000000 → #000000FF → #FFFFFF80", 1}));

TEST(GradientLayers, AreTheTreesOwnLayersInSublayerOrder)
{
    auto root = Layer::make();
    auto first = gradient(GradientLayerType::radial, {red});
    auto second = gradient(GradientLayerType::axial, {blue});
    root->addSublayer(first);
    root->addSublayer(Layer::make());
    root->addSublayer(second);

    const auto layers = gradientLayers(root);
    ASSERT_EQ(layers.size(), 2U);
    // Pointer equality shows that the returned layers are the tree's own objects, not copies.
    EXPECT_EQ(layers[0], first);
    EXPECT_EQ(layers[1], second);
    // A null tree gives no layers.
    EXPECT_TRUE(gradientLayers(std::shared_ptr<Layer>{}).empty());
}

TEST(GradientLayers, OfAnEntryComeFromAFreshTreeEachCall)
{
    const auto layers = gradientLayers(Gradients::fullMetal);
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(layers[1]->type(), GradientLayerType::axial);
    // Alpha 0.02 is the "05" of fullMetal's second text line, since 0.02 × 255 = 5.1.
    const std::vector<Color> expected{Color::rgb(0, 0, 0, 0.02), Color::rgb(1, 1, 1, 0.02), Color::rgb(0, 0, 0, 0.02)};
    EXPECT_EQ(layerColors(*layers[1]), expected);

    const auto again = gradientLayers(Gradients::fullMetal);
    ASSERT_EQ(again.size(), 3U);
    // A second call returns a different first layer pointer, so each call builds its tree anew.
    EXPECT_NE(again[0], layers[0]) << "nothing is cached between calls";

    const auto single = gradientLayers(Gradients::deepBlue);
    ASSERT_EQ(single.size(), 1U);
    // deepBlue is a plain entry, so its one layer has the stylesheet's two colours.
    EXPECT_EQ(layerColors(*single[0]).size(), 2U);
}

TEST(LayerTypeWord, NamesEachGradientType)
{
    // The axial type is written "linear", the CSS word for it.
    EXPECT_EQ(layerTypeWord(GradientLayerType::axial), "linear");
    EXPECT_EQ(layerTypeWord(GradientLayerType::radial), "radial");
    EXPECT_EQ(layerTypeWord(GradientLayerType::conic), "conic");
}

}  // namespace
