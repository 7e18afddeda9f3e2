#include "platform/router/redirect.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace hb::router {

Redirect::Redirect(Navigator &navigator, QString target, HistoryMode mode, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_target(std::move(target)), m_mode(mode), m_label(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    retranslate();
}

void Redirect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A redirect usually comes on screen while a route switch is rebuilding in reaction to a path
    // change; navigating from in there would change the path under the switch's feet. The queued
    // call runs once that change has finished.
    QMetaObject::invokeMethod(this, &Redirect::navigateIfStillShown, Qt::QueuedConnection);
}

void Redirect::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void Redirect::retranslate() { m_label->setText(tr("Navigating...")); }

void Redirect::navigateIfStillShown()
{
    // Dropped content is hidden at once but deleted later; a dropped redirect must stay quiet.
    if (!isVisible() || m_navigator.currentPath() == m_target) {
        return;
    }
    m_navigator.navigate(m_target, m_mode);
}

}  // namespace hb::router
