#!/usr/bin/env python3
"""Writes the garage scene (resources/Scenes/Garage.json), the finished models named by the
garage table (resources/<PrefabPath>.json for each row of Korvane/Config/ConfigGarageItems.csv),
the build effect and the garage materials from the description tools/garage/garage.json.
Standard library only; the same output on every run.

    tools/garage/make_garage.py           rewrite the files
    tools/garage/make_garage.py --check   exit 1 when the committed files differ from what it would write

Every item of the description needs a table row and every row a model, so the garage never
asks for a model that is not there.
"""

import csv
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
DESCRIPTION = os.path.join(HERE, "garage.json")
TABLE = os.path.join(RESOURCES, "Korvane", "Config", "ConfigGarageItems.csv")
MATERIALS = "Materials/Garage/"


class GarageError(Exception):
    pass


def quat_euler(x, y, z):
    """The engine's Euler rotation (z, then x, then y), as [x, y, z, w]."""
    def axis(a, deg):
        h = math.radians(deg) / 2
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[a] = math.sin(h)
        return q
    return quat_mul(quat_mul(axis(1, y), axis(0, x)), axis(2, z))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def quat_inverse(q):
    return [-q[0], -q[1], -q[2], q[3]]


def r(v):
    """Rounded so the files read the same on every machine."""
    if isinstance(v, list):
        return [r(x) for x in v]
    v = round(float(v), 6)
    return 0.0 if v == 0 else v


