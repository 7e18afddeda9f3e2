#pragma once

#include <QWidget>

#include <memory>

#include "app/app_context.h"
#include "platform/defaults/app_storage.h"
#include "platform/i18n/translations.h"
#include "stored_settings/effective_locale.h"
#include "stored_settings/stored_settings.h"

namespace hb::theme {
class DesktopColorScheme;
}

namespace hb::app {

class RootView;

// The app's one window: the root view, in the language of `selectedLocale` and the colour scheme of
// `selectedTheme`. Both apply to the whole application at once whenever either setting changes,
// and the window stays on the screen it shows.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(AppContext &context, defaults::AppStorage<LocaleConstants> selectedLocale,
               defaults::AppStorage<Theme> selectedTheme, DeviceLocaleProvider deviceLocale = systemLocaleIdentifier,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] RootView &rootView() const { return *m_rootView; }

private:
    // The first size and place: the preferred size where the screen has room for it.
    void placeFirstWindow();
    void applySettings();
    void applyLocale();
    void applyTheme();

    defaults::AppStorage<LocaleConstants> m_selectedLocale;
    defaults::AppStorage<Theme> m_selectedTheme;
    DeviceLocaleProvider m_deviceLocale;
    i18n::Translations m_translations;
    // Made when `system` is first chosen: without it the portal is never asked.
    std::unique_ptr<theme::DesktopColorScheme> m_desktopScheme;
    RootView *m_rootView = nullptr;
};

}  // namespace hb::app
