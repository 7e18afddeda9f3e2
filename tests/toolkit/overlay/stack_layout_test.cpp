/*
 * Checks layoutStack against a table of cases. Each case lays its items out in the container with
 * a spacing of 10 and the given insets, then compares the returned frames, in item order, with the
 * expected rectangles.
 */
#include "toolkit/overlay/stack_layout.h"

#include <gtest/gtest.h>

namespace hb::overlay {
namespace {

TEST(StackLayout, CentresTheStackWithItsInsets)
{
    struct Case {
        const char *name;
        QSize container;
        QMargins insets;
        std::vector<StackItem> items;
        std::vector<QRect> expected;
    };
    const QMargins toastInsets(0, 0, 0, 20);  // left, top, right, bottom
    // For the first row, the bottom inset of 20 leaves 280 points of height. The 60-point toast
    // therefore starts at (280 − 60) / 2 = 110, and x is (300 − 260) / 2 = 20.
    const Case cases[] = {
        {"one toast sits 10 points above the centre", {300, 300}, toastInsets, {{{260, 60}}}, {{20, 110, 260, 60}}},
        {"three toasts, oldest on top, 10 apart",
         {440, 400},
         toastInsets,
         {{{440, 60}}, {{440, 200}}, {{440, 60}}},
         {{0, 20, 440, 60}, {0, 90, 440, 200}, {0, 300, 440, 60}}},
        {"leading and trailing alignment within the insets",
         {300, 200},
         QMargins(10, 0, 30, 0),
         {{{100, 40}, Alignment::leading}, {{100, 40}, Alignment::trailing}},
         {{10, 55, 100, 40}, {170, 105, 100, 40}}},
        {"nothing to place", {300, 100}, toastInsets, {}, {}},
    };
    for (const Case &row : cases) {
        const std::vector<QRect> frames = layoutStack(row.container, 10, row.insets, row.items);
        // The size is asserted first so that the loop never indexes past the expected frames.
        ASSERT_EQ(frames.size(), row.expected.size()) << row.name;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            EXPECT_EQ(frames[index], row.expected[index]) << row.name << ", item " << index;
        }
    }
}

}  // namespace
}  // namespace hb::overlay
