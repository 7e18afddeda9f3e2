#pragma once

#include <QWidget>

#include "platform/defaults/app_storage.h"
#include "platform/url_opener/url_opener.h"
#include "settings/bundle_version.h"

class QLabel;

namespace hb::controls {
class CellButton;
}
namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}
namespace hb::toggle {
class Toggle;
}

namespace hb::settings {

class SettingsHeader;
class SettingsList;

// The Info key holding the address of the app's page in the desktop's software centre, where
// reviews are written: the "appstream:" address of the app's id.
inline constexpr const char *reviewURLInfoKey = "HBReviewURL";

// The settings page: the app version; a review row that opens the app's page in the software
// centre; rows to the open-source, language and appearance pages; and the haptic feedback switch.
// It keeps nothing of its own: the switch shows the stored `hasHapticFeedback` (true while absent)
// and follows every change of it, and the rows move through the navigator.
class SettingsScene : public QWidget {
    Q_OBJECT

public:
    SettingsScene(router::Navigator &navigator, defaults::UserDefaults &store, url_opener::OpenURLAction openURL,
                  InfoLookup info = mainBundleInfoValue, QWidget *parent = nullptr);

    [[nodiscard]] SettingsHeader &header() const { return *m_header; }
    [[nodiscard]] SettingsList &list() const { return *m_list; }
    [[nodiscard]] QString versionText() const;
    [[nodiscard]] controls::CellButton &reviewRow() const { return *m_reviewRow; }
    [[nodiscard]] controls::CellButton &openSourceRow() const { return *m_openSourceRow; }
    [[nodiscard]] controls::CellButton &languageRow() const { return *m_languageRow; }
    [[nodiscard]] controls::CellButton &appearanceRow() const { return *m_appearanceRow; }
    [[nodiscard]] toggle::Toggle &hapticToggle() const { return *m_hapticToggle; }
    [[nodiscard]] QString versionTitleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void openReviewPage();
    void showPage(const QString &path);
    void onHapticSwitched(bool on);

    router::Navigator &m_navigator;
    defaults::UserDefaults &m_store;
    url_opener::OpenURLAction m_openURL;
    InfoLookup m_info;
    defaults::AppStorage<bool> m_hasHapticFeedback;

    SettingsHeader *m_header = nullptr;
    SettingsList *m_list = nullptr;
    QLabel *m_versionTitle = nullptr;
    QLabel *m_version = nullptr;
    controls::CellButton *m_reviewRow = nullptr;
    controls::CellButton *m_openSourceRow = nullptr;
    controls::CellButton *m_languageRow = nullptr;
    controls::CellButton *m_appearanceRow = nullptr;
    toggle::Toggle *m_hapticToggle = nullptr;
    bool m_showingStoredValue = false;
};

}  // namespace hb::settings
