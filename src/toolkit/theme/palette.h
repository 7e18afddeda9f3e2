#pragma once

#include <QColor>
#include <QPalette>
#include <QPen>

namespace hb::theme {

enum class ColorScheme { light, dark };

// The named colours the screens draw with, each with a light and a dark value.
enum class PlatformColor {
    systemBackground,
    secondarySystemBackground,
    label,
    secondaryLabel,
    separator,
    accent,
    blue,
    green,
    pink,
    red,
};

[[nodiscard]] QColor platformColor(PlatformColor color, ColorScheme scheme);

// The colour for a widget's current palette. Widgets call this from paintEvent (or on
// QEvent::PaletteChange) so a change of scheme reaches them through Qt's own palette propagation.
[[nodiscard]] QColor platformColor(PlatformColor color, const QPalette &palette);

// The keyboard focus ring of every control: a solid accent line, 2 points wide, at least 4:1
// against the background in both schemes.
[[nodiscard]] QPen focusRingPen(const QPalette &palette);

// A scroll bar's track, and its thumb (darker while hovered or dragged in light, lighter in
// dark): at least 3:1 apart in both schemes, so the thumb can be seen.
[[nodiscard]] QColor scrollBarTrackColor(const QPalette &palette);
[[nodiscard]] QColor scrollBarThumbColor(const QPalette &palette, bool active);

// The WCAG contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
[[nodiscard]] double contrastRatio(const QColor &first, const QColor &second);

// A complete palette for the Fusion style: background, text, accent and the frame shades.
[[nodiscard]] QPalette makePalette(ColorScheme scheme);

// Which of our two palettes `palette` was made from (a dark window colour means dark).
[[nodiscard]] ColorScheme schemeOf(const QPalette &palette);

// Puts the app's style (Fusion with the app's focus ring and scroll bars, once) and the scheme's
// palette on the whole application; every widget then receives QEvent::PaletteChange. Needs a
// QApplication.
void applyColorScheme(ColorScheme scheme);

}  // namespace hb::theme
