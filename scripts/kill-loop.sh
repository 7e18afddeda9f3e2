#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments while xdotool drags the item-size slider, likes the
# first card and saves its picture, again and again, and checks what each kill left behind:
# preferences.json must be a valid JSON object, every picture a whole PNG, and no temporary file
# (preferences.json.saving-*, .new-asset-*) of a killed run may be left once the app has started
# again. Not a test of the suite: it takes about a second or two per run.
#
#   scripts/kill-loop.sh [RUNS] [APP]     (default: 300 runs of build/release/src/app/huebloom)
#
# The findings, one line per start and per kill, are also copied to /tmp/kill-loop-findings.txt.
#
# Needs xvfb-run, xdotool and the system's python3 (a version manager's shim would cost a second
# a call). The window is 1100 x 760 at the top left of the screen; the
# coordinates below are those of the slider and of the first card's like and save buttons at item
# width 600, where every cycle starts and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} != --session ]]; then
    runs=${1:-300}
    app=$(realpath "${2:-build/release/src/app/huebloom}")
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --session "$runs" "$app" "$scratch"
fi

runs=$2 app=$3 scratch=$4
python=/usr/bin/python3
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime" ASAN_OPTIONS=detect_leaks=0
config="$XDG_CONFIG_HOME/Huebloom"
pictures="$HOME/Pictures/Huebloom"
mkdir -p "$HOME" "$config" "$XDG_DATA_HOME/Huebloom/privacy" "$XDG_RUNTIME_DIR" "$pictures"
chmod 700 "$XDG_RUNTIME_DIR"
# Saving is allowed, so no prompt stands in the way.
echo 3 >"$XDG_DATA_HOME/Huebloom/privacy/photo-library-authorization"

# Checks the files; prints one line of findings. $1: "after-kill" or "after-start".
check() {
    "$python" - "$config" "$pictures" "$1" "$scratch/checked" <<'PY'
import json, os, struct, sys, zlib
config, pictures, when, checked_list = sys.argv[1:5]
# A named picture never changes, so each is checked once.
checked = set(open(checked_list).read().split()) if os.path.exists(checked_list) else set()
problems = []
path = os.path.join(config, "preferences.json")
if os.path.exists(path):
    try:
        with open(path, "rb") as f:
            if not isinstance(json.loads(f.read()), dict):
                problems.append("preferences not an object")
    except Exception as error:
        problems.append(f"preferences invalid: {error}")
def whole_png(file):
    data = open(file, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    at, idat, last = 8, b"", None
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = data[at + 8 + length:at + 12 + length]
        if len(crc) != 4 or struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            return False
        if kind == b"IDAT":
            idat += body
        last = kind
        at += 12 + length
    if last != b"IEND" or at != len(data):
        return False
    zlib.decompress(idat)
    return True
pngs = [n for n in os.listdir(pictures) if n.startswith("IMG_")]
for name in pngs:
    if name in checked:
        continue
    try:
        if whole_png(os.path.join(pictures, name)):
            checked.add(name)
        else:
            problems.append(f"torn picture {name}")
    except Exception as error:
        problems.append(f"torn picture {name}: {error}")
open(checked_list, "w").write("\n".join(sorted(checked)))
temporaries = [n for n in os.listdir(config) if ".saving-" in n] + \
              [n for n in os.listdir(pictures) if n.startswith(".new-asset-")]
print(f"{when} pictures={len(pngs)} temporaries={len(temporaries)} problems={'; '.join(problems) or 'none'}")
PY
}

# Puts the stored item width back at 600, where the button coordinates hold.
reset_width() {
    "$python" - "$config/preferences.json" <<'PY'
import json, os, sys
path = sys.argv[1]
if os.path.exists(path):
    values = json.load(open(path))
    if values.get("itemWidth", 600) != 600:
        values["itemWidth"] = 600
        with open(path + ".reset", "w") as f:
            json.dump(values, f)
        os.replace(path + ".reset", path)
PY
}

drive() {
    while true; do
        xdotool mousemove 787 255 click 1      # like
        xdotool mousemove 819 255 click 1      # save the picture
        xdotool mousemove 505 172 mousedown 1  # the slider's knob at 600
        for x in 470 430 390 350 310 270 235 270 310 350 390 430 470 505 520; do
            xdotool mousemove "$x" 172
            sleep 0.02
        done
        xdotool mouseup 1
    done
}

log="$scratch/findings.txt"
: >"$log"
for run in $(seq 1 "$runs"); do
    reset_width
    "$app" >"$scratch/out.txt" 2>&1 &
    pid=$!
    for _ in $(seq 1 200); do
        grep -q '^Current path: ' "$scratch/out.txt" 2>/dev/null && break
        sleep 0.05
    done
    # The start clears what earlier kills left behind.
    sleep 0.5
    echo "run $run $(check after-start)" >>"$log"
    drive &
    driver=$!
    sleep "$(( RANDOM % 2400 / 1000 )).$(printf '%03d' $(( RANDOM % 1000 )))"
    kill -KILL "$pid" 2>/dev/null || true
    kill "$driver" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait "$driver" 2>/dev/null || true
    xdotool mouseup 1 2>/dev/null || true
    echo "run $run $(check after-kill)" >>"$log"
done
# One more start, so the last kill's leftovers meet a start too.
"$app" >"$scratch/out.txt" 2>&1 &
pid=$!
sleep 3
echo "final $(check after-start)" >>"$log"
kill -TERM "$pid"
wait "$pid" || true

cp "$log" /tmp/kill-loop-findings.txt
"$python" - "$log" <<'PY'
import re, sys
lines = open(sys.argv[1]).read().splitlines()
kills = [l for l in lines if " after-kill " in l]
starts = [l for l in lines if " after-start " in l]
bad = [l for l in lines if "problems=none" not in l]
left_after_start = [l for l in starts if " temporaries=0 " not in l]
pictures = max((int(re.search(r"pictures=(\d+)", l).group(1)) for l in lines), default=0)
print(f"kills: {len(kills)}; runs whose kill left a temporary: {sum(1 for l in kills if ' temporaries=0 ' not in l)}")
print(f"starts with a temporary still there after the start: {len(left_after_start)}")
print(f"torn or invalid files: {len(bad)}; pictures saved in all: {pictures}")
for l in bad[:10] + left_after_start[:10]:
    print("  " + l)
PY
