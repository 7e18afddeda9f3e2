#!/usr/bin/env python3
"""Checks that the committed catalog tables are exactly what the generators make today.

Usage: check_tables.py

Runs both generators on the collections kept in tools/catalogs/data, writing into a temporary
folder, and compares every generated file with the committed one byte for byte. Exits 0 when all
match; otherwise names each differing file with the first lines of a diff and exits 1. A table
edited by hand, or a generator or data change without a regenerated table, fails here.
"""

import difflib
import subprocess
import sys
import tempfile
from pathlib import Path

TOOL_FOLDER = Path(__file__).resolve().parent
SOURCE_FOLDER = TOOL_FOLDER.parents[1] / "src" / "catalogs"

# generator, committed folder, the files it writes
GENERATORS = [
    ("generate_webgradients.py", SOURCE_FOLDER / "webgradients", ["gradients_cases.h", "gradients_table.cpp"]),
    ("generate_uigradients.py", SOURCE_FOLDER / "uigradients", ["ui_gradient_cases.inc", "ui_gradient_table_p.h"]),
]
DIFF_LINES_SHOWN = 40


def describe_difference(committed, generated, name):
    committed_lines = committed.decode("utf-8", "replace").splitlines(keepends=True)
    generated_lines = generated.decode("utf-8", "replace").splitlines(keepends=True)
    diff = list(difflib.unified_diff(committed_lines, generated_lines,
                                     f"committed/{name}", f"generated/{name}"))
    if not diff:
        # Same lines, different bytes: line endings or a missing final newline.
        return f"{name}: same lines, different bytes ({len(committed)} committed, {len(generated)} generated)\n"
    shown = "".join(diff[:DIFF_LINES_SHOWN])
    if len(diff) > DIFF_LINES_SHOWN:
        shown += f"... {len(diff) - DIFF_LINES_SHOWN} more diff lines\n"
    return shown


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="huebloom-catalog-tables-") as temporary:
        for script, committed_folder, files in GENERATORS:
            output = Path(temporary) / committed_folder.name
            run = subprocess.run([sys.executable, str(TOOL_FOLDER / script), "--output-dir", str(output)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{script} failed ({run.returncode}):\n{run.stderr}")
                continue
            for name in files:
                generated_path = output / name
                committed_path = committed_folder / name
                if not generated_path.is_file():
                    failures.append(f"{script} wrote no {name}\n")
                    continue
                generated = generated_path.read_bytes()
                committed = committed_path.read_bytes() if committed_path.is_file() else b""
                if generated != committed:
                    failures.append(describe_difference(committed, generated, name))
    if failures:
        print("The committed catalog tables differ from the generators' output; rerun the generators "
              "in tools/catalogs and commit the result, or fix the generator.\n", file=sys.stderr)
        for failure in failures:
            print(failure, file=sys.stderr)
        return 1
    print(f"{sum(len(files) for _, _, files in GENERATORS)} generated tables match the committed ones")
    return 0


if __name__ == "__main__":
    sys.exit(main())
