#include "toolkit/motion/fading_bar.h"

#include <QVBoxLayout>

#include "toolkit/motion/opacity_animator.h"

namespace hb::motion {

FadingBar::FadingBar(QWidget *content, QWidget *parent)
    : QWidget(parent), m_content(content), m_animator(&opacityAnimator(this))
{
    // The window's own background, so that the bar hides the content under it while it is shown.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void FadingBar::setFaded(bool faded, const Animation &animation)
{
    if (faded == m_faded) {
        return;
    }
    m_faded = faded;
    // A bar that cannot be seen takes no clicks: they reach the content under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, faded);
    m_animator->animateTo(faded ? 0.0 : 1.0, animation);
}

}  // namespace hb::motion
