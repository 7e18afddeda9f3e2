#include "platform/photos/access_prompt_p.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace hb::photos::detail {

bool DialogAuthorizationPrompt::askForAccess(const QString& assetFolder)
{
    const auto translate = [](const char* text) {
        return QCoreApplication::translate("hb::photos::PhotoLibrary", text);
    };
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(translate("Photos"));
    box.setText(translate("“%1” Would Like to Add to Your Photos").arg(QGuiApplication::applicationDisplayName()));
    box.setInformativeText(translate("Pictures will be saved in the folder “%1”.").arg(assetFolder));
    QPushButton* refuse = box.addButton(translate("Don’t Allow"), QMessageBox::RejectRole);
    QPushButton* allow = box.addButton(translate("Allow"), QMessageBox::AcceptRole);
    box.setDefaultButton(allow);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == allow;
}

}  // namespace hb::photos::detail
