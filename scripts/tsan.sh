#!/usr/bin/env bash
# Builds the ThreadSanitizer configuration and runs, under it, the tests of the modules that use
# threads: render (its pool), png (the encoder's strips on that pool), the serial queue of
# dispatch, and the modules that write on one: analytics, defaults and photos (answers and saves on
# the library's queue); and tracking. Only those test programs are built; any report fails its test.
#
# The main queue's tests (dispatch_tests) are left out: Qt's event queue is guarded by Qt's own
# mutex, which locks with futexes inside the uninstrumented libQt6Core, so ThreadSanitizer sees
# every cross-thread post as a race. A suppression wide enough to silence that would match every stack that passes through
# Qt's event loop, our own races included.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test
cmake --preset tsan
cmake --build --preset tsan --target \
    render_tests png_tests serial_queue_tests analytics_tests defaults_tests tracking_tests photos_tests
ctest --preset tsan
