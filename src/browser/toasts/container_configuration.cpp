#include "browser/toasts/container_configuration.h"

#include <cmath>

namespace hb::browser {

QMargins ContainerConfigurationForQueueMessage::insets() const
{
    const auto points = [](double value) { return static_cast<int>(std::lround(value)); };
    // QMargins is (left, top, right, bottom); the leading edge is the left one here.
    return {points(m_fields.insetLeading), points(m_fields.insetTop), points(m_fields.insetTrailing),
            points(m_fields.insetBottom)};
}

}  // namespace hb::browser
