#!/usr/bin/env bash
# Starts the release build under a real X server for a few seconds, in a throw-away home, and fails
# when the app crashes or never reports its path.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# timeout runs inside the X server's session so that the app, not the server, gets SIGTERM first:
# that is the app's real shutdown path, and it must end with status 0.
status=0
xvfb-run --auto-servernum \
    timeout --preserve-status --signal=TERM --kill-after=10 6 build/release/src/app/huebloom \
    >"$scratch/out.txt" 2>&1 || status=$?
cat "$scratch/out.txt"

if [[ $status -ne 0 ]]; then
    echo "smoke start: the app ended with status $status" >&2
    exit 1
fi
if ! grep -q '^Current path: ' "$scratch/out.txt"; then
    echo 'smoke start: the app printed no "Current path:" line' >&2
    exit 1
fi
echo "smoke start: ok"
