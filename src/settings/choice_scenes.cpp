/*
 * Builds settings pages where the user picks one of several options. ChoiceScene lays out a header
 * above a list holding an inline picker, and each subclass binds one stored setting to that
 * picker. Picker indices and setting values are matched by position in app::allCases, so the
 * labels passed to ChoiceScene must follow that list's order. Each subclass first shows the stored
 * value, then follows later changes to it and writes the picked case back.
 */
#include "settings/choice_scenes.h"

#include <QVBoxLayout>

#include <algorithm>

#include "settings/inline_picker.h"
#include "settings/settings_header.h"
#include "settings/settings_list.h"
#include "stored_settings/stored_settings.h"

namespace hb::settings {

namespace {

template <typename T>
std::size_t caseIndex(T value)
{
    const auto &cases = app::allCases<T>();
    // std::find returns the end when the value is absent, so the result is then the number of
    // cases, one past the last index.
    return static_cast<std::size_t>(std::distance(cases.begin(), std::find(cases.begin(), cases.end(), value)));
}

}  // namespace

ChoiceScene::ChoiceScene(i18n::LocalizedText title, const std::vector<i18n::LocalizedText> &choices,
                         router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent)
    : QWidget(parent)
{
    m_header = new SettingsHeader(title, navigator, store, this);
    m_list = new SettingsList(this);
    // The picker's label is the page title.
    m_picker = new InlinePicker(title, choices, *m_list->addSection());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // Stretch 1 gives the list all the height the header does not take.
    layout->addWidget(m_list, 1);
}

ChangeLanguageScene::ChangeLanguageScene(router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent)
    : ChoiceScene(
          {"hb::settings::ChangeLanguageScene", QT_TRANSLATE_NOOP("hb::settings::ChangeLanguageScene", "Language")},
          {
              {"hb::settings::ChangeLanguageScene",
               QT_TRANSLATE_NOOP("hb::settings::ChangeLanguageScene", "Follow system")},
              {"hb::settings::ChangeLanguageScene", QT_TRANSLATE_NOOP("hb::settings::ChangeLanguageScene", "English")},
              // The language's own name, a key like every other text: a table may still
              // translate it.
              {"hb::settings::ChangeLanguageScene", QT_TRANSLATE_NOOP("hb::settings::ChangeLanguageScene", "简体中文")},
          },
          navigator, store, parent),
      m_selectedLocale(app::settings::selectedLocale.bind(store))
{
    // The picker starts on the stored locale, and onChange keeps it in step when the setting
    // changes elsewhere.
    showStored(m_selectedLocale.value());
    m_selectedLocale.onChange(this, [this](app::LocaleConstants value) { showStored(value); });
    // A chosen index is mapped back through the same case list; at() throws std::out_of_range for
    // an index past its end.
    connect(m_picker, &InlinePicker::chosen, this,
            [this](std::size_t index) { m_selectedLocale.set(app::allCases<app::LocaleConstants>().at(index)); });
}

void ChangeLanguageScene::showStored(app::LocaleConstants value) { m_picker->setSelectedIndex(caseIndex(value)); }

ChangeColorSchemeScene::ChangeColorSchemeScene(router::Navigator &navigator, defaults::UserDefaults &store,
                                               QWidget *parent)
    : ChoiceScene({"hb::settings::ChangeColorSchemeScene",
                   QT_TRANSLATE_NOOP("hb::settings::ChangeColorSchemeScene", "Appearance")},
                  {
                      {"hb::settings::ChangeColorSchemeScene",
                       QT_TRANSLATE_NOOP("hb::settings::ChangeColorSchemeScene", "Follow system")},
                      {"hb::settings::ChangeColorSchemeScene",
                       QT_TRANSLATE_NOOP("hb::settings::ChangeColorSchemeScene", "Light")},
                      {"hb::settings::ChangeColorSchemeScene",
                       QT_TRANSLATE_NOOP("hb::settings::ChangeColorSchemeScene", "Dark")},
                  },
                  navigator, store, parent),
      m_selectedTheme(app::settings::selectedTheme.bind(store))
{
    showStored(m_selectedTheme.value());
    // This is the same pairing as the language page: the three labels line up with
    // app::allCases<app::Theme>() by position.
    m_selectedTheme.onChange(this, [this](app::Theme value) { showStored(value); });
    connect(m_picker, &InlinePicker::chosen, this,
            [this](std::size_t index) { m_selectedTheme.set(app::allCases<app::Theme>().at(index)); });
}

void ChangeColorSchemeScene::showStored(app::Theme value) { m_picker->setSelectedIndex(caseIndex(value)); }

}  // namespace hb::settings
