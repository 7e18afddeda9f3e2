#pragma once

#include <QWidget>

#include "platform/i18n/localized_text.h"

class QLabel;

namespace hb::app {

// Screens that later work fills in. Until then each stands at its path as a page showing its title,
// so routes, history and the window's language and colours can be seen working.
class PlaceholderScene : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScene(i18n::LocalizedText title, QWidget *parent = nullptr);

    [[nodiscard]] QString titleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void recolor();

    i18n::LocalizedText m_title;
    QLabel *m_label = nullptr;
};

class GradientListScene : public PlaceholderScene {
    Q_OBJECT
public:
    explicit GradientListScene(QWidget *parent = nullptr);
};

class ShufflehueListScene : public PlaceholderScene {
    Q_OBJECT
public:
    explicit ShufflehueListScene(QWidget *parent = nullptr);
};

}  // namespace hb::app
