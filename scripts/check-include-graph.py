#!/usr/bin/env python3
"""Checks the include graph of src/ against the dependency rule of the README's layout section.

    drawing         the layer model, renderer, PNG, shapes: only other drawing modules
    platform        the desktop services: drawing
    toolkit         the widgets and their helpers: drawing and platform
    catalogs        only drawing/graphics; a catalog's views/ folder may also use toolkit/view
    stored_settings drawing and platform
    controls        drawing, platform, toolkit and stored_settings
    browser         drawing, platform, toolkit, catalogs, stored_settings, controls (screens know no
                    other screen)
    settings        drawing, platform, toolkit, catalogs, stored_settings, controls
    app             anything: it wires routes to screens

Every quoted or angled include that names a file under src/ (or one beside the including file) is
an edge from the including module to the included one. A module is src/<folder> for stored_settings,
controls and app, and src/<folder>/<module> for the folders that hold several (drawing, platform,
toolkit, catalogs, browser, settings). Besides the rule above, no two modules and no two top-level folders may depend
on each other in a cycle, even where each edge alone is allowed.

Usage: check-include-graph.py [SOURCE_ROOT]   (default: the src/ beside this script's folder)
Prints one line per violation and exits 1 when there is any; exits 0 silently otherwise.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

# Folders made of several modules, one sub-folder each.
GROUPED = {"drawing", "platform", "toolkit", "catalogs", "browser", "settings"}

# The layers below the screens, lowest first; each may include the ones before it.
LAYERS = ["drawing", "platform", "toolkit"]
SCREENS = {*LAYERS, "catalogs", "stored_settings", "controls"}

# What each top-level folder may include besides itself. None: anything.
ALLOWED = {
    "drawing": set(),
    "platform": {"drawing"},
    "toolkit": {"drawing", "platform"},
    "catalogs": {"drawing/graphics"},
    "stored_settings": {"drawing", "platform"},
    "controls": {*LAYERS, "stored_settings"},
    "browser": SCREENS,
    "settings": SCREENS,
    "app": None,
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def module_of(relative: Path) -> str:
    """The module of a path relative to the source root."""
    parts = relative.parts
    if parts[0] in GROUPED and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def allowed(source: Path, target: Path) -> bool:
    source_top, target_top = source.parts[0], target.parts[0]
    if source_top == target_top:
        return True
    rule = ALLOWED[source_top]
    if rule is None:
        return True
    target_module = module_of(target)
    if target_top in rule or target_module in rule:
        return True
    # A catalog's own views put its entries on screen through the view layer.
    in_views_folder = len(source.parts) > 3 and source.parts[2] == "views"
    return source_top == "catalogs" and in_views_folder and target_module == "toolkit/view"


def resolve(root: Path, including: Path, name: str) -> Path | None:
    """The included file relative to root, or None when it is not one of ours."""
    first = Path(name).parts[0]
    if (root / first).is_dir() and (root / name).is_file():
        return Path(name)
    beside = (including.parent / name).resolve()
    if beside.is_file() and beside.is_relative_to(root):
        return beside.relative_to(root)
    return None


def find_cycle(edges: dict[str, set[str]]) -> list[str] | None:
    """One cycle of the graph as a closed list of nodes, or None."""
    state: dict[str, int] = {}  # 1: on the current path, 2: done
    path: list[str] = []

    def visit(node: str) -> list[str] | None:
        state[node] = 1
        path.append(node)
        for successor in sorted(edges.get(node, ())):
            if state.get(successor) == 1:
                return path[path.index(successor):] + [successor]
            if successor not in state:
                found = visit(successor)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root: Path) -> list[str]:
    root = root.resolve()
    problems: list[str] = []
    module_edges: dict[str, set[str]] = {}
    folder_edges: dict[str, set[str]] = {}
    witness: dict[tuple[str, str], str] = {}

    for file in sorted(root.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        source = file.relative_to(root)
        if len(source.parts) < 2:
            continue  # files directly in src/ belong to no module
        top = source.parts[0]
        if top not in ALLOWED:
            problems.append(f"{source}: folder src/{top} has no place in the dependency rule; "
                            "add it to scripts/check-include-graph.py and the README")
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(root, file, match.group(1))
            if target is None or len(target.parts) < 2:
                continue
            where = f"{source}:{number}"
            if target.parts[0] in ALLOWED and not allowed(source, target):
                problems.append(f"{where}: {module_of(source)} may not include {target}")
            source_module, target_module = module_of(source), module_of(target)
            if source_module != target_module:
                module_edges.setdefault(source_module, set()).add(target_module)
                witness.setdefault((source_module, target_module), where)
            if top != target.parts[0]:
                folder_edges.setdefault(top, set()).add(target.parts[0])
                witness.setdefault((top, target.parts[0]), where)

    for kind, edges in (("folder", folder_edges), ("module", module_edges)):
        cycle = find_cycle(edges)
        if cycle:
            steps = ", ".join(f"{a} -> {b} ({witness[(a, b)]})" for a, b in zip(cycle, cycle[1:]))
            problems.append(f"{kind} cycle: {steps}")
    return problems


def main(arguments: list[str]) -> int:
    root = Path(arguments[1]) if len(arguments) > 1 else Path(__file__).resolve().parent.parent / "src"
    if not root.is_dir():
        print(f"check-include-graph: no folder {root}", file=sys.stderr)
        return 2
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
