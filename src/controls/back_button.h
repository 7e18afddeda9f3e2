#pragma once

#include "controls/nice_button.h"

namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}

namespace hb::controls {

// The back button at the leading edge of a settings page's header: a "chevron.backward" in the
// app's button style. A tap, or Ctrl+B while its window is active, goes back one step in the
// navigation history and then plays the tap haptic (also when there is nowhere to go back to).
class BackButton : public NiceButton {
    Q_OBJECT

public:
    BackButton(router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void goBack();
    void retranslate();

    router::Navigator &m_navigator;
    defaults::UserDefaults &m_store;
};

}  // namespace hb::controls
