#pragma once

#include <QColor>
#include <QPalette>

// The translucent fills these controls are drawn with, beside the named colours of the
// theme: they only ever appear inside these controls, so they stay here.
namespace hb::widgets::detail {

// The track of a slider and the well of a segmented picker.
[[nodiscard]] QColor trackFill(const QPalette &palette);
// The selected segment: white in light, a raised grey in dark.
[[nodiscard]] QColor selectedSegmentFill(const QPalette &palette);
// The knob of a slider: white in both schemes.
[[nodiscard]] QColor knobFill(const QPalette &palette);
// The soft shadow under knobs and selected segments.
[[nodiscard]] QColor shadow(const QPalette &palette);

}  // namespace hb::widgets::detail
