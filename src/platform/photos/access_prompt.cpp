#include "platform/photos/access_prompt_p.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace hb::photos::detail {

bool DialogAuthorizationPrompt::askForAccess(const QString& assetFolder)
{
    const auto localized = [](const char* text) {
        return QCoreApplication::translate("hb::photos::PhotoLibrary", text);
    };
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Photos")));
    box.setText(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "“%1” Would Like to Add to Your Photos")).arg(QGuiApplication::applicationDisplayName()));
    box.setInformativeText(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Pictures will be saved in the folder “%1”.")).arg(assetFolder));
    QPushButton* refuse = box.addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Don’t Allow")), QMessageBox::RejectRole);
    QPushButton* allow = box.addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Allow")), QMessageBox::AcceptRole);
    box.setDefaultButton(allow);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == allow;
}

}  // namespace hb::photos::detail
