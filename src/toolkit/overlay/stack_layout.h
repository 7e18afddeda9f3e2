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

// Places views, oldest first on top, in a container of the given size: the column with its insets
// is centred in the container; down the column the views are `spacing` apart; across it each view
// is aligned within the space the insets leave. Sizes are taken as given (the caller fits them).
std::vector<QRect> layoutStack(QSize container, int spacing, QMargins insets, const std::vector<StackItem> &items);

}  // namespace hb::overlay
