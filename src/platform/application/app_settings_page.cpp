/*
 * Shows and changes the app's photo-library access as two radio buttons, a note and the asset
 * folder. A click writes the new status to the library at once and then re-reads it through
 * showStatus, which also runs after construction and on every language change. showStatus is the
 * one place that brings buttons, note and folder line in line with the library's current status;
 * retranslate sets only the fixed texts.
 */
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

AppSettingsPage::AppSettingsPage(photos::PhotoLibrary &library, QWidget *parent) : QDialog(parent), m_library(library)
{
    m_heading = new QLabel(this);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_none = new QRadioButton(this);
    m_full = new QRadioButton(this);
    m_note = new QLabel(this);
    // It names the pictures folder, which must show as written, never as markup.
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    // Not word-wrapped: a label would break the path at a hyphen inside a name.
    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_choices = new QButtonGroup(this);
    // The button ids are the raw status values, so idClicked hands back the status to store, and
    // showStatus finds the button for a status by the same value.
    m_choices->addButton(m_none, photos::rawValue(AuthorizationStatus::denied));
    m_choices->addButton(m_full, photos::rawValue(AuthorizationStatus::authorized));
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int status) {
        m_library.setAuthorizationStatus(static_cast<AuthorizationStatus>(status));
        showStatus();
    });

    auto *buttons = new QDialogButtonBox(this);
    m_closeButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_none);
    layout->addWidget(m_full);
    layout->addWidget(m_note);
    layout->addWidget(m_folder);
    layout->addStretch();
    layout->addWidget(buttons);
    // The widgets are made with empty text, so both the fixed texts and the status-dependent ones
    // must be set before the page is shown.
    retranslate();
    showStatus();
}

void AppSettingsPage::present()
{
    // The active window first, else the first visible top-level widget; when there is neither, the
    // page opens with no parent, as a window of its own.
    QWidget *parent = QApplication::activeWindow();
    if (parent == nullptr) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                parent = window;
                break;
            }
        }
    }
    // A dialog with a parent stays above its window, centred over it, and goes with it.
    auto *page = new AppSettingsPage(photos::PhotoLibrary::shared(), parent);
    // Nothing else keeps a pointer to the page, so it deletes itself when closed, whether by Close
    // or Escape.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->show();
    page->raise();
    page->activateWindow();
}

void AppSettingsPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The note is translated in showStatus, not in retranslate, so it must be set again as
        // well.
        retranslate();
        showStatus();
    }
    QDialog::changeEvent(event);
}

void AppSettingsPage::retranslate()
{
    setWindowTitle(tr("%1 Settings").arg(QGuiApplication::applicationDisplayName()));
    m_heading->setText(tr("Photo Library Access"));
    m_none->setText(tr("None"));
    m_full->setText(tr("Full Access"));
    m_closeButton->setText(tr("Close"));
}

void AppSettingsPage::showStatus()
{
    const AuthorizationStatus status = m_library.authorizationStatus();
    // Restricted access is set for the device, not by the person: it is shown but cannot be
    // changed here.
    const bool restricted = status == AuthorizationStatus::restricted;
    for (QAbstractButton *button : m_choices->buttons()) {
        button->setEnabled(!restricted);
    }
    QAbstractButton *current = m_choices->button(photos::rawValue(status));
    // A status with no button of its own, such as notDetermined or restricted, must leave both
    // buttons unchecked. An exclusive group does not let its checked button be unchecked, so
    // exclusivity is off while they are cleared and back on afterwards.
    m_choices->setExclusive(current != nullptr);
    if (current != nullptr) {
        current->setChecked(true);
    } else {
        for (QAbstractButton *button : m_choices->buttons()) {
            button->setChecked(false);
        }
        m_choices->setExclusive(true);
    }
    // Cleared first so only the default branch fills it; the last line then hides the label when
    // it stays empty.
    m_folder->clear();
    switch (status) {
    case AuthorizationStatus::notDetermined:
        m_note->setText(tr("The app has not asked for access yet."));
        break;
    case AuthorizationStatus::restricted:
        m_note->setText(tr("Access to the photo library is restricted on this device."));
        break;
    // Every status other than notDetermined and restricted, denied and authorized among them.
    default:
        m_note->setText(tr("Pictures are saved in this folder:"));
        // pathLines breaks the folder path into lines that fit folderWidth in the label's font;
        // they are joined with line feeds because the label does not wrap.
        m_folder->setText(
            photos::pathLines(m_library.assetFolder(), m_folder->fontMetrics(), folderWidth).join(QLatin1Char('\n')));
        break;
    }
    m_folder->setVisible(!m_folder->text().isEmpty());
}

}  // namespace hb::application
