#include "platform/photos/access_prompt_p.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace hb::photos::detail {

bool DialogAuthorizationPrompt::askForAccess(const QString& assetFolder)
{
    // Each text is marked where it is written, so lupdate collects it into the string table.
    const auto localized = [](const char* text) {
        return QCoreApplication::translate("hb::photos::PhotoLibrary", text);
    };
    // A child of the window the user works in, so the prompt opens centred over it and stays
    // above it rather than as a window of its own somewhere on the screen.
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Photos")));
    box.setText(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "“%1” Would Like to Add to Your Photos"))
                    .arg(QGuiApplication::applicationDisplayName()));
    box.setInformativeText(
        localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Pictures will be saved in the folder “%1”."))
            .arg(assetFolder));
    QPushButton* refuse =
        box.addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Don’t Allow")), QMessageBox::RejectRole);
    QPushButton* allow =
        box.addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Allow")), QMessageBox::AcceptRole);
    box.setDefaultButton(allow);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == allow;
}

}  // namespace hb::photos::detail
