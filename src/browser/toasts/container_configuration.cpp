#include "browser/toasts/container_configuration.h"

#include <cmath>

namespace hb::browser {

QMargins ContainerConfigurationForQueueMessage::insets() const
{
    const auto points = [](double value) { return static_cast<int>(std::lround(value)); };
    // QMargins is (left, top, right, bottom); the leading edge is the left one here.
    return {points(fields_.insetLeading), points(fields_.insetTop), points(fields_.insetTrailing),
            points(fields_.insetBottom)};
}

}  // namespace hb::browser
