#pragma once

#include <functional>

namespace hb::render::detail {

// Runs task(0) … task(count − 1) on up to `threads` threads, the calling thread being one of them,
// and returns when all have run. The workers are made once per process and shared by every call;
// when another call is already using them, this one runs on the calling thread alone. Which thread
// runs which index is not fixed, so a task's result must not depend on it.
void parallelFor(int count, int threads, const std::function<void(int)> &task);

// Tells sleeping workers that work is about to come, so that waking them (tens of microseconds on
// a virtual machine) overlaps with the caller's preparation. They wait for it, awake, only briefly.
void wakeWorkers();

// One per processor core (at least 1).
int hardwareThreadCount();

}  // namespace hb::render::detail
