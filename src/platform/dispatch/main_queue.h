#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// The main queue: work handed to it runs on the GUI thread's event loop, in the order it was
// posted (for equal delays). Callable from any thread. A QCoreApplication (or QApplication) must
// exist; work still queued when the event loop ends never runs.
namespace hb::dispatch {

// Runs `work` on the main thread at the next turn of the event loop (never synchronously, even
// when called on the main thread).
void post(std::function<void()> work);

// As post(), but `work` is dropped if `context` is destroyed before it runs.
void post(QObject *context, std::function<void()> work);

// Runs `work` on the main thread once `delay` has passed.
void postAfter(std::chrono::milliseconds delay, std::function<void()> work);

// As postAfter(), but `work` is dropped if `context` is destroyed before it runs.
void postAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> work);

}  // namespace hb::dispatch
