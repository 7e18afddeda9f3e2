#pragma once

#include <QWidget>

#include "platform/i18n/localized_text.h"

class QLabel;

namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}
namespace hb::controls {
class BackButton;
}

namespace hb::settings {

// The header of every settings page: the title centred across the full width, with the back button
// drawn over it at the leading edge, so the button never pushes the title off centre.
class SettingsHeader : public QWidget {
    Q_OBJECT

public:
    SettingsHeader(i18n::LocalizedText title, router::Navigator &navigator, defaults::UserDefaults &store,
                   QWidget *parent = nullptr);

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] controls::BackButton &backButton() const { return *m_backButton; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    i18n::LocalizedText m_title;
    QLabel *m_titleLabel = nullptr;
    controls::BackButton *m_backButton = nullptr;
};

// The title font of the settings pages: the base font, markedly larger.
[[nodiscard]] QFont titleFont(const QFont &base);

}  // namespace hb::settings
