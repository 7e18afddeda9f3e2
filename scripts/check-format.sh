#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says, and names each one that
# is not; with --fix, formats them in place. The generated catalog tables stay exactly as their
# generators write them (the catalog_tables test compares them byte for byte), so they are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $formatter ]]; then
    echo "check-format: no clang-format; scripts/install-dependencies.sh test installs it" >&2
    exit 2
fi

generated=(
    src/catalogs/webgradients/gradients_cases.h
    src/catalogs/webgradients/gradients_table.cpp
    src/catalogs/uigradients/ui_gradient_cases.inc
    src/catalogs/uigradients/ui_gradient_table_p.h
)
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.inc' | grep -vxF -f <(printf '%s\n' "${generated[@]}"))

if [[ ${1:-} == --fix ]]; then
    "$formatter" -i -- "${files[@]}"
    exit 0
fi
if ! "$formatter" --dry-run --Werror -- "${files[@]}" 2>/dev/null; then
    echo "check-format: these files differ from .clang-format; scripts/check-format.sh --fix formats them:" >&2
    for file in "${files[@]}"; do
        "$formatter" --dry-run --Werror -- "$file" >/dev/null 2>&1 || echo "  $file" >&2
    done
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
