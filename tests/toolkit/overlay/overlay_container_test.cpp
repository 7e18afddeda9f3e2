/*
 * Tests OverlayManager and its OverlayContainers in a window holding two cards, with a ManualClock
 * so that time passes only when advanced. Each view is handed to the manager by container name.
 * The container parents the view to that card, lays it out in a centred vertical stack and queues
 * it once the card is full. ToastConfiguration sets the numbers every expected geometry depends
 * on: three views at most, 10 points apart, a 20-point bottom inset, 2 s before a view leaves on
 * its own, and 0.5 s between one leaving and the next appearing.
 */
#include "toolkit/overlay/overlay_manager.h"

#include "qt_test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace hb::overlay {
namespace {

using namespace std::chrono_literals;

class ToastConfiguration final : public ContainerConfiguration {
public:
    QueueType queueType() const override { return QueueType::multiple; }
    DisplayType displayType() const override { return DisplayType::vertical; }
    double spacing() const override { return 10; }
    std::optional<Alignment> alignment() const override { return Alignment::center; }
    QMargins insets() const override { return {0, 0, 0, 20}; }
    int maximumNumberOfViewsInMultipleMode() const override { return 3; }
    std::chrono::milliseconds delayForShowingNext() const override { return 500ms; }
    AutoDismiss autoDismiss() const override { return AutoDismiss::afterDelay(2s); }
};

// A toast as wide as 440 points at most, of a fixed height, dismissed by a tap.
class TestToast final : public OverlayView {
public:
    // Width is capped at 440 and height is fixed. The 440-wide size hint is the width kept on a
    // card wider than that.
    TestToast(int height, bool dismissOnTap = true) : m_dismissOnTap(dismissOnTap)
    {
        setMaximumWidth(440);
        setFixedHeight(height);
    }
    QSize sizeHint() const override { return {440, height()}; }
    ViewSettings overlaySettings() const override
    {
        // The second field says whether a tap dismisses the view. The remaining fields stay unset
        // except the fade-and-move transition.
        return {std::nullopt, m_dismissOnTap, Transition::fadeAndMoveFromBottom(), std::nullopt, std::nullopt};
    }

private:
    bool m_dismissOnTap;
};

class OverlayContainerTest : public ::testing::Test {
protected:
    // The manager is installed in the window, the cards become its children, and the containers
    // are attached only after the cards have their geometry and the window is shown.
    void SetUp() override
    {
        window.resize(900, 500);
        manager.installIn(&window);
        for (QWidget *card : {&first, &second}) {
            card->setParent(&window);
        }
        first.setGeometry(0, 0, 300, 400);
        second.setGeometry(400, 0, 480, 400);
        window.show();
        manager.attachContainer(&first, QStringLiteral("card-1"), configuration);
        manager.attachContainer(&second, QStringLiteral("card-2"), configuration);
    }

    // Keeps a raw pointer before ownership moves into the manager, so tests can compare and click
    // the view afterwards. The manager decides whether the view is parented, queued or dropped.
    static OverlayView *showToast(OverlayManager &target, const QString &name, int height = 60, bool tap = true)
    {
        auto toast = std::make_unique<TestToast>(height, tap);
        OverlayView *view = toast.get();
        target.show(std::move(toast), name);
        return view;
    }

