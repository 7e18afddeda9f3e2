#!/usr/bin/env bash
# Starts the release build under a real X server in a throw-away home, and fails when the app
# crashes, never reports its path, does not end cleanly on SIGTERM, or its first window shows no
# painted cards: a screenshot of the window must hold many distinct colours, which an empty page
# (text, the menu and the top bar on a plain background) does not.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Huebloom" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Small cards, so the first window holds a few rows of them.
echo '{"itemWidth": 200}' >"$XDG_CONFIG_HOME/Huebloom/preferences.json"

# Everything runs inside the X server's session: the app, the screenshot of its window and the
# SIGTERM, which is the app's real shutdown path and must end with status 0.
cat >"$scratch/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -uo pipefail
app=$1 out=$2 shot=$3
"$app" >"$out" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && grep -q '^Current path: ' "$out" && break
    sleep 0.1
done
# The catalog screen comes right after the first path report; give it time to paint.
sleep 2
[[ -n $window ]] && import -window "$window" "$shot" || true
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$pid" 2>/dev/null
wait "$pid"
SESSION
chmod +x "$scratch/session.sh"

status=0
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
    "$scratch/session.sh" build/release/src/app/huebloom "$scratch/out.txt" "$scratch/window.png" || status=$?
cat "$scratch/out.txt"

if [[ $status -ne 0 ]]; then
    echo "smoke start: the app ended with status $status" >&2
    exit 1
fi
if ! grep -q '^Current path: ' "$scratch/out.txt"; then
    echo 'smoke start: the app printed no "Current path:" line' >&2
    exit 1
fi
if [[ ! -s $scratch/window.png ]]; then
    echo 'smoke start: no window to take a picture of' >&2
    exit 1
fi
# An empty page of text and controls has a few hundred colours (the antialiased edges); a first
# window of 200-point cards has well over a thousand.
colours=$(identify -format '%k' "$scratch/window.png")
if [[ -n ${SMOKE_SCREENSHOT:-} ]]; then
    cp "$scratch/window.png" "$SMOKE_SCREENSHOT"
fi
if ((colours < 1000)); then
    echo "smoke start: the first window holds only $colours colours, not a page of painted cards" >&2
    exit 1
fi
echo "smoke start: ok ($colours colours in the first window)"
