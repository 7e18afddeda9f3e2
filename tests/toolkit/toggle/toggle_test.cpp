/*
 * Tests the Toggle switch inside a small window that has a line edit before it. The cases cover
 * flipping by mouse and keys, Tab focus, the sliding knob, drawing in both schemes, translated
 * titles, and what screen readers see. The ToggleTest fixture starts every test from the light
 * scheme. settled waits until the knob position reaches the end that matches isOn, and pixel grabs
 * the widget to read one colour.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "qt_test_support.h"
#include "toolkit/theme/palette.h"
#include "toolkit/toggle/toggle.h"

namespace {

using hb::theme::ColorScheme;
using hb::toggle::Toggle;

// A window with a line edit before the switch, so Tab has somewhere to come from.
struct Window {
    QWidget widget;
    // Members are built in declaration order, so widget exists before the line edit and the switch
    // take it as parent. widget deletes both of them when it goes.
    QLineEdit *before = new QLineEdit(&widget);
    // The title is given as a pair that is looked up through installed translators, which the
    // language test relies on.
    Toggle *toggle = new Toggle({"ToggleTest", "Haptic Feedback"}, &widget);

    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(before);
        layout->addWidget(toggle);
        widget.resize(320, 120);
        widget.show();
        // Made active so that focus and key clicks reach the switch.
        QApplication::setActiveWindow(&widget);
    }
};

bool settled(const Toggle &toggle)
{
    // The knob position is 1.0 at the on end and 0.0 at the off end. This waits up to 10 s for the
    // exact value.
    const double target = toggle.isOn() ? 1.0 : 0.0;
    return QTest::qWaitFor([&toggle, target] { return toggle.knobPosition() == target; }, 10000);
}

QColor pixel(Toggle &toggle, QPoint point) { return toggle.grab().toImage().pixelColor(point); }

// Compares each channel within the tolerance; alpha is ignored.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class ToggleTest : public testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        // Tests switch schemes, so each one starts from light.
        hb::theme::applyColorScheme(ColorScheme::light);
    }
};

// Every way a person flips a switch flips it exactly once per action and reports each change.
TEST_F(ToggleTest, MouseSpaceAndEnterEachFlipOnce)
{
    struct Case {
        const char *name;
        std::function<void(Toggle &)> act;
    };
    // The title click lands 10 points in from the left edge, away from the track.
    const std::vector<Case> cases = {
        {"click on the track", [](Toggle &t) { QTest::mouseClick(&t, Qt::LeftButton, {}, t.trackRect().center()); }},
        {"click on the title",
         [](Toggle &t) { QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(10, t.height() / 2)); }},
        {"Space", [](Toggle &t) { QTest::keyClick(&t, Qt::Key_Space); }},
        {"Return", [](Toggle &t) { QTest::keyClick(&t, Qt::Key_Return); }},
        {"Enter on the keypad", [](Toggle &t) { QTest::keyClick(&t, Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Window window;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget));
        // TabFocusReason gives the switch keyboard focus, so Space and the Return keys reach it.
        window.toggle->setFocus(Qt::TabFocusReason);
        QSignalSpy spy(window.toggle, &QAbstractButton::toggled);

        row.act(*window.toggle);
        EXPECT_TRUE(window.toggle->isOn());
        row.act(*window.toggle);
        EXPECT_FALSE(window.toggle->isOn());
        // Exactly two signals mean each action flipped the switch once, the first to on and the
        // second to off.
        ASSERT_EQ(spy.count(), 2);
        EXPECT_TRUE(spy.at(0).at(0).toBool());
        EXPECT_FALSE(spy.at(1).at(0).toBool());
    }
}

TEST_F(ToggleTest, TabReachesItAndArrowKeysDoNotFlipIt)
{
    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget));
    window.before->setFocus();
    QTest::keyClick(window.before, Qt::Key_Tab);
    ASSERT_TRUE(window.toggle->hasFocus());
    // Up and Down are sent while the switch has focus, and it must stay off.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(window.toggle, key);
    }
    EXPECT_FALSE(window.toggle->isOn());
    QTest::keyClick(window.toggle, Qt::Key_Space);
    EXPECT_TRUE(window.toggle->isOn());
}

// setOn reports the change like a flip, but puts the knob in place at once: it is how a screen
// shows a stored value, and nothing slides when a page opens.
TEST_F(ToggleTest, SetOnMovesTheKnobAtOnceAndAFlipSlidesItThere)
{
    Window window;
    QSignalSpy spy(window.toggle, &QAbstractButton::toggled);
    // There is no wait here, because the knob is already at the on end.
    window.toggle->setOn(true);
    EXPECT_EQ(window.toggle->knobPosition(), 1.0);
    window.toggle->setOn(true);
    EXPECT_EQ(spy.count(), 1) << "setting the same state again reports nothing";

    // click changes the state at once but slides the knob, so settled waits for the knob to
    // arrive.
    window.toggle->click();
    EXPECT_FALSE(window.toggle->isOn()) << "the state changes at once; only the drawing follows";
    EXPECT_TRUE(settled(*window.toggle));
    EXPECT_EQ(window.toggle->knobPosition(), 0.0);
}

// The track is green when on and a faint grey when off, in both schemes; the knob is white and
// sits at the end matching the state.
TEST_F(ToggleTest, DrawsTheStateInBothSchemes)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        hb::theme::applyColorScheme(scheme);
        Window window;
        Toggle &toggle = *window.toggle;
        const QRect track = toggle.trackRect();
        // Inside the track, clear of the knob whichever end it sits at.
        const QPoint leftEnd(track.left() + 4, track.center().y());
        const QPoint rightEnd(track.right() - 4, track.center().y());
        // Half a track height in from each end, which is where the knob's centre sits at that end.
        const QPoint nearLeftKnobCentre(track.left() + track.height() / 2, track.center().y());
        const QPoint nearRightKnobCentre(track.right() - track.height() / 2, track.center().y());
        const QColor green = hb::theme::platformColor(hb::theme::PlatformColor::green, scheme);
        const QColor background = hb::theme::platformColor(hb::theme::PlatformColor::systemBackground, scheme);
        const QColor white(255, 255, 255);

        toggle.setOn(false);
        const QColor offTrack = pixel(toggle, rightEnd);
        // The off track must differ from the background within a tolerance of 4, and be far from
        // green within a tolerance of 40.
        EXPECT_FALSE(near(offTrack, background, 4)) << "the off track shows on the background";
        EXPECT_FALSE(near(offTrack, green, 40));
        EXPECT_TRUE(near(pixel(toggle, nearLeftKnobCentre), white));

        toggle.click();
        ASSERT_TRUE(settled(toggle));
        // Once the switch is on, green shows at the left end, which the knob has left.
        EXPECT_TRUE(near(pixel(toggle, leftEnd), green)) << pixel(toggle, leftEnd).name().toStdString();
        EXPECT_TRUE(near(pixel(toggle, nearRightKnobCentre), white));
    }
    // Restores light for the tests that follow.
    hb::theme::applyColorScheme(ColorScheme::light);
}

// A translator that upper-cases every source text, so a change in the title shows that a
// translator was consulted.
class EverythingInCapitals : public QTranslator {
public:
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QString::fromUtf8(sourceText).toUpper();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(ToggleTest, TitleFollowsTheLanguage)
{
    Window window;
    EXPECT_EQ(window.toggle->titleText(), QStringLiteral("Haptic Feedback"));
    EXPECT_EQ(window.toggle->accessibleName(), QStringLiteral("Haptic Feedback"));
    EverythingInCapitals table;
    // Installing and removing a translator post language-change events. processEvents delivers
    // them so that the title can refresh.
    QCoreApplication::installTranslator(&table);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.toggle->titleText(), QStringLiteral("HAPTIC FEEDBACK"));
    QCoreApplication::removeTranslator(&table);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.toggle->titleText(), QStringLiteral("Haptic Feedback"));

    // A switch built without a title shows none.
    Toggle bare;
    EXPECT_TRUE(bare.titleText().isEmpty());
    EXPECT_EQ(bare.sizeHint().width(), Toggle::trackWidth + 6) << "a bare switch is its track and ring room";
}

// Screen readers see the switch as a check box with its title, checkable, and checked while on,
// as for a stock check box, whoever flips it.
TEST_F(ToggleTest, ScreenReadersSeeACheckBoxAndItsState)
{
    Window window;
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(window.toggle);
    ASSERT_NE(control, nullptr);
    // Its accessible role is check box, as for a stock check box.
    EXPECT_EQ(control->role(), QAccessible::CheckBox);
    EXPECT_EQ(control->text(QAccessible::Name), QStringLiteral("Haptic Feedback"));
    EXPECT_TRUE(control->state().checkable);
    EXPECT_FALSE(control->state().checked);
    // A click, setOn and the accessible toggle action must each show up in the reported checked
    // state.
    QTest::mouseClick(window.toggle, Qt::LeftButton);
    EXPECT_TRUE(control->state().checked);
    window.toggle->setOn(false);
    EXPECT_FALSE(control->state().checked);
    QAccessibleActionInterface *actions = control->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The toggle action a screen reader invokes flips the switch on.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window.toggle->isOn());
}

}  // namespace
