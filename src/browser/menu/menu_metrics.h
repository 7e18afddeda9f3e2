#pragma once

namespace hb::browser {

// The default padding around a view, in points, where the screens ask for "the
// default padding" rather than a number of their own.
inline constexpr int defaultPadding = 16;

}  // namespace hb::browser
