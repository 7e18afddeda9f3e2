#pragma once

#include <QWidget>

namespace hb::widgets {

// A panel around one control: the control inset by `padding` on every edge, and over it a
// hairline outline (0.5 points, the separator colour) drawn as a rounded rectangle with continuous
// corners. The outline is stroked along the panel's edge, inset by half its width so the whole
// line stays inside the panel. Nothing is filled: the panel shows whatever lies behind it.
class Panel : public QWidget {
    Q_OBJECT

public:
    static constexpr double outlineWidth = 0.5;

    // Takes ownership of `content`.
    Panel(QWidget *content, double cornerRadius, int padding, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_content;
    double m_cornerRadius;
};

}  // namespace hb::widgets
