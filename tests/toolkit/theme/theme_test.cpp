#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QWidget>

#include <vector>

#include "toolkit/theme/desktop_color_scheme.h"
#include "toolkit/theme/palette.h"
#include "fake_desktop_portal.h"
#include "qt_test_support.h"

namespace {

using hb::theme::ColorScheme;
using hb::theme::PlatformColor;

const std::vector<PlatformColor> allColors = {
    PlatformColor::systemBackground, PlatformColor::secondarySystemBackground, PlatformColor::label,
    PlatformColor::secondaryLabel,   PlatformColor::separator,                 PlatformColor::accent,
    PlatformColor::blue,             PlatformColor::green,                     PlatformColor::pink,
    PlatformColor::red,
};

TEST(Palette, EachSchemeHasItsOwnColoursAndReadsBackFromItsPalette)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QPalette palette = hb::theme::makePalette(scheme);
        EXPECT_EQ(hb::theme::schemeOf(palette), scheme);
        for (const PlatformColor color : allColors) {
            EXPECT_EQ(hb::theme::platformColor(color, palette), hb::theme::platformColor(color, scheme));
        }
        // Text must stand out from the background it is drawn on.
        const int contrast = std::abs(palette.color(QPalette::WindowText).lightness() -
                                      palette.color(QPalette::Window).lightness());
        EXPECT_GT(contrast, 200);
    }
    for (const PlatformColor color : {PlatformColor::systemBackground, PlatformColor::label,
                                      PlatformColor::accent, PlatformColor::red}) {
        EXPECT_NE(hb::theme::platformColor(color, ColorScheme::light),
                  hb::theme::platformColor(color, ColorScheme::dark));
    }
}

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
    auto *child = new PaletteWatcher;
    child->setParent(&window);
    window.show();

    hb::theme::applyColorScheme(ColorScheme::dark);
    QCoreApplication::processEvents();  // Qt hands an application palette to widgets from the loop
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(hb::theme::schemeOf(child->palette()), ColorScheme::dark);
    EXPECT_GE(child->paletteChanges, 1);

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
    const QString error = portal.start(1U);
    if (!error.isEmpty()) {
        GTEST_SKIP() << error.toStdString();
    }

    hb::theme::DesktopColorScheme desktop;
    EXPECT_TRUE(desktop.isConnected());
    EXPECT_EQ(desktop.current(), ColorScheme::dark);

    QSignalSpy changes(&desktop, &hb::theme::DesktopColorScheme::changed);
    portal.announceUnrelatedSetting();
    portal.announceColorScheme(2U);
    ASSERT_TRUE(changes.wait(5000));
    ASSERT_EQ(changes.count(), 1) << "the unrelated setting changed nothing";
    EXPECT_EQ(changes.first().first().value<ColorScheme>(), ColorScheme::light);
    EXPECT_EQ(desktop.current(), ColorScheme::light);
}

}  // namespace
