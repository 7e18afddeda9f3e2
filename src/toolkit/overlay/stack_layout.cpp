/*
 * Computes frames for a vertical stack of views. layoutStack first sums the heights and gaps to
 * centre the column, then walks the items top to bottom. For each item, aligned places it across
 * the width left between the insets.
 */
#include "toolkit/overlay/stack_layout.h"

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
    // Centre, and any value the switch doesn't list, splits the slack evenly, with integer
    // division rounding toward zero: available 100 and length 41 give start + 29.
    return start + (available - length) / 2;
}

}  // namespace

std::vector<QRect> layoutStack(QSize container, int spacing, QMargins insets, const std::vector<StackItem> &items)
{
    std::vector<QRect> frames;
    if (items.empty()) {
        return frames;
    }
    // Down the column: the views' heights and the gaps between them.
    int columnHeight = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        columnHeight += items[index].size.height() + (index > 0 ? spacing : 0);
    }
    // The column and its insets are centred together: a 600-high container, insets 20 top and 40
    // bottom and a 300-high column give (600 − 360) / 2 + 20 = 140.
    int top = (container.height() - (insets.top() + columnHeight + insets.bottom())) / 2 + insets.top();
    const int availableWidth = container.width() - insets.left() - insets.right();
    for (const StackItem &item : items) {
        const int left = aligned(item.alignment, insets.left(), availableWidth, item.size.width());
        frames.emplace_back(left, top, item.size.width(), item.size.height());
        top += item.size.height() + spacing;
    }
    return frames;
}

}  // namespace hb::overlay
