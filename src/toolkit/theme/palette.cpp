/*
 * Builds the app's two palettes from one table of named colours. colorPair holds each colour's
 * light and dark values, platformColor picks by scheme, and makePalette maps them onto Qt's roles,
 * flattening translucent ones over the background. Other helpers read the scheme back from a
 * palette's window lightness, give the style its focus and scroll-bar colours, and measure
 * contrast. applyColorScheme installs the style and the palette on the application.
 */
#include "toolkit/theme/palette.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include "toolkit/theme/app_style.h"

namespace hb::theme {

namespace {

struct Pair {
    QColor light;
    QColor dark;
};

// The values of the named system colours, light and dark, that the screens are designed with;
// semi-transparent ones (secondary label, separator) draw over the background.
Pair colorPair(PlatformColor color)
{
    switch (color) {
    case PlatformColor::systemBackground:
        return {QColor(255, 255, 255), QColor(0, 0, 0)};
    case PlatformColor::secondarySystemBackground:
        return {QColor(242, 242, 247), QColor(28, 28, 30)};
    case PlatformColor::label:
        return {QColor(0, 0, 0), QColor(255, 255, 255)};
    case PlatformColor::secondaryLabel:
        return {QColor(60, 60, 67, 153), QColor(235, 235, 245, 153)};
    case PlatformColor::separator:
        return {QColor(60, 60, 67, 74), QColor(84, 84, 88, 153)};
    case PlatformColor::accent:
    case PlatformColor::blue:
        // Accent and blue share a value, so giving either its own colour means splitting this
        // case.
        return {QColor(0, 122, 255), QColor(10, 132, 255)};
    case PlatformColor::green:
        return {QColor(52, 199, 89), QColor(48, 209, 88)};
    case PlatformColor::pink:
        return {QColor(255, 45, 85), QColor(255, 55, 95)};
    case PlatformColor::red:
        return {QColor(255, 59, 48), QColor(255, 69, 58)};
    }
    Q_UNREACHABLE();
}

// Fusion draws frames and bevels from these shades; translucent colours would blend twice there.
QColor opaque(const QColor &color, const QColor &background)
{
    const double alpha = color.alphaF();
    // Blends each channel over the background and rounds to the nearest value; the result is
    // always opaque. The light separator (60,60,67) at alpha 74 over white gives 60·0.29 +
    // 255·0.71 + 0.5, so 198 for red and (198,198,200) in all.
    auto mix = [alpha](int top, int bottom) { return static_cast<int>(top * alpha + bottom * (1.0 - alpha) + 0.5); };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
                  mix(color.blue(), background.blue()));
}

}  // namespace

QColor platformColor(PlatformColor color, ColorScheme scheme)
{
    const Pair pair = colorPair(color);
    return scheme == ColorScheme::dark ? pair.dark : pair.light;
}

QColor platformColor(PlatformColor color, const QPalette &palette) { return platformColor(color, schemeOf(palette)); }

ColorScheme schemeOf(const QPalette &palette)
{
    // Works on any palette, not only makePalette's: a black window (lightness 0) reads as dark and
    // a white one (255) as light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

QPalette makePalette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    const QColor background = platformColor(PlatformColor::systemBackground, scheme);
    const QColor grouped = platformColor(PlatformColor::secondarySystemBackground, scheme);
    const QColor label = platformColor(PlatformColor::label, scheme);
    const QColor secondary = platformColor(PlatformColor::secondaryLabel, scheme);
    // Separator and secondary label are translucent in the table; they are flattened for the roles
    // that need a solid shade, while PlaceholderText keeps the translucent secondary label.
    const QColor separator = opaque(platformColor(PlatformColor::separator, scheme), background);
    const QColor accent = platformColor(PlatformColor::accent, scheme);
    const QColor disabledText = opaque(secondary, background);

    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::AlternateBase, grouped);
    palette.setColor(QPalette::Button, grouped);
    palette.setColor(QPalette::WindowText, label);
    palette.setColor(QPalette::Text, label);
    palette.setColor(QPalette::ButtonText, label);
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::ToolTipBase, grouped);
    palette.setColor(QPalette::ToolTipText, label);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, platformColor(PlatformColor::blue, scheme));
    palette.setColor(QPalette::LinkVisited, platformColor(PlatformColor::blue, scheme));
    palette.setColor(QPalette::BrightText, platformColor(PlatformColor::red, scheme));
    palette.setColor(QPalette::Light, dark ? QColor(72, 72, 74) : QColor(255, 255, 255));
    palette.setColor(QPalette::Midlight, dark ? QColor(58, 58, 60) : QColor(229, 229, 234));
    palette.setColor(QPalette::Mid, separator);
    palette.setColor(QPalette::Dark, dark ? QColor(28, 28, 30) : QColor(174, 174, 178));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // setColor without a group sets every group, so these lines override only the Disabled group
    // of the text roles and Highlight.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledText);
    return palette;
}

QPen focusRingPen(const QPalette &palette)
{
    QPen pen(platformColor(PlatformColor::accent, palette));
    pen.setWidthF(2.0);
    return pen;
}

QColor scrollBarTrackColor(const QPalette &palette)
{
    return platformColor(PlatformColor::secondarySystemBackground, palette);
}

QColor scrollBarThumbColor(const QPalette &palette, bool active)
{
    // Thumb colours are fixed per scheme rather than taken from the table. Active is lighter in
    // dark and darker in light, so it stands further from the track in both.
    if (schemeOf(palette) == ColorScheme::dark) {
        return active ? QColor(174, 174, 178) : QColor(142, 142, 147);
    }
    return active ? QColor(99, 99, 102) : QColor(128, 128, 133);
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double channel) {
            // Alpha is ignored, so a translucent colour is measured as if opaque; the ratio runs
            // from 1 for equal colours to (1 + 0.05) / (0 + 0.05) = 21 for black against white.
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

void applyColorScheme(ColorScheme scheme)
{
    // Setting a style needs a widgets application; with only a QGuiApplication the cast fails and
    // debug builds stop here.
    Q_ASSERT_X(qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr, "applyColorScheme",
               "needs a QApplication");
    // The platform styles draw with the desktop's own colours and ignore half of a custom palette;
    // Fusion draws everything from the palette, so both schemes look the same on every desktop.
    if (qobject_cast<AppStyle *>(QApplication::style()) == nullptr) {
        // QApplication takes ownership of the new style, and the cast check keeps repeated calls,
        // one per scheme change, from replacing it each time.
        QApplication::setStyle(new AppStyle);
    }
    const QPalette palette = makePalette(scheme);
    // Setting an equal palette still repolishes every widget.
    if (QApplication::palette() != palette) {
        QApplication::setPalette(palette);
    }
}

}  // namespace hb::theme
