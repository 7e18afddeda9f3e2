/*
 * Tests the two catalog card views, one for each gradient catalog, on top of the shared card
 * behaviour. The checks cover numbered titles, container names, like ids and logged ids that
 * follow each catalog's raw value, and the preview signal. They also cover Chinese display names,
 * the square's anti-aliased corners, saved PNGs compared byte for byte with the renderer's output,
 * and heights measured for one entry against that entry's own card. Each test builds cards in a
 * CardWorld's shown window, drives them with simulated clicks, and reads back the world's store,
 * event log and saved files. webCard places its card at the origin and shuffleCard 500 points to
 * the right, so both kinds can be on screen at once without overlapping.
 */
#include "browser/cards/g_gradient_card_view.h"
#include "browser/cards/r_gradient_card_view.h"
#include "browser/gradient_views/render_layer.h"

#include "browser/color_text/color_text.h"
#include "card_test_support.h"
#include "catalogs/chinese_names/chinese_names.h"
#include "drawing/render/renderer.h"
#include "png_reader/png_reader.h"
#include "stored_settings/app_constants.h"
#include "toolkit/screen/main_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace hb::browser {
namespace {

using testing::CardWorld;

// The one picture saved so far, decoded.
png::testing::DecodedImage decodeSaved(CardWorld &world)
{
    // Exactly one saved file is expected; with none, an empty image comes back so the caller's
    // width ASSERT fails instead of indexing past the end.
    const QStringList files = world.savedFiles();
    EXPECT_EQ(files.size(), 1);
    if (files.isEmpty()) {
        return {};
    }
    // Saved names are relative to the asset folder, so the path is rebuilt from it before reading.
    QFile file(QDir(world.assetFolder()).filePath(files[0]));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto decoded = png::testing::decode(
        {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    EXPECT_TRUE(decoded);
    return decoded ? decoded.value() : png::testing::DecodedImage{};
}

// The length is passed explicitly because a string_view need not end in a null byte.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class CatalogCardTest : public ::testing::Test {
protected:
    // The window must be shown for cards to be laid out and for QTest clicks to reach their
    // buttons.
    void SetUp() override { world.window.show(); }

    std::unique_ptr<GGradientCardView> webCard(Gradients gradient)
    {
        // The item width is bound to the world's store, so a save reads whatever width the test
        // last stored.
        auto card = std::make_unique<GGradientCardView>(gradient, world.services(),
                                                        app::settings::itemWidth.bind(world.store), &world.window);
        // 420 by 600 at the origin; shuffleCard uses x 500 so a card of each kind can sit side by
        // side.
        card->setGeometry(0, 0, 420, 600);
        card->show();
        return card;
    }

    std::unique_ptr<RGradientCardView> shuffleCard(UIGradient gradient);

    // Only the newest event is read, so callers check the event their own last click logged.
    QJsonObject lastEventParameters() { return world.events().back().parameters; }

    CardWorld world;
};

TEST_F(CatalogCardTest, AWebgradientsCardGoesByItsRawValue)
{
    // Index 0 is numbered "No. 1" in the title, but its container name, like id and logged value
    // are all 1 as well, because this catalog's raw values start at 1.
    const auto card = webCard(Gradients::allCases()[0]);
    EXPECT_EQ(card->titleText(), QStringLiteral("No. 1  ") + utf8(Gradients::allCases()[0].name()));
    EXPECT_EQ(card->containerName(), QStringLiteral("GradientCardView1"));
    EXPECT_EQ(card->toastContainer()->name(), QStringLiteral("GradientCardView1"));
    EXPECT_EQ(card->colorTextShown(), QString::fromStdString(colorText(Gradients::allCases()[0])));

    QTest::mouseClick(card->likeButton(), Qt::LeftButton);
    // The like writes only to the webgradients list, and the uiGradients key is never even
    // created.
    EXPECT_EQ(world.store.textValue(app::settings::webgradientsLikes.key), QStringLiteral("[1]"));
    EXPECT_FALSE(world.store.contains(app::settings::uigradientsLikes.key));
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    EXPECT_EQ(lastEventParameters(),
              (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Copy")}, {QStringLiteral("value"), 1}}));

    // The last entry, index 179, gives number 180 and container 180, so title number and raw value
    // agree at both ends of this catalog.
    const auto last = webCard(Gradients::allCases()[179]);
    EXPECT_TRUE(last->titleText().startsWith(QStringLiteral("No. 180  ")));
    EXPECT_EQ(last->containerName(), QStringLiteral("GradientCardView180"));

    std::vector<Gradients> previews;
    QObject::connect(last.get(), &GGradientCardView::previewGradientSelected,
                     [&previews](Gradients gradient) { previews.push_back(gradient); });
    // A click on the square emits previewGradientSelected exactly once, carrying the card's own
    // entry.
    QTest::mouseClick(last->gradientSquare(), Qt::LeftButton);
    EXPECT_EQ(previews, std::vector<Gradients>{Gradients::allCases()[179]});
}

TEST_F(CatalogCardTest, TheSquareShowsTheGradientWithinSmoothContinuousCorners)
{
    const auto card = webCard(Gradients::allCases()[0]);
    // Lets pending layout and paint events run so the square has its final size before it is
    // rendered.
    QCoreApplication::processEvents();
    // Drawn over nothing, without the window's background.
    QWidget *widget = card->gradientSquare();
    const double ratio = widget->devicePixelRatioF();
    // The buffer is in device pixels: a 100-point square at ratio 2 becomes 200 by 200.
    QImage square(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    // Rendering with DrawChildren but without DrawWindowBackground keeps pixels outside the
    // rounded shape transparent.
    widget->render(&square, QPoint(), QRegion(), QWidget::DrawChildren);
    const int side = square.width();
    EXPECT_EQ(square.height(), side);
    // Outside the corner nothing, inside the gradient, and on the edge partly covered pixels (a
    // mask would give none).
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 0);
    // The opposite corner is checked too, so all rounding is not just on one side.
    EXPECT_EQ(qAlpha(square.pixel(side - 1, side - 1)), 0);
    EXPECT_EQ(qAlpha(square.pixel(side / 2, side / 2)), 255);
    // The middle of the top edge is fully opaque: only the corners curve, the edge itself stays
    // straight.
    EXPECT_EQ(qAlpha(square.pixel(side / 2, 0)), 255);
    int partlyCovered = 0;
    // Scans a box twice the corner radius on each side, in device pixels, from the top-left
    // corner, which holds the whole curve.
    const int corner = static_cast<int>(app::standardCornerRadius * 2 * ratio);
    for (int y = 0; y < corner; ++y) {
        for (int x = 0; x < corner; ++x) {
            const int alpha = qAlpha(square.pixel(x, y));
            partlyCovered += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    // An anti-aliased curve leaves more than half the box's side in partial-alpha pixels; a hard
    // clip would leave zero.
    EXPECT_GT(partlyCovered, corner / 2);
}

TEST_F(CatalogCardTest, InChineseEveryWebgradientsTitleAddsItsChineseName)
{
    // The locale goes through the store, and each new card picks it up when building its display
    // name.
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::zh_CN);
    for (const Gradients gradient : Gradients::allCases()) {
        const auto card = webCard(gradient);
        EXPECT_EQ(card->displayName(),
                  utf8(gradient.name()) + QLatin1Char('(') + utf8(chineseName(gradient)) + QLatin1Char(')'))
            << gradient.rawValue();
    }
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::en);
    // Back in English, the same card shows the English name alone, with no parentheses.
    EXPECT_EQ(webCard(Gradients::allCases()[5])->displayName(), utf8(Gradients::allCases()[5].name()));
}

TEST_F(CatalogCardTest, ASavedLayeredEntryHasItsSublayersFillingTheSquare)
{
    // A layered entry: a root whose gradient sublayers blend over one another.
    const Gradients layered = Gradients::allCases()[70];
    // Needs more than one sublayer, or the comparison would not exercise blending.
    ASSERT_GT(layered.layer()->sublayers().size(), 1U);
    // Authorized up front, so the save writes without a prompt.
    world.library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    // The saved square's side in points comes from this stored width.
    app::settings::itemWidth.bind(world.store).set(200.0);
    const auto card = webCard(layered);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    // Delivers the library's queued answer, without which no file would exist yet.
    world.settle();
    const png::testing::DecodedImage decoded = decodeSaved(world);

    // The expected image is built from a fresh tree of the same entry, with root and every
    // sublayer framed to the same 200-point square as the card's save.
    auto tree = layered.layer();
    const graphics::Rect square{{0, 0}, {200, 200}};
    tree->setFrame(square);
    for (const auto &sublayer : tree->sublayers()) {
        sublayer->setFrame(square);
    }
    render::Image expected;
    ASSERT_TRUE(render::render(*tree, square.size, screen::mainScreenScale(), expected));
    // Widths must match first, or the byte comparison below would be meaningless.
    ASSERT_EQ(decoded.width, expected.width());
    // Opaque entries: the file's straight pixels are the drawn ones.
    EXPECT_TRUE(
        std::equal(decoded.pixels.begin(), decoded.pixels.end(), expected.bytes().begin(), expected.bytes().end()));
}

std::unique_ptr<RGradientCardView> CatalogCardTest::shuffleCard(UIGradient gradient)
{
    auto card = std::make_unique<RGradientCardView>(gradient, world.services(),
                                                    app::settings::itemWidth.bind(world.store), &world.window);
    // Placed 500 points right of webCard's card so the two do not overlap.
    card->setGeometry(500, 0, 420, 600);
    card->show();
    return card;
}

TEST_F(CatalogCardTest, AUiGradientsCardCountsFromOneButGoesByItsRawValue)
{
    const UIGradient firstEntry = UIGradient::allCases()[0];
    const auto card = shuffleCard(firstEntry);
    // Like the other catalog, the title counts from one.
    EXPECT_EQ(card->titleText(), QStringLiteral("No. 1  ") + QString::fromStdString(firstEntry.data().name));
    // The container name, however, uses raw value 0, so for this catalog the title number is the
    // raw value plus one.
    EXPECT_EQ(card->containerName(), QStringLiteral("RGradientCardView0"));
    EXPECT_EQ(card->toastContainer()->name(), QStringLiteral("RGradientCardView0"));
    EXPECT_EQ(card->colorTextShown(), QString::fromStdString(colorText(firstEntry)));

    QTest::mouseClick(card->likeButton(), Qt::LeftButton);
    // The stored id is the raw value 0, and only in the uiGradients list.
    EXPECT_EQ(world.store.textValue(app::settings::uigradientsLikes.key), QStringLiteral("[0]"));
    EXPECT_FALSE(world.store.contains(app::settings::webgradientsLikes.key));
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    EXPECT_EQ(lastEventParameters(),
              (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Copy")}, {QStringLiteral("value"), 0}}));

    // Index 381: titled "No. 382" but named by raw value 381.
    const auto last = shuffleCard(UIGradient::allCases()[381]);
    EXPECT_TRUE(last->titleText().startsWith(QStringLiteral("No. 382  ")));
    EXPECT_EQ(last->containerName(), QStringLiteral("RGradientCardView381"));
    std::vector<UIGradient> previews;
    QObject::connect(last.get(), &RGradientCardView::previewGradientSelected,
                     [&previews](UIGradient gradient) { previews.push_back(gradient); });
    QTest::mouseClick(last->gradientSquare(), Qt::LeftButton);
    EXPECT_EQ(previews, std::vector<UIGradient>{UIGradient::allCases()[381]});
}

TEST_F(CatalogCardTest, InChineseAUiGradientsTitleAddsOnlyADifferentChineseName)
{
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::zh_CN);
    int same = 0;
    int different = 0;
    for (const UIGradient gradient : UIGradient::allCases()) {
        const QString english = QString::fromStdString(gradient.data().name);
        // Looked up by the English name; an empty optional means the entry has no Chinese name.
        const std::optional<std::string_view> chinese = uiGradientsChineseName(gradient.data().name);
        // The English name stands alone when there is no Chinese name or it equals the English
        // one; otherwise it becomes "English(Chinese)".
        const QString expected = !chinese || utf8(*chinese) == english
                                     ? english
                                     : english + QLatin1Char('(') + utf8(*chinese) + QLatin1Char(')');
        (expected == english ? same : different) += 1;
        EXPECT_EQ(shuffleCard(gradient)->displayName(), expected) << gradient.rawValue();
    }
    // The catalog has both kinds ("YouTube" keeps its name in Chinese).
    EXPECT_GT(same, 0);
    EXPECT_GT(different, 0);
}

TEST_F(CatalogCardTest, ASavedUiGradientsEntryIsItsRenderLayerAtTheItemWidth)
{
    // Index 42 is an arbitrary entry of this catalog.
    const UIGradient entry = UIGradient::allCases()[42];
    world.library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    app::settings::itemWidth.bind(world.store).set(200.0);
    const auto card = shuffleCard(entry);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    world.settle();
    // Asserted here so decodeSaved never reads a missing file.
    ASSERT_EQ(world.savedFiles().size(), 1);

    // Only the root is framed here; renderLayer's result is compared exactly as the card saves it.
    auto layer = renderLayer(entry);
    layer->setFrame({{0, 0}, {200, 200}});
    render::Image expected;
    ASSERT_TRUE(render::render(*layer, {200, 200}, screen::mainScreenScale(), expected));
    const auto decoded = decodeSaved(world);
    ASSERT_EQ(decoded.width, expected.width());
    EXPECT_TRUE(
        std::equal(decoded.pixels.begin(), decoded.pixels.end(), expected.bytes().begin(), expected.bytes().end()));
}

// A card measured for another entry without its texts being set comes out exactly as high as that
// entry's own card lays itself out, in both languages, at widths from a narrow window's to the
// widest, in the default font and in a larger one, for every entry of both catalogs (titles of
// one to three lines, one colour line per stop).
TEST_F(CatalogCardTest, AMeasuredHeightIsTheHeightOfTheEntrysOwnCard)
{
    // Each catalog gets one card built for its first entry, and that card is then asked to measure
    // every other entry.
    const auto measuringWeb = webCard(Gradients::allCases()[0]);
    const auto measuringShuffle = shuffleCard(UIGradient::allCases()[0]);
    QFont larger = world.window.font();
    // A font one and a half times the default, to make the titles wrap more.
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    const QFont fonts[] = {world.window.font(), larger};
    // From a narrow window's width to the widest item width.
    const int widths[] = {96, 200, 333, 600};
    for (const app::LocaleConstants locale : {app::LocaleConstants::en, app::LocaleConstants::zh_CN}) {
        app::settings::selectedLocale.bind(world.store).set(locale);
        for (const QFont &font : fonts) {
            // The window's font reaches the cards through a font-change event, which processEvents
            // delivers.
            world.window.setFont(font);
            QCoreApplication::processEvents();
            std::set<int> heights;
            for (const Gradients gradient : Gradients::allCases()) {
                const auto card = webCard(gradient);
                for (const int width : widths) {
                    const int measured = measuringWeb->heightForWidthShowing(gradient, width);
                    // Stores the height left over after subtracting the width; for example, 300
                    // measured at width 200 records 100.
                    heights.insert(measured - width);
                    // ASSERT ends the test at the first mismatch rather than reporting thousands.
                    ASSERT_EQ(measured, card->heightForWidth(width))
                        << "webgradients " << gradient.rawValue() << " at " << width << ", "
                        << card->titleText().toStdString();
                }
            }
            for (const UIGradient gradient : UIGradient::allCases()) {
                const auto card = shuffleCard(gradient);
                for (const int width : widths) {
                    const int measured = measuringShuffle->heightForWidthShowing(gradient, width);
                    heights.insert(measured - width);
                    ASSERT_EQ(measured, card->heightForWidth(width))
                        << "uiGradients " << gradient.rawValue() << " at " << width << ", "
                        << card->titleText().toStdString();
                }
            }
            // More than three distinct leftovers for one locale and font shows the texts really do
            // wrap to different line counts.
            EXPECT_GT(heights.size(), 3U) << "the texts should wrap to different line counts";
        }
    }
}

}  // namespace
}  // namespace hb::browser
