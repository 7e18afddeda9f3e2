/*
 * Tests the shared card behaviour through FixtureCard inside a CardWorld. Liking is checked
 * against the stored likes list. Names and texts must follow the language setting and string
 * tables, the title row must follow font changes, and the outline must be drawn in pieces. Copy
 * toasts are checked with their queue, haptics against the stored setting, and the square's
 * preview tap. Saving is followed from authorization through PNG rendering to the library's
 * failure messages. The CardTest fixture shows two cards with ids 7 and 0, the second with a name
 * and a Chinese name that are the same text in two Unicode spellings. Save tests decode the
 * written PNG, premultiply it and compare it with the renderer's output for the layered tree at
 * the same side and screen scale. Tests outside the fixture build their own worlds, for prompt
 * answers, write-failure hooks, destroyed cards and haptic order.
 */
#include "browser/cards/gradient_card_view.h"

#include "app_string_table.h"
#include "browser/toasts/message.h"
#include "card_test_support.h"
#include "drawing/png/png.h"
#include "drawing/render/renderer.h"
#include "drawing/shape/continuous_rounded_rect.h"
#include "manual_animation_driver.h"
#include "png_reader/png_reader.h"
#include "stored_settings/app_constants.h"
#include "toolkit/screen/main_screen.h"
#include "toolkit/theme/palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace hb::browser {
namespace {

using namespace std::chrono_literals;
using haptics::Feedback;
using photos::AuthorizationStatus;
using testing::CardWorld;
using testing::FixtureCard;
using testing::layeredTree;
using testing::LoggedEvent;

// Fixture cards keep their likes in the uiGradients list, so that is the list read back.
app::LikesList storedLikes(CardWorld &world) { return app::settings::uigradientsLikes.bind(world.store).value(); }

class CardTest : public ::testing::Test {
protected:
    // Two cards side by side in a shown window.
    void SetUp() override
    {
        // The cards do not overlap, so a click or toast on one cannot reach the other.
        first.setGeometry(0, 0, 480, 640);
        second.setGeometry(500, 0, 300, 520);
        world.window.show();
    }

    // Keeps only "select_item" events, the ones each card action logs; tests compare counts before
    // and after a click.
    std::vector<LoggedEvent> selectItems()
    {
        std::vector<LoggedEvent> events = world.events();
        std::erase_if(events, [](const LoggedEvent &event) { return event.name != QStringLiteral("select_item"); });
        return events;
    }

    CardWorld world;
    FixtureCard first{world, 7};
    // Id 0, with "Rosé" written precomposed and then as a plain e followed by a combining acute
    // accent.
    FixtureCard second{world, 0, QStringLiteral("Rosé"), QStringLiteral("Rose\u0301")};
};

TEST_F(CardTest, ALikeGoesToTheFrontAndAnUnlikeTakesOutEveryCopy)
{
    struct Case {
        const char *name;
        QString storedBefore;  // likes-list text; empty: nothing stored
        app::LikesList after;
        bool liked;
    };
    // For example, [5,2,9] liked by 7 becomes [7,5,2,9], and [7,5,7] unliked becomes [5] because
    // every copy of 7 is removed.
    const Case cases[] = {
        {"nothing stored", QString(), {7}, true},
        {"to the front, the rest in order", QStringLiteral("[5,2,9]"), {7, 5, 2, 9}, true},
        {"unlike keeps the others' order", QStringLiteral("[5,7,2]"), {5, 2}, false},
        {"a repeated id goes entirely", QStringLiteral("[7,5,7]"), {5}, false},
        {"unreadable text counts as empty", QStringLiteral("[1,"), {7}, true},
        {"another catalog's list is not this one", QStringLiteral("[3]"), {7, 3}, true},
    };
    // The other catalog's list holds 7, so a card that read the wrong list would see itself as
    // liked and unlike instead.
    world.store.setText(app::settings::webgradientsLikes.key, QStringLiteral("[7,8]"));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // A null QString means the key is removed, as opposed to storing empty text.
        if (row.storedBefore.isNull()) {
            world.store.remove(app::settings::uigradientsLikes.key);
        } else {
            world.store.setText(app::settings::uigradientsLikes.key, row.storedBefore);
        }
        // Haptics are cleared and events counted first, so each row checks only the effects of its
        // own click.
        world.hapticDevice.clear();
        const std::size_t eventsBefore = selectItems().size();

        QTest::mouseClick(first.likeButton(), Qt::LeftButton);

        EXPECT_EQ(storedLikes(world), row.after);
        EXPECT_EQ(first.isLiked(), row.liked);
        // The accessible name describes the next action: "Unlike" once liked.
        EXPECT_EQ(first.likeButton()->accessibleName(), row.liked ? QStringLiteral("Unlike") : QStringLiteral("Like"));
        const std::vector<LoggedEvent> events = selectItems();
        ASSERT_EQ(events.size(), eventsBefore + 1);
        const QJsonObject parameters = events.back().parameters;
        EXPECT_EQ(parameters.size(), 2);
        EXPECT_EQ(parameters.value(QStringLiteral("item_name")), QStringLiteral("Like"));
        // A Boolean, not a number.
        ASSERT_TRUE(parameters.value(QStringLiteral("value")).isBool());
        EXPECT_EQ(parameters.value(QStringLiteral("value")).toBool(), row.liked);
        // Both like and unlike play exactly one light impact.
        EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::lightImpact});
        // Liking shows no toast.
        EXPECT_TRUE(world.toastTexts(first).isEmpty());
    }
    // The webgradients list was never touched.
    EXPECT_EQ(world.store.textValue(app::settings::webgradientsLikes.key), QStringLiteral("[7,8]"));
}