class Doc:
    """Objects of one scene or template, with file-local ids."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=None, position=(0, 0, 0), rotation=None, scale=(1, 1, 1), active=True):
        o = {"id": self.new_id(), "name": name, "active": active, "layer": 0, "tag": "Untagged",
             "parent": parent["id"] if parent else None,
             "transform": {"position": r(list(position)), "rotation": r(rotation or [0, 0, 0, 1]),
                           "scale": r(list(scale))},
             "components": []}
        self.objects.append(o)
        return o

    def comp(self, o, type_name, fields):
        c = {"id": self.new_id(), "type": type_name, "enabled": True, "fields": fields}
        o["components"].append(c)
        return c

    def shape(self, name, parent, at, size, material, mesh="builtin/Cube", rotation=None):
        o = self.obj(name, parent, at, rotation, size)
        self.comp(o, "MeshFilter", {"sharedMesh": mesh})
        self.comp(o, "MeshRenderer", {"sharedMaterials": [MATERIALS + material]})
        return o

    def text(self):
        lines = [json.dumps(o, sort_keys=True, separators=(",", ":"), ensure_ascii=False) for o in self.objects]
        return '{"objects": [\n' + ",\n".join(lines) + "\n]}\n"


def read_table():
    with open(TABLE, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header, body = rows[0], [row for row in rows[1:] if row and row[0].strip()]
    col = {name: i for i, name in enumerate(header)}
    for need in ("ID", "PrefabPath"):
        if need not in col:
            raise GarageError("the garage table has no column %s" % need)
    return {int(row[col["ID"]]): row[col["PrefabPath"]].strip() for row in body}


def material_text(m):
    out = {"shader": m["shader"], "renderQueue": 2000, "colors": {"_BaseColor": r(m["color"])}}
    if "floats" in m:
        out["floats"] = {k: r(v) for k, v in sorted(m["floats"].items())}
    return json.dumps(out, sort_keys=True) + "\n"


# The garage item puts its model at local Euler (0, -90, -90) under the finished look, which
# stands at Euler (-90, 0, 0): the model's parts sit under a pose that undoes both, so they
# are authored upright, facing the camera (-z).
FINISHED_ROTATION = quat_euler(-90, 0, 0)
MODEL_ROTATION = quat_euler(0, -90, -90)
POSE_ROTATION = quat_inverse(quat_mul(FINISHED_ROTATION, MODEL_ROTATION))


def model_text(path, parts, materials):
    doc = Doc()
    root = doc.obj(path.rsplit("/", 1)[-1])
    pose = doc.obj("Pose", root, rotation=POSE_ROTATION)
    for i, p in enumerate(parts):
        if p["material"] not in materials:
            raise GarageError("model %s: unknown material %s" % (path, p["material"]))
        doc.shape("Part%d" % i, pose, p["at"], p["size"], p["material"])
    return doc.text()


def effect_text(e):
    doc = Doc()
    o = doc.obj(e["template"].rsplit("/", 1)[-1])
    doc.comp(o, "ParticleSystem", {
        "playOnAwake": True, "looping": False, "duration": 1.0, "rateOverTime": 0.0,
        "burstCount": e["burstCount"], "startLifetime": r(e["startLifetime"]), "startSpeed": r(e["startSpeed"]),
        "startSize": r(e["startSize"]), "startColor": r(e["startColor"]),
        "gravityModifier": r(e["gravityModifier"]), "maxParticles": 200, "seed": 7})
    return doc.text()


WALKER_PARTS = [
    # name, position, size, material
    ("LegL", [-0.12, 0.25, 0], [0.18, 0.5, 0.2], "Trousers"),
    ("LegR", [0.12, 0.25, 0], [0.18, 0.5, 0.2], "Trousers"),
    ("Body", [0, 0.75, 0], [0.5, 0.5, 0.3], "Shirt"),
    ("ArmL", [-0.34, 0.75, 0], [0.14, 0.48, 0.16], "Shirt"),
    ("ArmR", [0.34, 0.75, 0], [0.14, 0.48, 0.16], "Shirt"),
    ("Head", [0, 1.18, 0], [0.34, 0.34, 0.34], "Skin"),
]


def walker_animator():
    def pose(path, pos, euler):
        size = {p[0]: p[2] for p in WALKER_PARTS}[path]
        return {"path": path, "localPosition": r(pos), "localEulerAngles": r(euler), "localScale": r(size)}

    at = {p[0]: p[1] for p in WALKER_PARTS}

    def limbs(leg, arm, lift=0.0):
        return [pose("LegL", at["LegL"], [leg, 0, 0]), pose("LegR", at["LegR"], [-leg, 0, 0]),
                pose("ArmL", [at["ArmL"][0], at["ArmL"][1] + lift, 0], [-arm, 0, 0]),
                pose("ArmR", [at["ArmR"][0], at["ArmR"][1] + lift, 0], [arm, 0, 0])]

    def key(t, poses):
        return {"time": r(t), "poses": poses}

    idle = {"name": "Idle", "parameter": "id", "value": 0, "loop": True, "keys": [key(0, limbs(0, 0))], "events": []}
    stretch = {"name": "IdleStretch", "parameter": "id", "value": 1, "loop": True,
               "keys": [key(0, limbs(0, 0)), key(0.6, limbs(0, 160, 0.2)), key(1.2, limbs(0, 0))], "events": []}
    walk = {"name": "Walk", "parameter": "id", "value": 2, "loop": True,
            "keys": [key(0, limbs(30, 30)), key(0.25, limbs(-30, -30)), key(0.5, limbs(30, 30))],
            "events": [{"time": 0.0, "functionName": "OnFootstep", "stringParameter": "", "floatParameter": 0.0,
                        "intParameter": 0},
                       {"time": 0.25, "functionName": "OnFootstep", "stringParameter": "", "floatParameter": 0.0,
                        "intParameter": 0}]}
    return {"states": [idle, stretch, walk], "speed": 1.0}


def scene_text(d, table):
    doc = Doc()
    materials = d["materials"]
    manager = doc.obj("GarageGameManager", position=d["origin"])
    root = doc.obj("Root", manager, active=False)
    manager_comp = doc.comp(manager, "GarageGameManager",
                            {"Root": root["id"], "BuildFinishedParticle": d["effect"]["template"]})

    cam = d["camera"]
    camera = doc.obj("GarageCamera", root, cam["position"], quat_euler(*cam["euler"]))
    doc.comp(camera, "Camera", {"fieldOfView": r(cam["fieldOfView"]), "nearClipPlane": 0.3, "farClipPlane": 80.0,
                                "depth": 10.0, "orthographic": False, "orthographicSize": 5.0,
                                "clearFlags": "SolidColor", "backgroundColor": r(cam["background"]),
                                "cullingMask": 4294967295})
    light = doc.obj("GarageLight", root, rotation=quat_euler(*d["light"]["euler"]))
    doc.comp(light, "Light", {"color": r(d["light"]["color"]), "intensity": 1.0})

    room = d["room"]
    w, depth = room["size"]
    h = room["wallHeight"]
    floor = doc.shape("Floor", root, [0, -0.25, 0], [w, 0.5, depth], room["floor"])
    doc.comp(floor, "BoxCollider", {"isTrigger": False, "center": [0, 0, 0], "size": [1, 1, 1]})
    for name, at, size in (("WallBack", [0, h / 2, depth / 2 + 0.25], [w + 1, h, 0.5]),
                           ("WallLeft", [-w / 2 - 0.25, h / 2, 0], [0.5, h, depth]),
                           ("WallRight", [w / 2 + 0.25, h / 2, 0], [0.5, h, depth]),
                           # The front stays low so the camera sees over it.
                           ("WallFront", [0, 0.25, -depth / 2 - 0.25], [w + 1, 0.5, 0.5])):
        wall = doc.shape(name, root, at, size, room["wall"])
        doc.comp(wall, "BoxCollider", {"isTrigger": False, "center": [0, 0, 0], "size": [1, 4 / size[1] if name == "WallFront" else 1, 1]})

    walker = doc.obj("Walker", root, d["walker"]["position"])
    doc.comp(walker, "Rigidbody", {"isKinematic": True, "useGravity": False, "mass": 1.0})
    doc.comp(walker, "CapsuleCollider", {"center": [0, 0.7, 0], "radius": 0.3, "height": 1.4, "direction": 1})
    doc.comp(walker, "CharacterController", {"height": 1.4, "radius": 0.3, "center": [0, 0.7, 0], "stepOffset": 0.2,
                                             "slopeLimit": 45.0, "skinWidth": 0.02})
    doc.comp(walker, "Animator", walker_animator())
    doc.comp(walker, "SimpleCharacterController", {"MoveSpeed": 2.0, "RotationSmoothTime": 0.12,
                                                   "SpeedChangeRate": 10.0, "viewCamera": camera["id"]})
    for name, at, size, material in WALKER_PARTS:
        doc.shape(name, walker, at, size, material)

    grid = d["grid"]
    for n, item_id in enumerate(d["items"]):
        if item_id not in table:
            raise GarageError("item %d has no row in the garage table" % item_id)
        col, row = n % grid["columns"], n // grid["columns"]
        at = [grid["first"][0] + col * grid["spacing"][0], grid["first"][1], grid["first"][2] + row * grid["spacing"][1]]
        item = doc.obj("GarageItem_%d" % item_id, root, at)
        doc.comp(item, "BoxCollider", {"isTrigger": False, "center": [0, 1, 0], "size": [1.8, 2, 1.8]})
        doc.shape("Plinth", item, [0, 0.15, 0], [1.8, 0.3, 1.8], "Plinth")
        locked = doc.obj("LockedVisual", item)
        doc.shape("Crate", locked, [0, 0.8, 0], [1.2, 1.0, 1.2], "Crate")
        doc.shape("Lock", locked, [0, 0.85, -0.62], [0.34, 0.4, 0.04], "Lock")
        build = doc.obj("BuildVisual", item)
        for i, (x, z) in enumerate(((-0.75, -0.75), (0.75, -0.75), (-0.75, 0.75), (0.75, 0.75))):
            doc.shape("Post%d" % i, build, [x, 1.05, z], [0.1, 1.5, 0.1], "Scaffold")
        doc.shape("Beam0", build, [0, 1.8, -0.75], [1.6, 0.1, 0.1], "Scaffold")
        doc.shape("Beam1", build, [0, 1.8, 0.75], [1.6, 0.1, 0.1], "Scaffold")
        doc.shape("Beam2", build, [0, 0.9, 0.75], [1.6, 0.1, 0.1], "Scaffold")
        finished = doc.obj("FinishedVisual", item, [0, 0.3 - 1.25, 0], FINISHED_ROTATION)

        pad_at = [0, 0.01, -1.75]
        flat = quat_euler(90, 0, 0)

        def pad(name, ring_material, label):
            o = doc.obj(name, item, pad_at)
            doc.comp(o, "BoxCollider", {"isTrigger": True, "center": [0, 0.5, 0], "size": [1.3, 1.0, 1.1]})
            doc.shape("Base", o, [0, 0, 0], [1.3, 1.1, 1], "PadBase", "builtin/Quad", flat)
            ring = doc.shape("Ring", o, [0, 0.01, 0], [1.0, 1.0, 1], ring_material, "builtin/Quad", flat)
            text = None
            if label is not None:
                t = doc.obj("Label", o, [0, 0.1, -0.8])
                text = doc.comp(t, "WorldText", {"text": label, "characterSize": 0.4, "color": [1, 1, 1, 1],
                                                 "minPixelSize": 6})
            return o, ring, text

        coin, coin_ring, coin_label = pad("CoinPad", "CoinRing", "")
        coin_pad = doc.comp(coin, "GarageItemCoinPaidTrigger", {"textCountNeedPaid": coin_label["id"],
                                                                 "progressFrame": coin_ring["components"][1]["id"]})
        ad, ad_ring, _ = pad("AdPad", "AdRing", "AD")
        ad_pad = doc.comp(ad, "GarageItemAdPaidTrigger", {"progressFrame": ad_ring["components"][1]["id"]})
        doc.comp(item, "GarageItem", {"ID": item_id, "AdPaidTrigger": ad_pad["id"], "CoinPaidTrigger": coin_pad["id"],
                                      "LockedVisual": locked["id"], "BuildVisual": build["id"],
                                      "FinishedVisual": finished["id"]})
    del manager_comp
    return doc.text()


def outputs():
    with open(DESCRIPTION, encoding="utf-8") as f:
        d = json.load(f)
    table = read_table()
    files = {}
    for name, m in sorted(d["materials"].items()):
        files[os.path.join(RESOURCES, "Materials", "Garage", name + ".json")] = material_text(m)
    for item_id, path in sorted(table.items()):
        if path not in d["models"]:
            raise GarageError("row %d names the model %s, which the description does not build" % (item_id, path))
    for path, parts in sorted(d["models"].items()):
        files[os.path.join(RESOURCES, *path.split("/")) + ".json"] = model_text(path, parts, d["materials"])
    files[os.path.join(RESOURCES, *d["effect"]["template"].split("/")) + ".json"] = effect_text(d["effect"])
    files[os.path.join(RESOURCES, "Scenes", "Garage.json")] = scene_text(d, table)
    return files


def main(argv):
    check = "--check" in argv
    try:
        files = outputs()
    except (GarageError, OSError, ValueError, KeyError) as e:
        print("make_garage: %s" % e, file=sys.stderr)
        return 2
    stale = []
    for path, text in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("make_garage: out of date (run tools/garage/make_garage.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
