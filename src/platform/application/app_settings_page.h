#pragma once

#include "platform/photos/photo_library.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hb::application {

// This app's page of the platform's settings: what the app may do with the photo library, shown
// and changed here. A change is stored at once, as the platform's settings do. It offers only the
// answers that mean something for a folder, none or full access, and closes with its Close button
// or Escape.
class AppSettingsPage final : public QDialog {
    Q_OBJECT

public:
    explicit AppSettingsPage(photos::PhotoLibrary &library, QWidget *parent = nullptr);

    // Shows the page of the shared photo library over the window the person works in (the active
    // one, else the first visible one), deleted when closed.
    static void present();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showStatus();

    photos::PhotoLibrary &m_library;
    QLabel *m_heading = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_folder = nullptr;
    QButtonGroup *m_choices = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_full = nullptr;
    QPushButton *m_closeButton = nullptr;
};

}  // namespace hb::application