TEST_F(CardTest, TheHeartFollowsTheStoreWhoeverWritesIt)
{
    EXPECT_FALSE(second.isLiked());
    // The store is written directly, not through a card, and the card still updates.
    app::settings::uigradientsLikes.bind(world.store).set({0});
    EXPECT_TRUE(second.isLiked());
    EXPECT_EQ(second.likeButton()->accessibleName(), QStringLiteral("Unlike"));
    // Liking on the other card puts 7 in front of 0, and the second card stays liked.
    QTest::mouseClick(first.likeButton(), Qt::LeftButton);
    EXPECT_EQ(storedLikes(world), (app::LikesList{7, 0}));
    EXPECT_TRUE(second.isLiked());
}

TEST_F(CardTest, DisplayNamesFollowTheLanguageSetting)
{
    struct Case {
        const char *name;
        app::LocaleConstants locale;
        const FixtureCard &card;
        QString title;
    };
    // The title number is the id plus one, so id 7 shows "No. 8".
    const Case cases[] = {
        {"English", app::LocaleConstants::en, first, QStringLiteral("No. 8  Warm Flame")},
        {"Chinese adds the Chinese name", app::LocaleConstants::zh_CN, first,
         QStringLiteral("No. 8  Warm Flame(温暖火焰)")},
        {"canonically equal names show once", app::LocaleConstants::zh_CN, second, QStringLiteral("No. 1  Rosé")},
        {"English again", app::LocaleConstants::en, second, QStringLiteral("No. 1  Rosé")},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        app::settings::selectedLocale.bind(world.store).set(row.locale);
        EXPECT_EQ(row.card.titleText(), row.title);
        // The title on screen follows the setting without a rebuild.
        EXPECT_EQ(row.card.findChild<QLabel *>()->text(), row.title);
    }
}

// Run by CTest under set device locales (LC_ALL), with the form the title must take.
TEST(CardDeviceLocale, FollowingTheDeviceGivesChineseOnlyForExactlyZhCN)
{
    // The environment variable holds "chinese" for the Chinese form; any other value expects
    // English alone.
    const QByteArray expected = qgetenv("HB_EXPECTED_NAME_FORM");
    if (expected.isEmpty()) {
        GTEST_SKIP() << "CTest runs this under set device locales";
    }
    CardWorld world;
    FixtureCard card(world, 7);
    // Nothing stored: the language setting follows the device.
    EXPECT_FALSE(world.store.contains(app::settings::selectedLocale.key));
    // The system locale name is printed on failure to show which run it was.
    EXPECT_EQ(card.displayName(),
              expected == "chinese" ? QStringLiteral("Warm Flame(温暖火焰)") : QStringLiteral("Warm Flame"))
        << QLocale::system().name().toStdString();
}

TEST_F(CardTest, InChineseTheCardsTextsAndToastsComeFromTheStringTable)
{
    // Loads the application's string tables and switches to Chinese before the title is read.
    i18n::Translations translations(test::appStringTables());
    translations.apply(QStringLiteral("zh_CN"));
    QCoreApplication::processEvents();  // the language change reaches widgets through the queue
    app::settings::selectedLocale.bind(world.store).set(app::LocaleConstants::zh_CN);
    // The Chinese table supplies the number's wording; the name still gets its Chinese form in
    // parentheses.
    EXPECT_EQ(first.titleText(), QStringLiteral("第 8 号  Warm Flame(温暖火焰)"));
    EXPECT_EQ(first.copyButton()->text(), QStringLiteral("复制"));
    QTest::mouseClick(first.copyButton(), Qt::LeftButton);
    // Called directly with no error, this gives the save-success toast without a real save.
    first.handleSaveResult(std::nullopt, false);
    // Both toasts come from the Chinese table, in the order they were raised.
    EXPECT_EQ(world.toastTexts(first), (QStringList{QStringLiteral("已复制"), QStringLiteral("保存成功")}));

    // Back in English, the toasts on screen follow.
    translations.apply(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.copyButton()->text(), QStringLiteral("Copy"));
    EXPECT_EQ(world.toastTexts(first), (QStringList{QStringLiteral("Copied"), QStringLiteral("Save success")}));
    // The language setting alone decides the name's form.
    EXPECT_EQ(first.titleText(), QStringLiteral("No. 8  Warm Flame(温暖火焰)"));
}

