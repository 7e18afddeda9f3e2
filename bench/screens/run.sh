#!/usr/bin/env bash
# Builds the screens benchmark in a release build of its own (the "bench" preset leaves the app
# out) and runs it offscreen and under Xvfb, at pixel ratio 1 and 2.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/bench-screens -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUEBLOOM_BUILD_TESTS=OFF \
    -DHUEBLOOM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench-screens --target screens_bench -j"${JOBS:-3}"
# The screen is large enough for the 1280 x 800 window at pixel ratio 2.
xvfb-run --auto-servernum --server-args="-screen 0 2700x1800x24" build/bench-screens/bench/screens/screens_bench
