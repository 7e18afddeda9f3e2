#pragma once

#include <QWidget>

class QLabel;

namespace hb::controls {
class NiceButton;
}
namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}

namespace hb::browser {

// The top bar of the catalog screens: the app's title centred on the window, and the
// settings button at the leading edge. A click on the button, or Ctrl+, while its window is
// active, opens the settings page (appending to the history) and then plays the tap haptic.
class NaviView : public QWidget {
    Q_OBJECT

public:
    NaviView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent = nullptr);

    [[nodiscard]] controls::NiceButton &settingsButton() const { return *m_settingsButton; }
    [[nodiscard]] QString titleText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void openSettings();
    void retranslate();
    void placeChildren();

    defaults::UserDefaults &m_store;
    router::Navigator &m_navigator;
    QLabel *m_title;
    controls::NiceButton *m_settingsButton;
};

}  // namespace hb::browser
