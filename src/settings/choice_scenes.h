#pragma once

#include <QWidget>

#include <vector>

#include "platform/defaults/app_storage.h"
#include "platform/i18n/localized_text.h"
#include "stored_settings/setting_types.h"

namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}

namespace hb::settings {

class InlinePicker;
class SettingsHeader;
class SettingsList;

// A settings page that edits one stored setting with an inline picker: the header, then one list
// section whose rows are the choices in case order. Choosing a row stores its case at once; the
// window applies it. The mark always shows what the store holds (its default while the stored text
// is no case), and nothing is written until the user chooses.
class ChoiceScene : public QWidget {
    Q_OBJECT

public:
    [[nodiscard]] SettingsHeader &header() const { return *m_header; }
    [[nodiscard]] SettingsList &list() const { return *m_list; }
    [[nodiscard]] InlinePicker &picker() const { return *m_picker; }

protected:
    ChoiceScene(i18n::LocalizedText title, const std::vector<i18n::LocalizedText> &choices,
                router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent);

    InlinePicker *m_picker = nullptr;

private:
    SettingsHeader *m_header = nullptr;
    SettingsList *m_list = nullptr;
};

// The interface language: "Follow system", "English", "简体中文"; stored under `selectedLocale`.
class ChangeLanguageScene : public ChoiceScene {
    Q_OBJECT

public:
    ChangeLanguageScene(router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent = nullptr);

private:
    void showStored(app::LocaleConstants value);

    defaults::AppStorage<app::LocaleConstants> m_selectedLocale;
};

// The colour scheme: "Follow system", "Light", "Dark"; stored under `selectedTheme`.
class ChangeColorSchemeScene : public ChoiceScene {
    Q_OBJECT

public:
    ChangeColorSchemeScene(router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent = nullptr);

private:
    void showStored(app::Theme value);

    defaults::AppStorage<app::Theme> m_selectedTheme;
};

}  // namespace hb::settings
