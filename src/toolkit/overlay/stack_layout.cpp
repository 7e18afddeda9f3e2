#include "toolkit/overlay/stack_layout.h"

#include <algorithm>

namespace hb::overlay {
namespace {

// Where a length starts within [start, start + available) for an alignment.
int aligned(Alignment alignment, int start, int available, int length)
{
    switch (alignment) {
    case Alignment::leading:
        return start;
    case Alignment::trailing:
        return start + available - length;
    case Alignment::center:
        break;
    }
    return start + (available - length) / 2;
}

}  // namespace

std::vector<QRect> layoutStack(QSize container, DisplayType displayType, int spacing, QMargins insets,
                               const std::vector<StackItem>& items)
{
    std::vector<QRect> frames;
    if (items.empty()) {
        return frames;
    }
    const bool vertical = displayType != DisplayType::horizontal;
    const bool stacked = displayType == DisplayType::stacked;
    // Along the stack: the views' lengths and the gaps between them.
    int along = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const int length = vertical ? items[index].size.height() : items[index].size.width();
        along = stacked ? std::max(along, length) : along + length + (index > 0 ? spacing : 0);
    }
    const int containerAlong = vertical ? container.height() : container.width();
    const int insetBefore = vertical ? insets.top() : insets.left();
    const int insetAfter = vertical ? insets.bottom() : insets.right();
    int position = (containerAlong - (insetBefore + along + insetAfter)) / 2 + insetBefore;

    const int crossStart = vertical ? insets.left() : insets.top();
    const int crossAvailable = vertical ? container.width() - insets.left() - insets.right()
                                        : container.height() - insets.top() - insets.bottom();
    for (const StackItem& item : items) {
        const int length = vertical ? item.size.height() : item.size.width();
        const int cross = vertical ? item.size.width() : item.size.height();
        const int crossPosition = aligned(item.alignment, crossStart, crossAvailable, cross);
        const int start = stacked ? position + (along - length) / 2 : position;
        frames.push_back(vertical ? QRect(crossPosition, start, cross, length) : QRect(start, crossPosition, length, cross));
        if (!stacked) {
            position += length + spacing;
        }
    }
    return frames;
}

}  // namespace hb::overlay