TEST_F(CardTest, TheTitleRowFollowsANewFontInItsLargerStyle)
{
    QFont base = world.window.font();
    // A family list and 17 points, so the title's derived font can be told apart from the default.
    base.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
    base.setPointSizeF(17.0);
    world.window.setFont(base);
    QCoreApplication::processEvents();
    const QFont title = first.findChild<QLabel *>()->font();
    EXPECT_EQ(title.families(), base.families());
    // From a base of 17 points the title is 20, while keeping the base's families.
    EXPECT_DOUBLE_EQ(title.pointSizeF(), 20.0);
    // The like button in the title row shares the title's font exactly, while Copy keeps the base
    // size.
    EXPECT_EQ(first.likeButton()->font(), title);
    EXPECT_EQ(first.copyButton()->font().pointSizeF(), 17.0);
}

// The outline is drawn in pieces from one small stroke, yet comes out as the whole outline stroked
// at the card's size: compared in the card's margin, where nothing else draws, at card sizes wide
// and narrow, tall and short, and one too small for the pieces.
TEST_F(CardTest, TheOutlineInPiecesIsTheOutlineStrokedWhole)
{
    // Wide, narrow, tall and short cards, plus 60 by 60, which is too small for the pieces.
    const QSize sizes[] = {{480, 640}, {200, 331}, {97, 260}, {300, 90}, {60, 60}};
    for (const QSize size : sizes) {
        first.resize(size);
        QCoreApplication::processEvents();
        // Grabbed in device pixels and converted to the same format as the expected image, so
        // pixels compare directly.
        const QImage shown = first.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const double ratio = shown.devicePixelRatio();
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        // The top-left pixel lies outside the rounded outline, so it gives the card's background
        // colour.
        expected.fill(shown.pixel(0, 0));
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            // A half-point separator stroke with flat caps and miter joins, drawn whole in one
            // pass.
            QPen pen(theme::platformColor(theme::PlatformColor::separator, first.palette()), 0.5, Qt::SolidLine,
                     Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10.0);
            painter.setPen(pen);
            // Inset by half the pen width, so the 0.5-point stroke lies inside the card's edge.
            painter.drawPath(shape::continuousRoundedRect(
                QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.25, 0.25, -0.25, -0.25), app::standardCornerRadius));
        }
        // Six points converted to device pixels, rounded down; ratio 1.5 gives 9.
        const int margin = static_cast<int>(std::floor(6 * ratio));
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // Pixels deeper than the margin are skipped, because other content draws there.
                if (std::min({x, y, shown.width() - 1 - x, shown.height() - 1 - y}) >= margin) {
                    continue;
                }
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                // Up to 2 per channel is allowed for anti-aliasing rounding between the two
                // drawings.
                differing += difference > 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << size.width() << " x " << size.height();
    }
}

TEST_F(CardTest, CopyShowsCopiedOnThisCardOnlyAndLogsTheId)
{
    QTest::mouseClick(second.copyButton(), Qt::LeftButton);
    EXPECT_EQ(world.toastTexts(second), QStringList{QStringLiteral("Copied")});
    EXPECT_TRUE(world.toastTexts(first).isEmpty());
    // A copy toast is a Message, so the cast gives access to its height and colours.
    const auto *toast = static_cast<const Message *>(second.toastContainer()->viewsOnScreen().front());
    EXPECT_EQ(toast->parentWidget(), &second);
    // Copy's success toast is 60 high, with green text on the system background.
    EXPECT_EQ(toast->messageHeight(), 60.0);
    EXPECT_EQ(toast->textColor(), ColorStyle(theme::PlatformColor::green));
    EXPECT_EQ(toast->background(), ColorStyle(theme::PlatformColor::systemBackground));
    EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::lightImpact});

    const std::vector<LoggedEvent> events = selectItems();
    ASSERT_EQ(events.size(), 1U);
    // The logged value is the card's id, 0 here.
    EXPECT_EQ(events[0].parameters,
              (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("Copy")}, {QStringLiteral("value"), 0}}));
}

