#pragma once

#include "toolkit/overlay/overlay_settings.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace hb::overlay {

struct StackItem {
    QSize size;
    Alignment alignment = Alignment::center;
};

// Places views, oldest first, in a container of the given size: the stack with its insets is
// centred in the container; along the stack the views are `spacing` apart; across it each view is
// aligned within the space the insets leave. A stacked display puts every view at the place of
// the first, newer ones over older ones. Sizes are taken as given (the caller fits them).
std::vector<QRect> layoutStack(QSize container, DisplayType displayType, int spacing, QMargins insets,
                               const std::vector<StackItem>& items);

}  // namespace hb::overlay
