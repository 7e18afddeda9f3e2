#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the app. Arguments are
# passed on to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh app
# Configure once; after that the build step itself reconfigures when a CMake file changes.
if [[ ! -f build/release/CMakeCache.txt || ! -f build/release/build.ninja ]]; then
    cmake --preset release
fi
cmake --build --preset release
exec build/release/src/app/huebloom "$@"
