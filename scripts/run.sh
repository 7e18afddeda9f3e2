#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the app. Arguments are
# passed on to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake --preset release
cmake --build --preset release
exec build/release/src/app/huebloom "$@"
