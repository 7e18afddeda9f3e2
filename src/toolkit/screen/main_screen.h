#pragma once

namespace hb::screen {

// Device pixels per point of the main screen: what an image rendered for this screen is scaled by.
// 1 when the process has no screen (no GUI application yet, or a platform without screens), so a
// caller always gets a usable scale.
double mainScreenScale();

}  // namespace hb::screen
