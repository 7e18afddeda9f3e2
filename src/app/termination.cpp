/*
 * Installs SIGINT and SIGTERM handlers that only write the signal number, as one byte, to the
 * write end of a non-blocking socket pair. A socket notifier on the read end calls drain on the
 * GUI thread, which emits terminationRequested for each byte read. The destructor restores the
 * default handlers before closing the sockets, so no handler writes to a closed descriptor.
 */
#include "app/termination.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hb::app {

namespace {

// Written by the handler, read by the GUI thread: [0] is read, [1] is written.
std::array<int, 2> wakeSockets{-1, -1};
std::atomic<bool> installed{false};

constexpr std::array<int, 2> handledSignals{SIGINT, SIGTERM};

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nothing to do on failure: the pipe is full only when a termination is already pending.
    [[maybe_unused]] const ssize_t written = ::write(wakeSockets[1], &byte, 1);
    // Restored because write may set errno while the interrupted code is relying on it.
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    Q_ASSERT_X(!installed.load(), "TerminationSignals", "one instance per process");
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0) {
        return;
    }
    // The sockets are stored before sigaction installs the handler, so the very first signal
    // already finds a write end.
    wakeSockets = {sockets[0], sockets[1]};
    installed = true;
    m_notifier = new QSocketNotifier(wakeSockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : handledSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
    delete m_notifier;
    m_notifier = nullptr;
    ::close(wakeSockets[0]);
    ::close(wakeSockets[1]);
    wakeSockets = {-1, -1};
    installed = false;
}

void TerminationSignals::drain()
{
    unsigned char byte = 0;
    // Reads until the non-blocking read fails on an empty socket, so several signals gathered in
    // one wake-up each get their own emission.
    while (::read(wakeSockets[0], &byte, 1) == 1) {
        emit terminationRequested(static_cast<int>(byte));
    }
}

}  // namespace hb::app
