/*
 * Turns sensor reports into a scrolling flag. report moves each call onto the monitor's thread,
 * and reportHere counts it, timestamps it and schedules a delayed check. check clears the flag
 * once reports have stopped, and setScrolling emits only on a real change.
 */
#include "toolkit/scroll_state/scroll_state_monitor.h"

#include <QMetaObject>
#include <QThread>

namespace hb::scroll_state {

ScrollStateMonitor::ScrollStateMonitor(Timeline &timeline, QObject *parent) : QObject(parent), m_timeline(timeline) {}

void ScrollStateMonitor::report()
{
    if (QThread::currentThread() != thread()) {
        // Queued, so the counters and the flag change only on the monitor's own thread.
        QMetaObject::invokeMethod(this, &ScrollStateMonitor::reportHere, Qt::QueuedConnection);
        return;
    }
    reportHere();
}

void ScrollStateMonitor::reportHere()
{
    ++m_reports;
    if (m_reports <= ignoredReports) {
        return;
    }
    m_lastReport = m_timeline.now();
    setScrolling(true);
    m_timeline.schedule(checkDelay, this, [this] { check(); });
}

void ScrollStateMonitor::check()
{
    if (m_timeline.now() - m_lastReport > idleAfter) {
        setScrolling(false);
    }
}

void ScrollStateMonitor::setScrolling(bool scrolling)
{
    if (scrolling == m_scrolling) {
        return;
    }
    m_scrolling = scrolling;
    emit scrollingChanged(scrolling);
}

}  // namespace hb::scroll_state
