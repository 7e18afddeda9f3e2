#pragma once

#include <QObject>

class QSocketNotifier;

namespace hb::app {

// Turns SIGINT and SIGTERM into a Qt signal on the GUI thread. The handler only writes a byte to a
// pipe (all a signal handler may safely do); a socket notifier reads it in the event loop, where
// quitting and finishing the writes is safe. When the pipe cannot be made, the app runs without
// these handlers. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

}  // namespace hb::app
