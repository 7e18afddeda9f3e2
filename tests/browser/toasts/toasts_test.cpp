/*
 * Checks the toast container configuration used for card messages, then how an overlay manager
 * queues, places, times out and dismisses Message toasts. The first test reads the configuration's
 * values and a Message's own overlay settings, which fill in only some fields and leave the rest
 * to the container. The fixture puts two host widgets of different widths in one window and gives
 * each its own container of that configuration. An OverlayManager driven by a ManualClock runs
 * them, so every timing check moves the clock by hand instead of waiting. Placement is read from
 * the container's target geometry and the message's fill rect, and appearance from a grabbed image
 * of a Message.
 */
#include "browser/toasts/container_configuration.h"
#include "browser/toasts/message.h"

#include "qt_test_support.h"
#include "toolkit/overlay/overlay_manager.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace hb::browser {
namespace {

using namespace std::chrono_literals;
using overlay::OverlayView;

TEST(ToastSettings, TheCardsContainerAndTheirToastsAnswerAsConfigured)
{
    ContainerConfigurationForQueueMessage configuration;
    EXPECT_EQ(configuration.queueType(), overlay::QueueType::multiple);
    EXPECT_EQ(configuration.displayType(), overlay::DisplayType::vertical);
    EXPECT_EQ(configuration.spacing(), 10.0);
    EXPECT_EQ(configuration.alignment(), overlay::Alignment::center);
    // Only below the stack: QMargins is (left, top, right, bottom).
    EXPECT_EQ(configuration.insets(), QMargins(0, 0, 0, 20));
    // At most three toasts are on screen together; the queue test shows a fourth waiting until one
    // leaves.
    EXPECT_EQ(configuration.maximumNumberOfViewsInMultipleMode(), 3);
    // The gap between one toast leaving and a waiting one coming in, not between two shows.
    EXPECT_EQ(configuration.delayForShowingNext(), 500ms);
    EXPECT_EQ(configuration.autoDismiss(), overlay::AutoDismiss::afterDelay(2s));
    // Defaults for toasts without settings of their own: the toasts bring theirs.
    EXPECT_FALSE(configuration.dismissOnTap());
    EXPECT_EQ(configuration.transition(), overlay::Transition::none());
    EXPECT_EQ(configuration.animation(), overlay::Animation::platformDefault);

    // This configuration is local to the test; the fixture makes a new one for each container, so
    // the change reaches nothing else.
    configuration.setSpacing(4.0);
    EXPECT_EQ(configuration.spacing(), 4.0);

    // A Message is a widget, and Qt needs the QApplication before any widget is built.
    hb::testing::application();
    const Message message(60, theme::PlatformColor::systemBackground, {"ctx", "Copied"}, theme::PlatformColor::green);
    // The toast's own settings override the container's where they are set; fields left empty fall
    // back to the container.
    const overlay::ViewSettings own = message.overlaySettings();
    EXPECT_EQ(own.dismissOnTap, true);
    EXPECT_EQ(own.transition, overlay::Transition::fadeAndMoveFromBottom());
    EXPECT_EQ(own.animation, overlay::Animation::platformDefault);
    // The container's centre and its two seconds apply.
    EXPECT_FALSE(own.alignment.has_value());
    EXPECT_FALSE(own.autoDismiss.has_value());
}

// Hosts standing in for cards, each with its own container of the cards' configuration, timed by
// a clock the test moves.
class ToastQueueTest : public ::testing::Test {
protected:
    // The 1200-wide window holds the 600-wide host "wide" at x 0 and the 300-wide host "narrow" at
    // x 700, both 400 high, so the same toast can be placed in two widths.
    void SetUp() override
    {
        window.resize(1200, 500);
        manager.installIn(&window);
        wide.setParent(&window);
        wide.setGeometry(0, 0, 600, 400);
        narrow.setParent(&window);
        narrow.setGeometry(700, 0, 300, 400);
        window.show();
        // Each host gets a configuration object of its own, so a setting changed on one container
        // cannot reach the other.
        manager.attachContainer(&wide, QStringLiteral("wide"),
                                std::make_shared<ContainerConfigurationForQueueMessage>());
        manager.attachContainer(&narrow, QStringLiteral("narrow"),
                                std::make_shared<ContainerConfigurationForQueueMessage>());
    }

