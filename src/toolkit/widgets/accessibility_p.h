#pragma once

// What the segmented picker and the step slider tell assistive technologies, through Qt's
// accessibility interfaces, as the stock widgets they stand in for would: the picker is a list of
// tabs (one per segment, the chosen one selected, each pressable), the slider a slider with its
// value, range and step.
namespace hb::widgets::detail {

// Installs the interfaces' factory with Qt, once per process; each control calls it when made.
void installAccessibilityFactory();

}  // namespace hb::widgets::detail
