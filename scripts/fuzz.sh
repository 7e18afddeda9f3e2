#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time on top of its seed corpus
# in fuzz/corpus/. Fails on the first finding; the input that did it is kept in the work folder,
# whose path is printed.
#
#   scripts/fuzz.sh                 every target, 60 seconds each
#   FUZZ_SECONDS=600 scripts/fuzz.sh renderer router
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(preferences_file likes_list color_parser router renderer)
fi

scripts/install-dependencies.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d "${TMPDIR:-/tmp}/huebloom-fuzz.XXXXXX")
echo "fuzz: work folder $work"
for target in "${targets[@]}"; do
    binary="build/fuzz/fuzz/fuzz_$target"
    if [[ ! -x $binary ]]; then
        echo "fuzz: no target $target" >&2
        exit 1
    fi
    # New inputs go to the work folder; the committed seeds are only read.
    mkdir -p "$work/$target/corpus" "$work/$target/findings"
    dictionary=()
    case $target in
        preferences_file | likes_list) dictionary=(-dict=fuzz/json.dict) ;;
    esac
    echo "fuzz: $target for $seconds s"
    if ! "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        "${dictionary[@]}" -artifact_prefix="$work/$target/findings/" \
        "$work/$target/corpus" "fuzz/corpus/$target" >"$work/$target/log.txt" 2>&1; then
        tail -n 40 "$work/$target/log.txt" >&2
        echo "fuzz: $target found a fault; the input is in $work/$target/findings/" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "$work/$target/log.txt" || true
done
rm -rf "$work"
echo "fuzz: no findings"
