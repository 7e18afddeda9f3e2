#pragma once

#include <algorithm>
#include <cmath>

#include "platform/bundle/device_idiom.h"

// Layout constants shared by cards, menus and lists, in points.
namespace hb::app {

inline constexpr double standardSpacing = 12.0;
inline constexpr double standardCornerRadius = 20.0;
// Minimum and maximum width of the adaptive grid column that holds the menu.
inline constexpr double menuItemWidth = 428.0;

// The range of the item-size slider, and so of every item width the app stores itself.
inline constexpr double minimumItemWidth = 200.0;
inline constexpr double maximumItemWidth = 600.0;

// The stored item width as the grid and the save use it: a value outside the slider's range (from
// a hand-edited file) counts as the nearest end, and one that is not a number as the default, 600.
// The store keeps whatever it holds.
inline double usableItemWidth(double stored)
{
    if (std::isnan(stored)) {
        return maximumItemWidth;
    }
    return std::clamp(stored, minimumItemWidth, maximumItemWidth);
}

// Padding on every edge of the button style of BackButton and the top bar's settings button:
// 4 on the Mac idiom, 10 on every other idiom (named or not).
constexpr double buttonPadding(device::UserInterfaceIdiom idiom)
{
    return idiom == device::UserInterfaceIdiom::mac ? 4.0 : 10.0;
}

// Read from the current device each time a button is built.
constexpr double buttonPadding() { return buttonPadding(device::currentIdiom()); }

}  // namespace hb::app
