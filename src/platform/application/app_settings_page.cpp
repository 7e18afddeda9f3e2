#include "platform/application/app_settings_page.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hb::application {

using photos::AuthorizationStatus;

AppSettingsPage::AppSettingsPage(photos::PhotoLibrary& library, QWidget* parent)
    : QDialog(parent), library_(library)
{
    heading_ = new QLabel(this);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    none_ = new QRadioButton(this);
    limited_ = new QRadioButton(this);
    full_ = new QRadioButton(this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);

    choices_ = new QButtonGroup(this);
    choices_->addButton(none_, photos::rawValue(AuthorizationStatus::denied));
    choices_->addButton(limited_, photos::rawValue(AuthorizationStatus::limited));
    choices_->addButton(full_, photos::rawValue(AuthorizationStatus::authorized));
    connect(choices_, &QButtonGroup::idClicked, this, [this](int status) {
        library_.setAuthorizationStatus(static_cast<AuthorizationStatus>(status));
        showStatus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(none_);
    layout->addWidget(limited_);
    layout->addWidget(full_);
    layout->addWidget(note_);
    layout->addStretch();
    retranslate();
    showStatus();
}

void AppSettingsPage::present()
{
    auto* page = new AppSettingsPage(photos::PhotoLibrary::shared());
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->show();
    page->raise();
    page->activateWindow();
}

void AppSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        showStatus();
    }
    QDialog::changeEvent(event);
}

void AppSettingsPage::retranslate()
{
    setWindowTitle(tr("%1 Settings").arg(QGuiApplication::applicationDisplayName()));
    heading_->setText(tr("Photo Library Access"));
    none_->setText(tr("None"));
    limited_->setText(tr("Limited Access"));
    full_->setText(tr("Full Access"));
}

void AppSettingsPage::showStatus()
{
    const AuthorizationStatus status = library_.authorizationStatus();
    // Restricted access is set for the device, not by the person: it is shown but cannot be
    // changed here.
    const bool restricted = status == AuthorizationStatus::restricted;
    for (QAbstractButton* button : choices_->buttons()) {
        button->setEnabled(!restricted);
    }
    QAbstractButton* current = choices_->button(photos::rawValue(status));
    choices_->setExclusive(current != nullptr);
    if (current != nullptr) {
        current->setChecked(true);
    } else {
        for (QAbstractButton* button : choices_->buttons()) {
            button->setChecked(false);
        }
        choices_->setExclusive(true);
    }
    switch (status) {
    case AuthorizationStatus::notDetermined:
        note_->setText(tr("The app has not asked for access yet."));
        break;
    case AuthorizationStatus::restricted:
        note_->setText(tr("Access to the photo library is restricted on this device."));
        break;
    default:
        note_->setText(tr("Pictures are saved in the folder “%1”.").arg(library_.assetFolder()));
        break;
    }
}

}  // namespace hb::application
