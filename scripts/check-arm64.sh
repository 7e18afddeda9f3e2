#!/usr/bin/env bash
# Builds the renderer and the PNG encoder with their tests for 64-bit ARM with Debian's cross
# compiler, and runs the tests under qemu-user. Exits non-zero when anything fails to install,
# build or pass. Installs only what is missing (the cross compiler, qemu-user, and the arm64 builds of
# zlib, libpng and libdeflate, which needs the arm64 architecture enabled in dpkg).
#
#   scripts/check-arm64.sh            build in build/arm64 and run the tests
#   JOBS=3 scripts/check-arm64.sh     at most three compile and test jobs (default: every core)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HUEBLOOM_ARM64_BUILD:-$root/build/arm64}"
jobs="${JOBS:-$(nproc)}"
toolchain="$root/cmake/aarch64-linux-gnu.cmake"
started=$(date +%s)

sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

apt_install() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "$@"
}

# ---- what the build needs ----------------------------------------------------------------------
host_packages=(cmake ninja-build pkg-config g++-aarch64-linux-gnu googletest)
missing=()
for package in "${host_packages[@]}"; do
    installed "$package" || missing+=("$package")
done
# Either build of qemu-user runs the tests.
if ! installed qemu-user && ! installed qemu-user-static; then
    missing+=(qemu-user)
fi
updated=false
if ((${#missing[@]} > 0)); then
    echo "check-arm64: installing ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    updated=true
    apt_install "${missing[@]}"
fi

target_packages=(zlib1g-dev:arm64 libpng-dev:arm64 libdeflate-dev:arm64)
missing=()
for package in "${target_packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "check-arm64: enabling the arm64 architecture in dpkg"
        $sudo dpkg --add-architecture arm64
        updated=false
    fi
    if [[ $updated == false ]]; then
        $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    fi
    echo "check-arm64: installing ${missing[*]}"
    apt_install "${missing[@]}"
fi

# ---- GoogleTest for the target, from Debian's source package -------------------------------------
gtest_prefix="$build/googletest-install"
if [[ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]]; then
    cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$build/googletest" -j "$jobs"
    cmake --install "$build/googletest" >/dev/null
fi

# ---- the modules and their tests ---------------------------------------------------------------
cmake -S "$root/cmake/arm64-check" -B "$build/check" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PREFIX_PATH="$gtest_prefix" -DHUEBLOOM_WARNINGS_AS_ERRORS=ON >/dev/null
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
