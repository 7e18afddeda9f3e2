#pragma once

// A test of code that must not block on a FIFO fails, instead of hanging, when the code does block.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace hb::testing {

// The end of the FIFO the code under test would wait for: a writer for code that reads it, a
// reader for code that writes it.
enum class FifoPeer { writer, reader };

// Runs `work`. Should it still run after `patience`, the FIFO at `path` is given the peer it waits
// for, so that the work goes on and the test can fail. True when that was needed: the work blocked.
inline bool blockedOnFifo(const QString &path, FifoPeer peer, const std::function<void()> &work,
                          std::chrono::seconds patience = std::chrono::seconds(20))
{
    std::promise<void> finished;
    std::shared_future<void> done = finished.get_future().share();
    std::atomic<bool> blocked{false};
    std::thread watchdog([&, done] {
        if (done.wait_for(patience) == std::future_status::ready) {
            return;
        }
        blocked = true;
        const QByteArray name = QFile::encodeName(path);
        const int end =
            ::open(name.constData(), (peer == FifoPeer::writer ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
        if (peer == FifoPeer::reader) {
            // A blocked writer goes on only once it has opened its end; the reader stays until then.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (end >= 0) {
            ::close(end);
        }
    });
    work();
    finished.set_value();
    watchdog.join();
    return blocked;
}

}  // namespace hb::testing
