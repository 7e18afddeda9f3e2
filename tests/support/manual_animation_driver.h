#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace hb::testing {

// Qt's animation timer under the test's control: time stands still until the test moves it, so
// animation tests never depend on the machine's speed. Installed for the object's lifetime.
class ManualAnimationDriver final : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }

    qint64 elapsed() const override { return m_milliseconds; }

    // Lets animations that were just started join the timer (Qt starts them from the event loop),
    // then moves time on by `milliseconds` in one frame.
    void advanceBy(qint64 milliseconds)
    {
        // Joining takes two hops through the event queue.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A frame at the current time first: the timer takes the time of the first frame after an
        // animation joined it as that animation's start.
        advance();
        m_milliseconds += milliseconds;
        advance();
        QCoreApplication::processEvents();
    }

private:
    qint64 m_milliseconds = 0;
};

}  // namespace hb::testing
