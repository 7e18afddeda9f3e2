/*
 * Builds the app's standard button style from an accent colour and scales a base font up to the
 * headline size.
 */
#include "controls/nice_button_style.h"

#include "stored_settings/app_constants.h"

namespace hb::controls {

namespace {

QColor withOpacity(QColor color, double opacity)
{
    // Multiplies rather than replaces the alpha, so an accent already at 0.5 opacity gives fills
    // at 0.1 and 0.15.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

}  // namespace

NiceButtonStyle NiceButtonStyle::standard(const QColor &accent)
{
    return NiceButtonStyle{
        accent, withOpacity(accent, 0.2), withOpacity(accent, 0.3), app::buttonPadding(), 10.0,
    };
}

QFont headlineFont(const QFont &base)
{
    QFont font = base;
    // 17 over 15: the headline to body ratio of the app's text styles.
    if (base.pointSizeF() > 0) {
        font.setPointSizeF(base.pointSizeF() * 17.0 / 15.0);
    } else if (base.pixelSize() > 0) {
        // Integer arithmetic truncates: 15 px gives 17, 13 px gives 14.
        font.setPixelSize(base.pixelSize() * 17 / 15);
    }
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace hb::controls
