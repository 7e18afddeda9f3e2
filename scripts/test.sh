#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test. Needs no display: widget tests use Qt's offscreen
# platform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
