#pragma once

#include <QAbstractButton>

#include <functional>

#include "platform/i18n/localized_text.h"

class QLabel;

namespace hb::defaults {
class UserDefaults;
}

namespace hb::controls {

// A list row that runs an action: its title, a flexible space and a trailing "chevron.right". A
// tap runs the action and then plays the tap haptic. It has no look of its own: title and chevron
// take the foreground colour of the palette its surroundings give it, and the list around it draws
// any press or focus highlight.
class CellButton : public QAbstractButton {
    Q_OBJECT

public:
    CellButton(i18n::LocalizedText title, std::function<void()> action, defaults::UserDefaults &store,
               QWidget *parent = nullptr);

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void activate();
    void retranslate();
    void tintChevron();

    i18n::LocalizedText m_title;
    std::function<void()> m_action;
    defaults::UserDefaults &m_store;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_chevron = nullptr;
};

}  // namespace hb::controls
