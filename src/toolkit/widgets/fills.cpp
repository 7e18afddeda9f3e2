#include "toolkit/widgets/fills_p.h"

#include "toolkit/theme/palette.h"

namespace hb::widgets::detail {

namespace {

bool isDark(const QPalette &palette) { return theme::schemeOf(palette) == theme::ColorScheme::dark; }

}  // namespace

QColor trackFill(const QPalette &palette)
{
    // The tertiary fill: a grey that reads on both backgrounds through its alpha.
    return isDark(palette) ? QColor(118, 118, 128, 61) : QColor(118, 118, 128, 31);
}

QColor selectedSegmentFill(const QPalette &palette)
{
    return isDark(palette) ? QColor(99, 99, 102) : QColor(255, 255, 255);
}

QColor knobFill(const QPalette & /*palette*/) { return QColor(255, 255, 255); }

QColor shadow(const QPalette &palette) { return isDark(palette) ? QColor(0, 0, 0, 90) : QColor(0, 0, 0, 40); }

}  // namespace hb::widgets::detail
