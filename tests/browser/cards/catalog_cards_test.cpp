#include "browser/cards/g_gradient_card_view.h"

#include "browser/color_text/color_text.h"
#include "card_test_support.h"
#include "catalogs/translations/chinese_names.h"
#include "platform/render/renderer.h"
#include "platform/screen/main_screen.h"
#include "png_decoder/png_decoder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace hb::browser {
namespace {

using testing::CardWorld;

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class CatalogCardTest : public ::testing::Test {
protected:
    void SetUp() override { world.window.show(); }

    std::unique_ptr<GGradientCardView> webCard(Gradients gradient)
    {
        auto card = std::make_unique<GGradientCardView>(gradient, world.services(),
                                                        app::settings::itemWidth.bind(world.store), &world.window);
        card->setGeometry(0, 0, 420, 600);
        card->show();
        return card;
    }

    QJsonObject lastEventParameters() { return world.events().back().parameters; }

    CardWorld world;
};

TEST_F(CatalogCardTest, AWebgradientsCardGoesByItsRawValue)
{
    const auto card = webCard(Gradients::allCases()[0]);
    EXPECT_EQ(card->titleText(), QStringLiteral("No. 1  ") + utf8(Gradients::allCases()[0].name()));
    EXPECT_EQ(card->containerName(), QStringLiteral("GradientCardView1"));
    EXPECT_EQ(card->toastContainer()->name(), QStringLiteral("GradientCardView1"));
    EXPECT_EQ(card->colorTextShown(), QString::fromStdString(colorText(Gradients::allCases()[0])));

    QTest::mouseClick(card->likeButton(), Qt::LeftButton);
    EXPECT_EQ(world.store.textValue(app::settings::webgradientsLikes.key), QStringLiteral("[1]"));
    EXPECT_FALSE(world.store.contains(app::settings::uigradientsLikes.key));
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    EXPECT_EQ(lastEventParameters(), (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Copy")},
                                                  {QStringLiteral("value"), 1}}));

    const auto last = webCard(Gradients::allCases()[179]);
    EXPECT_TRUE(last->titleText().startsWith(QStringLiteral("No. 180  ")));
    EXPECT_EQ(last->containerName(), QStringLiteral("GradientCardView180"));

    std::vector<Gradients> previews;
    QObject::connect(last.get(), &GGradientCardView::previewGradientSelected,
                     [&previews](Gradients gradient) { previews.push_back(gradient); });
    QTest::mouseClick(last->gradientSquare(), Qt::LeftButton);
    EXPECT_EQ(previews, std::vector<Gradients>{Gradients::allCases()[179]});
}

TEST_F(CatalogCardTest, InChineseEveryWebgradientsTitleAddsItsChineseName)
{
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::zh_CN);
    for (const Gradients gradient : Gradients::allCases()) {
        const auto card = webCard(gradient);
        EXPECT_EQ(card->displayName(), utf8(gradient.name()) + QLatin1Char('(') + utf8(chineseName(gradient)) + QLatin1Char(')'))
            << gradient.rawValue();
    }
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::en);
    EXPECT_EQ(webCard(Gradients::allCases()[5])->displayName(), utf8(Gradients::allCases()[5].name()));
}

TEST_F(CatalogCardTest, ASavedLayeredEntryHasItsSublayersFillingTheSquare)
{
    // A layered entry: a root whose gradient sublayers blend over one another.
    const Gradients layered = Gradients::allCases()[70];
    ASSERT_GT(layered.layer()->sublayers().size(), 1U);
    world.library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    app::settings::itemWidth.bind(world.store).set(64.0);
    const auto card = webCard(layered);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    world.settle();
    ASSERT_EQ(world.savedFiles().size(), 1);

    QFile file(QDir(world.assetFolder()).filePath(world.savedFiles()[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto decoded = png::testing::decode(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    ASSERT_TRUE(decoded);

    auto tree = layered.layer();
    const graphics::Rect square{{0, 0}, {64, 64}};
    tree->setFrame(square);
    for (const auto& sublayer : tree->sublayers()) {
        sublayer->setFrame(square);
    }
    render::Image expected;
    ASSERT_TRUE(render::render(*tree, square.size, screen::mainScreenScale(), expected));
    ASSERT_EQ(decoded.value().width, expected.width());
    // Opaque entries: the file's straight pixels are the drawn ones.
    EXPECT_TRUE(std::equal(decoded.value().pixels.begin(), decoded.value().pixels.end(), expected.bytes().begin(),
                           expected.bytes().end()));
}

}  // namespace
}  // namespace hb::browser
