"""The include-graph check on small source trees: each case is a tree of files with their includes
and the violations the check must report (by a fragment of the message), or none."""

import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

_script = Path(__file__).resolve().parents[2] / "scripts" / "check-include-graph.py"
_spec = importlib.util.spec_from_file_location("check_include_graph", _script)
check_include_graph = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_include_graph)

# Files every tree starts with: a sound layout in which each allowed kind of edge occurs once.
SOUND = {
    "drawing/graphics/layer.h": [],
    "drawing/render/render.h": ["drawing/graphics/layer.h"],
    "drawing/render/detail/kernels.h": ["../render.h"],
    "platform/defaults/store.h": ["drawing/graphics/layer.h"],
    "toolkit/view/view.h": ["drawing/render/render.h", "platform/defaults/store.h", "QWidget"],
    "catalogs/webgradients/gradients.h": ["drawing/graphics/layer.h", "vector"],
    "catalogs/uigradients/ui_gradient.h": ["catalogs/webgradients/gradients.h"],
    "catalogs/uigradients/views/gradient_view.h": ["toolkit/view/view.h"],
    "stored_settings/stored_settings.h": ["platform/defaults/store.h"],
    "controls/back_button.h": ["stored_settings/stored_settings.h", "toolkit/view/view.h"],
    "browser/cards/card.h": ["controls/back_button.h", "catalogs/uigradients/ui_gradient.h"],
    "settings/pages/settings_page.h": ["controls/back_button.h"],
    "app/routes.h": ["browser/cards/card.h", "settings/pages/settings_page.h"],
}

CASES = [
    # name, extra files (path: includes), fragments of the expected reports
    ("sound layout", {}, []),
    ("platform includes app", {"platform/router/router.h": ["app/routes.h"]},
     ["platform/router may not include app/routes.h", "folder cycle"]),
    ("platform includes stored settings through a relative path",
     {"platform/defaults/store.cpp": ["../../stored_settings/stored_settings.h"]},
     ["platform/defaults may not include stored_settings/stored_settings.h", "folder cycle"]),
    ("drawing includes a catalog", {"drawing/render/scene.cpp": ["catalogs/webgradients/gradients.h"]},
     ["drawing/render may not include catalogs/webgradients/gradients.h"]),
    ("drawing includes a desktop service", {"drawing/png/png.cpp": ["platform/defaults/store.h"]},
     ["drawing/png may not include platform/defaults/store.h", "folder cycle"]),
    ("a desktop service includes the toolkit", {"platform/photos/prompt.cpp": ["toolkit/view/view.h"]},
     ["platform/photos may not include toolkit/view/view.h", "folder cycle"]),
    ("stored settings include the toolkit", {"stored_settings/theme.h": ["toolkit/view/view.h"]},
     ["stored_settings may not include toolkit/view/view.h"]),
    ("controls include app", {"controls/cell_button.cpp": ["app/routes.h"]},
     ["controls may not include app/routes.h", "folder cycle: app -> browser"]),
    ("a catalog includes the renderer", {"catalogs/webgradients/gradients.cpp": ["drawing/render/render.h"]},
     ["catalogs/webgradients may not include drawing/render/render.h"]),
    ("a catalog outside views includes the view layer",
     {"catalogs/uigradients/ui_gradient.cpp": ["toolkit/view/view.h"]},
     ["catalogs/uigradients may not include toolkit/view/view.h"]),
    ("a catalog includes stored settings", {"catalogs/webgradients/likes.h": ["stored_settings/stored_settings.h"]},
     ["catalogs/webgradients may not include stored_settings/stored_settings.h"]),
    ("one screen includes another", {"settings/pages/preview.h": ["browser/cards/card.h"]},
     ["settings/pages may not include browser/cards/card.h"]),
    ("stored settings include controls", {"stored_settings/keys.h": ["controls/back_button.h"]},
     ["stored_settings may not include controls/back_button.h", "folder cycle"]),
    ("drawing modules include each other in a cycle", {"drawing/graphics/paint.h": ["drawing/render/render.h"]},
     ["module cycle: drawing/graphics -> drawing/render"]),
    ("a folder the rule does not name", {"widgets/thing.h": ["toolkit/view/view.h"]},
     ["folder src/widgets has no place in the dependency rule"]),
]


class IncludeGraphTest(unittest.TestCase):
    def test_cases(self):
        for name, extra, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                for path, includes in {**SOUND, **extra}.items():
                    file = root / path
                    file.parent.mkdir(parents=True, exist_ok=True)
                    lines = [f'#include "{include}"' if "/" in include or include.endswith(".h")
                             else f"#include <{include}>" for include in includes]
                    file.write_text("#pragma once\n" + "\n".join(lines) + "\n")
                problems = check_include_graph.check(root)
                for fragment in expected:
                    self.assertTrue(any(fragment in problem for problem in problems),
                                    f"no report containing {fragment!r} in {problems}")
                if not expected:
                    self.assertEqual(problems, [])

    def test_commented_include_and_external_headers_are_ignored(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "drawing/png").mkdir(parents=True)
            (root / "app").mkdir()
            (root / "app/main.cpp").write_text("")
            (root / "drawing/png/png.cpp").write_text(
                '// #include "app/main.cpp" was here once\n#include <png.h>\n#include "zlib.h"\n')
            self.assertEqual(check_include_graph.check(root), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
