#pragma once

#include <QObject>

#include <chrono>

#include "toolkit/scroll_state/timeline.h"

namespace hb::scroll_state {

// Whether a scrolling view's content is moving, decided from the position reports of the sensors
// inside it (the lazy grid reports each time its cells' frames change).
//
// - The first two reports after the monitor starts are ignored: they are the initial layout, not
//   movement.
// - Every later report sets the flag to true and notes the time.
// - 0.15 s after each report a check sets the flag to false when more than 0.1 s has passed since
//   the latest report, so the flag falls 0.1 to 0.15 s after the last one.
//
// The flag changes, and scrollingChanged is emitted, only on the monitor's thread (the main
// thread); a report made on another thread is handed over to it first.
class ScrollStateMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr int ignoredReports = 2;
    static constexpr std::chrono::milliseconds checkDelay{150};
    static constexpr std::chrono::milliseconds idleAfter{100};

    explicit ScrollStateMonitor(Timeline &timeline = systemTimeline(), QObject *parent = nullptr);

    [[nodiscard]] bool isScrolling() const { return m_scrolling; }

public slots:
    void report();

signals:
    void scrollingChanged(bool scrolling);

private:
    void reportHere();
    void check();
    void setScrolling(bool scrolling);

    Timeline &m_timeline;
    int m_reports = 0;
    TimePoint m_lastReport{};
    bool m_scrolling = false;
};

}  // namespace hb::scroll_state