TEST_F(CardTest, EachCopySendsAToastAndTheCardsContainerQueuesThem)
{
    // Four taps produce three toasts on screen and one waiting in the container's queue.
    for (int tap = 0; tap < 4; ++tap) {
        QTest::mouseClick(first.copyButton(), Qt::LeftButton);
    }
    EXPECT_EQ(world.toastTexts(first).size(), 3);
    EXPECT_EQ(first.toastContainer()->waitingCount(), 1U);
    // A tap dismisses one at once; the waiting one comes half a second later.
    overlay::OverlayView *tapped = first.toastContainer()->viewsOnScreen()[1];
    // Taps the middle of the second toast on screen to dismiss it.
    QTest::mouseClick(tapped, Qt::LeftButton, {}, tapped->rect().center());
    EXPECT_EQ(world.toastTexts(first).size(), 2);
    // At 499 ms the waiting toast has not appeared; the extra 1 ms brings it in at exactly 500.
    world.clock.advance(499ms);
    EXPECT_EQ(world.toastTexts(first).size(), 2);
    world.clock.advance(1ms);
    EXPECT_EQ(world.toastTexts(first).size(), 3);
    EXPECT_TRUE(world.toastTexts(second).isEmpty());
}

// A second click 80 to 140 ms after the first, while the toast slides in over Copy, copies again:
// it must not land on the toast and dismiss it.
TEST_F(CardTest, AQuickSecondClickOnCopyReachesCopyWhileTheToastMovesIn)
{
    // Lets the test step animation time by hand instead of waiting on real time.
    hb::testing::ManualAnimationDriver animations;
    QWindow *window = world.window.windowHandle();
    ASSERT_NE(window, nullptr);
    QPushButton *copy = first.copyButton();
    const QPoint onCopy = copy->mapTo(&world.window, copy->rect().center());
    // Clicks go through the QWindow, so the widget under the point is found as it would be for a
    // real click.
    QTest::mouseClick(window, Qt::LeftButton, {}, onCopy);
    ASSERT_EQ(world.toastTexts(first).size(), 1);
    overlay::OverlayView *arriving = first.toastContainer()->viewsOnScreen().front();

    // Move on until the arriving toast lies over Copy, as it does on its way in.
    const QPoint copyOnCard = copy->mapTo(&first, copy->rect().center());
    int elapsed = 0;
    // Steps in 10 ms increments up to 140 ms, stopping as soon as the sliding toast covers Copy.
    while (elapsed < 140 && !arriving->geometry().contains(copyOnCard)) {
        animations.advanceBy(10);
        elapsed += 10;
    }
    ASSERT_TRUE(arriving->geometry().contains(copyOnCard)) << "the toast never passed over Copy";

    QTest::mouseClick(window, Qt::LeftButton, {}, onCopy);
    // The second click reached Copy and logged a second event.
    EXPECT_EQ(selectItems().size(), 2U) << "the second click copied";
    EXPECT_EQ(world.toastTexts(first).size(), 2) << "and dismissed nothing";

    // In place, a toast still goes with a tap.
    animations.advanceBy(1000);
    // After a full second the toast is at its target, where a tap dismisses it again.
    ASSERT_EQ(arriving->geometry(), first.toastContainer()->targetGeometry(arriving));
    QTest::mouseClick(window, Qt::LeftButton, {}, arriving->mapTo(&world.window, arriving->rect().center()));
    EXPECT_EQ(world.toastTexts(first).size(), 1);
}

TEST_F(CardTest, AToastOnACardNarrowerThanItKeepsItsMargins)
{
    QTest::mouseClick(second.copyButton(), Qt::LeftButton);
    const auto *toast = static_cast<const Message *>(second.toastContainer()->viewsOnScreen().front());
    // The container's target rectangle for the toast, independent of where its animation stands.
    const QRect place = second.toastContainer()->targetGeometry(toast);
    // The whole card's width, the fill 20 points in from each side, centred 10 above the middle.
    EXPECT_EQ(place, QRect(0, (520 - 80) / 2, 300, 60));
    EXPECT_EQ(toast->fillRect().left(), 20);
    // 300 wide minus 20 on each side leaves 260.
    EXPECT_EQ(toast->fillRect().width(), 260);
}

