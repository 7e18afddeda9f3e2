#pragma once

#include <QColor>
#include <QPalette>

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

// A complete palette for the Fusion style: background, text, accent and the frame shades.
[[nodiscard]] QPalette makePalette(ColorScheme scheme);

// Which of our two palettes `palette` was made from (a dark window colour means dark).
[[nodiscard]] ColorScheme schemeOf(const QPalette &palette);

// Puts the Fusion style (once) and the scheme's palette on the whole application; every widget
// then receives QEvent::PaletteChange. Needs a QApplication.
void applyColorScheme(ColorScheme scheme);

}  // namespace hb::theme
