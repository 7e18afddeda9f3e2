#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "qt_test_support.h"
#include "toolkit/theme/palette.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/segmented_picker.h"
#include "toolkit/widgets/step_slider.h"

namespace {

using hb::widgets::Panel;
using hb::widgets::SegmentedPicker;
using hb::widgets::StepSlider;

class WidgetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        hb::theme::applyColorScheme(hb::theme::ColorScheme::light);
    }
    void TearDown() override { hb::theme::applyColorScheme(hb::theme::ColorScheme::light); }
};

void click(QWidget *widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

// Another segment by mouse or keyboard selects it and reports once; the selected segment, a key
// past either end, and the owner's own setSelectedIndex report nothing.
TEST_F(WidgetsTest, SegmentedPickerReportsOnlyRealChanges)
{
    SegmentedPicker picker({QStringLiteral("WebGradients"), QStringLiteral("uiGradients")});
    picker.resize(300, picker.sizeHint().height());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.setSelectedIndex(0);
    QSignalSpy spy(&picker, &SegmentedPicker::selectionChanged);

    click(&picker, picker.segmentRect(0).center());
    EXPECT_EQ(spy.count(), 0) << "the selected segment does nothing";
    click(&picker, picker.segmentRect(1).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(picker.selectedIndex(), 1);

    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Right);
    EXPECT_EQ(spy.count(), 1) << "nothing past the last segment";
    QTest::keyClick(&picker, Qt::Key_Left);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0);

    picker.setSelectedIndex(1);
    EXPECT_EQ(spy.count(), 2) << "showing a value held elsewhere is no choice";
    EXPECT_EQ(picker.selectedIndex(), 1);

    // A press on one segment released over the other is no choice either.
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, picker.segmentRect(0).center());
    QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, picker.segmentRect(1).center());
    EXPECT_EQ(spy.count(), 2);
}

// The segments share the width exactly, whatever it is, so every point belongs to one segment.
TEST_F(WidgetsTest, SegmentsTileTheWidth)
{
    SegmentedPicker picker({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (const int width : {90, 100, 101, 301}) {
        picker.resize(width, 30);
        EXPECT_EQ(picker.segmentRect(0).left(), 0);
        EXPECT_EQ(picker.segmentRect(2).right(), width - 1);
        EXPECT_EQ(picker.segmentRect(1).left(), picker.segmentRect(0).right() + 1);
        EXPECT_EQ(picker.segmentRect(2).left(), picker.segmentRect(1).right() + 1);
    }
    EXPECT_TRUE(picker.segmentRect(3).isEmpty());
}

// The selected segment is raised: white on the light well, grey on the dark one.
TEST_F(WidgetsTest, SelectedSegmentIsRaisedInBothSchemes)
{
    SegmentedPicker picker({QString(), QString()});
    picker.resize(200, 32);
    picker.setSelectedIndex(1);
    for (const auto scheme : {hb::theme::ColorScheme::light, hb::theme::ColorScheme::dark}) {
        hb::theme::applyColorScheme(scheme);
        QCoreApplication::processEvents();
        const QImage image = picker.grab().toImage();
        const QColor selected = image.pixelColor(picker.segmentRect(1).center());
        const QColor other = image.pixelColor(picker.segmentRect(0).center());
        SCOPED_TRACE(scheme == hb::theme::ColorScheme::dark ? "dark" : "light");
        EXPECT_NE(selected.rgb(), other.rgb());
        if (scheme == hb::theme::ColorScheme::light) {
            EXPECT_EQ(selected, QColor(255, 255, 255));
        } else {
            EXPECT_GT(selected.lightness(), other.lightness());
        }
    }
}

TEST_F(WidgetsTest, SliderStopsTable)
{
    const StepSlider slider(200.0, 600.0, 10.0);
    EXPECT_EQ(slider.maximum(), 600.0);
    struct Row {
        double value;
        double shown;
    };
    const std::vector<Row> rows = {
        {200.0, 200.0},
        {600.0, 600.0},
        {204.9, 200.0},
        {205.0, 210.0},
        {437.0, 440.0},
        {0.0, 200.0},
        {-50.0, 200.0},
        {10000.0, 600.0},
        {std::numeric_limits<double>::quiet_NaN(), 200.0},
        {std::numeric_limits<double>::infinity(), 600.0},
        {-std::numeric_limits<double>::infinity(), 200.0},
    };
    for (const Row &row : rows) {
        StepSlider shown(200.0, 600.0, 10.0);
        shown.setValue(row.value);
        EXPECT_EQ(shown.value(), row.shown) << "for " << row.value;
    }
}

// Dragging from one end to the other passes only multiples of 10 from 200 to 600, in order, and
// reaches both ends; keys step by 10, pages by 100, and stop at the ends.
TEST_F(WidgetsTest, SliderMovesInStepsAndStopsAtTheEnds)
{
    StepSlider slider(200.0, 600.0, 10.0);
    slider.resize(420, slider.sizeHint().height());
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    slider.setValue(400.0);
    std::vector<double> seen;
    QObject::connect(&slider, &StepSlider::valueChanged, [&seen](double value) { seen.push_back(value); });

    const int y = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(-40, y));
    for (int x = -40; x <= slider.width() + 40; x += 3) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider.width() + 40, y));

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 200.0) << "a press left of the track goes to the lowest stop";
    EXPECT_EQ(seen.back(), 600.0);
    for (std::size_t index = 0; index < seen.size(); ++index) {
        EXPECT_EQ(std::fmod(seen[index], 10.0), 0.0) << seen[index];
        EXPECT_GE(seen[index], 200.0);
        EXPECT_LE(seen[index], 600.0);
        if (index > 0) {
            EXPECT_GT(seen[index], seen[index - 1]) << "one report per new stop";
        }
    }
    EXPECT_EQ(seen.size(), 41U) << "a slow drag passes every stop";

    seen.clear();
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_TRUE(seen.empty()) << "already at 600";
    QTest::keyClick(&slider, Qt::Key_Left);
    QTest::keyClick(&slider, Qt::Key_PageDown);
    QTest::keyClick(&slider, Qt::Key_Home);
    QTest::keyClick(&slider, Qt::Key_Down);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(seen, (std::vector<double>{590.0, 490.0, 200.0, 600.0}));
}

