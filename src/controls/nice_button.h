#pragma once

#include <QAbstractButton>

#include "controls/nice_button_style.h"
#include "toolkit/symbols/symbols.h"

namespace hb::controls {

// A button drawn with NiceButtonStyle, its label a symbol image. The style's colours come from the
// widget's palette each time it paints, so a change of colour scheme reaches it at once.
class NiceButton : public QAbstractButton {
    Q_OBJECT

public:
    // `extraHorizontalPadding` is added on the leading and trailing sides of the label, inside the
    // style's own padding.
    explicit NiceButton(symbols::Symbol symbol, double extraHorizontalPadding = 0.0, QWidget *parent = nullptr);

    [[nodiscard]] NiceButtonStyle buttonStyle() const;
    [[nodiscard]] symbols::Symbol symbol() const { return m_symbol; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] int symbolSide() const;

    symbols::Symbol m_symbol;
    double m_extraHorizontalPadding;
};

}  // namespace hb::controls