    // Ownership of the message passes to the manager; the returned pointer is only for comparing
    // with what the container reports and for reading the message back.
    Message *show(const QString &container, double height = 60, const char *text = "Copied")
    {
        auto message = std::make_unique<Message>(height, theme::PlatformColor::systemBackground,
                                                 LocalizedStringKey{"hb::browser::GradientCardView", text},
                                                 theme::PlatformColor::green);
        Message *shown = message.get();
        manager.show(std::move(message), container);
        return shown;
    }

    // The order matters: tests compare it with the order in which toasts were shown.
    std::vector<OverlayView *> onScreen(const QString &container) const
    {
        return manager.container(container)->viewsOnScreen();
    }

    // This is where the container will put the view, in host coordinates, not where the widget is
    // right now.
    QRect placeOf(const QString &container, const OverlayView *view) const
    {
        return manager.container(container)->targetGeometry(view);
    }

    // Members are built in declaration order, so the QApplication exists before the QWidget
    // members below.
    QApplication &application = hb::testing::application();
    // Declared before the manager, which is built from it, so the clock exists first and is
    // destroyed after it.
    overlay::ManualClock clock;
    overlay::OverlayManager manager{clock};
    QWidget window;
    QWidget wide;
    QWidget narrow;
};

TEST_F(ToastQueueTest, ThreeShowAtOnceAndTheFourthHalfASecondAfterTheFirstLeaves)
{
    const QString card = QStringLiteral("wide");
    Message *first = show(card);
    clock.advance(1000ms);
    Message *second = show(card);
    Message *third = show(card);
    clock.advance(200ms);
    // Shown at 1.2 s while three are already up, so it waits in the queue.
    Message *fourth = show(card);
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{first, second, third}));
    EXPECT_EQ(manager.container(card)->waitingCount(), 1U);

    // Three 60-point toasts 10 apart with 20 below: 220 points centred in 400, so the middle of
    // the toasts sits 10 points above the middle of the card.
    EXPECT_EQ(placeOf(card, first), QRect(80, 90, 440, 60));
    // The 440-wide toast is centred in the 600-wide host, 80 on each side; each step down is 70, a
    // 60-high toast plus 10 of spacing.
    EXPECT_EQ(placeOf(card, second), QRect(80, 160, 440, 60));
    EXPECT_EQ(placeOf(card, third), QRect(80, 230, 440, 60));

    clock.advance(799ms);  // 1.999 s
    EXPECT_EQ(onScreen(card).size(), 3U);
    clock.advance(1ms);  // two seconds after the first was shown
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{second, third}));
    clock.advance(499ms);
    EXPECT_EQ(onScreen(card).size(), 2U);
    // The fourth comes in 500 ms after the first left at 2 s, not when a place opened.
    clock.advance(1ms);  // 2.5 s
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{second, third, fourth}));
    EXPECT_EQ(manager.container(card)->waitingCount(), 0U);

    // Each leaves two seconds after it came.
    clock.advance(500ms);  // 3 s
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{fourth}));
    // The fourth's two seconds count from 2.5 s, when it came in, not from 1.2 s, when it was
    // queued.
    clock.advance(1499ms);
    EXPECT_EQ(onScreen(card).size(), 1U);
    clock.advance(1ms);  // 4.5 s
    EXPECT_TRUE(onScreen(card).empty());
}

TEST_F(ToastQueueTest, ATappedToastLeavesAtOnceAndTheOthersKeepTheirTime)
{
    const QString card = QStringLiteral("wide");
    Message *tapped = show(card);
    Message *kept = show(card);
    clock.advance(100ms);
    // Dismissal on tap comes from the message's own settings; the container's default is off.
    QTest::mouseClick(tapped, Qt::LeftButton, {}, tapped->rect().center());
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{kept}));
    // The one left moves to the middle: 60 high, 20 below, centred in 400.
    EXPECT_EQ(placeOf(card, kept), QRect(80, 160, 440, 60));

    // The kept toast was shown at 0 and still leaves at 2 s: 100 + 1899 ms is 1.999 s, and one
    // more millisecond ends it.
    clock.advance(1899ms);
    EXPECT_EQ(onScreen(card), (std::vector<OverlayView *>{kept}));
    clock.advance(1ms);
    EXPECT_TRUE(onScreen(card).empty());
}

