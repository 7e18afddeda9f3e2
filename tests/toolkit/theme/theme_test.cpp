/*
 * Exercises the theme toolkit: the light and dark palettes and their platform colours, applying a
 * scheme to the running application, and reading the desktop's colour-scheme preference from a
 * fake portal. It also checks how AppStyle draws scroll bar thumbs and keyboard focus rings.
 * applyColorScheme changes application-wide state, so the tests that switch schemes set light
 * again at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <vector>

#include "fake_desktop_portal.h"
#include "qt_test_support.h"
#include "toolkit/theme/app_style.h"
#include "toolkit/theme/desktop_color_scheme.h"
#include "toolkit/theme/palette.h"

namespace {

using hb::theme::ColorScheme;
using hb::theme::PlatformColor;

// Every PlatformColor that the palette checks below go through.
const std::vector<PlatformColor> allColors = {
    PlatformColor::systemBackground,
    PlatformColor::secondarySystemBackground,
    PlatformColor::label,
    PlatformColor::secondaryLabel,
    PlatformColor::separator,
    PlatformColor::accent,
    PlatformColor::blue,
    PlatformColor::green,
    PlatformColor::pink,
    PlatformColor::red,
};

TEST(Palette, EachSchemeHasItsOwnColoursAndReadsBackFromItsPalette)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QPalette palette = hb::theme::makePalette(scheme);
        // The scheme can be read back from a palette made for it.
        EXPECT_EQ(hb::theme::schemeOf(palette), scheme);
        for (const PlatformColor color : allColors) {
            // Looking a colour up through the palette must agree with looking it up by scheme.
            EXPECT_EQ(hb::theme::platformColor(color, palette), hb::theme::platformColor(color, scheme));
        }
        // Text must stand out from the background it is drawn on.
        const int contrast =
            std::abs(palette.color(QPalette::WindowText).lightness() - palette.color(QPalette::Window).lightness());
        EXPECT_GT(contrast, 200);
    }
    // These four colours must differ between the light and dark schemes.
    for (const PlatformColor color :
         {PlatformColor::systemBackground, PlatformColor::label, PlatformColor::accent, PlatformColor::red}) {
        EXPECT_NE(hb::theme::platformColor(color, ColorScheme::light),
                  hb::theme::platformColor(color, ColorScheme::dark));
    }
}

// Counts the PaletteChange events a widget receives. The base handler still runs for each one.
class PaletteWatcher : public QWidget {
public:
    int paletteChanges = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            ++paletteChanges;
        }
        QWidget::changeEvent(event);
    }
};

TEST(Palette, ApplyingASchemeReachesEveryWidgetAtOnce)
{
    hb::testing::application();
    PaletteWatcher window;
    // A child, to show that the application palette also reaches widgets below the window.
    auto *child = new PaletteWatcher;
    child->setParent(&window);
    window.show();

    hb::theme::applyColorScheme(ColorScheme::dark);
    QCoreApplication::processEvents();  // Qt hands an application palette to widgets from the loop
    // Applying a scheme installs an AppStyle whose base style is Fusion.
    auto *style = qobject_cast<hb::theme::AppStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(hb::theme::schemeOf(child->palette()), ColorScheme::dark);
    EXPECT_GE(child->paletteChanges, 1);

    // Switching back must deliver at least one more palette change to the child.
    const int before = child->paletteChanges;
    hb::theme::applyColorScheme(ColorScheme::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(hb::theme::schemeOf(window.palette()), ColorScheme::light);
    EXPECT_EQ(child->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_GT(child->paletteChanges, before);
}

TEST(DesktopColorScheme, PortalValues)
{
    struct Case {
        std::optional<unsigned int> value;
        ColorScheme expected;
    };
    // Only 1 means dark. The values 0 and 2, unknown values and no value all give light.
    const std::vector<Case> cases = {
        {0U, ColorScheme::light},  // no preference
        {1U, ColorScheme::dark},
        {2U, ColorScheme::light},
        {7U, ColorScheme::light},  // unknown values: light
        {std::nullopt, ColorScheme::light},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(hb::theme::schemeFromPortalValue(row.value), row.expected)
            << (row.value ? std::to_string(*row.value) : std::string("none"));
    }
}

TEST(DesktopColorScheme, FollowsThePortalAndItsLaterChanges)
{
    hb::testing::application();
    hb::testing::FakeDesktopPortal portal;
    // The fake portal starts with value 1, which is dark. A non-empty error means it could not
    // start, and the test is then skipped.
    const QString error = portal.start(1U);
    if (!error.isEmpty()) {
        GTEST_SKIP() << error.toStdString();
    }

    hb::theme::DesktopColorScheme desktop;
    EXPECT_TRUE(desktop.isConnected());
    EXPECT_EQ(desktop.current(), ColorScheme::dark);

    QSignalSpy changes(&desktop, &hb::theme::DesktopColorScheme::changed);
    // The unrelated setting goes out first, so a single emission that carries light shows the
    // unrelated one was ignored.
    portal.announceUnrelatedSetting();
    portal.announceColorScheme(2U);
    ASSERT_TRUE(changes.wait(5000));
    ASSERT_EQ(changes.count(), 1) << "the unrelated setting changed nothing";
    EXPECT_EQ(changes.first().first().value<ColorScheme>(), ColorScheme::light);
    EXPECT_EQ(desktop.current(), ColorScheme::light);
}

// The scroll bar's thumb stands out from its track by at least 3:1 in both schemes, hovered or
// not, as drawn. (Fusion drew RGB 250,250,252 on 234,234,237: about 1.15:1.)
TEST(AppStyle, TheScrollBarThumbCanBeSeenInBothSchemes)
{
    hb::testing::application();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        hb::theme::applyColorScheme(scheme);
        // At value 0, with a page step of 500 over a range of 1000, the thumb sits at the top. The
        // pixel at y 50 is taken as thumb and the one at y 280 as track.
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(500);
        bar.setValue(0);
        bar.resize(bar.sizeHint().width(), 300);
        const QImage image = bar.grab().toImage();
        const int x = image.width() / 2;
        const QColor thumb = image.pixelColor(x, 50);
        const QColor track = image.pixelColor(x, 280);
        const char *name = scheme == ColorScheme::dark ? "dark" : "light";
        EXPECT_GE(hb::theme::contrastRatio(thumb, track), 3.0)
            << name << ": thumb " << thumb.name().toStdString() << " on " << track.name().toStdString();
        // Checks the colour functions directly as well, for both the hovered and the plain thumb.
        for (const bool active : {false, true}) {
            EXPECT_GE(hb::theme::contrastRatio(hb::theme::scrollBarThumbColor(bar.palette(), active),
                                               hb::theme::scrollBarTrackColor(bar.palette())),
                      3.0)
                << name << (active ? " hovered" : "");
        }
    }
    // Restores light so that later tests start from it.
    hb::theme::applyColorScheme(ColorScheme::light);
}

// A control the keyboard moved the focus to has a solid accent ring round its edge, in both
// schemes: a flat push button (which had none) and an icon tool button (whose ring was faint).
TEST(AppStyle, KeyboardFocusShowsASolidRing)
{
    hb::testing::application();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        hb::theme::applyColorScheme(scheme);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // This button starts with the focus. Each Tab then moves the focus on by keyboard, first
        // to the flat button and then to the tool button.
        auto *first = new QPushButton(QStringLiteral("First"));
        auto *flat = new QPushButton(QStringLiteral("Copy"));
        flat->setFlat(true);
        auto *tool = new QToolButton;
        tool->setAutoRaise(true);
        tool->setText(QStringLiteral("♥"));
        tool->setMinimumSize(30, 30);
        for (QWidget *widget :
             {static_cast<QWidget *>(first), static_cast<QWidget *>(flat), static_cast<QWidget *>(tool)}) {
            widget->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(widget);
        }
        window.show();
        // Focus and key clicks need an active window.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        // The accent that the edge pixel is compared with is the colour of the ring's pen.
        const QColor accent = hb::theme::focusRingPen(window.palette()).color();
        for (QWidget *widget : {static_cast<QWidget *>(flat), static_cast<QWidget *>(tool)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(widget->hasFocus());
            const QImage image = widget->grab().toImage();
            // The middle of the left edge, one point in: on the ring's line.
            const QColor edge = image.pixelColor(1, image.height() / 2);
            // The red, green and blue differences from the accent, summed, may be at most 60.
            EXPECT_LE(std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green()) +
                          std::abs(edge.blue() - accent.blue()),
                      60)
                << widget->metaObject()->className() << ": " << edge.name().toStdString();
            // The accent must also stand out from the window background by at least 4:1.
            EXPECT_GE(hb::theme::contrastRatio(accent, window.palette().color(QPalette::Window)), 4.0);
        }
    }
    // Restores light so that later tests start from it.
    hb::theme::applyColorScheme(ColorScheme::light);
}

}  // namespace