TEST_F(CardTest, HapticsFollowTheStoredSettingAtEachAction)
{
    // With haptics switched off, copy, like and a successful save are all run once.
    world.store.setBool(QStringLiteral("hasHapticFeedback"), false);
    QTest::mouseClick(first.copyButton(), Qt::LeftButton);
    QTest::mouseClick(first.likeButton(), Qt::LeftButton);
    first.handleSaveResult(std::nullopt, false);
    EXPECT_EQ(world.hapticDevice.totalCount(), 0U);
    // Toasts and events still happen.
    EXPECT_EQ(world.toastTexts(first), (QStringList{QStringLiteral("Copied"), QStringLiteral("Save success")}));
    EXPECT_EQ(selectItems().size(), 2U);

    world.store.remove(QStringLiteral("hasHapticFeedback"));  // absent reads as off
    QTest::mouseClick(first.likeButton(), Qt::LeftButton);
    EXPECT_EQ(world.hapticDevice.totalCount(), 0U);

    world.store.setBool(QStringLiteral("hasHapticFeedback"), true);
    QTest::mouseClick(first.likeButton(), Qt::LeftButton);
    // A failed save with an error, then a success: with like first, the order is light impact,
    // error, success.
    first.handleSaveResult(ReportedError(SaveImageError::noImage), true);
    first.handleSaveResult(std::nullopt, false);
    EXPECT_EQ(world.hapticDevice.history(), (std::vector<Feedback>{Feedback::lightImpact, Feedback::errorNotification,
                                                                   Feedback::successNotification}));
}

TEST_F(CardTest, TappingTheSquareOpensThePreviewAndNothingElseDoes)
{
    QTest::mouseClick(first.gradientSquare(), Qt::LeftButton);
    EXPECT_EQ(first.previewsOpened, 1);
    // (4, 4) lies in the card's margin, and the title label is clicked too; neither opens the
    // preview.
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(first.findChild<QLabel *>(), Qt::LeftButton);
    EXPECT_EQ(first.previewsOpened, 1);
    EXPECT_EQ(second.previewsOpened, 0);
    // Nothing but the preview.
    EXPECT_TRUE(world.events().empty());
    EXPECT_EQ(world.hapticDevice.totalCount(), 0U);
    EXPECT_TRUE(world.toastTexts(first).isEmpty());
    // The square stays square whatever the card's width.
    EXPECT_EQ(first.gradientSquare()->width(), first.gradientSquare()->height());
}

// ---- saving ------------------------------------------------------------------------------------

render::Image expectedPixels(double side, double scale)
{
    // The root and every sublayer get the same frame, as on the card, so the sublayers fill the
    // square.
    auto tree = layeredTree();
    tree->setFrame({{0, 0}, {side, side}});
    for (const auto &sublayer : tree->sublayers()) {
        sublayer->setFrame({{0, 0}, {side, side}});
    }
    render::Image image;
    // The render result is not checked; on failure the default image returned makes the
    // comparisons fail.
    render::render(*tree, {side, side}, scale, image);
    return image;
}

png::testing::DecodedImage decodeFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    auto decoded = png::testing::decode(
        {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    EXPECT_TRUE(decoded) << path.toStdString();
    return decoded ? decoded.value() : png::testing::DecodedImage{};
}

// Premultiplies a decoded straight-alpha image as the PNG module promises to round-trip it.
std::vector<std::uint8_t> premultiplied(const png::testing::DecodedImage &image)
{
    std::vector<std::uint8_t> pixels = image.pixels;
    // Stops before a partial final pixel; each colour channel becomes channel times alpha over
    // 255, rounded to nearest.
    for (std::size_t index = 0; index + 3 < pixels.size(); index += 4) {
        const int alpha = pixels[index + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // For example, red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            pixels[index + channel] = static_cast<std::uint8_t>((pixels[index + channel] * alpha + 127) / 255);
        }
    }
    return pixels;
}

TEST_F(CardTest, ASaveWritesOnePngOfTheItemWidthAtTheScreensScaleWithTheRenderersPixels)
{
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);
    app::settings::itemWidth.bind(world.store).set(200.0);
    const double scale = screen::mainScreenScale();

    QTest::mouseClick(first.saveButton(), Qt::LeftButton);
    // Logged before the library answers, which reaches the card only through the main queue.
    ASSERT_EQ(selectItems().size(), 1U);
    EXPECT_EQ(selectItems()[0].parameters, (QJsonObject{{QStringLiteral("item_name"), QStringLiteral("DownloadImage")},
                                                        {QStringLiteral("value"), 7}}));
    // No toast yet, because the answer has not been delivered.
    EXPECT_TRUE(world.toastTexts(first).isEmpty());
    world.settle();

    EXPECT_EQ(world.toastTexts(first), QStringList{QStringLiteral("Save success")});
    EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::successNotification});
    const QStringList files = world.savedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".png")));
    const png::testing::DecodedImage decoded = decodeFile(QDir(world.assetFolder()).filePath(files[0]));
    // The side is the item width times the screen scale, rounded; 200 at scale 2 gives 400.
    const int side = static_cast<int>(std::lround(200.0 * scale));
    EXPECT_EQ(decoded.width, side);
    EXPECT_EQ(decoded.height, side);
    const render::Image expected = expectedPixels(200.0, scale);
    const std::vector<std::uint8_t> pixels = premultiplied(decoded);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected.bytes().begin(), expected.bytes().end()));

    // Two quick saves, two more files; the item width is read at each save.
    app::settings::itemWidth.bind(world.store).set(210.0);
    QTest::mouseClick(first.saveButton(), Qt::LeftButton);
    QTest::mouseClick(first.saveButton(), Qt::LeftButton);
    world.settle();
    EXPECT_EQ(world.savedFiles().size(), 3);
    EXPECT_EQ(world.toastTexts(first).size(), 3);
}

