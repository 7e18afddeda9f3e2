#pragma once

#include <QAbstractButton>

#include "platform/i18n/localized_text.h"

class QVariantAnimation;

namespace hb::toggle {

// A switch: an optional title at the leading edge and, at the trailing edge, a rounded track with a
// round knob that sits right on a green track when on and left on a grey one when off. It is a
// checkable button, so `toggled(bool)` reports every change, from the user or from setOn().
//
// Input: a click anywhere on the control, or Space or Enter while it has focus, flips it; it takes
// focus by Tab and by click. A focus ring shows only when the focus came from the keyboard, as
// desktop controls do. The knob slides when the user flips it while it is on screen; setOn()
// moves it at once.
//
// Colours come from the widget's palette (the app's light or dark palette) each time it paints.
// The title is looked up again on every language change. The switch plays no haptic: a screen
// that wants one does it in its own change handler, reading the store at that moment.
class Toggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit Toggle(QWidget *parent = nullptr);
    explicit Toggle(i18n::LocalizedText title, QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return isChecked(); }
    // Sets the state without animation; emits toggled() when it changes.
    void setOn(bool on);

    // The title in the current language; empty for a switch without one.
    [[nodiscard]] QString titleText() const { return text(); }

    // The knob's place on the track as drawn now: 0 at the off end, 1 at the on end.
    [[nodiscard]] double knobPosition() const { return m_knobPosition; }

    // The track's rectangle inside the widget: trailing edge, vertically centred.
    [[nodiscard]] QRect trackRect() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // The track's size in points, as the platform draws its switches.
    static constexpr int trackWidth = 51;
    static constexpr int trackHeight = 31;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void nextCheckState() override;

private:
    void retranslate();

    i18n::LocalizedText m_title;
    bool m_hasTitle = false;
    bool m_focusFromKeyboard = false;
    double m_knobPosition = 0.0;
    QVariantAnimation *m_slide = nullptr;
};

}  // namespace hb::toggle
