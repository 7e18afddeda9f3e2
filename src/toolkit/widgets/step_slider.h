#pragma once

#include <QWidget>

namespace hb::widgets {

// A horizontal slider over [minimum, maximum] that stops only on minimum + k * step: a thin track,
// filled in the accent colour up to a round white knob.
//
// Pressing anywhere on the track moves the knob there and dragging follows the pointer; the
// arrow keys move one step, Page Up/Down ten, Home/End to the ends. Every change the user makes
// emits valueChanged at once, while the knob moves. setValue() shows a value held elsewhere: it is
// snapped to the nearest stop for the knob, and emits nothing.
//
// Screen readers see a slider with its value, range and step, as for a stock slider.
class StepSlider : public QWidget {
    Q_OBJECT

public:
    // `step` must be positive and `maximum` above `minimum`; the top stop is the last one that
    // does not pass `maximum`.
    StepSlider(double minimum, double maximum, double step, QWidget *parent = nullptr);

    [[nodiscard]] double minimum() const { return m_minimum; }
    [[nodiscard]] double maximum() const { return m_minimum + m_stops * m_step; }
    [[nodiscard]] double step() const { return m_step; }

    [[nodiscard]] double value() const { return m_minimum + m_stop * m_step; }
    void setValue(double value);
    // Moves the knob to the stop nearest `value` as the user would: emits valueChanged when it
    // moves. Assistive technologies set the value through this.
    void moveToValue(double value) { moveTo(stopFor(value)); }

    // The stop nearest to `value`, clamped to the range; a value that is not a number gives the
    // lowest stop.
    [[nodiscard]] int stopFor(double value) const;
    // The knob's centre for a stop, in the slider's own coordinates.
    [[nodiscard]] QPointF knobCentre(int stop) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void moveTo(int stop);
    void announceValue();
    [[nodiscard]] int stopAt(double x) const;
    [[nodiscard]] double trackLeft() const;
    [[nodiscard]] double trackRight() const;

    double m_minimum;
    double m_step;
    int m_stops;  // the number of steps from the lowest stop to the highest
    int m_stop = 0;
    bool m_dragging = false;
};

}  // namespace hb::widgets