// A stored width outside the slider's range (a hand-edited file) saves at the nearest end of it;
// the store keeps what it holds.
TEST_F(CardTest, AStoredWidthOutsideTheSlidersRangeSavesAtTheNearestEnd)
{
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);
    const double scale = screen::mainScreenScale();
    struct Case {
        const char *name;
        double stored;
        double saved;
    };
    // Stored widths are clamped to 200 through 600 when saving; zero and negative widths save at
    // 200.
    const Case cases[] = {
        // Regression: 1e308 reached the renderer as it was.
        {"far above the range", 1e308, 600},
        {"just above", 601, 600},
        {"inside", 350, 350},
        {"just below", 199, 200},
        {"zero", 0, 200},
        {"negative", -40, 200},
    };
    for (const Case &row : cases) {
        // Files from earlier rows are subtracted so only the new one is decoded.
        const QStringList before = world.savedFiles();
        app::settings::itemWidth.bind(world.store).set(row.stored);
        QTest::mouseClick(first.saveButton(), Qt::LeftButton);
        world.settle();
        QStringList files = world.savedFiles();
        for (const QString &old : before) {
            files.removeAll(old);
        }
        ASSERT_EQ(files.size(), 1) << row.name;
        const png::testing::DecodedImage decoded = decodeFile(QDir(world.assetFolder()).filePath(files[0]));
        EXPECT_EQ(decoded.width, static_cast<int>(std::lround(row.saved * scale))) << row.name;
        // Clamping applies only to the save; the stored value is unchanged.
        EXPECT_EQ(app::settings::itemWidth.bind(world.store).value(), row.stored) << row.name;
    }
}

TEST(CardRendering, TheImageIsTheSquareAtTheGivenScaleOrNothing)
{
    // This test has no fixture, so it makes sure an application object exists before any
    // rendering.
    hb::testing::application();
    const double scale = screen::mainScreenScale();
    auto tree = layeredTree();
    // renderGradientImage frames the tree itself; the frames are checked afterwards.
    const std::optional<render::Image> image = GradientCardView::renderGradientImage(*tree, 600.0);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), static_cast<int>(std::lround(600.0 * scale)));
    EXPECT_EQ(image->height(), image->width());
    // The sublayers were sized with the root, so they fill the square as on the card.
    for (const auto &sublayer : tree->sublayers()) {
        EXPECT_EQ(sublayer->frame(), tree->frame());
    }
    EXPECT_EQ(*image, expectedPixels(600.0, scale));
    // A zero or negative width gives no image at all.
    for (const double width : {0.0, -5.0}) {
        EXPECT_FALSE(GradientCardView::renderGradientImage(*layeredTree(), width).has_value()) << width;
    }
}

TEST(CardSaveBranches, EveryAuthorisationStatusGivesItsToastOrTheSettingsPage)
{
    enum class Expect { saved, refused, settingsPage };
    struct Case {
        const char *name;
        int status;
        bool promptAllows;
        Expect expect;
    };
    // Statuses are raw numbers cast to the enum, so values above the named ones can be tried.
    const Case cases[] = {
        {"not determined, allowed", 0, true, Expect::saved},
        {"not determined, declined", 0, false, Expect::refused},
        {"restricted", 1, true, Expect::settingsPage},
        {"denied", 2, true, Expect::settingsPage},
        {"authorized", 3, false, Expect::saved},
        // The library keeps no "limited" and no number it does not know: each asks as not asked.
        {"limited asks, allowed", 4, true, Expect::saved},
        {"above 4 asks, declined", 5, false, Expect::refused},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The world's prompt answers according to promptAllows whenever the card asks.
        CardWorld world(row.promptAllows);
        FixtureCard card(world, 3);
        card.setGeometry(0, 0, 400, 560);
        world.window.show();
        app::settings::itemWidth.bind(world.store).set(200.0);
        world.library->setAuthorizationStatus(static_cast<AuthorizationStatus>(row.status));

        QTest::mouseClick(card.saveButton(), Qt::LeftButton);
        world.settle();

        // Only "not determined", "limited" and unknown values lead to the prompt; the others never
        // ask.
        const bool asks = row.status == 0 || row.status >= 4;
        EXPECT_EQ(world.prompt->timesAsked, asks ? 1 : 0);
        const std::vector<LoggedEvent> events = world.events();
        // The DownloadImage event is logged exactly once, even when the settings page opens
        // instead.
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events[0].parameters.value(QStringLiteral("item_name")), QStringLiteral("DownloadImage"));
        const QStringList toasts = world.toastTexts(card);
        switch (row.expect) {
        case Expect::saved:
            EXPECT_EQ(toasts, QStringList{QStringLiteral("Save success")});
            EXPECT_EQ(world.savedFiles().size(), 1);
            EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::successNotification});
            EXPECT_EQ(world.settingsPagesOpened, 0);
            break;
        case Expect::refused: {
            ASSERT_EQ(toasts.size(), 1);
            EXPECT_EQ(toasts[0], ReportedError(SaveImageError::photoAuthorizationFailed).localizedDescription());
            const auto *toast = static_cast<const Message *>(card.toastContainer()->viewsOnScreen().front());
            // A refusal toast is 200 high with pink text, unlike the 60-high green success toast.
            EXPECT_EQ(toast->messageHeight(), 200.0);
            EXPECT_EQ(toast->textColor(), ColorStyle(theme::PlatformColor::pink));
            EXPECT_TRUE(world.savedFiles().isEmpty());
            EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::errorNotification});
            break;
        }
        case Expect::settingsPage:
            // Restricted or denied opens the settings page with no toast, no file and no haptic.
            EXPECT_TRUE(toasts.isEmpty());
            EXPECT_TRUE(world.savedFiles().isEmpty());
            EXPECT_EQ(world.hapticDevice.totalCount(), 0U);
            EXPECT_EQ(world.settingsPagesOpened, 1);
            break;
        }
    }
}

