#pragma once

#include "toolkit/overlay/overlay_container.h"
#include "toolkit/theme/palette.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <variant>

namespace hb::browser {

// A colour that a toast fills or writes with: a fixed colour, or one of the named colours of the
// theme, which follows the light or dark palette of the widget it is drawn in.
class ColorStyle {
public:
    ColorStyle(QColor color) : m_value(color) {}
    ColorStyle(theme::PlatformColor color) : m_value(color) {}

    QColor resolve(const QPalette &palette) const;

    friend bool operator==(const ColorStyle &, const ColorStyle &) = default;

private:
    std::variant<QColor, theme::PlatformColor> m_value;
};

// A text shown in the interface language: a key looked up in the string table under a context,
// the key itself when the table has no entry for it (so a text that is not a key, such as an
// error's description, shows as it is). Looked up at each drawing, so a change of language reaches
// toasts already on screen.
struct LocalizedStringKey {
    QByteArray context;
    QByteArray key;

    QString text() const;
};

// A toast: a rounded rectangle with continuous corners (radius 20), filled with `background`, at
// most 400 points wide and exactly `height` points high, with 20 points of margin on either side
// (so at most 440 points in all), and the text centred over it in `textColor`, wrapped to keep the
// standard padding (12 points) inside the fill.
//
// Its own overlay settings: dismissed by a tap, fading in and out while it moves from and to the
// bottom edge, the default animation; alignment and automatic dismissal are the container's.
class Message final : public overlay::OverlayView {
public:
    static constexpr int maximumFillWidth = 400;
    static constexpr int sideMargin = 20;
    static constexpr int textPadding = 12;

    Message(double height, ColorStyle background, LocalizedStringKey text, ColorStyle textColor,
            QWidget *parent = nullptr);

    double messageHeight() const { return m_height; }
    const ColorStyle &background() const { return m_background; }
    const ColorStyle &textColor() const { return m_textColor; }

    // The text as shown now, in the interface language.
    QString shownText() const { return m_text.text(); }
    // Where the rounded rectangle is drawn within the toast.
    QRect fillRect() const;
    // Where the text is laid out: the fill less the padding on every edge.
    QRect textRect() const;

    QSize sizeHint() const override;
    overlay::ViewSettings overlaySettings() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double m_height;
    ColorStyle m_background;
    LocalizedStringKey m_text;
    ColorStyle m_textColor;
};

}  // namespace hb::browser
