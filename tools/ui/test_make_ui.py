#!/usr/bin/env python3
"""Checks the UI authoring tool's rules on small screen files: ids by file order from each
file's base, references across files, and the mistakes it must refuse."""

import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui  # noqa: E402

BASE = [{"id": 15, "name": "ViewManager", "components": [{"type": "ViewManager", "id": 16}]},
        {"id": 17, "name": "Screens", "components": [{"type": "IngameViewManager", "id": 18}]}]


class MakeUiTest(unittest.TestCase):
    def files(self, **docs):
        folder = tempfile.mkdtemp()
        out = []
        for name, doc in docs.items():
            path = os.path.join(folder, name + ".json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(doc, f)
            out.append(make_ui.ScreenFile(path))
        return out

    def build(self, **docs):
        files = self.files(**docs)
        make_ui.check_ranges(files)
        return make_ui.Builder(files, BASE).build()

    def test_ids_follow_file_order_and_references_cross_files(self):
        objects = self.build(
            a={"idBase": 1000, "patches": {"18": {"mainView": "@b:Home.Button"}},
               "objects": [{"name": "Root", "parent": "#15", "rect": {"anchor": "stretch"},
                            "children": [{"name": "Label", "text": {"text": "开始"}}]}]},
            b={"idBase": 2000, "objects": [{"key": "Home", "name": "btn", "parent": "@a:Root", "button": {}}]})
        by_id = {o["id"]: o for o in objects}
        self.assertEqual(by_id[1000]["components"][0]["id"], 1001)   # the rect
        self.assertEqual(by_id[1002]["parent"], 1000)                # the child, next in order
        self.assertEqual(by_id[2000]["parent"], 1000)
        self.assertEqual(by_id[17]["components"][0]["fields"]["mainView"], 2001)
        self.assertIn('"开始"', make_ui.render_master(objects))
        self.assertEqual(make_ui.render_master(objects).count("\n"), len(objects) + 2)  # one object a line

    def test_mistakes_are_refused(self):
        cases = {
            "shared base": dict(a={"idBase": 1000}, b={"idBase": 1000}),
            "base off the grid": dict(a={"idBase": 1500}),
            "base among the authored ids": dict(a={"idBase": 0}),
            "ambiguous key": dict(a={"idBase": 1000, "objects": [
                {"name": "L", "parent": "#15"}, {"name": "L", "parent": "#15"},
                {"name": "x", "parent": "#15", "components": [{"type": "T", "fields": {"r": "@L"}}]}]}),
            "missing key": dict(a={"idBase": 1000, "objects": [{"name": "x", "parent": "@nothing"}]}),
            "missing component": dict(a={"idBase": 1000, "objects": [
                {"name": "x", "parent": "#15", "components": [{"type": "T", "fields": {"r": "@x.Button"}}]}]}),
            "missing base id": dict(a={"idBase": 1000, "objects": [{"name": "x", "parent": "#999"}]}),
            "too many ids": dict(a={"idBase": 1000, "objects": [{"name": "n%d" % i} for i in range(1001)]}),
        }
        for name, docs in cases.items():
            with self.subTest(name), self.assertRaises(make_ui.UiError):
                self.build(**docs)


if __name__ == "__main__":
    unittest.main()
