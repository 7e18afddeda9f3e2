#!/usr/bin/env bash
# Installs on Debian 12 what Huebloom needs, skipping what is there.
#
#   scripts/install-dependencies.sh app     building and running the app (scripts/run.sh)
#   scripts/install-dependencies.sh test    that, and what the tests, ThreadSanitizer, the fuzz
#                                           targets, the benchmarks and the smoke start need
#                                           (scripts/test.sh, scripts/tsan.sh, scripts/fuzz.sh, .ci/run)
#
# The ARM check (scripts/check-arm64.sh) sets up what it needs itself.
set -euo pipefail

# The release build and a window to run it in: the compiler and build tools, Qt with its string
# table tools and its own translations, zlib, and a font with Chinese characters.
app_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev
    zlib1g-dev
    fonts-wqy-microhei
)

# GoogleTest; libpng, with which the tests read PNG files back; a virtual X server, a clipboard
# tool, a private D-Bus and the desktop's own checkers of the launcher entry and AppStream data;
# clang with libFuzzer, and clang-format for the house style; Python for the include-graph check;
# xdotool and ImageMagick to drive the app and look at it; the benchmark libraries and their peers
# (libdeflate, cairo).
test_packages=(
    libgtest-dev libgmock-dev
    libpng-dev
    xvfb xauth xclip dbus-daemon desktop-file-utils appstream
    clang libclang-rt-14-dev clang-format
    python3
    xdotool imagemagick
    libbenchmark-dev libdeflate-dev libcairo2-dev
)

case "${1:-}" in
app) packages=("${app_packages[@]}") ;;
test) packages=("${app_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 app|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