TEST(CardSaveFailures, TheLibrarysFailureShowsItsMessageAndLeavesNoFile)
{
    struct Case {
        const char *name;
        photos::WriteStep step;
        int error;
        const char *inMessage;
    };
    const Case cases[] = {
        {"a folder that cannot be written", photos::WriteStep::createTemporaryFile, EACCES, "cannot be written"},
        {"a full disk", photos::WriteStep::write, ENOSPC, "disk is full"},
        {"a full disk at the flush", photos::WriteStep::flush, EDQUOT, "disk is full"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The hook fails only the matching write step with the row's errno and returns 0 for every
        // other step.
        CardWorld world(true, [row](photos::WriteStep step) { return step == row.step ? row.error : 0; });
        FixtureCard card(world, 3);
        card.setGeometry(0, 0, 400, 560);
        world.window.show();
        app::settings::itemWidth.bind(world.store).set(200.0);
        world.library->setAuthorizationStatus(AuthorizationStatus::authorized);

        QTest::mouseClick(card.saveButton(), Qt::LeftButton);
        world.settle();

        const QStringList toasts = world.toastTexts(card);
        ASSERT_EQ(toasts.size(), 1);
        // The toast carries the library's own message for that errno.
        EXPECT_TRUE(toasts[0].contains(QLatin1String(row.inMessage))) << toasts[0].toStdString();
        EXPECT_EQ(static_cast<const Message *>(card.toastContainer()->viewsOnScreen().front())->messageHeight(), 200.0);
        EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::errorNotification});
        EXPECT_TRUE(world.savedFiles().isEmpty());
    }
}

TEST(CardSaveFailures, InChineseTheFailureToastSaysWhyInChinese)
{
    CardWorld world(true, [](photos::WriteStep step) { return step == photos::WriteStep::write ? ENOSPC : 0; });
    i18n::Translations translations(test::appStringTables());
    translations.apply(QStringLiteral("zh_CN"));
    FixtureCard card(world, 3);
    card.setGeometry(0, 0, 400, 560);
    world.window.show();
    app::settings::itemWidth.bind(world.store).set(200.0);
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);

    QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    world.settle();
    world.layerMissing = true;  // no image: the save's own error
    // This second save is never settled, yet its no-image toast is already there.
    QTest::mouseClick(card.saveButton(), Qt::LeftButton);

    const QStringList toasts = world.toastTexts(card);
    ASSERT_EQ(toasts.size(), 2);
    // The library's full-disk message appears in Chinese.
    EXPECT_EQ(toasts[0], QStringLiteral("磁盘已满，无法保存图片。"));
    // The generic sentence from the table, still naming the domain and the code.
    EXPECT_EQ(toasts[1], ReportedError(SaveImageError::noImage).localizedDescription());
    // Not the platform's generic English sentence.
    EXPECT_FALSE(toasts[1].startsWith(QStringLiteral("The operation")));
    EXPECT_TRUE(toasts[1].contains(QStringLiteral("Huebloom.SaveImageError")));
    // Switches back to English so later tests in the same process see English texts.
    translations.apply(QStringLiteral("en"));
}

