/*
 * Builds the settings page: a header above a scrolling list with an about section (version labels,
 * review row, open-source row) and a preferences section (language and appearance rows, haptic
 * switch). The navigation rows push a route on the navigator, and the review row opens an address
 * read from the info lookup; both play a tap haptic that asks the store at that moment. The haptic
 * switch mirrors the stored setting both ways. A flip writes the store, and a stored change
 * redraws the switch while m_showingStoredValue is set, so the redraw is not written back. Both
 * version labels are set again on each language change.
 */
#include "settings/settings_scene.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/back_button.h"
#include "controls/cell_button.h"
#include "platform/router/navigator.h"
#include "settings/settings_header.h"
#include "settings/settings_list.h"
#include "stored_settings/app_constants.h"
#include "stored_settings/haptic_feedback.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/toggle/toggle.h"

namespace hb::settings {

SettingsScene::SettingsScene(router::Navigator &navigator, defaults::UserDefaults &store,
                             url_opener::OpenURLAction openURL, InfoLookup info, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_store(store), m_openURL(std::move(openURL)), m_info(std::move(info)),
      m_hasHapticFeedback(app::settings::hasHapticFeedback.bind(store))
{
    m_header = new SettingsHeader(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Settings")}, navigator, store,
        this);
    m_list = new SettingsList(this);

    ListSection *about = m_list->addSection();
    // A plain widget with its own layout, so addRow puts the row padding into this layout's
    // margins and the whole row keeps one background.
    auto *versionRow = new QWidget;
    auto *versionLayout = new QHBoxLayout(versionRow);
    versionLayout->setSpacing(static_cast<int>(app::standardSpacing));
    m_versionTitle = new QLabel(versionRow);
    m_version = new QLabel(versionRow);
    versionLayout->addWidget(m_versionTitle, 0, Qt::AlignVCenter);
    versionLayout->addStretch(1);
    versionLayout->addWidget(m_version, 0, Qt::AlignVCenter);
    about->addRow(versionRow);
    m_reviewRow = new controls::CellButton(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Review on App Store")},
        [this] { openReviewPage(); }, store);
    about->addRow(m_reviewRow);
    m_openSourceRow = new controls::CellButton(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Open Source")},
        [this] { showPage(QStringLiteral("/settings/openSource")); }, store);
    about->addRow(m_openSourceRow);

    ListSection *preferences = m_list->addSection();
    m_languageRow = new controls::CellButton(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Language")},
        [this] { showPage(QStringLiteral("/settings/changeLanguage")); }, store);
    preferences->addRow(m_languageRow);
    m_appearanceRow = new controls::CellButton(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Appearance")},
        [this] { showPage(QStringLiteral("/settings/changeAppearance")); }, store);
    preferences->addRow(m_appearanceRow);
    m_hapticToggle = new toggle::Toggle(
        {"hb::settings::SettingsScene", QT_TRANSLATE_NOOP("hb::settings::SettingsScene", "Haptic Feedback")});
    preferences->addRow(m_hapticToggle);
    // Set before the connect below, so showing the stored value at start never reaches
    // onHapticSwitched and never writes to the store.
    m_hapticToggle->setOn(app::hapticSwitchIsOn(m_store));
    connect(m_hapticToggle, &QAbstractButton::toggled, this, &SettingsScene::onHapticSwitched);
    // A change from anywhere else redraws the switch without counting as the user's flip.
    m_hasHapticFeedback.onChange(this, [this](bool) {
        m_showingStoredValue = true;
        m_hapticToggle->setOn(app::hapticSwitchIsOn(m_store));
        m_showingStoredValue = false;
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    // Tab goes from the header's back button straight to the review row, skipping the version row,
    // whose labels take no focus.
    setTabOrder(&m_header->backButton(), m_reviewRow);
    retranslate();
}

QString SettingsScene::versionText() const { return m_version->text(); }

QString SettingsScene::versionTitleText() const { return m_versionTitle->text(); }

void SettingsScene::openReviewPage()
{
    app::playTapHaptic(m_store);
    // The address is the bundle's; a missing or broken one opens nothing, and what the desktop
    // makes of a good one (no software centre, say) is not ours to report.
    const QJsonValue address = m_info(QString::fromLatin1(reviewURLInfoKey));
    if (address.isString()) {
        // StrictMode leaves a malformed address invalid instead of repairing it, so only a
        // well-formed string goes on to the desktop check.
        const QUrl url(address.toString(), QUrl::StrictMode);
        if (url_opener::canOpenWithDesktop(url)) {
            m_openURL(url);
        }
    }
}

void SettingsScene::showPage(const QString &path)
{
    m_navigator.navigate(path, router::HistoryMode::push);
    app::playTapHaptic(m_store);
}

void SettingsScene::onHapticSwitched(bool on)
{
    // The flag is true only inside the onChange handler, so a switch redrawn from the store writes
    // nothing and plays no haptic.
    if (m_showingStoredValue) {
        return;
    }
    m_hasHapticFeedback.set(on);
    // Read back from the store, as every haptic does: switching on plays one, switching off none.
    app::playTapHaptic(m_store);
}

void SettingsScene::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SettingsScene::retranslate()
{
    m_versionTitle->setText(tr("App Version"));
    // Qualified because the member versionText() hides the free function of the same name from
    // unqualified lookup inside the class.
    m_version->setText(settings::versionText(m_info));
}

}  // namespace hb::settings
