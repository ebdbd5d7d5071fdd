"""Draws the UI sprites described in tools/ui/sprites/*.json as RGBA PNGs (standard library only).

A description file: {"sprites": [{"name": "btn_green", "size": [w, h], "shapes": [shape, ...]}]}
Shapes are painted in order over a transparent picture, in pixels with y growing downwards:
  {"rrect": [x, y, w, h], "r": radius, "fill": [r, g, b, a], "fill2": [r, g, b, a] (bottom colour of
   a vertical gradient), "line": width, "lineColor": [r, g, b, a]}
  {"circle": [cx, cy, radius], "fill": ..., "line": ..., "lineColor": ...}
  {"ring": [cx, cy, radius, width], "fill": ...}
  {"polygon": [[x, y], ...], "fill": ...}
  {"star": [cx, cy, outer, inner], "fill": ..., "points": 5}
  {"line": [x0, y0, x1, y1], "width": w, "fill": ...}
The sprite "name" becomes resources/UI/Screens/<name>.png (the path "UI/Screens/<name>" in scenes).
"""

import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DESCRIPTIONS = os.path.join(HERE, "sprites")
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "UI", "Screens"))
MAX_SIZE = 256


class SpriteError(Exception):
    pass


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def sd_rrect(px, py, x, y, w, h, r):
    cx, cy = x + w / 2, y + h / 2
    qx = abs(px - cx) - (w / 2 - r)
    qy = abs(py - cy) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def sd_segment(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy
    t = 0 if length == 0 else clamp01(((px - x0) * dx + (py - y0) * dy) / length)
    return math.hypot(px - x0 - t * dx, py - y0 - t * dy)


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star_points(cx, cy, outer, inner, points):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def colour(shape, key, default=None):
    c = shape.get(key, default)
    if c is None:
        return None
    if len(c) == 3:
        c = list(c) + [255]
    if len(c) != 4 or any(not 0 <= v <= 255 for v in c):
        raise SpriteError("colour %r must be 3 or 4 values 0-255" % (c,))
    return [v / 255.0 for v in c]


def paint(img, w, h, shape):
    """img is a flat list of [r, g, b, a] floats (premultiplied)."""
    fill = colour(shape, "fill")
    fill2 = colour(shape, "fill2")
    line_colour = colour(shape, "lineColor", [0, 0, 0, 255])
    line = shape.get("line", 0)

    def sdf_coverage(d):
        return clamp01(0.5 - d)

    if "rrect" in shape:
        x, y, rw, rh = shape["rrect"]
        r = min(shape.get("r", 0), rw / 2, rh / 2)
        box = (x - 1, y - 1, x + rw + 1, y + rh + 1)
        sd = lambda px, py: sd_rrect(px, py, x, y, rw, rh, r)  # noqa: E731
    elif "circle" in shape:
        cx, cy, r = shape["circle"]
        box = (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1)
        sd = lambda px, py: math.hypot(px - cx, py - cy) - r  # noqa: E731
    elif "ring" in shape:
        cx, cy, r, rw = shape["ring"]
        box = (cx - r - rw - 1, cy - r - rw - 1, cx + r + rw + 1, cy + r + rw + 1)
        sd = lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - rw / 2  # noqa: E731
    elif "line" in shape and isinstance(shape["line"], list):
        x0, y0, x1, y1 = shape["line"]
        half = shape.get("width", 2) / 2
        box = (min(x0, x1) - half - 1, min(y0, y1) - half - 1, max(x0, x1) + half + 1, max(y0, y1) + half + 1)
        sd = lambda px, py: sd_segment(px, py, x0, y0, x1, y1) - half  # noqa: E731
        line = 0
    elif "polygon" in shape or "star" in shape:
        if "star" in shape:
            pts = star_points(*shape["star"], shape.get("points", 5))
        else:
            pts = [tuple(p) for p in shape["polygon"]]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        box = (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)
        sd = None
    else:
        raise SpriteError("unknown shape %r" % (sorted(shape),))
    x_lo, y_lo = max(0, int(box[0])), max(0, int(box[1]))
    x_hi, y_hi = min(w, int(math.ceil(box[2])) + 1), min(h, int(math.ceil(box[3])) + 1)
    for py in range(y_lo, y_hi):
        for px in range(x_lo, x_hi):
            sx, sy = px + 0.5, py + 0.5
            if sd is None:
                hits = sum(inside_polygon(sx + (i + 0.5) / 4 - 0.5, sy + (j + 0.5) / 4 - 0.5, pts)
                           for i in range(4) for j in range(4))
                layers = [(fill, hits / 16.0)]
            else:
                d = sd(sx, sy)
                layers = []
                if fill is not None:
                    c = fill
                    if fill2 is not None:
                        t = clamp01((sy - box[1]) / max(1.0, box[3] - box[1]))
                        c = [fill[k] + (fill2[k] - fill[k]) * t for k in range(4)]
                    layers.append((c, sdf_coverage(d)))
                if line:
                    layers.append((line_colour, sdf_coverage(abs(d + line / 2) - line / 2)))
            for c, cov in layers:
                if c is None or cov <= 0:
                    continue
                a = c[3] * cov
                p = img[py * w + px]
                for k in range(3):
                    p[k] = c[k] * a + p[k] * (1 - a)
                p[3] = a + p[3] * (1 - a)


def png(w, h, img):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = img[y * w + x]
            if a > 0:
                r, g, b = r / a, g / a, b / a
            rows.extend(int(round(clamp01(v) * 255)) for v in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def render(desc):
    w, h = desc["size"]
    if not (0 < w <= MAX_SIZE and 0 < h <= MAX_SIZE):
        raise SpriteError("%s: size must be 1-%d" % (desc["name"], MAX_SIZE))
    img = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
    for shape in desc.get("shapes", []):
        paint(img, w, h, shape)
    return png(w, h, img)


def render_all():
    """{output path: PNG bytes} for every sprite of every description file."""
    out = {}
    if not os.path.isdir(DESCRIPTIONS):
        return out
    for fname in sorted(os.listdir(DESCRIPTIONS)):
        if not fname.endswith(".json"):
            continue
        with open(os.path.join(DESCRIPTIONS, fname), encoding="utf-8") as f:
            doc = json.load(f)
        for desc in doc.get("sprites", []):
            path = os.path.join(OUT, desc["name"] + ".png")
            if path in out:
                raise SpriteError("%s: sprite '%s' is drawn twice" % (fname, desc["name"]))
            out[path] = render(desc)
    return out