TEST(CardSaveFailures, AFolderThatCannotBeMadeFailsWithoutAHook)
{
    CardWorld world;
    // The pictures "folder" is a file, so the asset folder cannot be made, whoever runs the test.
    QFile blocker(world.folder.filePath(QStringLiteral("Blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The asset folder is placed under that file; the null last argument leaves no write hook.
    world.replaceLibrary({world.folder.filePath(QStringLiteral("Blocked/Huebloom")),
                          world.folder.filePath(QStringLiteral("authorization")), world.prompt, nullptr});
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);
    FixtureCard card(world, 3);
    card.setGeometry(0, 0, 400, 560);
    world.window.show();
    app::settings::itemWidth.bind(world.store).set(200.0);

    QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    world.settle();

    const QStringList toasts = world.toastTexts(card);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].contains(QStringLiteral("could not be created"))) << toasts[0].toStdString();
    // Nothing was written in its place.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST(CardSaveFailures, ARealFullDiskShowsTheLibrarysMessage)
{
    // Names a small mounted disk; without it the test is skipped.
    const QByteArray smallDisk = qgetenv("HB_SMALL_DISK");
    if (smallDisk.isEmpty()) {
        GTEST_SKIP() << "HB_SMALL_DISK names no small disk";
    }
    CardWorld world;
    const QString disk = QString::fromLocal8Bit(smallDisk);
    // Fill the disk to the last byte first, so that any picture fails.
    {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4 KB blocks until a write falls short or a flush fails, leaving the disk full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    world.replaceLibrary({disk + QStringLiteral("/Pictures/Huebloom"),
                          world.folder.filePath(QStringLiteral("authorization")), world.prompt, nullptr});
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);
    FixtureCard card(world, 3);
    card.setGeometry(0, 0, 400, 560);
    world.window.show();
    app::settings::itemWidth.bind(world.store).set(200.0);

    QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    world.settle();

    const QStringList toasts = world.toastTexts(card);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].contains(QStringLiteral("disk is full"))) << toasts[0].toStdString();
    // Hidden entries are listed too, so no leftover temporary file can escape the check.
    EXPECT_TRUE(QDir(disk + QStringLiteral("/Pictures/Huebloom")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Records, at each haptic, whether the "DownloadImage" event is in the log yet.
class OrderWitness final : public haptics::Player {
public:
    // Holds the world by reference, so the world must outlive the witness.
    explicit OrderWitness(CardWorld &world) : m_world(world) {}
    // Records each haptic together with whether a DownloadImage event had been logged by then.
    void play(Feedback feedback) override
    {
        bool logged = false;
        for (const LoggedEvent &event : m_world.events()) {
            logged = logged || event.parameters.value(QStringLiteral("item_name")) == QStringLiteral("DownloadImage");
        }
        heard.push_back({feedback, logged});
    }
    std::vector<std::pair<Feedback, bool>> heard;

private:
    CardWorld &m_world;
};

TEST(CardSaveOrder, NoImageIsReportedBeforeTheEventAndAnAnswerAfterIt)
{
    CardWorld world;
    OrderWitness witness(world);
    // Installs the witness as the haptic player for this scope.
    haptics::ScopedPlayer player(witness);
    FixtureCard card(world, 3);
    card.setGeometry(0, 0, 400, 560);
    world.window.show();
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);

    // An entry with no layer gives no image.
    world.layerMissing = true;
    QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    EXPECT_EQ(world.toastTexts(card), QStringList{ReportedError(SaveImageError::noImage).localizedDescription()});
    world.layerMissing = false;
    QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    world.settle();

    // The no-image error plays before its event is logged; a real answer's success plays after the
    // event is logged.
    EXPECT_EQ(witness.heard, (std::vector<std::pair<Feedback, bool>>{{Feedback::errorNotification, false},
                                                                     {Feedback::successNotification, true}}));
    EXPECT_EQ(world.savedFiles().size(), 1);
}

TEST(CardSaveOrder, AnAnswerForACardThatHasGoneStillPlaysItsHaptic)
{
    CardWorld world;
    world.library->setAuthorizationStatus(AuthorizationStatus::authorized);
    app::settings::itemWidth.bind(world.store).set(200.0);
    {
        // The card is destroyed when this block ends, before settle delivers the library's answer.
        FixtureCard card(world, 3);
        card.setGeometry(0, 0, 400, 560);
        world.window.show();
        QTest::mouseClick(card.saveButton(), Qt::LeftButton);
    }
    world.settle();
    EXPECT_EQ(world.savedFiles().size(), 1);
    // The file is still written and the success haptic still plays, even though there is no card
    // left to show a toast.
    EXPECT_EQ(world.hapticDevice.history(), std::vector<Feedback>{Feedback::successNotification});
}

}  // namespace
}  // namespace hb::browser