    // First: the widgets below need the application.
    QApplication &application = hb::testing::application();
    // Declared before the manager, which is built with it, so member order constructs the clock
    // first.
    ManualClock clock;
    OverlayManager manager{clock};
    std::shared_ptr<const ContainerConfiguration> configuration = std::make_shared<ToastConfiguration>();
    QWidget window;
    QWidget first;
    QWidget second;
};

TEST_F(OverlayContainerTest, ViewsBelowTheRootReadItsManager)
{
    // A widget under the window the manager is installed in finds that manager. A widget outside
    // it gets the shared manager.
    EXPECT_EQ(&OverlayManager::fromEnvironment(&first), &manager);
    QWidget elsewhere;
    EXPECT_EQ(&OverlayManager::fromEnvironment(&elsewhere), &OverlayManager::shared());
}

TEST_F(OverlayContainerTest, FourQuickToastsStackThreeAndShowTheFourthLater)
{
    // Four requests exceed the three places, so the fourth waits.
    OverlayContainer *container = manager.container(QStringLiteral("card-1"));
    ASSERT_NE(container, nullptr);
    std::vector<OverlayView *> toasts;
    for (int index = 0; index < 4; ++index) {
        toasts.push_back(showToast(manager, QStringLiteral("card-1")));
    }
    EXPECT_EQ(container->viewsOnScreen(), (std::vector<OverlayView *>{toasts[0], toasts[1], toasts[2]}));
    EXPECT_EQ(container->waitingCount(), 1U);
    // 300 wide card: toasts as wide as the card; 200 points of stack with 20 below, centred in 400.
    EXPECT_EQ(container->targetGeometry(toasts[0]), QRect(0, 90, 300, 60));
    // Three toasts of 60 with 10 between make 200 points. The card minus its inset leaves 380, so
    // the stack starts at (380 − 200) / 2 = 90, and each toast sits 70 below the one before.
    EXPECT_EQ(container->targetGeometry(toasts[1]), QRect(0, 160, 300, 60));
    EXPECT_EQ(container->targetGeometry(toasts[2]), QRect(0, 230, 300, 60));
    for (OverlayView *toast : {toasts[0], toasts[1], toasts[2]}) {
        EXPECT_EQ(toast->parentWidget(), &first);
        EXPECT_TRUE(toast->isVisible());
    }

    // All three leave together at 2000 ms. The fourth appears 500 ms later and, alone, is centred
    // at (380 − 60) / 2 = 160.
    clock.advance(2000ms);
    EXPECT_TRUE(container->viewsOnScreen().empty());
    clock.advance(499ms);
    EXPECT_TRUE(container->viewsOnScreen().empty());
    clock.advance(1ms);
    EXPECT_EQ(container->viewsOnScreen(), std::vector<OverlayView *>{toasts[3]});
    EXPECT_EQ(container->targetGeometry(toasts[3]), QRect(0, 160, 300, 60));
}

TEST_F(OverlayContainerTest, ATapDismissesThatToastAtOnce)
{
    OverlayContainer *container = manager.container(QStringLiteral("card-1"));
    OverlayView *tapped = showToast(manager, QStringLiteral("card-1"));
    OverlayView *kept = showToast(manager, QStringLiteral("card-1"));
    OverlayView *untappable = showToast(manager, QStringLiteral("card-1"), 60, false);
    // Clicking the view that does not dismiss on tap leaves it on screen. The other click removes
    // its view at once, without waiting for the clock.
    QTest::mouseClick(untappable, Qt::LeftButton);
    QTest::mouseClick(tapped, Qt::LeftButton);
    // The two that remain are 60 + 10 + 60 = 130 tall, so they close up to start at (380 − 130) /
    // 2 = 125.
    EXPECT_EQ(container->viewsOnScreen(), (std::vector<OverlayView *>{kept, untappable}));
    // The rest close up around the middle.
    EXPECT_EQ(container->targetGeometry(kept), QRect(0, 125, 300, 60));
    // Both keep their original 2 s timers, so none remain at 2000 ms.
    clock.advance(2000ms);
    EXPECT_TRUE(container->viewsOnScreen().empty());
}

TEST_F(OverlayContainerTest, ToastsStayOnTheirOwnCardAndFitItsWidth)
{
    OverlayView *onFirst = showToast(manager, QStringLiteral("card-1"), 200);
    OverlayView *onSecond = showToast(manager, QStringLiteral("card-2"));
    // Each toast goes to the card named in its request. On the 480-wide card the 440 toast sits at
    // x = (480 − 440) / 2 = 20, y = (380 − 60) / 2 = 160.
    EXPECT_EQ(onFirst->parentWidget(), &first);
    EXPECT_EQ(onSecond->parentWidget(), &second);
    EXPECT_EQ(manager.container(QStringLiteral("card-2"))->viewsOnScreen(), std::vector<OverlayView *>{onSecond});
    // 480 wide: the toast keeps its 440; narrower, it takes the card's width.
    EXPECT_EQ(manager.container(QStringLiteral("card-2"))->targetGeometry(onSecond), QRect(20, 160, 440, 60));
    EXPECT_EQ(manager.container(QStringLiteral("card-1"))->targetGeometry(onFirst), QRect(0, 90, 300, 200));

    // Resizing the card changes the target. At 360 wide the toast fills the width at x 0, with
    // height and y unchanged.
    second.resize(360, 400);
    EXPECT_EQ(manager.container(QStringLiteral("card-2"))->targetGeometry(onSecond), QRect(0, 160, 360, 60));
}

TEST_F(OverlayContainerTest, AViewForAContainerThatIsNotThereIsDropped)
{
    // The name matches no attached container, so neither card shows anything.
    showToast(manager, QStringLiteral("card-404"));
    EXPECT_TRUE(manager.container(QStringLiteral("card-1"))->viewsOnScreen().empty());
    EXPECT_TRUE(manager.container(QStringLiteral("card-2"))->viewsOnScreen().empty());
}

}  // namespace
}  // namespace hb::overlay