TEST_F(ToastQueueTest, AToastKeepsItsMarginsAndHeightOnANarrowCard)
{
    struct Case {
        const char *name;
        QString card;
        double height;
        QRect place;
        QRect fill;
    };
    // Worked numbers: a 60-high toast lands at (400 − 20 − 60) / 2 = 160 and a 200-high one at
    // (400 − 20 − 200) / 2 = 90. On the 300-wide host the toast takes the full width and the fill
    // keeps its 20 on each side, 300 − 40 = 260.
    const Case cases[] = {
        {"wide card: the widest toast", QStringLiteral("wide"), 60, {80, 160, 440, 60}, {20, 0, 400, 60}},
        {"narrow card: shrinks, margins kept", QStringLiteral("narrow"), 60, {0, 160, 300, 60}, {20, 0, 260, 60}},
        {"a failure is 200 high", QStringLiteral("narrow"), 200, {0, 90, 300, 200}, {20, 0, 260, 200}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The text is longer than a line, yet the place and fill follow the height given, not the
        // text.
        Message *message = show(row.card, row.height,
                                "The picture could not be saved because the disk is full, a text longer than a line.");
        EXPECT_EQ(placeOf(row.card, message), row.place);
        // Where its transition ends.
        message->setGeometry(row.place);
        // The fill is in the message's own coordinates: 20 in from each side, full height.
        EXPECT_EQ(message->fillRect(), row.fill);

        // Drawn (a toast of its own, without the container's fade): transparent in the margins,
        // the background inside them.
        Message alone(row.height, theme::PlatformColor::systemBackground, {"ctx", "Save success"},
                      theme::PlatformColor::green);
        // Sized like the queued toast, so its fill matches the row's.
        alone.resize(row.place.size());
        const QImage drawn = alone.grab().toImage();
        const int middle = row.fill.height() / 2;
        // Three points outside the fill on either side lie inside the 20-point margin.
        // QRect::right() is the last column inside, so right() + 3 is also outside.
        EXPECT_EQ(qAlpha(drawn.pixel(row.fill.left() - 3, middle)), 0);
        EXPECT_EQ(qAlpha(drawn.pixel(row.fill.right() + 3, middle)), 0);
        // Along the top edge, above the text.
        EXPECT_EQ(QColor(drawn.pixel(row.fill.center().x(), 2)),
                  theme::platformColor(theme::PlatformColor::systemBackground, alone.palette()));
        clock.advance(3s);  // gone before the next row
    }
}

// A long description wraps inside the padding, not edge to edge in the fill.
TEST(ToastLook, ALongTextKeepsThePaddingInsideTheFill)
{
    hb::testing::application();
    QString description;
    // 120 × "ab " is 360 characters, many lines' worth at this width, so the text must wrap.
    for (int word = 0; word < 120; ++word) {
        description += QStringLiteral("ab ");
    }
    // No translation has this key, so the text is shown as written.
    const QByteArray key = description.toUtf8();
    for (const double height : {200.0, 60.0}) {
        SCOPED_TRACE(height);
        Message message(height, QColor(Qt::white), {"ctx", key}, QColor(Qt::black));
        message.resize(440, static_cast<int>(height));
        const QImage drawn = message.grab().toImage();
        const QRect fill = message.fillRect();
        const QRect text = message.textRect();
        // The text area is the fill inset by 12 on every side.
        EXPECT_EQ(text, fill.adjusted(12, 12, -12, -12));
        int inked = 0;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            // Only the left and right padding is scanned here; the top and bottom are not.
            for (int x = fill.left(); x < fill.right(); ++x) {
                const bool inPadding = x < text.left() || x > text.right();
                // Opaque and darker than the fill: the fill's own edge is only partly opaque.
                const QRgb pixel = drawn.pixel(x, y);
                // Counts only fully opaque pixels clearly darker than the white fill, so the
                // fill's own soft edge and white background are not taken for text.
                if (inPadding && qAlpha(pixel) == 255 && qGray(pixel) < 250) {
                    ++inked;
                }
            }
        }
        EXPECT_EQ(inked, 0) << "text drawn in the padding";
    }
}

TEST_F(ToastQueueTest, ATextThatIsNotAKeyShowsAsItIs)
{
    const char *description = "The operation couldn’t be completed. (Huebloom.SaveImageError error 0.)";
    Message *message = show(QStringLiteral("wide"), 200, description);
    // The accessible name carries the same text that is drawn.
    EXPECT_EQ(message->shownText(), QString::fromUtf8(description));
    EXPECT_EQ(message->accessibleName(), QString::fromUtf8(description));
}

}  // namespace
}  // namespace hb::browser
