#include "platform/application/app_settings_page.h"

#include "platform/photos/path_lines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hb::application {

using photos::AuthorizationStatus;

namespace {

// The width of the page's folder lines, in points.
constexpr int folderWidth = 320;

}  // namespace

AppSettingsPage::AppSettingsPage(photos::PhotoLibrary& library, QWidget* parent)
    : QDialog(parent), library_(library)
{
    heading_ = new QLabel(this);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    none_ = new QRadioButton(this);
    full_ = new QRadioButton(this);
    note_ = new QLabel(this);
    // It names the pictures folder, which must show as written, never as markup.
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    // Not word-wrapped: a label would break the path at a hyphen inside a name.
    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    choices_ = new QButtonGroup(this);
    choices_->addButton(none_, photos::rawValue(AuthorizationStatus::denied));
    choices_->addButton(full_, photos::rawValue(AuthorizationStatus::authorized));
    connect(choices_, &QButtonGroup::idClicked, this, [this](int status) {
        library_.setAuthorizationStatus(static_cast<AuthorizationStatus>(status));
        showStatus();
    });

    auto* buttons = new QDialogButtonBox(this);
    m_closeButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(none_);
    layout->addWidget(full_);
    layout->addWidget(note_);
    layout->addWidget(m_folder);
    layout->addStretch();
    layout->addWidget(buttons);
    retranslate();
    showStatus();
}

void AppSettingsPage::present()
{
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                parent = window;
                break;
            }
        }
    }
    // A dialog with a parent stays above its window, centred over it, and goes with it.
    auto* page = new AppSettingsPage(photos::PhotoLibrary::shared(), parent);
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
    full_->setText(tr("Full Access"));
    m_closeButton->setText(tr("Close"));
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
    m_folder->clear();
    switch (status) {
    case AuthorizationStatus::notDetermined:
        note_->setText(tr("The app has not asked for access yet."));
        break;
    case AuthorizationStatus::restricted:
        note_->setText(tr("Access to the photo library is restricted on this device."));
        break;
    default:
        note_->setText(tr("Pictures are saved in this folder:"));
        m_folder->setText(
            photos::pathLines(library_.assetFolder(), m_folder->fontMetrics(), folderWidth).join(QLatin1Char('\n')));
        break;
    }
    m_folder->setVisible(!m_folder->text().isEmpty());
}

}  // namespace hb::application
