#!/usr/bin/env bash
# Builds the screens benchmark with the "bench" preset and runs it offscreen and under Xvfb, at
# pixel ratio 1 and 2.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target screens_bench
# The screen is large enough for the 1280 x 800 window at pixel ratio 2.
xvfb-run --auto-servernum --server-args="-screen 0 2700x1800x24" build/bench/bench/screens/screens_bench
