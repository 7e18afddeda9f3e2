#pragma once

#include <QColor>
#include <QFont>

namespace hb::controls {

// The filled, rounded look of the app's prominent buttons (the back button and the top bar's
// settings button): a tinted label on a faint fill of the same colour that deepens while pressed.
struct NiceButtonStyle {
    QColor foregroundColor;  // label text and symbols
    QColor backgroundColor;  // fill while not pressed
    QColor pressedColor;  // fill while pressed
    double padding = 0.0;  // around the label on all four edges, points
    double cornerRadius = 0.0;

    // What every button of the app uses: the accent colour for the label and at 0.2 and 0.3
    // opacity for the fills, the device's buttonPadding (read now), corner radius 10.
    [[nodiscard]] static NiceButtonStyle standard(const QColor &accent);

    [[nodiscard]] const QColor &fill(bool pressed) const { return pressed ? pressedColor : backgroundColor; }
};

// The label font of styled buttons: the base font, a little larger and semi-bold, as a headline.
[[nodiscard]] QFont headlineFont(const QFont &base);

}  // namespace hb::controls