// Dragging the slider leaves the keyboard focus where it was, so the page's scroll keys (Page Down,
// Home, End) still scroll the page afterwards instead of jumping the size; Tab still reaches the
// slider for keyboard use.
TEST_F(WidgetsTest, SliderTakesNoFocusFromAClick)
{
    QWidget window;
    auto *page = new QWidget(&window);
    page->setFocusPolicy(Qt::StrongFocus);
    auto *slider = new StepSlider(200.0, 600.0, 10.0, &window);
    slider->setGeometry(0, 0, 420, slider->sizeHint().height());
    page->setGeometry(0, 100, 100, 100);
    window.resize(420, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->setFocus();
    ASSERT_TRUE(page->hasFocus());

    slider->setValue(600.0);
    click(slider, QPoint(2, slider->height() / 2));
    EXPECT_EQ(slider->value(), 200.0) << "the click moved the knob";
    EXPECT_TRUE(page->hasFocus()) << "and left the focus on the page";

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(slider->hasFocus()) << "Tab reaches the slider";
}

// The panel insets its content by the padding, strokes a hairline in the separator colour along its
// edge, and fills nothing inside.
TEST_F(WidgetsTest, PanelOutlineAndPadding)
{
    QWidget window;
    window.setAutoFillBackground(true);
    auto *content = new QLabel;
    auto *panel = new Panel(content, 20.0, 12, &window);
    panel->setGeometry(0, 0, 200, 80);
    window.resize(200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(content->geometry(), QRect(12, 12, 176, 56));

    const QImage image = window.grab().toImage();
    const QColor background = window.palette().color(QPalette::Window);
    EXPECT_EQ(image.pixelColor(100, 40), background) << "nothing filled inside";
    const QColor edge = image.pixelColor(100, 0);
    EXPECT_NE(edge, background) << "the outline runs along the top edge";
    EXPECT_LT(edge.lightness(), background.lightness());
    EXPECT_EQ(image.pixelColor(0, 0), background) << "the corner is rounded off";
    EXPECT_EQ(image.pixelColor(100, 2), background) << "a hairline, not a frame";
}

// Screen readers see the picker as a list of tabs, one per segment with its label, the chosen one
// selected, and can press a segment as a click does; they see the slider as a slider with its
// value, range and step, and can set it as a drag does. (Both were plain "client" widgets.)
TEST_F(WidgetsTest, ScreenReadersSeeWhatThePickerAndTheSliderAre)
{
    SegmentedPicker picker({QStringLiteral("WebGradients"), QStringLiteral("uiGradients")});
    picker.resize(300, 32);
    picker.setSelectedIndex(0);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), 2);
    struct Segment {
        const char *label;
        bool selected;
    };
    const Segment segments[] = {{"WebGradients", true}, {"uiGradients", false}};
    for (int index = 0; index < 2; ++index) {
        QAccessibleInterface *segment = list->child(index);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->role(), QAccessible::PageTab) << index;
        EXPECT_EQ(segment->text(QAccessible::Name), QString::fromLatin1(segments[index].label));
        EXPECT_EQ(static_cast<bool>(segment->state().selected), segments[index].selected) << index;
        EXPECT_EQ(list->indexOfChild(segment), index);
    }
    QSignalSpy chosen(&picker, &SegmentedPicker::selectionChanged);
    QAccessibleActionInterface *press = list->child(1)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_EQ(list->text(QAccessible::Value), QStringLiteral("uiGradients"));

    StepSlider slider(200, 600, 10);
    slider.setValue(600);
    QAccessibleInterface *knob = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->role(), QAccessible::Slider);
    QAccessibleValueInterface *value = knob->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 600.0);
    EXPECT_EQ(value->minimumValue().toDouble(), 200.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 600.0);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 10.0);
    QSignalSpy moved(&slider, &StepSlider::valueChanged);
    value->setCurrentValue(437.0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(slider.value(), 440.0);
    EXPECT_EQ(knob->text(QAccessible::Value), QStringLiteral("440"));
}

}  // namespace
