#!/usr/bin/env bash
# Builds the renderer and the PNG encoder with their tests for 64-bit ARM with Debian's cross
# compiler, and runs the tests under qemu-user. Exits non-zero when anything fails to install,
# build or pass.
#
# The arm64 libraries (the C library, zlib, libpng, GoogleTest, Qt Core) come from a throw-away
# arm64 Debian root made with mmdebstrap under the build folder, by unpacking Debian's packages
# there: no package script runs, and the host's own packages and dpkg architectures stay as they
# are. The host gets only tools, when missing: the cross compiler, qemu-user and mmdebstrap.
#
#   scripts/check-arm64.sh            build in build/arm64 and run the tests
#   JOBS=3 scripts/check-arm64.sh     at most three compile and test jobs (default: every core)
#
# Making the root downloads about 150 MB from the Debian archive once; delete build/arm64/root to
# make it again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HUEBLOOM_ARM64_BUILD:-$root/build/arm64}"
jobs="${JOBS:-$(nproc)}"
toolchain="$root/cmake/aarch64-linux-gnu.cmake"
target_root="$build/root"
started=$(date +%s)

sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# ---- host tools ----------------------------------------------------------------------------------
# qt6-base-dev: the cross build takes Qt's tools from the host's Qt of the same version.
host_packages=(cmake ninja-build pkg-config g++-aarch64-linux-gnu mmdebstrap qt6-base-dev)
missing=()
for package in "${host_packages[@]}"; do
    installed "$package" || missing+=("$package")
done
# Either build of qemu-user runs the tests.
if ! installed qemu-user && ! installed qemu-user-static; then
    missing+=(qemu-user)
fi
if ((${#missing[@]} > 0)); then
    echo "check-arm64: installing ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}"
fi

# ---- the arm64 root ------------------------------------------------------------------------------
# The "extract" variant only unpacks the packages and what they depend on; nothing in the root is
# ever run but the test programs, under qemu-user.
target_packages=libc6-dev,libstdc++-12-dev,zlib1g-dev,libpng-dev,libgtest-dev,qt6-base-dev
if [[ ! -f "$target_root/.complete" || $(cat "$target_root/.complete") != "$target_packages" ]]; then
    echo "check-arm64: making the arm64 root in $target_root"
    rm -rf "$target_root"
    mkdir -p "$build"
    mmdebstrap --quiet --variant=extract --architectures=arm64 --include="$target_packages" \
        bookworm "$target_root"
    echo "$target_packages" >"$target_root/.complete"
fi

# ---- the modules and their tests ---------------------------------------------------------------
cmake -S "$root/cmake/arm64-check" -B "$build/check" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_SYSROOT="$target_root" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHUEBLOOM_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build/check" -j "$jobs"

# The programs must really be ARM programs, so that a passing run means what it says.
for program in "$build/check/tests/drawing/render/render_tests" "$build/check/tests/drawing/png/png_tests"; do
    machine=$(LC_ALL=C readelf -h "$program" | sed -n 's/^ *Machine: *//p')
    if [[ $machine != "AArch64" ]]; then
        echo "check-arm64: $program is built for '$machine', not AArch64" >&2
        exit 1
    fi
done

# CTest runs each test under qemu-user (the toolchain's emulator); a test that hangs fails.
ctest --test-dir "$build/check" --output-on-failure --timeout 900 -j "$jobs"

echo "check-arm64: passed in $(($(date +%s) - started)) s"
