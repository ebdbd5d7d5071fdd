#!/usr/bin/env python3
"""Writes the UI part of resources/Scenes/Master.json from the screen descriptions in
tools/ui/screens/*.json and draws the UI sprites (tools/ui/sprites/*.json) into
resources/UI/Screens/. Standard library only; the same output on every run.

    tools/ui/make_ui.py           rewrite Master.json and the sprites
    tools/ui/make_ui.py --check   exit 1 when the committed files differ from what it would write

Master.json keeps every object whose id is below UI_FIRST_ID as it is (the boot objects, the
loading screen and the consent dialog are authored there); everything from UI_FIRST_ID up is
rewritten from the screen files. See tools/ui/README.md for the description format.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MASTER = os.path.join(ROOT, "resources", "Scenes", "Master.json")
SCREENS = os.path.join(HERE, "screens")
UI_FIRST_ID = 1000
RANGE = 1000  # ids one screen file may use, from its idBase

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, HERE)
import sprites  # noqa: E402


class UiError(Exception):
    pass


ANCHORS = {
    "center": ([0.5, 0.5], [0.5, 0.5]),
    "stretch": ([0, 0], [1, 1]),
    "top": ([0.5, 1], [0.5, 1]),
    "bottom": ([0.5, 0], [0.5, 0]),
    "left": ([0, 0.5], [0, 0.5]),
    "right": ([1, 0.5], [1, 0.5]),
    "topleft": ([0, 1], [0, 1]),
    "topright": ([1, 1], [1, 1]),
    "bottomleft": ([0, 0], [0, 0]),
    "bottomright": ([1, 0], [1, 0]),
    "topstretch": ([0, 1], [1, 1]),
    "bottomstretch": ([0, 0], [1, 0]),
}

# Shorthand keys of an object, each one component, in this order after the rect.
SHORTHANDS = ["image", "rawimage", "text", "button", "toggle", "slider", "canvasgroup"]
SHORT_TYPES = {"image": "Image", "rawimage": "RawImage", "text": "Text", "button": "Button",
               "toggle": "Toggle", "slider": "Slider", "canvasgroup": "CanvasGroup"}


def rect_fields(rect):
    """{"anchor": name or [minx, miny, maxx, maxy], "pos": [x, y], "size": [w, h], "pivot": [x, y]}"""
    fields = {}
    anchor = rect.get("anchor", "center")
    if isinstance(anchor, str):
        if anchor not in ANCHORS:
            raise UiError("unknown anchor '%s'" % anchor)
        lo, hi = ANCHORS[anchor]
    else:
        lo, hi = anchor[:2], anchor[2:]
    if lo != [0.5, 0.5] or hi != [0.5, 0.5]:
        fields["anchorMin"], fields["anchorMax"] = lo, hi
    if "pivot" in rect:
        fields["pivot"] = rect["pivot"]
    if anchor == "stretch" and "size" not in rect:
        fields["sizeDelta"] = [0, 0]
    else:
        fields["sizeDelta"] = rect.get("size", [100, 100])
    if rect.get("pos", [0, 0]) != [0, 0]:
        fields["anchoredPosition"] = rect["pos"]
    return fields


class ScreenFile:
    """One description file: its objects flattened in file order, ids handed out from idBase."""

    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        self.doc = doc
        self.base = doc.get("idBase")
        if not isinstance(self.base, int) or self.base < UI_FIRST_ID or self.base % RANGE:
            raise UiError("%s: idBase must be a multiple of %d from %d" % (self.name, RANGE, UI_FIRST_ID))
        self.next = self.base
        self.objects = []  # (description, object id, parent ref, [(component description, id)])
        self.keys = {}     # key -> (object id, {type: [component ids]})
        for obj in doc.get("objects", []):
            self._flatten(obj, obj.get("parent"))

    def _id(self):
        value = self.next
        self.next += 1
        if value >= self.base + RANGE:
            raise UiError("%s: more than %d ids" % (self.name, RANGE))
        return value

    def _flatten(self, obj, parent):
        if "name" not in obj:
            raise UiError("%s: an object without a name" % self.name)
        oid = self._id()
        comps = []
        if "rect" in obj:
            comps.append(({"type": "RectTransform", "fields": rect_fields(obj["rect"])}, self._id()))
        for key in SHORTHANDS:
            if key in obj:
                comps.append(({"type": SHORT_TYPES[key], "fields": obj[key] or {}}, self._id()))
        for comp in obj.get("components", []):
            comps.append((comp, self._id()))
        key = obj.get("key", obj["name"])
        by_type = {}
        for comp, cid in comps:
            by_type.setdefault(comp["type"], []).append(cid)
        if key in self.keys:
            # Repeated names (labels) are fine until something refers to them.
            self.keys[key] = None
        else:
            self.keys[key] = (oid, by_type)
        self.objects.append((obj, oid, parent, comps))
        for child in obj.get("children", []):
            self._flatten(child, oid)
        return oid


class Builder:
    def __init__(self, files, base_objects):
        self.files = {f.name: f for f in files}
        self.base_objects = base_objects
        self.base_ids = {}
        for obj in base_objects:
            self.base_ids[obj["id"]] = obj
            for comp in obj.get("components", []):
                self.base_ids[comp["id"]] = comp

    def resolve(self, ref, here):
        """"@key" or "@key.Type" (this file), "@file:key[.Type]" (another file), "#id" (a base id)."""
        if ref.startswith("#"):
            value = int(ref[1:])
            if value not in self.base_ids:
                raise UiError("%s: no base id %s" % (here.name, ref))
            return value
        body = ref[1:]
        target = here
        if ":" in body:
            fname, body = body.split(":", 1)
            if fname not in self.files:
                raise UiError("%s: no screen file '%s' (in %s)" % (here.name, fname, ref))
            target = self.files[fname]
        key, _, ctype = body.partition(".")
        entry = target.keys.get(key, "missing")
        if entry == "missing":
            raise UiError("%s: '%s' names no object" % (here.name, ref))
        if entry is None:
            raise UiError("%s: '%s' is ambiguous: give the object a unique \"key\"" % (here.name, ref))
        oid, by_type = entry
        if not ctype:
            return oid
        ids = by_type.get(ctype)
        if not ids:
            raise UiError("%s: '%s' has no %s component" % (here.name, ref, ctype))
        return ids[0]

    def value(self, v, here):
        if isinstance(v, str) and len(v) > 1 and (v[0] == "@" or (v[0] == "#" and v[1:].isdigit())):
            return self.resolve(v, here)
        if isinstance(v, list):
            return [self.value(x, here) for x in v]
        if isinstance(v, dict):
            return {k: self.value(x, here) for k, x in v.items()}
        return v

    def build(self):
        out = [json.loads(json.dumps(o)) for o in self.base_objects]
        by_id = {}
        for obj in out:
            for comp in obj.get("components", []):
                by_id[comp["id"]] = comp
        for f in sorted(self.files.values(), key=lambda f: f.base):
            for cid, fields in f.doc.get("patches", {}).items():
                comp = by_id.get(int(cid))
                if comp is None:
                    raise UiError("%s: patch of a missing base component %s" % (f.name, cid))
                comp.setdefault("fields", {}).update(self.value(fields, f))
        for f in sorted(self.files.values(), key=lambda f: f.base):
            for obj, oid, parent, comps in f.objects:
                o = {"id": oid, "name": obj["name"]}
                if isinstance(parent, int):
                    o["parent"] = parent
                elif parent:
                    o["parent"] = self.value(parent, f)
                if obj.get("active", True) is False:
                    o["active"] = False
                if "transform" in obj:
                    o["transform"] = obj["transform"]
                o["components"] = []
                for comp, cid in comps:
                    c = {"type": comp["type"], "id": cid}
                    if comp.get("enabled", True) is False:
                        c["enabled"] = False
                    fields = self.value(comp.get("fields", {}), f)
                    if fields:
                        c["fields"] = fields
                    o["components"].append(c)
                out.append(o)
        return out


def check_ranges(files):
    seen = {}
    for f in files:
        if f.base in seen:
            raise UiError("%s and %s share idBase %d" % (seen[f.base], f.name, f.base))
        seen[f.base] = f.name


def render_master(objects):
    lines = [json.dumps(o, ensure_ascii=False) for o in objects]
    return '{"objects": [\n' + ",\n".join(lines) + "\n]}\n"


def load_base():
    with open(MASTER, encoding="utf-8") as f:
        doc = json.load(f)
    return [o for o in doc["objects"] if o["id"] < UI_FIRST_ID]


def main(argv):
    check = "--check" in argv
    try:
        files = [ScreenFile(os.path.join(SCREENS, n)) for n in sorted(os.listdir(SCREENS)) if n.endswith(".json")]
        check_ranges(files)
        text = render_master(Builder(files, load_base()).build())
        pictures = sprites.render_all()
    except (UiError, sprites.SpriteError, ValueError, KeyError) as error:
        print("make_ui: %s" % error, file=sys.stderr)
        return 2
    with open(MASTER, encoding="utf-8") as f:
        current = f.read()
    stale = []
    if current != text:
        stale.append(os.path.relpath(MASTER, ROOT))
    for path, data in pictures.items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            stale.append(os.path.relpath(path, ROOT))
    if os.path.isdir(sprites.OUT):
        for name in sorted(os.listdir(sprites.OUT)):
            path = os.path.join(sprites.OUT, name)
            if path not in pictures:
                stale.append(os.path.relpath(path, ROOT) + " (no longer drawn)")
    if check:
        if stale:
            print("make_ui: out of date (run tools/ui/make_ui.py): " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    with open(MASTER, "w", encoding="utf-8") as f:
        f.write(text)
    if os.path.isdir(sprites.OUT):
        for name in os.listdir(sprites.OUT):
            if os.path.join(sprites.OUT, name) not in pictures:
                os.remove(os.path.join(sprites.OUT, name))
    for path, data in pictures.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for name in stale:
        print("make_ui: wrote " + name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
