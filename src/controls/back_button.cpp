#include "controls/back_button.h"

#include <QEvent>
#include <QShortcut>

#include "platform/router/navigator.h"
#include "stored_settings/haptic_feedback.h"

namespace hb::controls {

namespace {

// 3 points on the leading and trailing sides make the chevron's button a little wider than tall.
constexpr double chevronSidePadding = 3.0;

}  // namespace

BackButton::BackButton(router::Navigator &navigator, defaults::UserDefaults &store, QWidget *parent)
    : NiceButton(symbols::Symbol::chevronBackward, chevronSidePadding, parent), m_navigator(navigator), m_store(store)
{
    // The desktop form of Command-B. A window shortcut on the button itself is live exactly while
    // the button is on screen in the active window, and it runs the same path as a tap.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QAbstractButton::click);
    connect(this, &QAbstractButton::clicked, this, &BackButton::goBack);
    retranslate();
}

void BackButton::goBack()
{
    // Going back usually drops the page holding this button; the router deletes it only once
    // control is back in the event loop, so the haptic below still runs on a live object.
    m_navigator.goBack(1);
    app::playTapHaptic(m_store);
}

void BackButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    NiceButton::changeEvent(event);
}

void BackButton::retranslate()
{
    setAccessibleName(tr("Back"));
    setToolTip(tr("Back (Ctrl+B)"));
}

}  // namespace hb::controls
