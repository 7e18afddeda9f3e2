#pragma once

#include <QWidget>

#include "toolkit/motion/animation.h"

namespace hb::motion {

class OpacityAnimator;

// A bar that sits in a top inset over scrolling content (see LazyGrid::setTopInset): it holds one
// widget on the window's background colour, and can be faded out so the content under it shows
// through while it keeps its place. Fading runs with the default ease-in-out animation.
class FadingBar : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of `content`.
    explicit FadingBar(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }
    // Faded means opacity 0; otherwise 1. Animated with `animation`.
    void setFaded(bool faded, const Animation &animation = {});
    [[nodiscard]] bool isFaded() const { return m_faded; }
    [[nodiscard]] OpacityAnimator &animator() const { return *m_animator; }

private:
    QWidget *m_content;
    OpacityAnimator *m_animator;
    bool m_faded = false;
};

}  // namespace hb::motion
