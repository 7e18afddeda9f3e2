#include "platform/dispatch/main_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cassert>
#include <utility>

namespace hb::dispatch {

namespace {

QCoreApplication &application()
{
    QCoreApplication *instance = QCoreApplication::instance();
    assert(instance != nullptr && "the main queue needs a QCoreApplication");
    return *instance;
}

bool onMainThread() { return QThread::currentThread() == application().thread(); }

// A precise timer: a coarse one may fire up to 5% early, and "after a delay" must not mean
// "before it".
void startTimer(std::chrono::milliseconds delay, QObject *context, std::function<void()> work)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(work));
}

}  // namespace

void post(std::function<void()> work)
{
    assert(work && "posting an empty function");
    QMetaObject::invokeMethod(&application(), std::move(work), Qt::QueuedConnection);
}

void post(QObject *context, std::function<void()> work)
{
    assert(context != nullptr && "posting with a null context");
    // The guard is read on the main thread, where the context lives and dies.
    post([guard = QPointer<QObject>(context), work = std::move(work)] {
        if (guard) {
            work();
        }
    });
}

void postAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    assert(work && "posting an empty function");
    // A timer belongs to the thread that starts it and needs that thread's event loop, which a
    // plain worker thread does not have: start it from the main thread.
    if (onMainThread()) {
        startTimer(delay, &application(), std::move(work));
        return;
    }
    post([delay, work = std::move(work)]() mutable { startTimer(delay, &application(), std::move(work)); });
}

void postAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> work)
{
    assert(context != nullptr && "posting with a null context");
    assert(work && "posting an empty function");
    if (onMainThread()) {
        startTimer(delay, context, std::move(work));
        return;
    }
    post(context, [delay, context, work = std::move(work)]() mutable { startTimer(delay, context, std::move(work)); });
}

}  // namespace hb::dispatch
