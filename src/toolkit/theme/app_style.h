#pragma once

#include <QProxyStyle>

namespace hb::theme {

// The Fusion style with the app's own focus ring and scroll bars, drawn from the palette so both
// colour schemes get them:
// - the keyboard focus ring is a solid accent line round the whole control, where Fusion draws a
//   faint one inside it (and none on a flat push button);
// - a scroll bar is a track with a rounded thumb of at least 3:1 contrast against it, and no arrow
//   buttons: the thumb is what shows where the view is.
class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    [[nodiscard]] QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                       const QWidget *widget = nullptr) const override;
};

}  // namespace hb::theme
