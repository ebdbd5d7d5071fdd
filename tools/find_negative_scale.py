#!/usr/bin/env python3
"""Lists the objects of scene or template files whose local scale is negative on any axis,
inactive ones included: one "FILE: PATH/TO/OBJECT" line each. Exits 1 when it finds one.

    tools/find_negative_scale.py [FILE...]    (default: resources/Scenes/*.json and
                                              resources/Prefabs/**/*.json)
"""

import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "resources"))


def mirrored(path):
    with open(path, encoding="utf-8") as f:
        objects = json.load(f).get("objects", [])
    by_id = {o.get("id"): o for o in objects}

    def where(o):
        names, seen = [], set()
        while o is not None and o.get("id") not in seen:
            seen.add(o.get("id"))
            names.append(o.get("name", "?"))
            o = by_id.get(o.get("parent"))
        return "/".join(reversed(names))

    for o in objects:
        scale = (o.get("transform") or {}).get("scale") or [1, 1, 1]
        if any(isinstance(v, (int, float)) and v < 0 for v in scale):
            yield where(o)


def main(argv):
    files = argv or sorted(glob.glob(os.path.join(RESOURCES, "Scenes", "*.json")) +
                           glob.glob(os.path.join(RESOURCES, "Prefabs", "**", "*.json"), recursive=True))
    found = 0
    for path in files:
        try:
            for name in mirrored(path):
                print("%s: %s" % (path, name))
                found += 1
        except (OSError, ValueError, AttributeError) as error:
            print("find_negative_scale: cannot read %s: %s" % (path, error), file=sys.stderr)
            return 2
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
